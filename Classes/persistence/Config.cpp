#include "persistence/Config.h"

#include <sstream>
#include <string>

#include "engine/data/Array.h"
#include "engine/data/String.h"

Config::Config() = default;

void Config::InitConfig()
{
    IsSelectCellNull = true;
    IsScoreBaseChange = false;
    IsBeginLight = true;
    showLightIndex = 0;
    showLightLoopIndex = 0;
    PassedTime34 = 0;
    mistakeCount = 0;
    scoreGain = 0;
    currentScore = 0;
}

engine::Array* Config::componentByChar(const char* text, char separator)
{
    engine::Array* pieces = engine::Array::create();
    std::istringstream stream(text != nullptr ? text : "");
    std::string piece;
    // getline yields a piece for every separator it consumes, even an empty
    // one, and fails only when it starts at the end of the text.
    while (std::getline(stream, piece, separator))
        pieces->add(engine::String::create(piece));
    return pieces;
}

#include "persistence/Config.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/String.h"

namespace {

std::vector<std::string> split(const char* text, char separator)
{
    engine::AutoreleasePool pool;
    std::vector<std::string> pieces;
    for (engine::Ref* piece : *Config::componentByChar(text, separator))
        pieces.push_back(static_cast<engine::String*>(piece)->getText());
    return pieces;
}

} // namespace

TEST(ConfigTest, ComponentByCharKeepsEmptyPiecesButNoneAfterTheLastSeparator)
{
    struct Case {
        const char* text;
        char separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a#b#", '#', {"a", "b"}},
        {"#a", '#', {"", "a"}},
        {"a##b", '#', {"a", "", "b"}},
        {"", '#', {}},
        {"plain", '#', {"plain"}},
        {"3;4;;", ';', {"3", "4", ""}},
        {"5,9,", ',', {"5", "9"}},
        {"#", '#', {""}},
        {"2;5;3,7,;", ';', {"2", "5", "3,7,"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text, c.separator), c.pieces) << '"' << c.text << '"';
    EXPECT_TRUE(split(nullptr, '#').empty());
}

TEST(ConfigTest, InitConfigResetsTheGameButKeepsTheChoices)
{
    engine::RefPtr<Config> config(engine::autoreleased(new Config()));
    EXPECT_TRUE(config->getIsFail());
    EXPECT_FALSE(config->getIsLoading());
    config->currentScore = 120;
    config->mistakeCount = 3;
    config->scoreGain = 40;
    config->selectedMode = 2;
    config->setCurrentLayer(1);
    config->setPassedTime34(17);

    config->InitConfig();
    EXPECT_TRUE(config->getIsBeginLight());
    EXPECT_TRUE(config->getIsSelectCellNull());
    EXPECT_EQ(config->currentScore, 0);
    EXPECT_EQ(config->mistakeCount, 0);
    EXPECT_EQ(config->scoreGain, 0);
    EXPECT_EQ(config->getPassedTime34(), 0);
    EXPECT_EQ(config->selectedMode, 2);
    EXPECT_EQ(config->getCurrentLayer(), 1);
}

#include "play/SDMemo.h"

#include <string>

#include "engine/data/String.h"
#include "engine/render/Label.h"

SDMemo::SDMemo(int row, int col)
    : label(engine::Label::create("", "Arial", 19, {54, 54}, engine::TextAlignment::Center))
    , currentRow(row)
    , currentCol(col)
{
    label->setColor({33, 74, 246});
    label->setVerticalAlignment(engine::VerticalTextAlignment::Center);
}

SDMemo::~SDMemo() = default;

engine::String* SDMemo::ToString() const
{
    std::string text = std::to_string(currentRow) + ";" + std::to_string(currentCol) + ";";
    for (int note : notes)
        text += std::to_string(note) + ",";
    return engine::String::create(text + ";");
}

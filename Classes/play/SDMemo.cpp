#include "play/SDMemo.h"

#include <string>

#include "engine/data/String.h"
#include "engine/render/Label.h"
#include "persistence/CellNotes.h"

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
    return engine::String::create(CellNotes{currentRow, currentCol, notes}.text());
}

#pragma once

#include <list>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Label;
class String;
} // namespace engine

// The notes of one board cell and the label that shows them. The play
// scene edits notes directly and keeps it sorted and free of duplicates;
// it also adds the label to the scene and removes it.
class SDMemo : public engine::Ref {
public:
    SDMemo(int row, int col);
    ~SDMemo() override;

    virtual int getcurrentRow() { return currentRow; }
    virtual void setcurrentRow(int value) { currentRow = value; }
    virtual int getcurrentCol() { return currentCol; }
    virtual void setcurrentCol(int value) { currentCol = value; }

    // "row;col;" then each note followed by ",", then ";": "2;5;3,7,;", "2;5;;".
    engine::String* ToString() const;

    // Arial 19, 54x54, centred both ways; not in any parent until the scene adds it.
    engine::Label* getLabel() const { return label.get(); }

    std::list<int> notes;

private:
    engine::RefPtr<engine::Label> label;
    int currentRow;
    int currentCol;
};

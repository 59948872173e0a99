#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/String.h"
#include "puzzle/SudokuGrid.h"

// The puzzle source of one new medium, hard or expert game: names the level
// file of a mode number and takes its next puzzle (DataHelper). Made per
// game by the play scene and left to the autorelease pool. Main thread only.
class Level : public engine::Ref {
public:
    // A new auto-released Level, or null if it cannot be initialised; the
    // mode number does not influence the object.
    static Level* create(int modeNo);
    // (Re)creates an empty data list and an empty path; always true.
    bool initWithLevel(int modeNo);
    // The next puzzle of the mode (600, 860 or 1000) from its file
    // "LEVEL_MEDIUM.txt", "LEVEL_HARD.txt" or "LEVEL_HARDEST.txt" in the
    // resource directory. Another mode number has no file: it logs and
    // gives a generated puzzle.
    SudokuGrid loadLevelDataFromTxt(int modeNo);

    // Created empty; nothing fills it. The setters retain the new object.
    virtual engine::Array* getDataList();
    virtual void setDataList(engine::Array* list);
    // The path of the last file read; empty until loadLevelDataFromTxt.
    virtual engine::String* getLevelFilePath();
    virtual void setLevelFilePath(engine::String* path);

private:
    Level() = default;

    engine::RefPtr<engine::Array> dataList_;
    engine::RefPtr<engine::String> levelFilePath_;
};

#pragma once

// What the puzzle engine reads of the running game, handed in by the
// application at launch: the mode number of the current game and the read
// positions in the level files. Without one, the engine works on its own
// defaults (the handle's own mode number, position 0, nothing kept).
class LevelProgress {
public:
    virtual ~LevelProgress() = default;

    virtual int modeNo() = 0;
    // The position of the mode's level file; 0 for a mode without one.
    virtual int readPosition(int modeNo) = 0;
    virtual void setReadPosition(int modeNo, int position) = 0;

    // Not owned; null takes it back. Main thread only.
    static void install(LevelProgress* progress);
    static LevelProgress* current();
};

#pragma once

#include "engine/base/RefPtr.h"
#include "persistence/GameStates.h"
#include "puzzle/LevelProgress.h"

// The puzzle engine's view of the game record: the stored mode number and
// the three read positions ("medium_file_pos" and the others).
class StoredLevelProgress final : public LevelProgress {
public:
    explicit StoredLevelProgress(GameStates& states);

    int modeNo() override;
    int readPosition(int modeNo) override;
    void setReadPosition(int modeNo, int position) override;

private:
    engine::RefPtr<GameStates> states_;
};

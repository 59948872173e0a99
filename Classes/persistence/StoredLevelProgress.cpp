/*
 * Picks the medium, hard or expert read position in the game record by mode number, so the puzzle
 * engine needs no store keys.
 */
#include "persistence/StoredLevelProgress.h"

StoredLevelProgress::StoredLevelProgress(GameStates& states)
    : states_(&states)
{
}

int StoredLevelProgress::modeNo() { return states_->getModeNo(); }

int StoredLevelProgress::readPosition(int modeNo)
{
    switch (modeNo) {
    case MODENO_MEDIUM:
        return states_->getMediumFilePos();
    case MODENO_HARD:
        return states_->getHardFilePos();
    case MODENO_EXPERT:
        return states_->getExpertFilePos();
    // Other modes have no stored position: reading gives 0, and setReadPosition drops the value
    // without an error.
    default:
        return 0;
    }
}

void StoredLevelProgress::setReadPosition(int modeNo, int position)
{
    switch (modeNo) {
    case MODENO_MEDIUM:
        states_->setMediumFilePos(position);
        break;
    case MODENO_HARD:
        states_->setHardFilePos(position);
        break;
    case MODENO_EXPERT:
        states_->setExpertFilePos(position);
        break;
    default:
        break;
    }
}

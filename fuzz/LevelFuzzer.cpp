// Level files of any content, read by the play scene's puzzle source from
// any stored read position.
//
// Input: a selector byte, two bytes of read position (signed, little-endian),
// then the file's bytes.
//   selector % 4   0-2: the mode whose file is read (medium, hard, expert);
//                  3: a stored mode without a read position of its own
//   selector / 4   with 3, the file read

#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/FileUtils.h"
#include "persistence/GameDataMananger.h"
#include "persistence/GameStates.h"
#include "persistence/StoredLevelProgress.h"
#include "puzzle/DataHelper.h"
#include "puzzle/Level.h"
#include "puzzle/LevelBand.h"

namespace {

bool holdsABoard(const SudokuGrid& grid)
{
    for (const auto& row : grid.cells) {
        for (const int cell : row) {
            if (cell < 0 || cell > 9)
                return false;
        }
    }
    return true;
}

int storedPosition(GameStates& states, int modeNo)
{
    switch (modeNo) {
    case MODENO_MEDIUM:
        return states.getMediumFilePos();
    case MODENO_HARD:
        return states.getHardFilePos();
    default:
        return states.getExpertFilePos();
    }
}

void storePosition(GameStates& states, int modeNo, int position)
{
    switch (modeNo) {
    case MODENO_MEDIUM:
        states.setMediumFilePos(position);
        break;
    case MODENO_HARD:
        states.setHardFilePos(position);
        break;
    default:
        states.setExpertFilePos(position);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    fuzzing::quietLog();
    const int selector = data[0];
    const auto position = static_cast<std::int16_t>(data[1] | data[2] << 8);
    const std::span<const std::uint8_t> text(data + 3, size - 3);
    const bool ownMode = selector % 4 != 3;
    const LevelBand& band = LevelBand::all()[ownMode ? selector % 4 : (selector / 4) % 3];

    const fuzzing::ScratchFolder resources("level-resources");
    const fuzzing::ScratchFolder storeFolder("level-data");
    const std::string fileName = std::string(band.baseName) + ".txt";
    fuzzing::writeFile(resources.file(fileName), text);
    engine::FileUtils::instance().setResourceDirectory(resources.path());
    engine::FileUtils::instance().setWritablePath(storeFolder.path());
    GameDataMananger::resetShared();
    {
        engine::RefPtr<GameStates> states(new GameStates());
        states->release();
        states->setModeNo(ownMode ? band.modeNo : MODENO_EASY);
        storePosition(*states, band.modeNo, position);
        StoredLevelProgress progress(*states);
        LevelProgress::install(&progress);

        SudokuGrid puzzle;
        if (ownMode) {
            Level* level = Level::create(band.modeNo);
            FUZZ_CHECK(level != nullptr);
            puzzle = level->loadLevelDataFromTxt(band.modeNo);
        } else {
            puzzle = DataHelper::loadLevelData(fileName);
        }
        FUZZ_CHECK(holdsABoard(puzzle));
        // The next read starts on a line of the file, or at its start.
        const int next = storedPosition(*states, band.modeNo);
        LevelProgress::install(nullptr);
        FUZZ_CHECK(next == position || (next >= 0 && static_cast<std::size_t>(next) <= text.size()));
    }
    GameDataMananger::resetShared();
    engine::FileUtils::instance().setWritablePath("");
    engine::FileUtils::instance().setResourceDirectory("");
    engine::AutoreleasePool::current().drain();
    return 0;
}

#include "puzzle/DataHelper.h"

#include <optional>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "puzzle/GameMode.h"
#include "puzzle/LevelBand.h"
#include "puzzle/LevelProgress.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/SodokuHandle.h"

namespace {

// The modes with a read position of their own, and the label each is logged with.
struct PositionSlot {
    int modeNo;
    const char* label;
};

constexpr PositionSlot kSlots[] = {
    {MODENO_MEDIUM, "mediumfilepos"},
    {MODENO_HARD, "hardfilePos"},
    {MODENO_EXPERT, "expertFilePos"},
};

const PositionSlot* slotOf(int modeNo)
{
    for (const PositionSlot& slot : kSlots) {
        if (slot.modeNo == modeNo)
            return &slot;
    }
    return nullptr;
}

SudokuGrid generatedPuzzle() { return SodokuHandle().Generate(MODENO_EASY); }

// Where reading may start: position itself when it begins a line, else the
// start of the next line, else 0.
std::size_t lineStartFrom(std::string_view text, int position, const std::string& path)
{
    if (position < 0 || static_cast<std::size_t>(position) > text.size()) {
        ENGINE_LOG_WARNING("DataHelper: read position %d is outside %s (%zu bytes); reading from line 0", position,
            path.c_str(), text.size());
        return 0;
    }
    const std::size_t start = static_cast<std::size_t>(position);
    if (start == text.size())
        return 0;
    if (start == 0 || text[start - 1] == '\n')
        return start;
    const std::size_t feed = text.find('\n', start);
    ENGINE_LOG_WARNING(
        "DataHelper: read position %d is inside a line of %s; reading from the next line", position, path.c_str());
    return feed == std::string_view::npos || feed + 1 == text.size() ? 0 : feed + 1;
}

struct FoundLine {
    SudokuGrid grid;
    std::size_t next; // the byte after the line's feed
};

// The first valid line at or after start, wrapping once round the file.
std::optional<FoundLine> nextValidLine(std::string_view text, std::size_t start, const std::string& path)
{
    if (text.empty())
        return std::nullopt;
    std::size_t at = start;
    bool wrapped = false;
    while (!(wrapped && at >= start)) {
        const std::size_t feed = text.find('\n', at);
        const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
        const std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        if (const std::optional<SudokuGrid> grid = PuzzleText::parse(text.substr(at, end - at)))
            return FoundLine{*grid, next};
        ENGINE_LOG_WARNING("DataHelper: skipping the line at byte %zu of %s: not 81 digits", at, path.c_str());
        at = next;
        if (at >= text.size()) {
            if (wrapped)
                break;
            at = 0;
            wrapped = true;
        }
    }
    return std::nullopt;
}

} // namespace

SudokuGrid DataHelper::loadLevelData(const std::string& path)
{
    ENGINE_LOG_INFO("DataHelper:filepath:%s", path.c_str());
    const engine::FileUtils& files = engine::FileUtils::instance();
    if (!files.isFileExist(path)) {
        ENGINE_LOG_ERROR("DataHelper: level file %s is missing; a generated puzzle instead",
            files.fullPathForFilename(path).c_str());
        return generatedPuzzle();
    }
    const std::optional<std::vector<std::uint8_t>> bytes = files.getFileData(path, "rt");
    if (!bytes)
        return generatedPuzzle();
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());

    LevelProgress* progress = LevelProgress::current();
    const int modeNo = progress != nullptr ? progress->modeNo() : 0;
    // A mode without a position of its own reads with the position of the
    // file's difficulty.
    const PositionSlot* slot = slotOf(modeNo);
    if (slot == nullptr) {
        const LevelBand* band = LevelBand::forFileName(path);
        slot = band != nullptr ? slotOf(band->modeNo) : nullptr;
    }
    const int position = slot != nullptr && progress != nullptr ? progress->readPosition(slot->modeNo) : 0;
    if (slot != nullptr)
        ENGINE_LOG_INFO("%s:%d", slot->label, position);
    else
        ENGINE_LOG_WARNING("DataHelper: mode %d has no read position; reading line 0 of %s", modeNo, path.c_str());

    const std::optional<FoundLine> line = nextValidLine(text, lineStartFrom(text, position, path), path);
    if (!line) {
        ENGINE_LOG_ERROR("DataHelper: %s holds no valid puzzle line; a generated puzzle instead", path.c_str());
        return generatedPuzzle();
    }
    if (slot != nullptr && progress != nullptr)
        progress->setReadPosition(slot->modeNo, static_cast<int>(line->next));
    return line->grid;
}

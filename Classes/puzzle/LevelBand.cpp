#include "puzzle/LevelBand.h"

#include "puzzle/GameMode.h"
#include "puzzle/GradeResult.h"

const std::array<LevelBand, 3>& LevelBand::all()
{
    // Expert has no ceiling of its own: every technique the grader knows counts.
    static const std::array<LevelBand, 3> bands = {{
        {MODENO_MEDIUM, "LEVEL_MEDIUM", 15, 28},
        {MODENO_HARD, "LEVEL_HARD", 30, 40},
        {MODENO_EXPERT, "LEVEL_HARDEST", 42, kNoCeiling},
    }};
    return bands;
}

std::string LevelBand::describe() const
{
    if (maxRating == kNoCeiling)
        return GradeResult::formatRating(minRating) + " and above";
    return GradeResult::formatRating(minRating) + " to " + GradeResult::formatRating(maxRating);
}

const LevelBand* LevelBand::forMode(int modeNo)
{
    for (const LevelBand& band : all()) {
        if (band.modeNo == modeNo)
            return &band;
    }
    return nullptr;
}

const LevelBand* LevelBand::forFileName(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (const LevelBand& band : all()) {
        if (name == std::string(band.baseName) + ".txt")
            return &band;
    }
    return nullptr;
}

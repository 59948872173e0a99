/*
 * Keeps one process-wide pointer that install overwrites and current reads back.
 */
#include "puzzle/LevelProgress.h"

namespace {
LevelProgress* installed = nullptr;
}

void LevelProgress::install(LevelProgress* progress) { installed = progress; }

LevelProgress* LevelProgress::current() { return installed; }

#include "puzzle/Level.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "puzzle/DataHelper.h"
#include "puzzle/GameMode.h"
#include "puzzle/LevelBand.h"
#include "puzzle/SodokuHandle.h"

Level* Level::create(int modeNo)
{
    Level* level = new Level();
    if (!level->initWithLevel(modeNo)) {
        delete level;
        return nullptr;
    }
    return engine::autoreleased(level);
}

bool Level::initWithLevel(int)
{
    setDataList(engine::Array::create());
    setLevelFilePath(engine::String::create(""));
    return true;
}

SudokuGrid Level::loadLevelDataFromTxt(int modeNo)
{
    const LevelBand* band = LevelBand::forMode(modeNo);
    if (band == nullptr) {
        ENGINE_LOG_ERROR("Level: mode %d has no level file; a generated puzzle instead", modeNo);
        return SodokuHandle().Generate(MODENO_EASY);
    }
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "%s.txt", band->baseName);
    setLevelFilePath(engine::String::create(fileName));
    ENGINE_LOG_INFO("Level:load gameLevelDataFile:%s", fileName);
    return DataHelper::loadLevelData(fileName);
}

engine::Array* Level::getDataList() { return dataList_.get(); }

void Level::setDataList(engine::Array* list) { dataList_ = list; }

engine::String* Level::getLevelFilePath() { return levelFilePath_.get(); }

void Level::setLevelFilePath(engine::String* path) { levelFilePath_ = path; }

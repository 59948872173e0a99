#include "scores/ScoreInfoItem.h"

#include <utility>

ScoreInfoItem::ScoreInfoItem(int itemScore, std::string itemName)
    : score(itemScore)
    , name(std::move(itemName))
{
}

ScoreInfoItem* ScoreInfoItem::create(int score, std::string name)
{
    return engine::autoreleased(new ScoreInfoItem(score, std::move(name)));
}

#include "BoardReader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/data/String.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "resources/ResourceManager.h"

namespace {

const char* const kDigitWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// Within half a point: the node stands where it was put, not merely close by.
bool near(engine::Point a, engine::Point b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; }

// The number in a label such as " X2" or "12"; -1 when there is none.
int numberIn(const std::string& text)
{
    const std::size_t first = text.find_first_of("0123456789");
    return first == std::string::npos ? -1 : std::atoi(text.c_str() + first);
}

} // namespace

engine::Point BoardReader::positionOf(const std::string& key)
{
    return ResourceManager::defaultResourceManager()->getItemPosition(key);
}

std::string BoardReader::frameOf(const std::string& key)
{
    const engine::String* name = ResourceManager::defaultResourceManager()->getResourceName(key);
    return name != nullptr ? name->getText() : std::string();
}

std::string BoardReader::digitWord(int digit) { return kDigitWords[digit - 1]; }

std::vector<engine::Node*> BoardReader::shownSprites(const std::string& frame) const
{
    return driver_.findAll([&](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite != nullptr && sprite->getDisplayName() == frame && engine::TestDriver::isShown(sprite);
    });
}

SudokuGrid BoardReader::board(engine::Color3B* tints) const
{
    SudokuGrid board;
    for (int digit = 1; digit <= 9; ++digit) {
        for (engine::Node* node : shownSprites(frameOf("play_scene_value_" + std::to_string(digit)))) {
            const engine::Size size = node->getContentSize();
            const engine::Point centre = node->convertToWorldSpace({size.width / 2, size.height / 2});
            const int row = static_cast<int>(std::lround((670 - centre.y) / 49));
            const int col = static_cast<int>(std::lround((centre.x - 43) / 49));
            // Only pictures standing on a cell centre are the cell's digit.
            if (row < 0 || row > 8 || col < 0 || col > 8 || !near(centre, cellCentre(row, col)))
                continue;
            board.cells[row][col] = digit;
            if (tints != nullptr)
                tints[row * 9 + col] = node->getColor();
        }
    }
    return board;
}

std::string BoardReader::textAt(engine::Point position) const
{
    const auto found = driver_.findAll([&](engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label != nullptr && near(label->getPosition(), position) && engine::TestDriver::isShown(label);
    });
    return found.empty() ? "<none>" : static_cast<engine::Label*>(found.front())->getString();
}

engine::MenuItemSprite* BoardReader::shownButton(int digit) const
{
    const std::string plain = frameOf("play_scene_btn_" + digitWord(digit));
    const std::string noted = frameOf("play_scene_graybtn_" + digitWord(digit));
    const std::string hinted = frameOf("play_scene_redbtn_" + digitWord(digit));
    const auto found = driver_.findAll([&](engine::Node* node) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(node);
        auto* picture = item != nullptr ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
        if (picture == nullptr || !engine::TestDriver::isShown(item))
            return false;
        const std::string& name = picture->getDisplayName();
        return name == plain || name == noted || name == hinted;
    });
    return found.empty() ? nullptr : static_cast<engine::MenuItemSprite*>(found.front());
}

bool BoardReader::digitButtonReady(int digit) const
{
    const engine::MenuItemSprite* button = shownButton(digit);
    return button != nullptr && near(button->getPosition(), positionOf(buttonKey(digit)));
}

bool BoardReader::buttonInFlight() const
{
    for (int digit = 1; digit <= 9; ++digit) {
        const engine::MenuItemSprite* button = shownButton(digit);
        if (button != nullptr && !near(button->getPosition(), positionOf(buttonKey(digit))))
            return true;
    }
    return false;
}

std::vector<int> BoardReader::hintedDigits() const
{
    std::vector<int> digits;
    for (int digit = 1; digit <= 9; ++digit) {
        const std::string hinted = frameOf("play_scene_redbtn_" + digitWord(digit));
        const bool shown = !driver_
                                .findAll([&](engine::Node* node) {
                                    auto* item = dynamic_cast<engine::MenuItemSprite*>(node);
                                    auto* picture = item != nullptr
                                        ? dynamic_cast<engine::Sprite*>(item->getNormalImage())
                                        : nullptr;
                                    return picture != nullptr && picture->getDisplayName() == hinted
                                        && engine::TestDriver::isShown(item);
                                })
                                .empty();
        if (shown)
            digits.push_back(digit);
    }
    return digits;
}

std::string BoardReader::notes() const
{
    std::map<int, std::string> byCell;
    for (engine::Node* node : driver_.findAll([](engine::Node* node) {
             return dynamic_cast<engine::Label*>(node) != nullptr && engine::TestDriver::isShown(node);
         })) {
        const engine::Point at = node->getPosition();
        const int row = static_cast<int>(std::lround((671 - at.y) / 49));
        const int col = static_cast<int>(std::lround((at.x - 43) / 49));
        const std::string& text = static_cast<engine::Label*>(node)->getString();
        // The "+N" of a score gain floats over the cells too.
        if (row < 0 || row > 8 || col < 0 || col > 8 || !near(at, notePosition(row, col))
            || text.find_first_not_of("123456789\n") != std::string::npos)
            continue;
        std::string digits;
        for (const char c : text) {
            if (std::isdigit(static_cast<unsigned char>(c)))
                digits += c;
        }
        if (!digits.empty())
            byCell[row * 9 + col] = digits;
    }
    std::string text;
    for (const auto& [cell, digits] : byCell)
        text += (text.empty() ? "" : ",") + std::to_string(cell / 9) + std::to_string(cell % 9) + ":" + digits;
    return text.empty() ? "-" : text;
}

int BoardReader::mistakes() const
{
    const std::string count = textOf("playscene_kuloucount_label");
    return count != "<none>" ? numberIn(count) : static_cast<int>(shownCount("play_scene_kuloutou"));
}

int BoardReader::hintsLeft() const { return numberIn(textOf("playscene_hinttimes_label")); }

int BoardReader::clockSeconds() const
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    const std::string shown = textOf("playscene_time_label");
    if (std::sscanf(shown.c_str(), "%d:%d:%d", &hours, &minutes, &seconds) != 3)
        return -1;
    return hours * 3600 + minutes * 60 + seconds;
}

std::string BoardReader::goneButtons() const
{
    std::string digits;
    for (int digit = 1; digit <= 9; ++digit) {
        if (!digitButtonReady(digit))
            digits += static_cast<char>('0' + digit);
    }
    return digits.empty() ? "-" : digits;
}

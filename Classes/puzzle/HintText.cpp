#include "puzzle/HintText.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "puzzle/BoardUnits.h"
#include "puzzle/CandidateGrid.h"

namespace {

constexpr std::size_t kCellsNamed = 2;

bool isOneOf(std::string_view technique, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), technique) != names.end();
}

std::uint16_t digitsOf(const TechniqueStep& step)
{
    std::uint16_t digits = 0;
    for (const auto* marks : {&step.placements, &step.eliminations}) {
        for (const TechniqueStep::Mark& mark : *marks)
            digits = static_cast<std::uint16_t>(digits | CandidateGrid::bit(mark.digit));
    }
    return digits;
}

// "rows 2 and 7", "columns 1, 4 and 8".
std::string linesName(const std::vector<int>& units)
{
    std::string text = units.front() < 9 ? "rows " : "columns ";
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (i > 0)
            text += i + 1 == units.size() ? " and " : ", ";
        text += std::to_string(units[i] % 9 + 1);
    }
    return text;
}

bool allLines(const std::vector<int>& units, std::size_t count)
{
    return units.size() >= count && std::all_of(units.begin(), units.begin() + static_cast<long>(count), [&](int unit) {
        return !BoardUnits::isBox(unit) && (unit < 9) == (units.front() < 9);
    });
}

} // namespace

std::string HintText::techniqueName(std::string_view technique)
{
    if (technique.starts_with("direct-"))
        technique.remove_prefix(7);
    static constexpr std::pair<std::string_view, std::string_view> kNamed[]
        = {{"bug", "BUG+1"}, {"bug-type-2", "BUG type 2"}, {"finned-x-wing", "Finned X-wing"},
            {"sashimi-x-wing", "Sashimi X-wing"}, {"cell-region-forcing-chain", "Cell/region forcing chain"},
            {"two-string-kite", "Two-string kite"}, {"grouped-two-string-kite", "Grouped two-string kite"}};
    for (const auto& [key, named] : kNamed) {
        if (technique == key)
            return std::string(named);
    }
    std::string name(technique);
    std::replace(name.begin(), name.end(), '-', ' ');
    // The wings and chains keep their letters capital and their hyphen: "XY-wing".
    const std::size_t space = name.find(' ');
    const std::string first = name.substr(0, space);
    if (space != std::string::npos && std::all_of(first.begin(), first.end(), [](char c) {
            return c == 'x' || c == 'y' || c == 'z' || c == 'w' || c == 'v';
        })) {
        std::transform(
            first.begin(), first.end(), name.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        name[space] = '-';
    }
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string HintText::unitName(int unit)
{
    static const char* const kBoxes[]
        = {"the top left box", "the top middle box", "the top right box", "the middle left box", "the centre box",
            "the middle right box", "the bottom left box", "the bottom middle box", "the bottom right box"};
    if (BoardUnits::isBox(unit))
        return kBoxes[unit - 18];
    return (unit < 9 ? "row " : "column ") + std::to_string(unit % 9 + 1);
}

std::string HintText::cellName(int cell)
{
    return "row " + std::to_string(BoardUnits::rowOf(cell) + 1) + ", column "
        + std::to_string(BoardUnits::columnOf(cell) + 1);
}

std::string HintText::cellsName(const std::vector<int>& cells)
{
    std::string text;
    const std::size_t named = std::min(cells.size(), kCellsNamed);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0)
            text += " and ";
        text += cellName(cells[i]);
    }
    if (cells.size() > named)
        text += " and " + std::to_string(cells.size() - named) + " more";
    return text;
}

std::string HintText::digitList(std::uint16_t digits)
{
    std::string text;
    for (int digit = 1; digit <= 9; ++digit) {
        if ((digits & CandidateGrid::bit(digit)) == 0)
            continue;
        if (!text.empty())
            text += '/';
        text += std::to_string(digit);
    }
    return text;
}

std::string HintText::pattern(const TechniqueStep& step, const StepPattern& pattern)
{
    const std::string name = techniqueName(step.technique);
    const std::string_view technique = step.technique;
    const std::string digits = digitList(pattern.digits);
    const bool inUnit = !pattern.units.empty();
    if (technique == "naked-single" && !step.placements.empty())
        return name + " in " + cellName(step.placements.front().cell);
    if (inUnit && isOneOf(technique, {"full-house", "hidden-single"}))
        return name + " in " + unitName(pattern.units.front());
    if (inUnit && isOneOf(technique, {"pointing", "claiming", "direct-pointing"}))
        return name + " " + digits + "s in " + unitName(pattern.units.front());
    if (inUnit
        && (technique.starts_with("naked-") || technique.starts_with("hidden-")
            || technique.starts_with("direct-hidden-")))
        return name + " " + digits + " in " + unitName(pattern.units.front());
    if (isOneOf(technique, {"x-wing", "swordfish", "jellyfish"}) && allLines(pattern.units, pattern.units.size()))
        return name + " on " + digits + "s in " + linesName(pattern.units);
    if (technique.starts_with("finned-") || technique.starts_with("sashimi-")) {
        // The base lines, then the box of the fins.
        if (pattern.units.size() >= 3 && allLines(pattern.units, pattern.units.size() - 1))
            return name + " on " + digits + "s in " + linesName({pattern.units.begin(), pattern.units.end() - 1})
                + ", fin in " + unitName(pattern.units.back());
        return name + " on " + digits + "s";
    }
    if (isOneOf(technique, {"skyscraper", "two-string-kite", "turbot-fish", "x-chain", "x-cycle", "empty-rectangle"})
        && !digits.empty())
        return name + " on " + digits + "s";
    if (isOneOf(technique, {"xy-wing", "xyz-wing"}) && !pattern.cells.empty())
        return name + " around " + cellName(pattern.cells.front());
    if (isOneOf(technique, {"xy-chain", "chain", "xy-cycle", "cycle"}) && !pattern.cells.empty())
        return name + " of " + std::to_string(pattern.cells.size()) + " cells";
    return name;
}

std::string HintText::effect(const TechniqueStep& step)
{
    const std::string digits = digitList(digitsOf(step));
    std::vector<int> cells;
    for (const auto* marks : {&step.placements, &step.eliminations}) {
        for (const TechniqueStep::Mark& mark : *marks) {
            if (std::find(cells.begin(), cells.end(), mark.cell) == cells.end())
                cells.push_back(mark.cell);
        }
    }
    return (step.placements.empty() ? "clears " + digits + " from " : "puts " + digits + " in ") + cellsName(cells);
}

#include "puzzle/FishFinder.h"

#include <bit>
#include <vector>

#include "puzzle/BoardUnits.h"

namespace {

const char* fishName(int size)
{
    static const char* const names[] = {"x-wing", "swordfish", "jellyfish"};
    return names[size - 2];
}

int fishRating(int size)
{
    static const int ratings[] = {32, 38, 52};
    return ratings[size - 2];
}

// Base lines are rows (firstBase 0) or columns (firstBase 9); the cover
// lines are the other kind, and bit k of a base's places is cover line k.
std::optional<TechniqueStep> fishOn(const CandidateGrid& grid, int size, int digit, int firstBase)
{
    const int firstCover = firstBase == 0 ? 9 : 0;
    std::vector<int> bases;
    std::vector<std::uint16_t> places;
    for (int line = 0; line < 9; ++line) {
        const std::uint16_t where = grid.positions(firstBase + line, digit);
        const int n = std::popcount(where);
        if (n >= 2 && n <= size) {
            bases.push_back(line);
            places.push_back(where);
        }
    }
    const int n = static_cast<int>(bases.size());
    std::vector<int> chosen;
    std::optional<TechniqueStep> found;
    auto recurse = [&](auto&& self, int from, std::uint16_t covers) -> bool {
        if (std::popcount(covers) > size)
            return false;
        if (static_cast<int>(chosen.size()) == size) {
            TechniqueStep step;
            step.technique = fishName(size);
            step.rating = fishRating(size);
            for (int cover = 0; cover < 9; ++cover) {
                if ((covers & (1u << cover)) == 0)
                    continue;
                const std::array<int, 9>& cells = BoardUnits::cellsOf(firstCover + cover);
                for (int k = 0; k < 9; ++k) {
                    bool inBase = false;
                    for (const int index : chosen)
                        inBase = inBase || bases[index] == k;
                    if (!inBase && grid.hasCandidate(cells[k], digit))
                        step.eliminations.push_back({cells[k], digit});
                }
            }
            if (step.eliminations.empty())
                return false;
            found = std::move(step);
            return true;
        }
        for (int i = from; i < n; ++i) {
            chosen.push_back(i);
            const bool done = self(self, i + 1, static_cast<std::uint16_t>(covers | places[i]));
            chosen.pop_back();
            if (done)
                return true;
        }
        return false;
    };
    recurse(recurse, 0, 0);
    return found;
}

} // namespace

std::optional<TechniqueStep> FishFinder::fish(const CandidateGrid& grid, int size)
{
    for (int digit = 1; digit <= 9; ++digit) {
        for (const int firstBase : {0, 9}) {
            if (auto step = fishOn(grid, size, digit, firstBase))
                return step;
        }
    }
    return std::nullopt;
}

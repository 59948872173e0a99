#include "AtlasPacker.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace art {

namespace {

// The top edge of what has been placed so far, as runs of equal height.
struct Run {
    int x;
    int y;
    int width;
};

// Skyline packing, bottom-left rule: each frame goes where its top edge ends
// lowest, leftmost on ties. Tight enough for a board-sized picture beside
// many small ones, where shelves waste most of the texture.
std::optional<std::vector<PackedFrame>> trySkyline(std::vector<PackedFrame> frames, int width, int height, int padding)
{
    std::vector<Run> skyline{{0, 0, width}};
    for (PackedFrame& frame : frames) {
        const int needWidth = frame.width + padding;
        const int needHeight = frame.height + padding;
        int bestTop = std::numeric_limits<int>::max();
        int bestX = 0;
        int bestY = 0;
        for (std::size_t start = 0; start < skyline.size(); ++start) {
            const int x = skyline[start].x;
            if (x + needWidth > width)
                break;
            int y = 0;
            for (std::size_t run = start; run < skyline.size() && skyline[run].x < x + needWidth; ++run)
                y = std::max(y, skyline[run].y);
            if (y + needHeight <= height && y + needHeight < bestTop) {
                bestTop = y + needHeight;
                bestX = x;
                bestY = y;
            }
        }
        if (bestTop == std::numeric_limits<int>::max())
            return std::nullopt;
        frame.x = bestX + padding;
        frame.y = bestY + padding;

        // Raise the skyline under the new frame.
        std::vector<Run> raised;
        const int right = bestX + needWidth;
        for (const Run& run : skyline) {
            const int runRight = run.x + run.width;
            if (runRight <= bestX || run.x >= right) {
                raised.push_back(run);
                continue;
            }
            if (run.x < bestX)
                raised.push_back({run.x, run.y, bestX - run.x});
            if (run.x <= bestX)
                raised.push_back({bestX, bestTop, needWidth});
            if (runRight > right)
                raised.push_back({right, run.y, runRight - right});
        }
        skyline.clear();
        for (const Run& run : raised) {
            if (!skyline.empty() && skyline.back().y == run.y)
                skyline.back().width += run.width;
            else
                skyline.push_back(run);
        }
    }
    return frames;
}

} // namespace

PackedAtlas packFrames(std::vector<PackedFrame> frames, int padding)
{
    std::sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
        if (a.height != b.height)
            return a.height > b.height;
        return a.width != b.width ? a.width > b.width : a.name < b.name;
    });
    for (int side = 64; side <= 8192; side *= 2) {
        for (const auto& [width, height] : {std::pair{side, side / 2}, std::pair{side, side}}) {
            if (auto placed = trySkyline(frames, width, height, padding))
                return {width, height, std::move(*placed)};
        }
    }
    return {};
}

} // namespace art

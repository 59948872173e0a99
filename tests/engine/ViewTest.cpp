#include "engine/scene/View.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ViewTest, ExactFitStretchesAndShowAllKeepsTheShapeBetweenBars)
{
    const struct {
        Size frame;
        ResolutionPolicy policy;
        Rect viewport;
    } cases[] = {
        {{480, 800}, ResolutionPolicy::ShowAll, {{0, 0}, {480, 800}}},
        {{1080, 1800}, ResolutionPolicy::ShowAll, {{0, 0}, {1080, 1800}}},
        {{553, 921}, ResolutionPolicy::ShowAll, {{0, 0}, {553, 921}}}, // within half a pixel of the shape
        {{1000, 800}, ResolutionPolicy::ShowAll, {{260, 0}, {480, 800}}}, // bars left and right
        {{480, 1001}, ResolutionPolicy::ShowAll, {{0, 100}, {480, 800}}}, // bars above and below
        {{1000, 800}, ResolutionPolicy::ExactFit, {{0, 0}, {1000, 800}}},
    };
    for (const auto& c : cases) {
        View view;
        view.setFrameSize(c.frame);
        view.setResolutionPolicy(c.policy);
        EXPECT_EQ(view.viewport().pixels, c.viewport) << c.frame.width << "x" << c.frame.height;
    }
}

TEST(ViewTest, WindowPointsMapIntoTheViewportBothWays)
{
    View view;
    view.setFrameSize({1000, 800});
    view.setResolutionPolicy(ResolutionPolicy::ShowAll);
    view.setBarColor({1, 2, 3, 255});
    EXPECT_EQ(view.viewport().bars, (Color4B{1, 2, 3, 255}));
    EXPECT_EQ(view.toDesign({260, 0}), (Point{0, 800}));
    EXPECT_EQ(view.toDesign({740, 800}), (Point{480, 0}));
    EXPECT_EQ(view.toWindow({240, 400}), (Point{500, 400}));
    // A click on a bar lands outside the design area.
    EXPECT_LT(view.toDesign({100, 400}).x, 0);
}

} // namespace
} // namespace engine

#include "engine/platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SdlWindowTest, FitsTheDesignIntoNinetyPercentOfTheDisplay)
{
    const struct {
        Size display;
        Size window;
    } cases[] = {
        {{1920, 1040}, {480, 800}}, // 1.17 rounds down to whole size
        {{2560, 1400}, {720, 1200}}, // 1.575 -> 1.5
        {{3840, 2100}, {1080, 1800}}, // 2.36 -> 2.25
        {{1366, 728}, {393, 655}}, // too small: shrinks as far as needed
        {{400, 2000}, {360, 600}}, // narrow: the width decides
        {{0, 0}, {480, 800}}, // display unknown
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SdlWindow::fitSize({480, 800}, c.display), c.window) << c.display.width << "x" << c.display.height;
    }
}

} // namespace
} // namespace engine

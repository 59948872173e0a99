#include "scenes/SDPauseScene.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "../play/PlaySceneTestSupport.h"
#include "BuildSettings.h"
#include "engine/data/Image.h"
#include "engine/input/Menu.h"
#include "engine/nodes/Label.h"
#include "engine/scene/Director.h"
#include "network/RecommendLayer.h"
#include "persistence/GameStates.h"
#include "play/SDPlayScene.h"
#include "scenes/SDConfirmScene.h"
#include "scenes/SDSelectScene.h"

namespace {

using playtest::frameOf;
using playtest::positionOf;
using playtest::running;

class SDPauseSceneTest : public playtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        driver_.runScene(SDSelectScene::scene());
        tapKey("selectscene_easy");
        driver_.advance(0.5);
    }
    void TearDown() override
    {
        RecommendLayer::resetShared();
        ScreenTest::TearDown();
    }

    long clicks() const
    {
        const auto effects = driver_.playedEffects();
        return std::count_if(effects.begin(), effects.end(),
            [&](const std::string& file) { return file.ends_with(frameOf("sound_buttonclcik")); });
    }
    bool tapLineSays(const std::string& text) const
    {
        const engine::Label* line = driver_.findLabel(text);
        return line != nullptr && engine::TestDriver::isShown(line);
    }
    // The page drawn over the others; 0 when none is shown.
    int frontPage() const
    {
        int front = 0;
        for (engine::Node* node : driver_.findAll([](engine::Node*) { return true; })) {
            for (int page = 1; page <= 5; ++page) {
                auto* sprite = dynamic_cast<engine::Sprite*>(node);
                if (sprite != nullptr && engine::TestDriver::isShown(sprite)
                    && sprite->getDisplayName() == frameOf("help_layer_" + std::to_string(page)))
                    front = page;
            }
        }
        return front;
    }
};

TEST_F(SDPauseSceneTest, FiveTapsTurnTheFivePagesAndStartANewEasyGame)
{
    ASSERT_EQ(frontPage(), 1);
    engine::Label* version = driver_.findLabel(std::string("V ") + BuildSettings::kApplicationVersion);
    ASSERT_NE(version, nullptr);
    auto* firstPage = dynamic_cast<engine::Sprite*>(version->getParent());
    ASSERT_NE(firstPage, nullptr);
    EXPECT_EQ(firstPage->getDisplayName(), frameOf("help_layer_1"));
    EXPECT_EQ(version->getPosition(), (engine::Point{390, 122}));

    const long clicksBefore = clicks();
    EXPECT_TRUE(tapLineSays("Tap to continue"));
    for (int page = 2; page <= 5; ++page) {
        driver_.tap(240, 400);
        EXPECT_EQ(frontPage(), page);
        EXPECT_EQ(SDPauseScene::shownPages(), page);
        EXPECT_TRUE(tapLineSays(page < 5 ? "Tap to continue" : "Tap to start playing")) << page;
        EXPECT_TRUE(tapLineSays(std::to_string(page) + " / 5")) << page;
    }
    EXPECT_NE(running<SDSelectScene>(), nullptr);
    driver_.tap(240, 400);
    driver_.step();
    ASSERT_NE(running<SDPlayScene>(), nullptr);
    EXPECT_EQ(clicks(), clicksBefore + 5);
    EXPECT_EQ(SDPauseScene::shownPages(), 1);
    EXPECT_EQ(states().getModeNo(), MODENO_EASY);
    EXPECT_FALSE(states().getIsContinue());
}

TEST_F(SDPauseSceneTest, ATapReachesTheMenuUnderneathToo)
{
    auto* menu = dynamic_cast<engine::Menu*>(running<SDSelectScene>()->getChildByTag(101));
    ASSERT_NE(menu, nullptr);
    menu->setEnabled(true);
    tapKey("selectscene_expert");
    EXPECT_EQ(frontPage(), 2);
    driver_.advance(0.5);
    EXPECT_EQ(config().selectedMode, 3) << "the expert button heard the same tap";
}

// The dots in the footer: the page on show is the white one, of five.
TEST_F(SDPauseSceneTest, ThePageDotsMarkThePageOnShow)
{
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE(page);
        driver_.step();
        const engine::Image frame = engine::Director::instance().captureFrame();
        ASSERT_EQ(frame.width, 480);
        for (int dot = 1; dot <= 5; ++dot) {
            const int x = 240 + 18 * (dot - 3);
            const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(800 - 134) * frame.width + x) * 4];
            const bool white = pixel[0] > 240 && pixel[1] > 240 && pixel[2] > 240;
            EXPECT_EQ(white, dot == page) << "dot " << dot;
        }
        driver_.tap(240, 400);
    }
}

} // namespace

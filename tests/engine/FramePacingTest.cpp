#include "engine/scene/FramePacing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestDriver.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kAmbientFrame = kFrame * FramePacing::kAmbientIntervals;

struct PacingCase {
    std::string name;
    double secondsSinceInput;
    Rect changed;
    double frameSeconds;
};

// The case by its name in test output, not as a dump of its bytes.
void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

class FramePacingTest : public ::testing::TestWithParam<PacingCase> { };

TEST_P(FramePacingTest, OnlySmallChangesOrNoneLongAfterInputRunAtTheAmbientRate)
{
    const PacingCase& c = GetParam();
    EXPECT_DOUBLE_EQ(FramePacing::frameSeconds(kFrame, c.secondsSinceInput, c.changed, {480, 800}), c.frameSeconds);
}

// The window is 480 x 800: an eighth of it is 48000 pixels.
INSTANTIATE_TEST_SUITE_P(Cases, FramePacingTest,
    ::testing::Values(PacingCase{"AGlowPulsingOnItsOwn", 5, {{300, 20}, {100, 100}}, kAmbientFrame},
        PacingCase{"AnEighthOfTheWindow", 1, {{0, 0}, {480, 100}}, kAmbientFrame},
        PacingCase{"MoreThanAnEighth", 5, {{0, 0}, {480, 101}}, kFrame},
        PacingCase{"SoonAfterInput", 0.5, {{300, 20}, {100, 100}}, kFrame},
        PacingCase{"NothingDrawnLongAfterInput", 5, {}, kAmbientFrame},
        PacingCase{"NothingDrawnSoonAfterInput", 0.5, {}, kFrame}),
    [](const auto& param) { return param.param.name; });

Texture2D* plain(int size, std::uint8_t alpha)
{
    Image image{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, alpha)};
    return Texture2D::createWithImage(image);
}

// The desktop loop's turns over the real director: each frame lasts what the
// pacing made of the one before it, on the test's clock.
class PacedLoopTest : public ::testing::Test {
protected:
    struct Turn {
        double at;
        double seconds;
        bool drawn;
    };

    PacedLoopTest()
    {
        Scene* scene = Scene::create();
        background_ = Sprite::createWithTexture(plain(16, 255));
        background_->setAnchorPoint({0, 0});
        background_->setScaleX(480.0f / 16);
        background_->setScaleY(800.0f / 16);
        scene->addChild(background_);
        // The magnifier's glow: a soft picture pulsing from 0.4 to 2.6 times that.
        glow_ = Sprite::createWithTexture(plain(96, 90));
        glow_->setScale(0.4f);
        glow_->setPosition(400, 760);
        scene->addChild(glow_);
        driver_.runScene(scene);
        Director::instance().takeDrawnArea();
    }

    // Turns of the loop until the clock passes the given second; input came at 0.
    std::vector<Turn> runUntil(double end)
    {
        Director& director = Director::instance();
        std::vector<Turn> turns;
        while (clock_ < end) {
            director.mainLoop(static_cast<float>(next_));
            clock_ += next_;
            const Rect changed = director.wasFrameDrawn() ? director.takeDrawnArea() : Rect{};
            next_ = FramePacing::frameSeconds(kFrame, clock_, changed, director.getView().getFrameSize());
            turns.push_back({clock_, next_, director.wasFrameDrawn()});
        }
        return turns;
    }

    TestDriver driver_;
    Sprite* background_ = nullptr;
    Sprite* glow_ = nullptr;
    double clock_ = 0;
    double next_ = kFrame;
};

TEST_F(PacedLoopTest, APulseLongAfterInputIsDrawnAtTheAmbientRateAndKeepsItsTiming)
{
    auto* pulse = ScaleBy::create(1.1f, 2.6f);
    glow_->runAction(Sequence::create({pulse, pulse->reverse()}));

    double before = 0;
    for (const Turn& turn : runUntil(3)) {
        // The frame that passes the pulse's end draws its last step.
        EXPECT_EQ(turn.drawn, before < 2.2) << turn.at;
        EXPECT_DOUBLE_EQ(turn.seconds, turn.at < FramePacing::kInputSeconds ? kFrame : kAmbientFrame) << turn.at;
        before = turn.at;
    }
    // Time ran on in longer steps: the pulse ended when it would have at full rate.
    EXPECT_FLOAT_EQ(glow_->getScale(), 0.4f);
    EXPECT_FALSE(Director::instance().getActionManager().hasRunningActions());
}

TEST_F(PacedLoopTest, AChangeOverMuchOfTheWindowRunsAtTheFullRateLongAfterInput)
{
    runUntil(2);
    ASSERT_DOUBLE_EQ(next_, kAmbientFrame) << "resting";
    background_->runAction(FadeTo::create(0.5f, 100));

    const std::vector<Turn> fading = runUntil(2.4);
    ASSERT_FALSE(fading.empty());
    for (const Turn& turn : fading) {
        EXPECT_TRUE(turn.drawn) << turn.at;
        EXPECT_DOUBLE_EQ(turn.seconds, kFrame) << turn.at;
    }
}

} // namespace
} // namespace engine

/*
 * Runs the offscreen platform's main loop with a tiny application and checks the exit code, the
 * number of frames and the time step, then the platform's own services. On launch the application
 * hands the director a scene, whose updates write their deltas into the application's vector and
 * may end the director. The director is a singleton, so the fixture resets it before and after
 * each test.
 */
#include "engine/platform/offscreen/OffscreenPlatform.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Writes down each frame's delta and ends the director after a number of
// frames (never when that is negative).
class FrameScene : public Scene {
public:
    // The scene borrows the vector from FrameApp, so no update may run once the application is
    // gone. The tests run frames only inside runMainLoop, while it is alive.
    static FrameScene* create(std::vector<float>* deltas, int endAfter)
    {
        auto* scene = new FrameScene();
        scene->deltas_ = deltas;
        scene->endAfter_ = endAfter;
        return autoreleased(scene);
    }
    void onEnter() override
    {
        Scene::onEnter();
        scheduleUpdate();
    }
    void update(float delta) override
    {
        deltas_->push_back(delta);
        // Compared after the push, so 30 ends the director within the 30th update. The size is at
        // least 1 here, which is why -1 can never match.
        if (static_cast<int>(deltas_->size()) == endAfter_)
            Director::instance().end();
    }

private:
    std::vector<float>* deltas_ = nullptr;
    int endAfter_ = -1;
};

class FrameApp final : public Application {
public:
    FrameApp(bool succeeds, int endAfter)
        : succeeds_(succeeds)
        , endAfter_(endAfter)
    {
    }

    bool applicationDidFinishLaunching() override
    {
        // Counted before the outcome is known, so a failed launch shows up as one attempt too.
        ++launches;
        if (succeeds_)
            Director::instance().runWithScene(FrameScene::create(&deltas, endAfter_));
        return succeeds_;
    }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }

    int launches = 0;
    std::vector<float> deltas;

private:
    bool succeeds_;
    int endAfter_;
};

class OffscreenPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Director::instance().reset(); }
    void TearDown() override { Director::instance().reset(); }
};

TEST_F(OffscreenPlatformTest, RunsExactSixtiethsUntilTheDirectorEnds)
{
    OffscreenPlatform platform;
    FrameApp app(true, 30);

    EXPECT_EQ(platform.runMainLoop(app), 0);

    EXPECT_EQ(app.launches, 1);
    EXPECT_TRUE(Director::instance().hasEnded());
    // Updates start with the frame after the scene enters.
    ASSERT_EQ(app.deltas.size(), 30u);
    // Exact float comparison is intended: the loop has to hand out a fixed step, and a measured
    // time would not match.
    for (float delta : app.deltas)
        EXPECT_EQ(delta, 1.0f / 60);
}

TEST_F(OffscreenPlatformTest, AFailedLaunchRunsNoFrames)
{
    OffscreenPlatform platform;
    // The 1 has no effect here, because a failing launch creates no scene.
    FrameApp app(false, 1);

    EXPECT_EQ(platform.runMainLoop(app), 1);

    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(Director::instance().getTotalFrames(), 0u);
}

TEST_F(OffscreenPlatformTest, TheFrameLimitStopsALoopThatWouldNotEnd)
{
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it has to be taken out again before this test returns.
    Log::setSink([&lines](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning)
            lines.push_back(line);
    });
    OffscreenPlatform platform;
    platform.setFrameLimit(12);
    FrameApp app(true, -1);

    // Stopping at the limit still counts as a normal exit with code 0; the single warning is what
    // tells it from a proper end.
    EXPECT_EQ(platform.runMainLoop(app), 0);
    Log::setSink({});

    EXPECT_EQ(Director::instance().getTotalFrames(), 12u);
    EXPECT_FALSE(Director::instance().hasEnded());
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(OffscreenPlatformTest, NamesItselfAndUsesTheRealCodecs)
{
    OffscreenPlatform platform;
    EXPECT_STREQ(platform.name(), "offscreen");
    EXPECT_EQ(&platform.audio(), &platform.recordingAudio());
    EXPECT_NE(platform.openFont("Arial", 20), nullptr);

    // The low alpha makes the round trip strict. Were colours multiplied by alpha on the way, 10
    // would become 10 * 40 / 255, about 2, and come back as 13.
    const Image pixel{1, 1, {10, 20, 30, 40}};
    const std::string path = std::string(TEST_OUTPUT_DIR) + "/OffscreenPlatform-pixel.png";
    std::filesystem::create_directories(TEST_OUTPUT_DIR);
    ASSERT_TRUE(platform.savePng(pixel, path));
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators copy raw bytes, whereas formatted reading would skip those that look
    // like white space.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<Image> decoded = platform.decodeImage(bytes, "test.png");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->rgba, pixel.rgba);
}

} // namespace
} // namespace engine

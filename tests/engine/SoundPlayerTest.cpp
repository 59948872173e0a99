/*
 * Checks that SoundPlayer turns resource names into full paths, clamps volumes and passes each
 * request to the platform's audio backend in order. The fixture installs an offscreen platform
 * whose audio records events instead of playing them, so a test calls the player and then reads
 * the recorded events back. SoundPlayer, FileUtils and Platform are shared across tests, which is
 * why TearDown has to put their state back.
 */
#include "engine/audio/SoundPlayer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/data/FileUtils.h"
#include "engine/platform/offscreen/OffscreenPlatform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = AudioEvent::Kind;

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps runs that share the temp directory from using the same folder.
        folder_ = fs::temp_directory_path() / ("sound-player-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_ / "sounds");
        std::ofstream(folder_ / "sounds" / "click.wav") << "RIFF";
        FileUtils::instance().setResourceDirectory(folder_.string());
        auto platform = std::make_unique<OffscreenPlatform>();
        // Taken before the move below, while the unique_ptr still gives access; the pointer stays
        // usable until TearDown uninstalls the platform.
        audio_ = &platform->recordingAudio();
        Platform::install(std::move(platform));
    }
    void TearDown() override
    {
        SoundPlayer& player = SoundPlayer::instance();
        // The player outlives the test, so the clamped volumes would leak into the next one. This
        // runs while a platform is still installed, because the setters pass the value on to its
        // audio.
        player.setEffectsVolume(1);
        player.setBackgroundMusicVolume(1);
        Platform::install(nullptr);
        FileUtils::instance().setResourceDirectory("");
        fs::remove_all(folder_);
    }

    std::string resource(const std::string& name) const { return FileUtils::instance().fullPathForFilename(name); }

    fs::path folder_;
    RecordingAudio* audio_ = nullptr;
};

TEST_F(SoundPlayerTest, EffectsPlayByTheirFullPaths)
{
    SoundPlayer& player = SoundPlayer::instance();

    EXPECT_TRUE(player.preloadEffect("sounds/click.wav"));
    EXPECT_EQ(player.playEffect("sounds/click.wav"), 1u);
    // A missing file still gets an effect number and an event; the event's fileExists flag tells
    // the difference.
    EXPECT_EQ(player.playEffect("sounds/missing.wav", true), 2u);
    EXPECT_EQ(player.playEffect("/elsewhere/beep.wav"), 3u);
    player.stopAllEffects();

    const std::string click = resource("sounds/click.wav");
    EXPECT_EQ(click, (folder_ / "sounds" / "click.wav").string());
    EXPECT_EQ(audio_->playedEffects(),
        (std::vector<std::string>{click, resource("sounds/missing.wav"), "/elsewhere/beep.wav"}));
    const std::vector<AudioEvent>& events = audio_->events();
    // One preload, three plays and one stop make five; the assert also guards the indexing below.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, Kind::PreloadEffect);
    EXPECT_TRUE(events[1].fileExists);
    EXPECT_FALSE(events[1].loop);
    EXPECT_FALSE(events[2].fileExists);
    EXPECT_TRUE(events[2].loop);
    EXPECT_EQ(events[4].kind, Kind::StopAllEffects);
}

TEST_F(SoundPlayerTest, VolumesAreClampedAndPassedOn)
{
    SoundPlayer& player = SoundPlayer::instance();
    const struct {
        float asked;
        float kept;
    } cases[] = {{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}};

    for (const auto& c : cases) {
        player.setEffectsVolume(c.asked);
        player.setBackgroundMusicVolume(c.asked);
        EXPECT_EQ(player.getEffectsVolume(), c.kept) << c.asked;
        EXPECT_EQ(player.getBackgroundMusicVolume(), c.kept) << c.asked;
        EXPECT_EQ(audio_->effectsVolume(), c.kept) << c.asked;
        EXPECT_EQ(audio_->musicVolume(), c.kept) << c.asked;
    }
}

TEST_F(SoundPlayerTest, BackgroundMusicAndEnd)
{
    SoundPlayer& player = SoundPlayer::instance();

    player.playBackgroundMusic("sounds/theme.mp3", true);
    player.pauseBackgroundMusic();
    player.resumeBackgroundMusic();
    player.stopBackgroundMusic();
    player.end();

    // end() accounts for the last three kinds: it stops the music again, this time releasing its
    // data, then stops the effects and shuts the audio down.
    const std::vector<Kind> kinds = {Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic, Kind::StopMusic,
        Kind::StopMusic, Kind::StopAllEffects, Kind::Shutdown};
    const std::vector<AudioEvent>& events = audio_->events();
    ASSERT_EQ(events.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(events[i].kind, kinds[i]) << "event " << i;
    EXPECT_EQ(events[0].path, resource("sounds/theme.mp3"));
    EXPECT_TRUE(events[0].loop);
    EXPECT_FALSE(events[3].releaseData);
    EXPECT_TRUE(events[4].releaseData);
}

} // namespace
} // namespace engine

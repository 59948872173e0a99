#include "engine/platform/offscreen/RecordingAudio.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using Kind = AudioEvent::Kind;

TEST(RecordingAudioTest, RecordsEveryCallInOrder)
{
    const std::string existing = std::filesystem::path(__FILE__).string();
    RecordingAudio audio;

    EXPECT_TRUE(audio.preloadEffect(existing));
    EXPECT_FALSE(audio.preloadEffect("/no/such/click.wav"));
    EXPECT_EQ(audio.playEffect(existing, false), 1u);
    EXPECT_EQ(audio.playEffect("/no/such/click.wav", true), 2u);
    audio.setEffectsVolume(0.25f);
    audio.stopAllEffects();
    audio.playMusic("/music/theme.mp3", true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setMusicVolume(0.5f);
    audio.stopMusic(true);
    audio.shutdown();

    const std::vector<AudioEvent>& events = audio.events();
    const std::vector<Kind> kinds = {Kind::PreloadEffect, Kind::PreloadEffect, Kind::PlayEffect, Kind::PlayEffect,
        Kind::SetEffectsVolume, Kind::StopAllEffects, Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic,
        Kind::SetMusicVolume, Kind::StopMusic, Kind::Shutdown};
    ASSERT_EQ(events.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(events[i].kind, kinds[i]) << "event " << i;

    EXPECT_TRUE(events[2].fileExists);
    EXPECT_FALSE(events[2].loop);
    EXPECT_EQ(events[2].id, 1u);
    EXPECT_FALSE(events[3].fileExists);
    EXPECT_TRUE(events[3].loop);
    EXPECT_EQ(events[3].path, "/no/such/click.wav");
    EXPECT_EQ(events[4].volume, 0.25f);
    EXPECT_EQ(events[6].path, "/music/theme.mp3");
    EXPECT_TRUE(events[6].loop);
    EXPECT_EQ(events[9].volume, 0.5f);
    EXPECT_TRUE(events[10].releaseData);

    EXPECT_EQ(audio.playedEffects(), (std::vector<std::string>{existing, "/no/such/click.wav"}));
    EXPECT_EQ(audio.playedMusic(), (std::vector<std::string>{"/music/theme.mp3"}));
    EXPECT_EQ(audio.count(Kind::PreloadEffect), 2u);
    EXPECT_EQ(audio.effectsVolume(), 0.25f);
    EXPECT_EQ(audio.musicVolume(), 0.5f);
}

TEST(RecordingAudioTest, ClearForgetsEventsButIdsAndVolumesCarryOn)
{
    RecordingAudio audio;
    EXPECT_EQ(audio.effectsVolume(), 1.0f);
    audio.playEffect("/a.wav", false);
    audio.setEffectsVolume(0.0f);

    audio.clear();

    EXPECT_TRUE(audio.events().empty());
    EXPECT_TRUE(audio.playedEffects().empty());
    EXPECT_EQ(audio.playEffect("/b.wav", false), 2u);
    EXPECT_EQ(audio.effectsVolume(), 0.0f);
}

} // namespace
} // namespace engine

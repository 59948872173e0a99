#include "engine/platform/sdl/SdlMixerAudio.h"

#include <SDL_mixer.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void put16(std::ofstream& out, std::uint16_t value)
{
    out.put(static_cast<char>(value & 0xff)).put(static_cast<char>(value >> 8));
}

void put32(std::ofstream& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A tenth of a second of a 16-bit mono square wave.
void writeWav(const fs::path& path)
{
    constexpr std::uint32_t rate = 22050;
    constexpr std::uint32_t samples = rate / 10;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(out, (i / 50) % 2 == 0 ? 0x2000 : 0xe000);
}

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = fs::temp_directory_path() / ("sdl-mixer-audio-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        sound_ = (folder_ / "click.wav").string();
        writeWav(sound_);
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level >= LogLevel::Warning)
                lines_.push_back(line);
        });
    }
    void TearDown() override
    {
        Log::setSink({});
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove_all(folder_);
    }

    fs::path folder_;
    std::string sound_;
    std::vector<std::string> lines_;
};

TEST_F(SdlMixerAudioTest, PlaysThroughTheDummyDevice)
{
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.isAvailable());

    EXPECT_TRUE(audio.preloadEffect(sound_));
    const unsigned first = audio.playEffect(sound_, false);
    const unsigned second = audio.playEffect(sound_, true);
    EXPECT_NE(first, 0u);
    EXPECT_GT(second, first);
    audio.setEffectsVolume(2.0f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
    audio.setEffectsVolume(0.25f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);

    audio.setMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    audio.playMusic(sound_, true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopMusic(false);
    audio.playMusic(sound_, false);
    audio.stopMusic(true);

    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(SdlMixerAudioTest, UnreadableEffectsAreReportedOnce)
{
    SdlMixerAudio audio;
    const std::string missing = (folder_ / "missing.wav").string();

    EXPECT_FALSE(audio.preloadEffect(missing));
    EXPECT_EQ(audio.playEffect(missing, false), 0u);
    EXPECT_EQ(audio.playEffect(missing, false), 0u);
    audio.playMusic(missing, true);

    EXPECT_EQ(lines_.size(), 2u);
}

TEST_F(SdlMixerAudioTest, ShutdownFreesEverythingAndALaterCallOpensAgain)
{
    SdlMixerAudio audio;
    audio.setEffectsVolume(0.5f);
    EXPECT_NE(audio.playEffect(sound_, false), 0u);
    audio.playMusic(sound_, true);

    audio.shutdown();
    audio.shutdown();

    EXPECT_NE(audio.playEffect(sound_, false), 0u);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(SdlMixerAudioTest, WithoutASoundDeviceItStaysSilentAfterOneLine)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlMixerAudio audio;

    EXPECT_FALSE(audio.isAvailable());
    EXPECT_FALSE(audio.preloadEffect(sound_));
    EXPECT_EQ(audio.playEffect(sound_, true), 0u);
    audio.setEffectsVolume(0.5f);
    audio.stopAllEffects();
    audio.playMusic(sound_, true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setMusicVolume(0.5f);
    audio.stopMusic(true);
    audio.shutdown();

    EXPECT_EQ(lines_.size(), 1u);
}

} // namespace
} // namespace engine

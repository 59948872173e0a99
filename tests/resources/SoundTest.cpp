#include "resources/Sound.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "ResourceTestSupport.h"
#include "app/GameApp.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/RefPtr.h"
#include "engine/data/FileUtils.h"
#include "engine/platform/offscreen/RecordingAudio.h"
#include "engine/testing/TestDriver.h"

namespace {

using Kind = engine::AudioEvent::Kind;
using resourcetest::stringEntry;

// Every effect key and the file the test mapping names for it, in preloading order.
const std::vector<std::pair<std::string, std::string>> kEffects = {
    {"sound_buttonclcik", "sounds/click.ogg"},
    {"sound_fail_1", "sounds/fail1.ogg"},
    {"sound_fail_2", "sounds/fail2.ogg"},
    {"sound_fill_9", "sounds/fill9.ogg"},
    {"sound_fill_ok", "sounds/fillok.ogg"},
    {"sound_miss_1", "sounds/miss1.ogg"},
    {"sound_miss_2", "sounds/miss2.ogg"},
    {"sound_miss_step", "sounds/step.ogg"},
    {"sound_select", "sounds/select.ogg"},
    {"sound_successover", "sounds/success.ogg"},
};

std::string fileOf(const std::string& key)
{
    for (const auto& [effectKey, file] : kEffects) {
        if (effectKey == key)
            return engine::FileUtils::instance().fullPathForFilename(file);
    }
    return {};
}

class SoundTest : public resourcetest::ResourceFolderTest {
protected:
    void SetUp() override
    {
        ResourceFolderTest::SetUp();
        std::filesystem::create_directories(folder_ / "sounds");
        std::string entries;
        for (const auto& [key, file] : kEffects) {
            entries += stringEntry(key, file);
            std::ofstream(folder_ / file) << "OggS";
        }
        writeResourceNames(entries);
        writeItemPositions("");
        // Start from volumes other than 1, so that setting them shows.
        engine::SoundPlayer::instance().setEffectsVolume(0.5f);
        engine::SoundPlayer::instance().setBackgroundMusicVolume(0.5f);
        audio().clear();
    }
    void TearDown() override
    {
        sound_.reset();
        engine::SoundPlayer::instance().setEffectsVolume(1);
        engine::SoundPlayer::instance().setBackgroundMusicVolume(1);
        ResourceFolderTest::TearDown();
    }
    engine::RecordingAudio& audio() { return driver_.audio(); }
    Sound& makeSound()
    {
        sound_ = engine::autoreleased(new Sound([this] { return soundOn_; }));
        return *sound_;
    }

    engine::TestDriver driver_;
    bool soundOn_ = true;
    engine::RefPtr<Sound> sound_;
};

TEST_F(SoundTest, ConstructionSetsVolumesAndPreloadsTheTenEffectsInOrder)
{
    makeSound();

    const std::vector<engine::AudioEvent>& events = audio().events();
    ASSERT_EQ(events.size(), 2 + kEffects.size());
    EXPECT_EQ(events[0].kind, Kind::SetMusicVolume);
    EXPECT_EQ(events[0].volume, 1.0f);
    EXPECT_EQ(events[1].kind, Kind::SetEffectsVolume);
    EXPECT_EQ(events[1].volume, 1.0f);
    for (std::size_t i = 0; i < kEffects.size(); ++i) {
        const engine::AudioEvent& event = events[2 + i];
        EXPECT_EQ(event.kind, Kind::PreloadEffect) << i;
        EXPECT_EQ(event.path, fileOf(kEffects[i].first)) << i;
        EXPECT_TRUE(event.fileExists) << event.path;
    }
    EXPECT_EQ(audio().count(Kind::PlayEffect), 0u);
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(SoundTest, EachPlayOperationPlaysItsOwnKeysFileOnce)
{
    struct Case {
        unsigned (Sound::*play)();
        const char* key;
    };
    const std::vector<Case> cases = {
        {&Sound::playBtnClickSound, "sound_buttonclcik"},
        {&Sound::playMissStep, "sound_miss_step"},
        {&Sound::playMissOne, "sound_miss_1"},
        {&Sound::playMissTwo, "sound_miss_2"},
        {&Sound::playFillOK, "sound_fill_ok"},
        {&Sound::playFillPlaying, "sound_fill_9"},
        {&Sound::playSuccessover, "sound_successover"},
        {&Sound::playFillFailOne, "sound_fail_1"},
        {&Sound::playFillFailTwo, "sound_fail_2"},
        {&Sound::playSelect, "sound_select"},
    };
    Sound& sound = makeSound();
    for (const Case& c : cases) {
        audio().clear();
        EXPECT_NE((sound.*c.play)(), 0u) << c.key;
        ASSERT_EQ(audio().events().size(), 1u) << c.key;
        const engine::AudioEvent& event = audio().events()[0];
        EXPECT_EQ(event.kind, Kind::PlayEffect) << c.key;
        EXPECT_EQ(event.path, fileOf(c.key)) << c.key;
        EXPECT_FALSE(event.loop) << c.key;
    }
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(SoundTest, NothingPlaysWhileOffAndNothingIsQueuedForLater)
{
    Sound& sound = makeSound();
    audio().clear();
    soundOn_ = false;
    EXPECT_EQ(sound.playBtnClickSound(), 0u);
    EXPECT_EQ(sound.playFillOK(), 0u);
    EXPECT_EQ(sound.playEffectSound("sounds/click.ogg"), 0u);
    driver_.step(3);
    EXPECT_TRUE(audio().events().empty());

    soundOn_ = true;
    driver_.step(3);
    EXPECT_TRUE(audio().events().empty());
    // The next request follows the new setting, and only it plays.
    sound.playMissStep();
    EXPECT_EQ(driver_.playedEffects(), std::vector<std::string>{fileOf("sound_miss_step")});
}

TEST_F(SoundTest, TwoQuickPlaysPlayTwice)
{
    Sound& sound = makeSound();
    audio().clear();
    const unsigned first = sound.playFillPlaying();
    const unsigned second = sound.playFillPlaying();
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio().playedEffects(), (std::vector<std::string>{fileOf("sound_fill_9"), fileOf("sound_fill_9")}));
    EXPECT_EQ(audio().count(Kind::StopAllEffects), 0u);
}

TEST_F(SoundTest, StopAndPauseReachTheSoundPlayer)
{
    Sound& sound = makeSound();
    audio().clear();
    sound.stopSoundBackground();
    sound.pauseSoundBackground();
    sound.stopSoundEffect();

    const std::vector<engine::AudioEvent>& events = audio().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::StopMusic);
    EXPECT_TRUE(events[0].releaseData);
    EXPECT_EQ(events[1].kind, Kind::PauseMusic);
    EXPECT_EQ(events[2].kind, Kind::StopAllEffects);
}

TEST_F(SoundTest, MissingNamesLogAndPlayNothing)
{
    writeResourceNames(stringEntry("sound_buttonclcik", "sounds/click.ogg"));
    ResourceManager::purge();
    Sound& sound = makeSound();
    // Nine keys without a file: nine lines, one preload.
    EXPECT_EQ(logLines_.size(), kEffects.size() - 1);
    EXPECT_EQ(audio().count(Kind::PreloadEffect), 1u);

    logLines_.clear();
    audio().clear();
    EXPECT_EQ(sound.playSelect(), 0u);
    EXPECT_EQ(sound.playEffectSound(nullptr), 0u);
    EXPECT_TRUE(audio().events().empty());
    ASSERT_EQ(logLines_.size(), 2u);
    EXPECT_NE(logLines_[0].find("sound_select"), std::string::npos) << logLines_[0];
    EXPECT_NE(sound.playBtnClickSound(), 0u);
}

TEST_F(SoundTest, WithoutAnOptionToFollowItStaysSilent)
{
    sound_ = engine::autoreleased(new Sound());
    EXPECT_EQ(audio().count(Kind::PreloadEffect), kEffects.size());
    EXPECT_EQ(sound_->playBtnClickSound(), 0u);
    EXPECT_EQ(audio().count(Kind::PlayEffect), 0u);
}

} // namespace

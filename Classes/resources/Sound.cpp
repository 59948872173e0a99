#include "resources/Sound.h"

#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/base/Log.h"
#include "engine/data/String.h"
#include "resources/ResourceManager.h"

namespace {

// In preloading order.
constexpr const char* kEffectKeys[] = {
    "sound_buttonclcik",
    "sound_fail_1",
    "sound_fail_2",
    "sound_fill_9",
    "sound_fill_ok",
    "sound_miss_1",
    "sound_miss_2",
    "sound_miss_step",
    "sound_select",
    "sound_successover",
};

const char* fileForKey(const char* key)
{
    const engine::String* file = ResourceManager::defaultResourceManager()->getResourceName(key);
    if (file == nullptr) {
        ENGINE_LOG_WARNING("Sound: no sound file named for '%s'", key);
        return nullptr;
    }
    return file->c_str();
}

} // namespace

Sound::Sound()
    : Sound(std::function<bool()>())
{
}

Sound::Sound(std::function<bool()> isSoundOn)
    : isSoundOn_(std::move(isSoundOn))
{
    engine::SoundPlayer& player = engine::SoundPlayer::instance();
    player.setBackgroundMusicVolume(1.0f);
    player.setEffectsVolume(1.0f);
    for (const char* key : kEffectKeys) {
        if (const char* file = fileForKey(key))
            player.preloadEffect(file);
    }
}

Sound::~Sound() = default;

unsigned Sound::playEffectSound(const char* file)
{
    if (file == nullptr) {
        ENGINE_LOG_WARNING("Sound: null sound file not played");
        return 0;
    }
    if (!isSoundOn_ || !isSoundOn_())
        return 0;
    return engine::SoundPlayer::instance().playEffect(file, false);
}

unsigned Sound::playKey(const char* key)
{
    const char* file = fileForKey(key);
    return file != nullptr ? playEffectSound(file) : 0;
}

unsigned Sound::playBtnClickSound() { return playKey("sound_buttonclcik"); }

unsigned Sound::playMissStep() { return playKey("sound_miss_step"); }

unsigned Sound::playMissOne() { return playKey("sound_miss_1"); }

unsigned Sound::playMissTwo() { return playKey("sound_miss_2"); }

unsigned Sound::playFillOK() { return playKey("sound_fill_ok"); }

unsigned Sound::playFillPlaying() { return playKey("sound_fill_9"); }

unsigned Sound::playSuccessover() { return playKey("sound_successover"); }

unsigned Sound::playFillFailOne() { return playKey("sound_fail_1"); }

unsigned Sound::playFillFailTwo() { return playKey("sound_fail_2"); }

unsigned Sound::playSelect() { return playKey("sound_select"); }

void Sound::stopSoundBackground() { engine::SoundPlayer::instance().stopBackgroundMusic(true); }

void Sound::pauseSoundBackground() { engine::SoundPlayer::instance().pauseBackgroundMusic(); }

void Sound::stopSoundEffect() { engine::SoundPlayer::instance().stopAllEffects(); }

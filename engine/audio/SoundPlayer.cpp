#include "engine/audio/SoundPlayer.h"

#include <algorithm>

#include "engine/data/FileUtils.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

AudioDevice& device() { return Platform::current().audio(); }

std::string fullPath(const std::string& file) { return FileUtils::instance().fullPathForFilename(file); }

} // namespace

SoundPlayer& SoundPlayer::instance()
{
    static SoundPlayer player;
    return player;
}

bool SoundPlayer::preloadEffect(const std::string& file) { return device().preloadEffect(fullPath(file)); }

unsigned SoundPlayer::playEffect(const std::string& file, bool loop)
{
    return device().playEffect(fullPath(file), loop);
}

void SoundPlayer::stopAllEffects() { device().stopAllEffects(); }

void SoundPlayer::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    device().setEffectsVolume(effectsVolume_);
}

void SoundPlayer::playBackgroundMusic(const std::string& file, bool loop) { device().playMusic(fullPath(file), loop); }

void SoundPlayer::stopBackgroundMusic(bool releaseData) { device().stopMusic(releaseData); }

void SoundPlayer::pauseBackgroundMusic() { device().pauseMusic(); }

void SoundPlayer::resumeBackgroundMusic() { device().resumeMusic(); }

void SoundPlayer::setBackgroundMusicVolume(float volume)
{
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    device().setMusicVolume(musicVolume_);
}

void SoundPlayer::end()
{
    AudioDevice& audio = device();
    audio.stopMusic(true);
    audio.stopAllEffects();
    audio.shutdown();
}

} // namespace engine

#pragma once

#include <string>

namespace engine {

// The game's sound: short effects and one background music track. File names
// are resolved through FileUtils; the sound goes to the installed platform's
// audio device. Volumes are 0..1 (clamped) and are passed on when set.
// Process-wide, main thread only.
class SoundPlayer {
public:
    static SoundPlayer& instance();

    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Loads an effect ahead of its first play; false when it cannot be read.
    bool preloadEffect(const std::string& file);
    // Returns the playing sound's id, 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    void playBackgroundMusic(const std::string& file, bool loop = false);
    // releaseData also frees the track, so the next play reads it again.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Stops everything and frees every sound; playing again starts afresh.
    void end();

private:
    SoundPlayer() = default;

    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

} // namespace engine

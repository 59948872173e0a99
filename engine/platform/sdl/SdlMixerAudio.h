#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/platform/Platform.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL_mixer. The device opens at the first call that needs it;
// when no device can be opened (a machine without a sound card) it logs one
// line and every call after that is silent and returns 0. Effects are cached
// per path until shutdown(); a file that cannot be read is reported once.
// Main thread only.
class SdlMixerAudio final : public AudioDevice {
public:
    SdlMixerAudio() = default;
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override;
    // Volumes are 0..1 (clamped); they apply now and to later sounds.
    void setEffectsVolume(float volume) override;
    // One music track at a time; playing another replaces it.
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    // Frees every sound and closes the device; a later call opens it again.
    void shutdown() override;

    // Opens the device if that has not been tried; false when silent.
    bool isAvailable();

private:
    enum class State { Closed, Open, Unavailable };

    bool open();
    Mix_Chunk* effect(const std::string& path);
    void releaseMusic();

    State state_ = State::Closed;
    std::unordered_map<std::string, Mix_Chunk*> effects_;
    std::unordered_set<std::string> unreadable_;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
    unsigned lastId_ = 0;
};

} // namespace engine

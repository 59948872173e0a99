#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

// One call made to a RecordingAudio.
struct AudioEvent {
    enum class Kind {
        PreloadEffect,
        PlayEffect,
        StopAllEffects,
        SetEffectsVolume,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        Shutdown
    };

    Kind kind;
    std::string path; // preload and play calls
    bool loop = false; // play calls
    float volume = 0; // volume calls
    bool releaseData = false; // StopMusic
    bool fileExists = false; // whether path named a file at the time of the call
    unsigned id = 0; // PlayEffect: the id it returned
};

// An audio device that plays nothing and remembers every call, so tests can
// check what a program would have heard. Every call is recorded, files that
// do not exist included. Main thread only.
class RecordingAudio final : public AudioDevice {
public:
    bool preloadEffect(const std::string& path) override;
    // Ids count up from 1 for the life of the device.
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void shutdown() override;

    const std::vector<AudioEvent>& events() const { return events_; }
    // Paths of playEffect calls, in order.
    std::vector<std::string> playedEffects() const;
    // Paths of playMusic calls, in order.
    std::vector<std::string> playedMusic() const;
    std::size_t count(AudioEvent::Kind kind) const;
    // The last volumes set; 1 until set.
    float effectsVolume() const { return effectsVolume_; }
    float musicVolume() const { return musicVolume_; }
    // Forgets the events; ids and volumes carry on.
    void clear() { events_.clear(); }

private:
    void record(AudioEvent::Kind kind, const std::string& path = {}, bool loop = false);
    std::vector<std::string> pathsOf(AudioEvent::Kind kind) const;

    std::vector<AudioEvent> events_;
    unsigned lastId_ = 0;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

} // namespace engine

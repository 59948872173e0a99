#include "engine/platform/offscreen/RecordingAudio.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

bool isFile(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

bool RecordingAudio::preloadEffect(const std::string& path)
{
    record(AudioEvent::Kind::PreloadEffect, path);
    return events_.back().fileExists;
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop)
{
    record(AudioEvent::Kind::PlayEffect, path, loop);
    events_.back().id = ++lastId_;
    return lastId_;
}

void RecordingAudio::stopAllEffects() { record(AudioEvent::Kind::StopAllEffects); }

void RecordingAudio::setEffectsVolume(float volume)
{
    record(AudioEvent::Kind::SetEffectsVolume);
    events_.back().volume = volume;
    effectsVolume_ = volume;
}

void RecordingAudio::playMusic(const std::string& path, bool loop) { record(AudioEvent::Kind::PlayMusic, path, loop); }

void RecordingAudio::stopMusic(bool releaseData)
{
    record(AudioEvent::Kind::StopMusic);
    events_.back().releaseData = releaseData;
}

void RecordingAudio::pauseMusic() { record(AudioEvent::Kind::PauseMusic); }

void RecordingAudio::resumeMusic() { record(AudioEvent::Kind::ResumeMusic); }

void RecordingAudio::setMusicVolume(float volume)
{
    record(AudioEvent::Kind::SetMusicVolume);
    events_.back().volume = volume;
    musicVolume_ = volume;
}

void RecordingAudio::shutdown() { record(AudioEvent::Kind::Shutdown); }

std::vector<std::string> RecordingAudio::playedEffects() const { return pathsOf(AudioEvent::Kind::PlayEffect); }

std::vector<std::string> RecordingAudio::playedMusic() const { return pathsOf(AudioEvent::Kind::PlayMusic); }

std::size_t RecordingAudio::count(AudioEvent::Kind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(events_.begin(), events_.end(), [kind](const AudioEvent& event) { return event.kind == kind; }));
}

void RecordingAudio::record(AudioEvent::Kind kind, const std::string& path, bool loop)
{
    events_.push_back(AudioEvent{.kind = kind, .path = path, .loop = loop, .fileExists = isFile(path)});
}

std::vector<std::string> RecordingAudio::pathsOf(AudioEvent::Kind kind) const
{
    std::vector<std::string> paths;
    for (const AudioEvent& event : events_) {
        if (event.kind == kind)
            paths.push_back(event.path);
    }
    return paths;
}

} // namespace engine

#include "engine/platform/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kMixingChannels = 16;

int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

SdlMixerAudio::~SdlMixerAudio() { shutdown(); }

bool SdlMixerAudio::isAvailable()
{
    if (state_ == State::Closed)
        state_ = open() ? State::Open : State::Unavailable;
    return state_ == State::Open;
}

bool SdlMixerAudio::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ENGINE_LOG_WARNING("no sound: %s", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
        ENGINE_LOG_WARNING("no sound: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Formats that are not installed simply fail to load later.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(kMixingChannels);
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    return true;
}

Mix_Chunk* SdlMixerAudio::effect(const std::string& path)
{
    const auto cached = effects_.find(path);
    if (cached != effects_.end())
        return cached->second;
    if (unreadable_.contains(path))
        return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        ENGINE_LOG_ERROR("sound effect '%s' cannot be read: %s", path.c_str(), Mix_GetError());
        unreadable_.insert(path);
        return nullptr;
    }
    effects_.emplace(path, chunk);
    return chunk;
}

bool SdlMixerAudio::preloadEffect(const std::string& path) { return isAvailable() && effect(path) != nullptr; }

unsigned SdlMixerAudio::playEffect(const std::string& path, bool loop)
{
    if (!isAvailable())
        return 0;
    Mix_Chunk* chunk = effect(path);
    if (chunk == nullptr)
        return 0;
    if (Mix_PlayChannel(-1, chunk, loop ? -1 : 0) < 0) {
        ENGINE_LOG_DEBUG("sound effect '%s' not played: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    return ++lastId_;
}

void SdlMixerAudio::stopAllEffects()
{
    if (state_ == State::Open)
        Mix_HaltChannel(-1);
}

void SdlMixerAudio::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (state_ == State::Open)
        Mix_Volume(-1, mixerVolume(effectsVolume_));
}

void SdlMixerAudio::playMusic(const std::string& path, bool loop)
{
    if (!isAvailable())
        return;
    if (music_ == nullptr || musicPath_ != path) {
        releaseMusic();
        music_ = Mix_LoadMUS(path.c_str());
        if (music_ == nullptr) {
            ENGINE_LOG_ERROR("music '%s' cannot be read: %s", path.c_str(), Mix_GetError());
            return;
        }
        musicPath_ = path;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        ENGINE_LOG_ERROR("music '%s' cannot be played: %s", path.c_str(), Mix_GetError());
}

void SdlMixerAudio::stopMusic(bool releaseData)
{
    if (state_ != State::Open)
        return;
    Mix_HaltMusic();
    if (releaseData)
        releaseMusic();
}

void SdlMixerAudio::pauseMusic()
{
    if (state_ == State::Open)
        Mix_PauseMusic();
}

void SdlMixerAudio::resumeMusic()
{
    if (state_ == State::Open)
        Mix_ResumeMusic();
}

void SdlMixerAudio::setMusicVolume(float volume)
{
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (state_ == State::Open)
        Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlMixerAudio::releaseMusic()
{
    if (music_ != nullptr)
        Mix_FreeMusic(music_);
    music_ = nullptr;
    musicPath_.clear();
}

void SdlMixerAudio::shutdown()
{
    if (state_ == State::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        releaseMusic();
        for (auto& [path, chunk] : effects_)
            Mix_FreeChunk(chunk);
        effects_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    unreadable_.clear();
    state_ = State::Closed;
}

} // namespace engine

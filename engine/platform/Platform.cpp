#include "engine/platform/Platform.h"

#include "engine/base/Log.h"

namespace engine {

namespace {

class SilentAudio final : public AudioDevice {
public:
    bool preloadEffect(const std::string&) override { return false; }
    unsigned playEffect(const std::string&, bool) override { return 0; }
    void stopAllEffects() override { }
    void setEffectsVolume(float) override { }
    void playMusic(const std::string&, bool) override { }
    void stopMusic(bool) override { }
    void pauseMusic() override { }
    void resumeMusic() override { }
    void setMusicVolume(float) override { }
    void shutdown() override { }
};

class MissingPlatform final : public Platform {
public:
    const char* name() const override { return "none"; }
    std::optional<Image> decodeImage(std::span<const std::uint8_t>, const std::string&) override
    {
        complain("decode an image");
        return std::nullopt;
    }
    bool savePng(const Image&, const std::string&) override
    {
        complain("save a picture");
        return false;
    }
    std::unique_ptr<FontFace> openFont(const std::string&, float) override
    {
        complain("open a font");
        return nullptr;
    }
    AudioDevice& audio() override { return audio_; }
    int runMainLoop(Application&) override
    {
        complain("run the main loop");
        return 1;
    }

private:
    void complain(const char* what) { ENGINE_LOG_ERROR("no platform installed: cannot %s", what); }
    SilentAudio audio_;
};

std::unique_ptr<Platform>& installed()
{
    static std::unique_ptr<Platform> platform;
    return platform;
}

} // namespace

Platform& Platform::current()
{
    static MissingPlatform missing;
    return installed() ? *installed() : missing;
}

void Platform::install(std::unique_ptr<Platform> platform) { installed() = std::move(platform); }

} // namespace engine

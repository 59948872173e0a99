#include "engine/platform/codec/SdlFontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/codec/FontLocator.h"
#include "engine/platform/codec/SdlImageCodec.h"

namespace engine {

namespace {

// SDL_ttf stays initialised for the process: faces may outlive any owner
// that could call TTF_Quit.
bool initTtf()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = TTF_Init() == 0;
        if (!ready)
            ENGINE_LOG_ERROR("SDL_ttf cannot start: %s", TTF_GetError());
    });
    return ready;
}

} // namespace

std::unique_ptr<SdlFontFace> SdlFontFace::open(const std::string& fontName, float pixelSize)
{
    if (!initTtf())
        return nullptr;
    const std::string path = FontLocator::locate(fontName);
    if (path.empty()) {
        ENGINE_LOG_ERROR("font '%s' not found", fontName.c_str());
        return nullptr;
    }
    const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (font == nullptr) {
        ENGINE_LOG_ERROR("font '%s' (%s) cannot be opened: %s", fontName.c_str(), path.c_str(), TTF_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlFontFace>(new SdlFontFace(font));
}

SdlFontFace::~SdlFontFace() { TTF_CloseFont(font_); }

Size SdlFontFace::measure(const std::string& utf8) const
{
    if (utf8.empty())
        return {0, static_cast<float>(lineHeight())};
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font_, utf8.c_str(), &width, &height) != 0) {
        ENGINE_LOG_ERROR("text measuring failed: %s", TTF_GetError());
        return {0, static_cast<float>(lineHeight())};
    }
    return {static_cast<float>(width), static_cast<float>(height)};
}

int SdlFontFace::lineHeight() const { return TTF_FontLineSkip(font_); }

Image SdlFontFace::render(const std::string& utf8) const
{
    if (utf8.empty())
        return {};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        ENGINE_LOG_ERROR("text rendering failed: %s", TTF_GetError());
        return {};
    }
    std::optional<Image> image = SdlImageCodec::fromSurface(rendered);
    SDL_FreeSurface(rendered);
    return image ? std::move(*image) : Image{};
}

} // namespace engine

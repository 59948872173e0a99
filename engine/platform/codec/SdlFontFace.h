#pragma once

#include <memory>
#include <string>

#include "engine/platform/Platform.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One font file at one pixel size, drawn with SDL_ttf. Needs no video device.
// Main thread only.
class SdlFontFace final : public FontFace {
public:
    // fontName: a font file or a family name (see FontLocator). pixelSize is
    // the em size in pixels, rounded to whole pixels. A font that cannot be
    // found or read logs one line and gives nullptr.
    static std::unique_ptr<SdlFontFace> open(const std::string& fontName, float pixelSize);
    ~SdlFontFace() override;
    SdlFontFace(const SdlFontFace&) = delete;
    SdlFontFace& operator=(const SdlFontFace&) = delete;

    // Empty text measures zero wide and one line high.
    Size measure(const std::string& utf8) const override;
    // The distance from one baseline to the next.
    int lineHeight() const override;
    // Anti-aliased white glyphs; coverage is in the alpha channel.
    Image render(const std::string& utf8) const override;

private:
    explicit SdlFontFace(TTF_Font* font)
        : font_(font)
    {
    }

    TTF_Font* font_;
};

} // namespace engine

#include "engine/render/LabelFontCache.h"

namespace engine {

LabelFontCache& LabelFontCache::instance()
{
    static LabelFontCache* cache = new LabelFontCache();
    return *cache;
}

const FontFace* LabelFontCache::face(const std::string& fontName, float pixelSize)
{
    Platform& platform = Platform::current();
    if (&platform != platform_) {
        clear();
        platform_ = &platform;
    }
    if (pixelSize <= 0 || missing_.contains(fontName))
        return nullptr;
    auto key = std::make_pair(fontName, pixelSize);
    if (auto found = faces_.find(key); found != faces_.end())
        return found->second.get();

    std::unique_ptr<FontFace> opened = platform.openFont(fontName, pixelSize);
    if (!opened) {
        missing_.insert(fontName);
        return nullptr;
    }
    return faces_.emplace(std::move(key), std::move(opened)).first->second.get();
}

void LabelFontCache::clear()
{
    faces_.clear();
    missing_.clear();
}

} // namespace engine

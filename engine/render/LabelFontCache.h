#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/platform/Platform.h"

namespace engine {

// The font faces every label shares, one per (font name, pixel size), opened
// through the current platform. Installing another platform empties the cache
// at the next lookup. Main thread only; never destroyed, so faces outlive any
// label released during static teardown.
class LabelFontCache {
public:
    static LabelFontCache& instance();

    // The face, owned by the cache until clear(); nullptr for a font the
    // platform cannot open. The platform logs that failure; the cache then
    // gives up on the name at every size, so each missing font logs once.
    const FontFace* face(const std::string& fontName, float pixelSize);
    // Closes every face and forgets which fonts were missing.
    void clear();

private:
    LabelFontCache() = default;

    const Platform* platform_ = nullptr;
    std::map<std::pair<std::string, float>, std::unique_ptr<FontFace>> faces_;
    std::set<std::string> missing_;
};

} // namespace engine

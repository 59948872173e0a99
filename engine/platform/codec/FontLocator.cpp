#include "engine/platform/codec/FontLocator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <unordered_map>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool looksLikePath(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return true;
    std::string extension = std::filesystem::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

// Called with the cache's lock held.
bool startFontconfig()
{
    static bool started = false;
    if (started)
        return true;
    if (FcInit() != FcTrue)
        return false;
    // Frees the parsed configuration, which leak checkers report otherwise.
    std::atexit(FcFini);
    started = true;
    return true;
}

std::string matchFamily(const std::string& family)
{
    if (!startFontconfig()) {
        ENGINE_LOG_ERROR("fontconfig cannot be initialised; no font for '%s'", family.c_str());
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::string path;
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    if (match != nullptr)
        FcPatternDestroy(match);
    ENGINE_LOG_DEBUG("font family '%s' -> '%s'", family.c_str(), path.c_str());
    return path;
}

} // namespace

std::string FontLocator::locate(const std::string& fontName)
{
    if (fontName.empty())
        return {};
    std::error_code error;
    if (std::filesystem::is_regular_file(fontName, error))
        return fontName;
    if (looksLikePath(fontName))
        return {};

    static std::mutex mutex;
    static std::unordered_map<std::string, std::string> families;
    const std::lock_guard lock(mutex);
    const auto found = families.find(fontName);
    if (found != families.end())
        return found->second;
    return families.emplace(fontName, matchFamily(fontName)).first->second;
}

} // namespace engine

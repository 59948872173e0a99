#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Animation;
class Dictionary;
class String;
class Texture2D;
} // namespace engine

// Logical keys to asset names and screen positions, read from the assets
// "ResourcesMapping.plist" (key to sprite frame, image or sound file name)
// and "gameitemposition.plist" (key to "x,y" in design points). Both lists
// are read once, on the first defaultResourceManager() call, and kept until
// process exit. A missing or malformed list logs one line (from the property
// list reader) and leaves its table empty: null names, (0, 0) positions.
// Main thread only; the first creation is guarded.
class ResourceManager : public engine::Ref {
public:
    ~ResourceManager() override;

    // The process-wide instance, created on first use. Not retained for the caller.
    static ResourceManager* defaultResourceManager();
    // Drops the instance so that the next defaultResourceManager() reads both
    // lists again. For tests that change the resource directory; the game
    // never calls it. Pointers from earlier calls dangle afterwards.
    static void purge();

    // The string stored under key, not copied and owned by the table; null
    // when the key is absent or its value is not a string.
    engine::String* getResourceName(const std::string& key) const;
    engine::String* getImageName(const std::string& key) const;
    engine::String* getMusicName(const std::string& key) const;
    // The value under name + "_plist" (sprite-frame list) or name + "_img".
    engine::String* getTexturePackageName(bool isPlist, const std::string& name) const;
    // "x,y" parsed on every call: each part up to a comma read as strtod
    // reads it (0 when not a number), anything after a second comma ignored.
    // (0, 0) when the key is absent or its value is not a string.
    engine::Point getItemPosition(const std::string& key) const;

    // prefix + "_" + index + ".png", auto-released.
    static engine::String* getAnimationFrameName(const std::string& prefix, int index);
    // Frames prefix_first.png to prefix_last.png (inclusive) from the shared
    // sprite-frame cache, no delay set, auto-released. A frame missing from
    // the cache is skipped with a warning; first > last gives no frames.
    static engine::Animation* getAnimationFrames(const std::string& prefix, int first, int last);
    // Loads the sprite-frame list into the shared cache, then gives the named
    // frame's texture (owned by the frame); null with a warning when absent.
    engine::Texture2D* getTextureFromPackage(const std::string& frameName, const std::string& plist) const;

private:
    ResourceManager();

    engine::String* nameForKey(const std::string& key) const;

    engine::RefPtr<engine::Dictionary> resourceNames_;
    engine::RefPtr<engine::Dictionary> itemPositions_;
};

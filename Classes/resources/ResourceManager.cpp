#include "resources/ResourceManager.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/data/String.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

constexpr const char* kResourceNamesFile = "ResourcesMapping.plist";
constexpr const char* kItemPositionsFile = "gameitemposition.plist";

std::mutex instanceMutex;

engine::RefPtr<ResourceManager>& instanceSlot()
{
    static engine::RefPtr<ResourceManager> slot;
    return slot;
}

// The reader has already logged why a list could not be read; an empty
// table keeps every lookup well defined.
engine::Dictionary* readTable(const char* file)
{
    if (engine::Dictionary* table = engine::PropertyList::dictionaryFromFile(file))
        return table;
    return engine::Dictionary::create();
}

// The characters of text from begin up to the next comma (or the end), read
// as strtod reads them.
float numberUpToComma(const std::string& text, std::size_t begin)
{
    if (begin >= text.size())
        return 0;
    const std::size_t comma = text.find(',', begin);
    const std::string part = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    return static_cast<float>(std::strtod(part.c_str(), nullptr));
}

std::string frameName(const std::string& prefix, long long index)
{
    const int length = std::snprintf(nullptr, 0, "%s_%lld.png", prefix.c_str(), index);
    std::string name(static_cast<std::size_t>(length), '\0');
    std::snprintf(name.data(), name.size() + 1, "%s_%lld.png", prefix.c_str(), index);
    return name;
}

} // namespace

ResourceManager::ResourceManager()
    : resourceNames_(readTable(kResourceNamesFile))
    , itemPositions_(readTable(kItemPositionsFile))
{
}

ResourceManager::~ResourceManager() = default;

ResourceManager* ResourceManager::defaultResourceManager()
{
    const std::lock_guard lock(instanceMutex);
    engine::RefPtr<ResourceManager>& slot = instanceSlot();
    if (!slot) {
        auto* manager = new ResourceManager();
        slot = manager;
        manager->release();
    }
    return slot.get();
}

void ResourceManager::purge()
{
    const std::lock_guard lock(instanceMutex);
    instanceSlot().reset();
}

engine::String* ResourceManager::nameForKey(const std::string& key) const
{
    return dynamic_cast<engine::String*>(resourceNames_->objectForKey(key));
}

engine::String* ResourceManager::getResourceName(const std::string& key) const { return nameForKey(key); }

engine::String* ResourceManager::getImageName(const std::string& key) const { return nameForKey(key); }

engine::String* ResourceManager::getMusicName(const std::string& key) const { return nameForKey(key); }

engine::String* ResourceManager::getTexturePackageName(bool isPlist, const std::string& name) const
{
    return nameForKey(name + (isPlist ? "_plist" : "_img"));
}

engine::Point ResourceManager::getItemPosition(const std::string& key) const
{
    const engine::String* value = itemPositions_->stringForKey(key);
    if (value == nullptr)
        return {0, 0};
    const std::string& text = value->getText();
    const std::size_t comma = text.find(',');
    const float x = numberUpToComma(text, 0);
    const float y = comma == std::string::npos ? 0.0f : numberUpToComma(text, comma + 1);
    return {x, y};
}

engine::String* ResourceManager::getAnimationFrameName(const std::string& prefix, int index)
{
    return engine::String::create(frameName(prefix, index));
}

engine::Animation* ResourceManager::getAnimationFrames(const std::string& prefix, int first, int last)
{
    engine::Animation* animation = engine::Animation::create();
    const engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    // A wide counter, so that last == INT_MAX still ends.
    for (long long index = first; index <= last; ++index) {
        const std::string name = frameName(prefix, index);
        engine::SpriteFrame* frame = cache.spriteFrameByName(name);
        if (frame == nullptr) {
            ENGINE_LOG_WARNING("ResourceManager: animation frame '%s' is not in the sprite frame cache", name.c_str());
            continue;
        }
        animation->addSpriteFrame(frame);
    }
    return animation;
}

engine::Texture2D* ResourceManager::getTextureFromPackage(const std::string& name, const std::string& plist) const
{
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::instance();
    const bool loaded = cache.addSpriteFramesWithFile(plist);
    engine::SpriteFrame* frame = cache.spriteFrameByName(name);
    if (frame == nullptr) {
        // A list that failed to load has already said so.
        if (loaded)
            ENGINE_LOG_WARNING("ResourceManager: frame '%s' not found after loading '%s'", name.c_str(), plist.c_str());
        return nullptr;
    }
    return frame->getTexture();
}

#include "engine/render/TextureCache.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/platform/Platform.h"
#include "engine/render/PvrCodec.h"
#include "engine/render/Renderer.h"

namespace engine {

TextureCache::FileRows::~FileRows() = default;

std::unique_ptr<TextureCache::FileRows> TextureCache::openRows(const std::string& fullPath)
{
    auto bytes = FileUtils::instance().getFileData(fullPath, "rb");
    if (!bytes)
        return nullptr;
    auto file = std::make_unique<FileRows>();
    // Moving the vector keeps its storage, which the rows read.
    file->bytes = std::move(*bytes);
    file->rows = PvrCczRows::open(file->bytes, fullPath, Texture2D::pvrImagesHavePremultipliedAlpha());
    return file->rows ? std::move(file) : nullptr;
}

TextureCache& TextureCache::instance()
{
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache()
{
    // The worker uses these; made first, they are destroyed after the cache.
    FileUtils::instance();
    Platform::current();
    Log::enabled(LogLevel::Error);
}

TextureCache::~TextureCache() { stopWorker(); }

Texture2D* TextureCache::addImage(const std::string& file)
{
    const FileUtils::PicturePath picture = FileUtils::instance().fullPathForPicture(file);
    if (Texture2D* texture = load(picture))
        return texture;
    return loadDesignTwin(picture);
}

Texture2D* TextureCache::loadDesignTwin(const FileUtils::PicturePath& picture)
{
    if (picture.scale == 1)
        return nullptr;
    const std::string designPath = FileUtils::instance().designPathForPicture(picture.fullPath);
    ENGINE_LOG_WARNING("TextureCache: the design-size '%s' is used instead", designPath.c_str());
    return load({designPath, 1});
}

Texture2D* TextureCache::load(const FileUtils::PicturePath& picture)
{
    if (Texture2D* cached = cachedAt(picture.fullPath))
        return cached;
    if (rowUploader_ != nullptr && picture.fullPath.ends_with(".pvr.ccz"))
        return loadIntoRenderer(picture);
    auto pixels = TexturePixels::decodeFile(picture.fullPath);
    return pixels && fitsRenderer(picture, *pixels) ? adopt(picture, std::move(pixels)) : nullptr;
}

Texture2D* TextureCache::loadIntoRenderer(const FileUtils::PicturePath& picture)
{
    const std::unique_ptr<FileRows> file = openRows(picture.fullPath);
    if (!file)
        return nullptr;
    RefPtr<Texture2D> texture = releasedFor(picture, *file->rows);
    if (!texture || !rowUploader_->uploadRows(*texture, *file->rows))
        return nullptr;
    textures_[picture.fullPath] = texture;
    return texture.get();
}

RefPtr<Texture2D> TextureCache::releasedFor(const FileUtils::PicturePath& picture, const TextureRows& rows) const
{
    if (!fitsRenderer(picture, {rows.width(), rows.height(), {}}))
        return nullptr;
    return RefPtr<Texture2D>(
        Texture2D::createReleased(picture.fullPath, rows.width(), rows.height(), static_cast<float>(picture.scale)));
}

bool TextureCache::startUpload(const FileUtils::PicturePath& picture, std::unique_ptr<FileRows> rows)
{
    RefPtr<Texture2D> texture = releasedFor(picture, *rows->rows);
    if (!texture)
        return false;
    std::unique_ptr<RowUpload> upload = rowUploader_->startRowUpload(*texture, *rows->rows);
    if (!upload)
        return false;
    uploads_.push_back({picture, std::move(rows), std::move(texture), std::move(upload)});
    return true;
}

void TextureCache::stepUploads(std::vector<std::pair<Waiter, RefPtr<Texture2D>>>& ready)
{
    std::erase_if(uploads_, [this, &ready](Uploading& uploading) {
        const RowUpload::Step step = uploading.upload->step();
        if (step == RowUpload::Step::More)
            return false;
        const std::string& fullPath = uploading.picture.fullPath;
        RefPtr<Texture2D> texture = cachedAt(fullPath); // loaded whole meanwhile
        if (!texture && step == RowUpload::Step::Done) {
            texture = uploading.texture;
            textures_[fullPath] = texture;
        }
        if (!texture)
            texture = loadDesignTwin(uploading.picture);
        if (const auto waiting = waiters_.find(fullPath); waiting != waiters_.end()) {
            for (const Waiter& waiter : waiting->second)
                ready.emplace_back(waiter, texture);
            waiters_.erase(waiting);
        }
        return true;
    });
}

bool TextureCache::fitsRenderer(const FileUtils::PicturePath& picture, const TexturePixels& pixels) const
{
    if (picture.scale == 1 || std::max(pixels.width, pixels.height) <= largestScaledSide_)
        return true;
    ENGINE_LOG_WARNING("TextureCache: '%s' (%dx%d) is larger than the renderer's %d pixels", picture.fullPath.c_str(),
        pixels.width, pixels.height, largestScaledSide_);
    return false;
}

void TextureCache::addImageAsync(const std::string& file, Ref* target, MenuSelector callback)
{
    if (target == nullptr || callback == nullptr) {
        ENGINE_LOG_ERROR("TextureCache: asynchronous load of '%s' without a target or callback", file.c_str());
        return;
    }
    target->retain();
    const Waiter waiter{target, callback};
    const std::string fullPath = FileUtils::instance().fullPathForPicture(file).fullPath;
    if (Texture2D* cached = cachedAt(fullPath)) {
        ready_.emplace_back(waiter, cached);
        return;
    }
    std::vector<Waiter>& waiting = waiters_[fullPath];
    waiting.push_back(waiter);
    if (waiting.size() > 1)
        return; // that file is already on its way
    startWorker();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({fullPath, rowUploader_ != nullptr && fullPath.ends_with(".pvr.ccz")});
    }
    wake_.notify_one();
}

std::size_t TextureCache::processAsyncLoads()
{
    releaseUnheldElsewhere();
    std::vector<Decoded> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(decoded_);
    }
    // Callbacks may queue more loads; those wait for the next call.
    auto ready = std::exchange(ready_, {});
    for (Decoded& result : finished) {
        const auto waiting = waiters_.find(result.fullPath);
        if (waiting == waiters_.end())
            continue; // cancelled
        RefPtr<Texture2D> texture = cachedAt(result.fullPath);
        const FileUtils::PicturePath picture{result.fullPath, FileUtils::instance().scaleOfPicture(result.fullPath)};
        if (!texture && result.rows) {
            // Its waiters wait for the last band. Without the renderer that the
            // rows were read for, the file is decoded here.
            if (rowUploader_ != nullptr && startUpload(picture, std::move(result.rows)))
                continue;
            texture = load(picture);
        }
        if (!texture && result.pixels && fitsRenderer(picture, *result.pixels))
            texture = adopt(picture, std::move(result.pixels));
        // Rare enough to decode here rather than queue again.
        if (!texture)
            texture = loadDesignTwin(picture);
        for (const Waiter& waiter : waiting->second)
            ready.emplace_back(waiter, texture);
        waiters_.erase(waiting);
    }
    stepUploads(ready);
    for (const auto& [waiter, texture] : ready)
        deliver(waiter, texture.get());
    return ready.size();
}

void TextureCache::deliver(const Waiter& waiter, Texture2D* texture)
{
    (waiter.target->*waiter.callback)(texture);
    waiter.target->release();
}

std::size_t TextureCache::asyncDecodesInFlight() const
{
    std::lock_guard lock(mutex_);
    return queue_.size() + decoding_;
}

void TextureCache::cancelAsyncLoads()
{
    stopWorker();
    {
        std::lock_guard lock(mutex_);
        decoded_.clear();
    }
    uploads_.clear();
    for (const auto& [path, waiting] : waiters_) {
        for (const Waiter& waiter : waiting)
            waiter.target->release();
    }
    waiters_.clear();
    for (const auto& entry : ready_)
        entry.first.target->release();
    ready_.clear();
}

Texture2D* TextureCache::textureForKey(const std::string& file)
{
    return cachedAt(FileUtils::instance().fullPathForPicture(file).fullPath);
}

Texture2D* TextureCache::cachedAt(const std::string& fullPath)
{
    if (const auto found = textures_.find(fullPath); found != textures_.end())
        return found->second.get();
    const auto emptied = heldElsewhere_.find(fullPath);
    if (emptied == heldElsewhere_.end())
        return nullptr;
    RefPtr<Texture2D> texture = std::move(emptied->second);
    heldElsewhere_.erase(emptied);
    if (texture->retainCount() == 1)
        return nullptr; // its holders are gone since the last check
    textures_[fullPath] = texture;
    return texture.get();
}

void TextureCache::releaseUnheldElsewhere()
{
    std::erase_if(heldElsewhere_, [](const auto& entry) { return entry.second->retainCount() == 1; });
}

void TextureCache::removeTexture(Texture2D* texture)
{
    const auto isIt = [texture](const auto& entry) { return entry.second.get() == texture; };
    std::erase_if(textures_, isIt);
    std::erase_if(heldElsewhere_, isIt);
}

void TextureCache::removeTextureForKey(const std::string& file)
{
    const std::string fullPath = FileUtils::instance().fullPathForPicture(file).fullPath;
    textures_.erase(fullPath);
    heldElsewhere_.erase(fullPath);
}

void TextureCache::removeAllTextures()
{
    for (auto& [path, texture] : textures_) {
        if (texture->retainCount() > 1)
            heldElsewhere_[path] = std::move(texture);
    }
    textures_.clear();
    releaseUnheldElsewhere();
}

void TextureCache::reloadAllTextures()
{
    for (const auto& [path, texture] : textures_)
        texture->reload();
    for (const auto& [path, texture] : heldElsewhere_)
        texture->reload();
}

void TextureCache::reloadAtPictureScale()
{
    const FileUtils& files = FileUtils::instance();
    for (auto* textures : {&textures_, &heldElsewhere_}) {
        std::map<std::string, RefPtr<Texture2D>> moved;
        for (auto& [path, texture] : *textures) {
            const FileUtils::PicturePath picture = files.fullPathForPicture(files.designPathForPicture(path));
            if (picture.fullPath == path) {
                moved[path] = std::move(texture);
                continue;
            }
            auto pixels = TexturePixels::decodeFile(picture.fullPath);
            const bool replaced = pixels && fitsRenderer(picture, *pixels)
                && texture->replaceWith(std::move(*pixels), picture.fullPath, static_cast<float>(picture.scale));
            moved[replaced ? picture.fullPath : path] = std::move(texture);
        }
        *textures = std::move(moved);
    }
}

Texture2D* TextureCache::adopt(const FileUtils::PicturePath& picture, std::optional<TexturePixels> pixels)
{
    Texture2D* texture
        = Texture2D::createWithPixels(std::move(*pixels), picture.fullPath, static_cast<float>(picture.scale));
    if (texture != nullptr)
        textures_[picture.fullPath] = texture;
    return texture;
}

void TextureCache::startWorker()
{
    if (worker_.joinable())
        return;
    stopping_ = false;
    worker_ = std::thread([this] { runWorker(); });
}

void TextureCache::stopWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void TextureCache::runWorker()
{
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        ++decoding_;
        lock.unlock();
        Decoded result{std::move(next.fullPath), std::nullopt, nullptr};
        if (next.asRows)
            result.rows = openRows(result.fullPath);
        else
            result.pixels = TexturePixels::decodeFile(result.fullPath);
        lock.lock();
        --decoding_;
        if (!stopping_)
            decoded_.push_back(std::move(result));
    }
}

} // namespace engine

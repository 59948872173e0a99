#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/data/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

class PvrCczRows;

// Textures loaded from files, shared by full path (names resolve through
// FileUtils as pictures: at the picture scale when that file exists, and a
// file of the picture scale that cannot be decoded gives the design-size one). The cache keeps one reference to each
// texture until it is removed. Emptying the cache still lets it find, by path, any texture that something else holds (a
// texture prefetched for the next scene survives the scene change that empties the cache); such a texture goes with its
// last outside holder (checked at each frame and each emptying). Main thread only, except for its own decoding thread.
class TextureCache {
public:
    static TextureCache& instance();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture, or a newly loaded one; nullptr after one log line
    // when the file is missing or cannot be decoded.
    Texture2D* addImage(const std::string& file);

    // Decodes on a worker thread and later calls (target->*callback)(texture)
    // on the main thread, from processAsyncLoads(), never from here, even for
    // a texture already cached. A failed load calls back with nullptr (after
    // one log line), so the caller always learns the load is over. target is
    // retained until its callback has run.
    void addImageAsync(const std::string& file, Ref* target, MenuSelector callback);
    // Runs the callbacks of finished loads; the director calls this every
    // frame. Returns how many callbacks ran.
    std::size_t processAsyncLoads();
    // Files queued or being decoded whose results are not yet ready.
    std::size_t asyncDecodesInFlight() const;
    // Whether a callback is still to run (the loop keeps polling until then).
    bool hasAsyncLoads() const { return !waiters_.empty() || !ready_.empty(); }
    // Forgets queued loads without calling back (releasing their targets) and
    // waits for a decode in progress to end.
    void cancelAsyncLoads();

    // Null when the file is not cached.
    Texture2D* textureForKey(const std::string& file);
    // Forget the texture entirely: the next load reads the file again.
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& file);
    // Releases every texture that nothing else holds; the others stay findable.
    void removeAllTextures();
    // Lets go of the emptied-out textures whose last outside holder is gone
    // (the director calls this every frame, and after a scene change).
    void releaseUnheldElsewhere();
    // Re-reads every cached texture, and those held elsewhere, from its file
    // (textures stay the same objects).
    void reloadAllTextures();
    // Pictures of a scale above 1 with a side longer than this (the
    // renderer's limit) give way to their design-size twins. Default: no limit.
    static constexpr int kAnySide = std::numeric_limits<int>::max();
    void setLargestScaledSide(int pixels) { largestScaledSide_ = pixels; }
    // A renderer that makes its own copies from rows (null for none): the
    // ".pvr.ccz" pictures that addImage() loads then go to it as they are
    // inflated, and never lie whole in memory beside its copy; those that
    // addImageAsync() loads go to it a band at each processAsyncLoads(), and
    // their callbacks run once the last band is in. It must outlive its
    // setting here.
    void setRowUploader(Renderer* renderer) { rowUploader_ = renderer; }
    // Gives every texture loaded from a picture the pixels of FileUtils' picture
    // scale, where that file exists and has the same size in points (the
    // textures stay the same objects, so frames and sprites keep working).
    void reloadAtPictureScale();
    // The cached textures, those held only elsewhere excluded.
    std::size_t cachedTextureCount() const { return textures_.size(); }

private:
    // Holds one reference to target, released by hand (see the destructor).
    struct Waiter {
        Ref* target;
        MenuSelector callback;
    };
    struct Queued {
        std::string fullPath;
        // Read as rows for the row uploader, not decoded.
        bool asRows;
    };
    // A file's bytes and the rows inflated from them (which need the bytes).
    struct FileRows {
        std::vector<std::uint8_t> bytes;
        std::unique_ptr<PvrCczRows> rows;
        ~FileRows();
    };
    struct Decoded {
        std::string fullPath;
        std::optional<TexturePixels> pixels;
        std::unique_ptr<FileRows> rows;
    };
    struct Uploading {
        FileUtils::PicturePath picture;
        std::unique_ptr<FileRows> rows;
        RefPtr<Texture2D> texture;
        std::unique_ptr<RowUpload> upload;
    };

    TextureCache();
    // At exit: stops the worker; pending targets are not released, since the
    // objects they would free may depend on what exit has already destroyed.
    ~TextureCache();

    // Null, after one log line, when the file cannot be read or holds no CCZ PVR. Thread-safe.
    static std::unique_ptr<FileRows> openRows(const std::string& fullPath);
    void deliver(const Waiter& waiter, Texture2D* texture);
    void startWorker();
    void stopWorker();
    void runWorker();
    // Also takes back a texture that was emptied out but is still held elsewhere.
    Texture2D* cachedAt(const std::string& fullPath);
    Texture2D* load(const FileUtils::PicturePath& picture);
    // Null, after one log line, when the file cannot be read or uploaded.
    Texture2D* loadIntoRenderer(const FileUtils::PicturePath& picture);
    // The texture for rows, without a copy yet; null when it cannot be made.
    RefPtr<Texture2D> releasedFor(const FileUtils::PicturePath& picture, const TextureRows& rows) const;
    // False when rows cannot go to the renderer (then nothing was kept).
    bool startUpload(const FileUtils::PicturePath& picture, std::unique_ptr<FileRows> rows);
    // One band of each upload; the finished ones' waiters join ready.
    void stepUploads(std::vector<std::pair<Waiter, RefPtr<Texture2D>>>& ready);
    // The design-size file of a picture of a scale above 1 that could not be used; null at scale 1.
    Texture2D* loadDesignTwin(const FileUtils::PicturePath& picture);
    bool fitsRenderer(const FileUtils::PicturePath& picture, const TexturePixels& pixels) const;
    Texture2D* adopt(const FileUtils::PicturePath& picture, std::optional<TexturePixels> pixels);

    int largestScaledSide_ = kAnySide;
    Renderer* rowUploader_ = nullptr;
    std::map<std::string, RefPtr<Texture2D>> textures_;
    // Emptied out while held elsewhere; this reference is the cache's only one.
    std::map<std::string, RefPtr<Texture2D>> heldElsewhere_;
    // Main thread only: who waits for which full path; "ready" ones need no decode.
    std::map<std::string, std::vector<Waiter>> waiters_;
    std::vector<std::pair<Waiter, RefPtr<Texture2D>>> ready_;
    std::vector<Uploading> uploads_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    std::vector<Decoded> decoded_;
    std::size_t decoding_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine

#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where files live: read-only assets under the resource directory and the
// player's own files under the writable path. Process-wide; settings are
// meant to be made at start-up, but every member is safe from any thread.
// Folder paths always end in "/" (an empty resource directory means the
// working directory).
class FileUtils {
public:
    static FileUtils& instance();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Default: $ENGINE_RESOURCE_DIR if set, else "assets/" under the working
    // directory. An empty path restores the default.
    void setResourceDirectory(const std::string& path);
    std::string getResourceDirectory() const;

    // Names the folder of the default writable path; default "sudoku".
    void setApplicationName(const std::string& name);
    std::string getApplicationName() const;
    // Default: $XDG_DATA_HOME/<application>/, else ~/.local/share/<application>/.
    // An empty path restores the default. The folder is created when first asked for.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // Absolute paths as they are; anything else under the resource directory.
    std::string fullPathForFilename(const std::string& name) const;
    // True for a regular file; relative names are looked up like fullPathForFilename.
    bool isFileExist(const std::string& path) const;
    // The whole file; mode "rb" or "rt" (the same bytes on this system).
    // A missing or unreadable file, anything but a regular file, or one of
    // more than maxBytes (checked before it is read) gives nullopt and one log
    // line naming its full path.
    static constexpr std::uint64_t kAnySize = UINT64_MAX;
    std::optional<std::vector<std::uint8_t>> getFileData(
        const std::string& name, const char* mode, std::uint64_t maxBytes = kAnySize) const;
    std::optional<std::string> getFileText(const std::string& name, std::uint64_t maxBytes = kAnySize) const;

private:
    FileUtils() = default;
    std::string defaultWritablePath() const;

    mutable std::mutex mutex_;
    std::optional<std::string> resourceDirectory_;
    std::optional<std::string> writablePath_;
    std::string applicationName_ = "sudoku";
    // The writable folder made (or tried) last, so a failure is logged once.
    mutable std::string preparedWritablePath_;
};

} // namespace engine

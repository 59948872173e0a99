#include "persistence/GameDataMananger.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include "BuildSettings.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/data/DurableFile.h"
#include "engine/data/FileUtils.h"
#include "persistence/GameDataOperate.h"

namespace {

// Open SaveBatch scopes; main thread only, like the store.
int openBatches = 0;

struct Identity {
    std::string appId = BuildSettings::kApplicationId;
    std::string appVersion = "1.0.0";
    bool readOnly = false;
};

Identity& identity()
{
    static Identity current;
    return current;
}

// Deliberately never destroyed by the exit handlers: a save run from them can find
// libzip's cipher library already torn down by its own. They only wait for the
// writer, which needs nothing but the system calls.
GameDataMananger*& singletonData()
{
    static GameDataMananger* store = nullptr;
    return store;
}

constexpr const char* kFilePrefix = "GameData";
constexpr std::string_view kNameStart = "GameData_";
constexpr std::string_view kNameEnd = ".xml";
// Parts of at most nine digits fit an int with room for the next sequence number.
constexpr std::size_t kLongestNumber = 9;
// A generation name has three version parts and a sequence, a four-part version one more.
constexpr int kFewestNameParts = 4;

bool isNumberPart(std::string_view part)
{
    return !part.empty() && part.size() <= kLongestNumber
        && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The position of the n-th (1-based) "_" in name, or npos.
std::size_t nthUnderscore(const std::string& name, int n)
{
    std::size_t position = std::string::npos;
    for (int found = 0; found < n; ++found) {
        position = name.find('_', position == std::string::npos ? 0 : position + 1);
        if (position == std::string::npos)
            break;
    }
    return position;
}

} // namespace

struct GameDataMananger::FileWrite {
    std::string path;
    std::vector<std::uint8_t> bytes;
    // Deleted once path is safely written.
    std::string removeAfterwards;
};

// Runs the saves' file writes off the main thread. Only the newest job waits:
// it replaces an older one that has not started, and writes that one's files
// too (saveDataFile sees to it), each with the newer document.
class GameDataMananger::Writer {
public:
    Writer()
        : thread_([this] { run(); })
    {
    }
    // Writes the pending job first.
    ~Writer()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void post(SaveJob job)
    {
        {
            const std::lock_guard lock(mutex_);
            pending_ = std::move(job);
        }
        wake_.notify_one();
    }
    std::vector<std::string> pendingPaths()
    {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> paths;
        if (pending_) {
            for (const FileWrite& file : *pending_)
                paths.push_back(file.path);
        }
        return paths;
    }
    // False when a write failed since the last call; why then says the first.
    bool waitUntilIdle(std::string* why)
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !writing_; });
        const std::string failure = std::exchange(failure_, std::string());
        if (why != nullptr)
            *why = failure;
        return failure.empty();
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stopping_; });
            if (!pending_)
                return;
            const SaveJob job = std::move(*pending_);
            pending_.reset();
            writing_ = true;
            lock.unlock();
            std::string failure;
            for (const FileWrite& file : job) {
                std::string why;
                if (!GameDataOperate::writeDurably(file.path, file.bytes, &why)) {
                    failure = failure.empty() ? why : failure;
                    continue;
                }
                if (!file.removeAfterwards.empty())
                    removeFile(file.removeAfterwards);
            }
            lock.lock();
            if (failure_.empty())
                failure_ = failure;
            writing_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<SaveJob> pending_;
    std::string failure_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

void GameDataMananger::setIdentity(const std::string& appId, const std::string& appVersion)
{
    identity() = Identity{appId, appVersion, identity().readOnly};
}

void GameDataMananger::setReadOnly(bool readOnly) { identity().readOnly = readOnly; }

GameDataMananger* GameDataMananger::sharedGameDataMananger()
{
    GameDataMananger*& store = singletonData();
    if (store == nullptr) {
        [[maybe_unused]] static const int flushesAtExit = std::atexit(flushShared);
        const Identity& current = identity();
        store = new GameDataMananger(
            engine::FileUtils::instance().getWritablePath(), current.appId, current.appVersion, current.readOnly);
    }
    return store;
}

void GameDataMananger::resetShared()
{
    GameDataMananger*& store = singletonData();
    if (store != nullptr)
        std::exchange(store, nullptr)->release();
}

GameDataMananger::GameDataMananger(std::string dataDirectory, std::string appId, std::string appVersion, bool readOnly)
    : operate_(new GameDataOperate())
    , dataDirectory_(std::move(dataDirectory))
    , appId_(std::move(appId))
    , appVersion_(std::move(appVersion))
    , readOnly_(readOnly)
    , writer_(std::make_unique<Writer>())
{
    operate_->release(); // the handle now has the only reference
    openDataFile();
}

GameDataMananger::~GameDataMananger()
{
    saveDataFile();
    writer_.reset();
    // A read-only store must not let its document's owner write either.
    if (readOnly_)
        operate_->setCurrentPath(std::string());
}

bool GameDataMananger::flush(std::string* why) { return writer_->waitUntilIdle(why); }

void GameDataMananger::flushShared()
{
    if (GameDataMananger* store = singletonData())
        store->flush();
}

bool GameDataMananger::getBoolForKey(const char* key, bool defaultValue)
{
    return operate_->getBoolForKey(key, defaultValue);
}

int GameDataMananger::getIntegerForKey(const char* key, int defaultValue)
{
    return operate_->getIntegerForKey(key, defaultValue);
}

std::string GameDataMananger::getStringForKey(const char* key, const std::string& defaultValue)
{
    return operate_->getStringForKey(key, defaultValue);
}

double GameDataMananger::getDoubleForKey(const char* key, double defaultValue)
{
    return operate_->getDoubleForKey(key, defaultValue);
}

float GameDataMananger::getFloatForKey(const char* key, float defaultValue)
{
    return operate_->getFloatForKey(key, defaultValue);
}

bool GameDataMananger::setBoolForKey(const char* key, bool value)
{
    if (key == nullptr || readOnly_ || !operate_->setBoolForKey(key, value))
        return false;
    saveAfterSet();
    return true;
}

bool GameDataMananger::setIntegerForKey(const char* key, int value)
{
    if (key == nullptr || readOnly_ || !operate_->setIntegerForKey(key, value))
        return false;
    saveAfterSet();
    return true;
}

bool GameDataMananger::setStringForKey(const char* key, const std::string& value)
{
    if (key == nullptr || readOnly_ || !operate_->setStringForKey(key, value))
        return false;
    saveAfterSet();
    return true;
}

bool GameDataMananger::setDoubleForKey(const char* key, double value)
{
    if (key == nullptr || readOnly_ || !operate_->setDoubleForKey(key, value))
        return false;
    saveAfterSet();
    return true;
}

bool GameDataMananger::setFloatForKey(const char* key, float value)
{
    if (key == nullptr || readOnly_ || !operate_->setFloatForKey(key, value))
        return false;
    saveAfterSet();
    return true;
}

std::vector<std::string> GameDataMananger::allKeys() { return operate_->allKeys(); }

std::string GameDataMananger::getCurAppVersion(const std::string& appVersion)
{
    std::string version = appVersion;
    const std::size_t firstDot = version.find('.');
    if (firstDot == std::string::npos)
        return version + "_0_0";
    int parts = firstDot == 0 ? 0 : 1;
    for (char& c : version) {
        if (c == '.') {
            c = '_';
            ++parts;
        }
    }
    if (parts == 1)
        version += "_0_0";
    else if (parts == 2)
        version += "_0";
    return version;
}

void GameDataMananger::splitStringWithStr(const std::string& name, std::string& version, std::string& sequence)
{
    const std::size_t first = nthUnderscore(name, 1);
    const std::size_t fourth = nthUnderscore(name, 4);
    // Names that merely contain "GameData" may lack the parts; they read as version and sequence "".
    if (first == std::string::npos || fourth == std::string::npos) {
        version.clear();
        sequence.clear();
        return;
    }
    version = name.substr(first + 1, fourth - first - 1);
    const std::string rest = name.substr(fourth + 1);
    sequence = rest.size() >= 4 ? rest.substr(0, rest.size() - 4) : std::string();
}

int GameDataMananger::compareFileVersion(const std::string& a, const std::string& b)
{
    std::size_t inA = 0;
    std::size_t inB = 0;
    for (;;) {
        const int partA = std::atoi(a.c_str() + inA);
        const int partB = std::atoi(b.c_str() + inB);
        if (partA != partB)
            return partA < partB ? -1 : 1;
        const std::size_t nextA = a.find('_', inA);
        const std::size_t nextB = b.find('_', inB);
        if (nextA == std::string::npos || nextB == std::string::npos)
            return 0;
        inA = nextA + 1;
        inB = nextB + 1;
    }
}

int GameDataMananger::compareFileName(const std::string& a, const std::string& b)
{
    std::string versionA;
    std::string sequenceA;
    std::string versionB;
    std::string sequenceB;
    splitStringWithStr(a, versionA, sequenceA);
    splitStringWithStr(b, versionB, sequenceB);
    if (versionA != versionB)
        return compareFileVersion(versionA, versionB);
    const long numberA = std::atol(sequenceA.c_str());
    const long numberB = std::atol(sequenceB.c_str());
    if (numberA == numberB)
        return 0;
    return numberA > numberB ? 1 : -1;
}

void GameDataMananger::openDataFile()
{
    createDataFile(datafile_, dataDirectory_);
    // Those that read only in part are the fallback, newest first; an older one that reads whole comes first.
    std::vector<std::string> partlyRead;
    for (const std::string& name : datafile_) {
        currentFileName_ = name;
        if (operate_->openFileWithAppID(pathOf(name), appId_, false)) {
            if (operate_->wasRecovered()) {
                partlyRead.push_back(name);
                continue;
            }
            ENGINE_LOG_DEBUG("GameDataMananger: opened '%s'", name.c_str());
            for (const std::string& partly : partlyRead) {
                ENGINE_LOG_INFO("GameDataMananger: deleting '%s', which reads only in part, for '%s'", partly.c_str(),
                    name.c_str());
                removeFromDisk(partly);
            }
            return;
        }
        if (existsOnDisk(name)) {
            ENGINE_LOG_INFO("GameDataMananger: deleting unreadable '%s' and trying the next generation", name.c_str());
            removeFromDisk(name);
        }
    }
    if (!partlyRead.empty()) {
        currentFileName_ = partlyRead.front();
        operate_->openFileWithAppID(pathOf(currentFileName_), appId_, false);
        return;
    }
    currentFileName_ = datafile_[0];
    operate_->openFileWithAppID(pathOf(currentFileName_), appId_, true);
}

void GameDataMananger::createDataFile(DataFileNames& names, const std::string& directory)
{
    ENGINE_ASSERT(!directory.empty(), "Data dir is not exists");
    fileNames_.clear();
    if (!directory.empty() && !readOnly_)
        engine::DurableFile::removeLeftovers(directory);
    if (!directory.empty())
        findAllFiles(directory);

    const std::string version = getCurAppVersion(appVersion_);
    const std::string prefix = std::string(kFilePrefix) + "_" + version + "_";
    if (fileNames_.empty()) {
        names = {prefix + "3.xml", prefix + "2.xml", prefix + "1.xml", prefix + "0.xml"};
        return;
    }
    // A bubble sort swaps only strictly older neighbours, so names that compare
    // equal keep the order the scan found them in.
    for (std::size_t pass = 0; pass + 1 < fileNames_.size(); ++pass) {
        for (std::size_t i = 0; i + 1 < fileNames_.size() - pass; ++i) {
            if (compareFileName(fileNames_[i], fileNames_[i + 1]) == -1)
                std::swap(fileNames_[i], fileNames_[i + 1]);
        }
    }
    std::string newestVersion;
    std::string newestSequence;
    splitStringWithStr(fileNames_.front(), newestVersion, newestSequence);
    if (compareFileVersion(newestVersion, version) == -1)
        fileNames_.insert(fileNames_.begin(), prefix + "0.xml");

    const std::string fallbacks[] = {std::string(), prefix + "2.xml", prefix + "1.xml", prefix + "0.xml"};
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k] = k < fileNames_.size() ? fileNames_[k] : fallbacks[k];
    for (std::size_t k = names.size(); k < fileNames_.size(); ++k)
        removeFromDisk(fileNames_[k]);
}

void GameDataMananger::saveAfterSet()
{
    if (openBatches > 0) {
        savePending_ = true;
        return;
    }
    saveDataFile();
}

GameDataMananger::SaveBatch::SaveBatch() { ++openBatches; }

GameDataMananger::SaveBatch::~SaveBatch()
{
    if (--openBatches > 0)
        return;
    GameDataMananger* store = singletonData();
    if (store != nullptr && store->savePending_) {
        store->savePending_ = false;
        store->saveDataFile();
    }
}

void GameDataMananger::saveDataFile()
{
    if (readOnly_)
        return;
    SaveJob job;
    if (currentFileName_ == datafile_[0])
        saveFromNewest(job);
    else if (currentFileName_ == datafile_[1])
        saveFromSecond(job);
    else if (currentFileName_ == datafile_[2])
        saveFromOlder(2, job);
    else if (currentFileName_ == datafile_[3])
        saveFromOlder(3, job);
    // This job replaces a pending one, so it also writes the files that one would have.
    for (const std::string& path : writer_->pendingPaths()) {
        if (findWrite(job, path) == nullptr) {
            std::vector<std::uint8_t> bytes = operate_->archiveFor(path);
            if (!bytes.empty())
                job.push_back({path, std::move(bytes), {}});
        }
    }
    if (!job.empty())
        writer_->post(std::move(job));
}

void GameDataMananger::saveFromNewest(SaveJob& job)
{
    addWriteOfCurrent(job);
    std::string version;
    std::string sequence;
    splitStringWithStr(datafile_[0], version, sequence);
    const std::string next
        = std::string(kFilePrefix) + "_" + version + "_" + std::to_string(std::atol(sequence.c_str()) + 1) + ".xml";
    // Past the largest sequence number the generations stop moving on; name 0 keeps the data.
    if (isGenerationName(next)) {
        // Name 1 goes only once its successor is safely on disk, so a failed save loses no generation.
        addWrite(job, next, datafile_[1] != next ? datafile_[1] : std::string());
    }
    for (std::size_t k = 2; k < datafile_.size(); ++k) {
        if (!existsOnDisk(datafile_[k]))
            addWrite(job, datafile_[k]);
    }
}

void GameDataMananger::saveFromSecond(SaveJob& job)
{
    addWriteOfCurrent(job);
    // Renaming over name 0 replaces it in one step; deleting it first would open a window without it.
    addWrite(job, datafile_[0]);
    for (std::size_t k = 2; k < datafile_.size(); ++k)
        addWriteIfMissing(job, datafile_[k]);
}

void GameDataMananger::saveFromOlder(int opened, SaveJob& job)
{
    addWrite(job, datafile_[0]);
    addWrite(job, datafile_[1]);
    addWriteIfMissing(job, datafile_[opened == 2 ? 3 : 2]);
}

void GameDataMananger::addWriteIfMissing(SaveJob& job, const std::string& name)
{
    // Written once and never again, a generation newer than name 0 would hold
    // this first save and hide every later one at the next start (a fallback
    // name after an update from a version that left one or two files).
    if (existsOnDisk(name) || compareFileName(name, datafile_[0]) > 0)
        return;
    addWrite(job, name);
}

void GameDataMananger::addWrite(SaveJob& job, const std::string& name, const std::string& removeAfterwards)
{
    operate_->setCurrentPath(pathOf(name));
    addWriteOfCurrent(job, removeAfterwards.empty() ? std::string() : pathOf(removeAfterwards));
}

void GameDataMananger::addWriteOfCurrent(SaveJob& job, const std::string& removeAfterwardsPath)
{
    const std::string& path = operate_->currentPath();
    // The same document for the same file: one archive will do.
    const FileWrite* earlier = findWrite(job, path);
    std::vector<std::uint8_t> bytes = earlier != nullptr ? earlier->bytes : operate_->archiveFor(path);
    if (!bytes.empty())
        job.push_back({path, std::move(bytes), removeAfterwardsPath});
}

const GameDataMananger::FileWrite* GameDataMananger::findWrite(const SaveJob& job, const std::string& path)
{
    const auto found = std::find_if(job.begin(), job.end(), [&](const FileWrite& file) { return file.path == path; });
    return found != job.end() ? &*found : nullptr;
}

bool GameDataMananger::findAllFiles(const std::string& directory)
{
    namespace fs = std::filesystem;
    // Only the folder itself: copies kept in a subfolder are not this store's to open or delete.
    std::error_code error;
    fs::directory_iterator entry(directory, error);
    for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::error_code typeError;
        if (isGenerationName(name) && entry->symlink_status(typeError).type() == fs::file_type::regular)
            fileNames_.push_back(name);
    }
    if (error) {
        ENGINE_LOG_WARNING("GameDataMananger: cannot list '%s': %s", directory.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool GameDataMananger::isGenerationName(const std::string& name)
{
    if (!name.starts_with(kNameStart) || !name.ends_with(kNameEnd)
        || name.size() <= kNameStart.size() + kNameEnd.size())
        return false;
    std::string_view parts(name);
    parts = parts.substr(kNameStart.size(), parts.size() - kNameStart.size() - kNameEnd.size());
    int count = 0;
    for (;;) {
        const std::size_t end = parts.find('_');
        if (!isNumberPart(parts.substr(0, end)))
            return false;
        ++count;
        if (end == std::string_view::npos)
            return count >= kFewestNameParts;
        parts.remove_prefix(end + 1);
    }
}

std::string GameDataMananger::pathOf(const std::string& name) const { return dataDirectory_ + "/" + name; }

bool GameDataMananger::existsOnDisk(const std::string& name) const { return isFileExist(pathOf(name)); }

void GameDataMananger::removeFromDisk(const std::string& name) const
{
    if (!readOnly_)
        removeFile(pathOf(name));
}

void GameDataMananger::removeFile(const std::string& path)
{
    if (isFileExist(path) && ::unlink(path.c_str()) != 0)
        ENGINE_LOG_WARNING("GameDataMananger: cannot delete '%s': %s", path.c_str(), std::strerror(errno));
}

bool GameDataMananger::isFileExist(const std::string& path)
{
    // A generation counts only when it can be read; a folder of that name does not.
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

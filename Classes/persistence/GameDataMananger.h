#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class GameDataOperate;

// The game's persisted values. The document lives in memory, where a set is
// seen at once; each save is archived on the caller's thread and written by
// one writer thread, in order, a newer pending save replacing an older one,
// so a set returns before the disk has it (flush() waits). On disk it is kept
// in up to four generations of a data file in the engine's writable directory,
// named GameData_<version>_<sequence>.xml (the app version with "_" for "."
// and padded to three parts), each a zip archive encrypted with the
// application id. Start-up opens the newest generation that reads whole and
// deletes the unreadable ones; when none reads, the store starts empty. Every
// set writes the document to several generations (see saveDataFile), each
// crash-safely. Only regular files directly in the folder whose names are
// exactly a generation's (isGenerationName) are generations: nothing else is
// ever opened, written or deleted. One shared instance; main thread only (the
// writer is internal).
class GameDataMananger : public engine::Ref {
public:
    // Name 0 to name 3, newest first.
    using DataFileNames = std::array<std::string, 4>;

    // The password and the version the file names carry; the application calls
    // this before the first sharedGameDataMananger(). Defaults: the build's
    // application id and "1.0.0".
    static void setIdentity(const std::string& appId, const std::string& appVersion);
    // For tools that only look: stores opened from now on delete and write
    // nothing, and every set fails. Default false.
    static void setReadOnly(bool readOnly);
    // Opens the store in the writable directory on the first call. It lives
    // until resetShared() or the end of the process; the process's exit does
    // not destroy it, but waits for its pending writes.
    static GameDataMananger* sharedGameDataMananger();
    // For tools and tests only (the game never calls it): saves and destroys the
    // shared store, its writes done, so that the next sharedGameDataMananger()
    // opens the data again with the identity and writable path in force then.
    static void resetShared();

    // Waits until every save made so far is on disk, or has failed and been
    // logged. False when a save failed since the last flush; why then says
    // what the first failure was.
    bool flush(std::string* why = nullptr);
    // The same for the shared store, when one is open.
    static void flushShared();

    // A missing key, or one without content, gives the default; a null key is ignored.
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key, int defaultValue);
    std::string getStringForKey(const char* key, const std::string& defaultValue);
    double getDoubleForKey(const char* key, double defaultValue);
    float getFloatForKey(const char* key, float defaultValue);
    // Write the value into the document, then save. False, and nothing
    // changed, when the key is null or the document with the value would not
    // read back (see GameDataOperate). A failed save is logged, not reported
    // here (flush reports it): the value stays in memory and the next save
    // tries again.
    bool setBoolForKey(const char* key, bool value);
    bool setIntegerForKey(const char* key, int value);
    bool setStringForKey(const char* key, const std::string& value);
    bool setDoubleForKey(const char* key, double value);
    bool setFloatForKey(const char* key, float value);
    // Sets made while a batch is open go into the document at once but are
    // saved together, when the outermost batch closes: one input that
    // changes several values then costs one save, not one each. Main thread only.
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
    };

    // Every key, in document order.
    std::vector<std::string> allKeys();

    // What start-up chose: the generation opened (or name 0 when none could
    // be) and the four names; for tools and diagnostics.
    const std::string& currentFileName() const { return currentFileName_; }
    const DataFileNames& dataFileNames() const { return datafile_; }

    // The naming rules. "1.0.0" gives "1_0_0", "1.1" gives "1_1_0", "2" gives "2_0_0".
    static std::string getCurAppVersion(const std::string& appVersion);
    // GameData_1_1_0_3.xml gives version "1_1_0" and sequence "3": the version
    // runs from the first "_" to the fourth, the sequence from there to ".xml".
    static void splitStringWithStr(const std::string& name, std::string& version, std::string& sequence);
    // "GameData_", four or more "_"-separated numbers of one to nine digits
    // (the version's three parts, or four, and the sequence), ".xml".
    static bool isGenerationName(const std::string& name);
    // -1, 0 or 1 as a is older than, as old as or newer than b, part by part.
    static int compareFileVersion(const std::string& a, const std::string& b);
    // As compareFileVersion on the versions when they differ, else on the sequence numbers.
    static int compareFileName(const std::string& a, const std::string& b);

protected:
    // Saves once more and waits for the writes, then releases the document's
    // owner, which flushes it again.
    ~GameDataMananger() override;

private:
    class Writer;
    struct FileWrite;
    using SaveJob = std::vector<FileWrite>;

    GameDataMananger(std::string dataDirectory, std::string appId, std::string appVersion, bool readOnly);

    void openDataFile();
    void createDataFile(DataFileNames& names, const std::string& directory);
    void saveDataFile();
    // Saves now, or when the open batch closes.
    void saveAfterSet();
    bool findAllFiles(const std::string& directory);
    // Each save of one run follows the case its current file name picked at
    // start-up; each adds the files to write, in order, to the job.
    void saveFromNewest(SaveJob& job);
    void saveFromSecond(SaveJob& job);
    void saveFromOlder(int opened, SaveJob& job);
    // Adds the document's archive for name, which becomes the current file,
    // and the name to delete once it is written.
    void addWrite(SaveJob& job, const std::string& name, const std::string& removeAfterwards = {});
    // The same for the current file, with the path to delete.
    void addWriteOfCurrent(SaveJob& job, const std::string& removeAfterwardsPath = {});
    // Adds the write of name unless its file exists or it ranks above name 0.
    void addWriteIfMissing(SaveJob& job, const std::string& name);
    static const FileWrite* findWrite(const SaveJob& job, const std::string& path);
    std::string pathOf(const std::string& name) const;
    bool existsOnDisk(const std::string& name) const;
    void removeFromDisk(const std::string& name) const;
    static void removeFile(const std::string& path);
    static bool isFileExist(const std::string& path);

    engine::RefPtr<GameDataOperate> operate_;
    bool savePending_ = false;
    std::string currentFileName_;
    std::vector<std::string> fileNames_;
    DataFileNames datafile_;
    std::string dataDirectory_;
    std::string appId_;
    std::string appVersion_;
    bool readOnly_ = false;
    std::unique_ptr<Writer> writer_;
};

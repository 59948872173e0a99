/*
 * Drives GameDataOperate through real archives in temporary folders and checks what it reads,
 * writes, logs and leaves on disk. A test either saves with the object and looks at the result, or
 * plants bytes with writeBytes and makeArchive and opens those. Keyed reads and writes need a root
 * element, so openFileWithAppID or createDefaultXMLDoc has to succeed first. LogCapture and
 * StderrCapture collect output while they live, so where they are declared decides which calls
 * they cover.
 */
#include "persistence/GameDataOperate.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/base/RefPtr.h"
#include "tests/persistence/StoreTestSupport.h"

namespace {

using namespace storetest;

// The RefPtr takes a reference of its own, and release() gives up the one that came with new. The
// RefPtr is then the sole owner, and the object dies with the last RefPtr to it.
engine::RefPtr<GameDataOperate> newOperate()
{
    engine::RefPtr<GameDataOperate> operate(new GameDataOperate());
    operate->release();
    return operate;
}

// Everything written to standard error while it lives.
class StderrCapture {
public:
    // The swap is made on the file descriptor, so output from C libraries is caught as well as
    // output through stderr. saved_ keeps a duplicate of the former target for restore().
    StderrCapture()
        : file_(std::tmpfile())
    {
        // Text buffered before the capture must reach the old target, or it would turn up in the
        // captured file.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture: restore() flushes the last output into the file and gives standard error
    // back, then the file is read from its start. Later output is not collected, and a second call
    // returns the same text.
    std::string text()
    {
        restore();
        std::string result;
        std::rewind(file_);
        // The character stays an int until it has been compared, so that a byte of 0xFF is not
        // taken for EOF.
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            result += static_cast<char>(c);
        return result;
    }

private:
    void restore()
    {
        // Both text() and the destructor come here; -1 makes the second call do nothing instead of
        // closing a descriptor twice.
        if (saved_ < 0)
            return;
        // This must come before dup2, while the descriptor still points at the temporary file;
        // otherwise buffered text would escape to the real standard error.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_;
    int saved_ = -1;
};

} // namespace

TEST(GameDataOperateTest, TypedValuesRoundTripThroughTheArchive)
{
    const TempDirectory folder;
    const std::string path = folder.file("GameData_1_0_0_3.xml");
    {
        // The writer lives in its own block, so the reader below gets its values from the file and
        // not from a shared object.
        const engine::RefPtr<GameDataOperate> writer = newOperate();
        ASSERT_TRUE(writer->openFileWithAppID(path, kAppId, true));
        EXPECT_TRUE(writer->isValidateXML());
        writer->setIntegerForKey("score", -4200);
        writer->setBoolForKey("music", true);
        writer->setBoolForKey("sound", false);
        writer->setStringForKey("cells", "1,2;3 & <4> \"five\" 'six' caf\xc3\xa9");
        writer->setDoubleForKey("ratio", 0.1234567);
        writer->setFloatForKey("speed", 2.5f);
        writer->setIntegerForKey("score", 77); // replaces, does not add
        EXPECT_TRUE(writer->flush());
    }
    const engine::RefPtr<GameDataOperate> reader = newOperate();
    ASSERT_TRUE(reader->openFileWithAppID(path, kAppId, false));
    EXPECT_EQ(reader->getIntegerForKey("score", 0), 77);
    EXPECT_TRUE(reader->getBoolForKey("music", false));
    EXPECT_FALSE(reader->getBoolForKey("sound", true));
    EXPECT_EQ(reader->getStringForKey("cells", ""), "1,2;3 & <4> \"five\" 'six' caf\xc3\xa9");
    EXPECT_DOUBLE_EQ(reader->getDoubleForKey("ratio", 0), 0.123457); // "%f" keeps six decimals
    EXPECT_FLOAT_EQ(reader->getFloatForKey("speed", 0), 2.5f);
    // Keys come back in the order of their first write: "score" was set again last, yet keeps the
    // first place.
    EXPECT_EQ(reader->allKeys(), (std::vector<std::string>{"score", "music", "sound", "cells", "ratio", "speed"}));

    std::string text;
    ASSERT_TRUE(readEntry(path, text));
    // With a start position of 0, rfind can match at the very beginning alone, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <score>77</score>\n", 0), 0u) << text;
}

TEST(GameDataOperateTest, OnlyExactlyTrueReadsTrueAndEmptyContentReadsTheDefault)
{
    const TempDirectory folder;
    const std::string path = folder.file("GameData_1_0_0_3.xml");
    writeBytes(path,
        makeArchive(
            "GameData_1_0_0_3.xml", "<Root><a>true</a><b>TRUE</b><c>1</c><d>yes</d><e></e><f/><n>12abc</n></Root>"));
    const engine::RefPtr<GameDataOperate> operate = newOperate();
    ASSERT_TRUE(operate->openFileWithAppID(path, kAppId, false));

    struct Case {
        const char* key;
        bool defaultValue;
        bool expected;
    };
    // Where the content decides, the default is the opposite of the expected result, so falling
    // back to it would fail. "b" holds TRUE with default true and must read false; "e" is empty
    // and must read true, its default.
    const Case cases[] = {
        {"a", false, true},
        {"b", true, false},
        {"c", true, false},
        {"d", true, false},
        {"e", true, true},
        {"f", true, true},
        {"missing", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(operate->getBoolForKey(c.key, c.defaultValue), c.expected) << c.key;
    EXPECT_EQ(operate->getIntegerForKey("n", 0), 12); // atoi reads the leading digits
    EXPECT_EQ(operate->getIntegerForKey("missing", -1), -1);
    EXPECT_EQ(operate->getStringForKey("e", "fallback"), "fallback");
}

// A null key is dropped without a log line, while a key that cannot be an XML element name, here
// one with a leading digit and a space, is logged. Neither adds an element.
TEST(GameDataOperateTest, NullAndInvalidKeysAreIgnored)
{
    const engine::RefPtr<GameDataOperate> operate = newOperate();
    ASSERT_TRUE(operate->createDefaultXMLDoc());
    const LogCapture log;
    operate->setIntegerForKey(nullptr, 3);
    EXPECT_EQ(operate->getIntegerForKey(nullptr, 9), 9);
    EXPECT_TRUE(log.lines().empty());
    operate->setIntegerForKey("1 bad", 3);
    EXPECT_TRUE(log.mentions("1 bad"));
    EXPECT_TRUE(operate->allKeys().empty());
}

TEST(GameDataOperateTest, WithoutARootReadsGiveDefaultsAndWritesNothing)
{
    const TempDirectory folder;
    const engine::RefPtr<GameDataOperate> operate = newOperate();
    EXPECT_FALSE(operate->isValidateXML());
    // Capture starts here, so the two expected lines belong to the one read and the one write that
    // follow.
    const LogCapture log;
    EXPECT_EQ(operate->getIntegerForKey("score", 5), 5);
    operate->setIntegerForKey("score", 6);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"read root node error", "read root node error"}));
    EXPECT_FALSE(operate->saveFileTo(folder.file("GameData_1_0_0_3.xml")));
    EXPECT_TRUE(listNames(folder.path()).empty());
}

TEST(GameDataOperateTest, CreatesAnEmptyDocumentOnlyWhenNoFileIsThere)
{
    const TempDirectory folder;
    const std::string path = folder.file("GameData_1_0_0_3.xml");
    const engine::RefPtr<GameDataOperate> operate = newOperate();
    EXPECT_FALSE(operate->openFileWithAppID(path, kAppId, false));
    EXPECT_FALSE(operate->isValidateXML());
    EXPECT_TRUE(operate->openFileWithAppID(path, kAppId, true));
    EXPECT_TRUE(operate->isValidateXML());
    EXPECT_TRUE(listNames(folder.path()).empty()) << "creating writes nothing";

    // The create flag covers a missing file, not an unreadable one. Opening fails and the valid
    // empty document from the call above is gone too, so a damaged save is not mistaken for a new
    // one.
    writeBytes(path, {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
    const LogCapture log;
    EXPECT_FALSE(operate->openFileWithAppID(path, kAppId, true));
    EXPECT_FALSE(operate->isValidateXML());
}

TEST(GameDataOperateTest, SavesReplaceTheFileAtomicallyAndLeaveNoTemporary)
{
    const TempDirectory folder;
    const std::string path = folder.file("GameData_1_0_0_3.xml");
    const engine::RefPtr<GameDataOperate> operate = newOperate();
    ASSERT_TRUE(operate->createDefaultXMLDoc());
    operate->setIntegerForKey("score", 1);
    ASSERT_TRUE(operate->saveFileTo(path));
    // Writing in place would keep the inode number, while a rename brings in that of the new file.
    // The old number cannot be reused meanwhile, because the old file still exists when the new
    // one is written.
    const auto inode = [&] {
        struct stat status { };
        ::stat(path.c_str(), &status);
        return status.st_ino;
    };
    const auto before = inode();
    operate->setIntegerForKey("score", 2);
    // flush() takes no path; it writes to the one last given to saveFileTo.
    ASSERT_TRUE(operate->flush());
    EXPECT_NE(inode(), before) << "a new file was renamed into place";
    EXPECT_EQ(listNames(folder.path()), (std::set<std::string>{"GameData_1_0_0_3.xml"}));
    std::string text;
    ASSERT_TRUE(readEntry(path, text));
    EXPECT_NE(text.find("<score>2</score>"), std::string::npos);
}

TEST(GameDataOperateTest, AFailedSaveKeepsTheOldFileAndRemovesTheTemporary)
{
    const TempDirectory folder;
    const LogCapture log; // outlives the object, whose last flush fails as well
    const engine::RefPtr<GameDataOperate> operate = newOperate();
    ASSERT_TRUE(operate->createDefaultXMLDoc());
    // Renaming over a folder that is not empty fails after the temporary file was written.
    const std::string blocked = folder.file("GameData_1_0_0_3.xml");
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_FALSE(operate->saveFileTo(blocked));
    EXPECT_TRUE(log.mentions("renaming"));
    EXPECT_EQ(listNames(folder.path()), (std::set<std::string>{"GameData_1_0_0_3.xml"}));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));

    // Here the parent folder is missing, so the save already fails when it creates the temporary
    // file, one stage earlier than the rename above.
    EXPECT_FALSE(operate->saveFileTo(folder.file("missing/GameData_1_0_0_3.xml")));
    EXPECT_TRUE(log.mentions("creating"));
}

TEST(GameDataOperateTest, ParseErrorsGiveOneLogLineAndNothingOnStandardError)
{
    const TempDirectory folder;
    const std::string path = folder.file("GameData_1_0_0_3.xml");
    const engine::RefPtr<GameDataOperate> operate = newOperate();
    struct Case {
        const char* text;
        bool opens;
        std::size_t logLines;
    };
    const Case cases[] = {
        {"<Root><a>1</a><b>2</Root>", true, 1}, // recovered, with a warning
        {"no markup at all", false, 1},
        {"<?xml version=\"1.0\"?>\n<!-- only a comment -->\n", false, 1},
        // Data files never hold a DOCTYPE, so its entities are never even looked at.
        {"<!DOCTYPE Root [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Root><a>&x;</a></Root>", false, 1},
    };
    // One object serves all cases, so a failed open must not spoil the next. Both captures are new
    // in each round, which keeps the counts separate.
    for (const Case& c : cases) {
        writeBytes(path, makeArchive("GameData_1_0_0_3.xml", c.text));
        const LogCapture log;
        StderrCapture standardError;
        EXPECT_EQ(operate->openFileWithAppID(path, kAppId, false), c.opens) << c.text;
        EXPECT_EQ(standardError.text(), "") << c.text;
        EXPECT_EQ(log.lines().size(), c.logLines) << c.text;
    }
    // The external entity is never loaded.
    EXPECT_EQ(operate->getStringForKey("a", "none").find("root:"), std::string::npos);
}

/*
 * Checks that zipUtility agrees with other zip programs and fails cleanly on bad input. Archives
 * it writes are read back by Python's zipfile and by itself, and one made by Info-ZIP is read by
 * it; those tests are skipped when the program is not installed. The rest damage a checksum or
 * make calls in the wrong order and expect false, with a log line where a file could not be read.
 */
#include "persistence/zipUtility.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/persistence/StoreTestSupport.h"

namespace {

using namespace storetest;

// Serves as both file name and entry name, as in the store's own files.
const std::string kEntry = "GameData_1_0_0_3.xml";
const std::string kText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <score>120</score>\n</Root>\n";

// What Python's zipfile sees in the archive: the one entry's name, method,
// encryption flag, extra and comment lengths, attributes, whether its time is
// within two minutes of now, and then its text.
std::string pythonView(const std::string& path, const std::string& password)
{
    // The script is passed to the shell in single quotes, so it must not contain any itself.
    // Unpacking into [i] fails unless there is exactly one entry, and the -1 lets mktime() work
    // out daylight saving for the entry's local time. An empty password becomes None.
    const std::string script = "import sys, time, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "[i] = z.infolist()\n"
                               "fresh = abs(time.mktime(i.date_time + (0, 0, -1)) - time.time()) < 120\n"
                               "print(i.filename, i.compress_type, i.flag_bits & 1, len(i.extra), len(i.comment),"
                               " len(z.comment), i.external_attr, int(fresh))\n"
                               "pwd = sys.argv[2].encode() or None\n"
                               "sys.stdout.write(z.read(i, pwd=pwd).decode())\n";
    return runCommand("python3 -c '" + script + "' '" + path + "' '" + password + "'").second;
}

} // namespace

TEST(zipUtilityTest, WritesOneDeflatedEncryptedEntryThatPythonAndZipUtilityRead)
{
    if (!haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    const TempDirectory folder;
    const std::string path = folder.file(kEntry);
    writeBytes(path, makeArchive(kEntry, kText));

    // Method 8 is deflate and the 1 after it is the encryption flag. The zeros are the extra
    // field, both comments and the attributes, and the last 1 says the time is recent.
    EXPECT_EQ(pythonView(path, kAppId), kEntry + " 8 1 0 0 0 0 1\n" + kText);
    std::string text;
    EXPECT_TRUE(readEntry(path, text));
    EXPECT_EQ(text, kText);
}

TEST(zipUtilityTest, EmptyPasswordStoresTheEntryUnencrypted)
{
    if (!haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    const TempDirectory folder;
    const std::string path = folder.file(kEntry);
    writeBytes(path, makeArchive(kEntry, kText, ""));

    // Differs from the encrypted case only in the flag, now 0; the entry is still deflated.
    EXPECT_EQ(pythonView(path, ""), kEntry + " 8 0 0 0 0 0 1\n" + kText);
    std::string text;
    EXPECT_TRUE(readEntry(path, text, ""));
    EXPECT_EQ(text, kText);
}

TEST(zipUtilityTest, ReadsAnArchiveMadeByInfoZip)
{
    if (!haveProgram("zip"))
        GTEST_SKIP() << "Info-ZIP's zip is not installed";
    const TempDirectory folder;
    writeBytes(folder.file(kEntry), std::vector<std::uint8_t>(kText.begin(), kText.end()));
    // Changing into the folder first stores the entry under its bare name, without a path.
    const auto [status, output] = runCommand(
        "cd '" + folder.path() + "' && zip -q -9 -e -P '" + kAppId + "' archive.zip '" + kEntry + "' 2>&1");
    ASSERT_EQ(status, 0) << output;

    std::string text;
    EXPECT_TRUE(readEntry(folder.file("archive.zip"), text));
    EXPECT_EQ(text, kText);
    const LogCapture log;
    // The traditional encryption checks a password with very few bits, so a wrong one can get as
    // far as the data. Only the failure and the archive's name in the log are expected, not a
    // particular message.
    EXPECT_FALSE(readEntry(folder.file("archive.zip"), text, "not.the.password"));
    EXPECT_TRUE(log.mentions("archive.zip")) << "a wrong password is reported";
}

TEST(zipUtilityTest, CrcMismatchFailsTheReadEvenWhenTheDataInflates)
{
    std::vector<std::uint8_t> archive = makeArchive(kEntry, kText);
    // The entry's CRC in the local header, the central directory and, when
    // present, the data descriptor, all changed alike: only the final CRC
    // check can notice.
    const std::size_t centralEntry = get32(archive, archive.size() - 22 + 16);
    const std::uint32_t crc = get32(archive, 14);
    // Flips bit 16 only. The top byte of the CRC, which the encryption header may use to check the
    // password, stays as it was.
    const std::uint32_t wrong = crc ^ 0x00010000u;
    put32(archive, 14, wrong);
    put32(archive, centralEntry + 16, wrong);
    if ((get16(archive, 6) & 0x8) != 0) {
        // The descriptor follows the 30-byte header, the name, the extra field and the compressed
        // data. With the 20-character name and no extra field that is 50 plus the compressed size.
        std::size_t descriptor = 30 + get16(archive, 26) + get16(archive, 28) + get32(archive, 18);
        // The descriptor's signature is optional; when present, the CRC comes after it.
        if (get32(archive, descriptor) == 0x08074b50u)
            descriptor += 4;
        // Confirms that the computed offset really is the CRC before it is overwritten.
        ASSERT_EQ(get32(archive, descriptor), crc);
        put32(archive, descriptor, wrong);
    }
    const TempDirectory folder;
    writeBytes(folder.file(kEntry), archive);

    const LogCapture log;
    std::string text;
    EXPECT_FALSE(readEntry(folder.file(kEntry), text));
    // The wording separates this failure from a rejected password or data that does not inflate.
    EXPECT_TRUE(log.mentions("CRC")) << (log.lines().empty() ? "no log line" : log.lines().front());
}

TEST(zipUtilityTest, CallsOutOfOrderFailWithoutHarm)
{
    const engine::RefPtr<zipUtility> zip = newZip();
    EXPECT_FALSE(zip->addFileToZipWithMemory(kText.data(), kText.size(), kEntry));
    EXPECT_FALSE(zip->closeZipFile());
    EXPECT_TRUE(zip->archive().empty());

    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(zip->unzipFileToMemory(bytes));
    // Closing a reader that was never opened succeeds, unlike closing an archive that was never
    // created.
    EXPECT_TRUE(zip->unzipCloseFile());
    const LogCapture log;
    // The capture starts just above, so the one line counted belongs to this call.
    EXPECT_FALSE(zip->unzipOpenFile("/nonexistent/folder/" + kEntry, kAppId));
    EXPECT_EQ(log.lines().size(), 1u);

    // An abandoned archive is discarded, and the object still works afterwards.
    ASSERT_TRUE(zip->createZipFile(kAppId));
    // The second call comes without closing the first archive, which must not get in its way.
    ASSERT_TRUE(zip->createZipFile(kAppId));
    EXPECT_TRUE(zip->addFileToZipWithMemory(kText.data(), kText.size(), kEntry));
    EXPECT_TRUE(zip->closeZipFile());
    EXPECT_FALSE(zip->archive().empty());
}

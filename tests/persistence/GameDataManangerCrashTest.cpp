#include <cerrno>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "persistence/GameDataMananger.h"
#include "tests/persistence/StoreTestSupport.h"

// Each scenario runs the store in forked children, as separate runs of the
// game, so that a kill or a file-size limit hits a real process.

namespace {

using namespace storetest;

constexpr const char* kCounter = "counter";
constexpr int kOtherKeys = 59;
constexpr int kKills = 300;

bool readInt(int descriptor, int& value)
{
    char* bytes = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t result = ::read(descriptor, bytes + got, sizeof value - got);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        got += static_cast<std::size_t>(result);
    }
    return true;
}

// A pipe write this small is atomic, so the parent never sees half a number.
void writeInt(int descriptor, int value)
{
    while (::write(descriptor, &value, sizeof value) < 0 && errno == EINTR) { }
}

void openStoreIn(const std::string& folder)
{
    engine::FileUtils::instance().setWritablePath(folder);
    GameDataMananger::setIdentity(kAppId, "1.0.0");
}

// A run of the game that saves an ever larger counter until it is killed:
// it reports the counter it opened and how many keys it found, then every
// value that has reached the disk. The kill comes before, during or after a
// write, or with a newer save pending.
[[noreturn]] void saveUntilKilled(const std::string& folder, int report)
{
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    openStoreIn(folder);
    GameDataMananger& data = *GameDataMananger::sharedGameDataMananger();
    int value = data.getIntegerForKey(kCounter, -1);
    writeInt(report, value);
    writeInt(report, static_cast<int>(data.allKeys().size()));
    for (;;) {
        data.setIntegerForKey(kCounter, ++value);
        data.flush();
        writeInt(report, value);
    }
}

std::map<std::string, std::vector<std::uint8_t>> snapshot(const std::string& folder)
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const std::string& name : listNames(folder))
        files[name] = readBytes(folder + "/" + name);
    return files;
}

// Prepares a store holding the other keys and the counter at 0.
void seedStore(const std::string& folder)
{
    GameDataMananger::resetShared();
    openStoreIn(folder);
    GameDataMananger& data = *GameDataMananger::sharedGameDataMananger();
    for (int i = 0; i < kOtherKeys; ++i)
        data.setStringForKey(("key" + std::to_string(i)).c_str(), "value " + std::to_string(i));
    data.setIntegerForKey(kCounter, 0);
    // The parent must hold no store while children use the folder.
    GameDataMananger::resetShared();
}

class GameDataManangerCrashTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        GameDataMananger::resetShared();
        engine::FileUtils::instance().setWritablePath("");
    }

    TempDirectory folder_;
};

} // namespace

TEST_F(GameDataManangerCrashTest, AKillAtAnyMomentKeepsTheLastReturnedOrTheInFlightValue)
{
    seedStore(folder_.path());
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(500, 30000);

    int lastReturned = 0;
    int kills = 0;
    int checks = 0;
    int savesReturned = 0;
    int inFlightKept = 0;
    for (int run = 0; run <= kKills && !HasFailure(); ++run) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            saveUntilKilled(folder_.path(), report[1]);
        }
        ::close(report[1]);

        int opened = 0;
        int keys = 0;
        const bool reported = readInt(report[0], opened) && readInt(report[0], keys);
        EXPECT_TRUE(reported) << "run " << run << " died while opening";
        EXPECT_TRUE(opened == lastReturned || opened == lastReturned + 1)
            << "run " << run << " opened " << opened << " after the save of " << lastReturned << " had returned";
        EXPECT_EQ(keys, kOtherKeys + 1) << "run " << run;
        ++checks;
        inFlightKept += opened == lastReturned + 1 ? 1 : 0;
        lastReturned = opened;

        if (run < kKills)
            ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "run " << run;
        if (run < kKills)
            ++kills;
        for (int value = 0; readInt(report[0], value); ++savesReturned)
            lastReturned = value;
        ::close(report[0]);
    }
    std::printf("%d kills, %d openings checked (%d found the value in flight), %d saves returned, last value %d\n",
        kills, checks, inFlightKept, savesReturned, lastReturned);
    EXPECT_EQ(kills, kKills);

    int generationCount = 0;
    int hiddenCount = 0;
    for (const std::string& name : listNames(folder_.path()))
        ++(name.starts_with(".") ? hiddenCount : generationCount);
    EXPECT_EQ(generationCount, 4);
    EXPECT_LE(hiddenCount, 1) << "at most one temporary file is left over";
}

TEST_F(GameDataManangerCrashTest, SavesPastTheFileSizeLimitFailQuietlyAndLoseNoGeneration)
{
    seedStore(folder_.path());
    const auto before = snapshot(folder_.path());

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        std::string failures;
        const auto check = [&](bool ok, const char* what) {
            if (!ok)
                failures += std::string(what) + "\n";
        };
        int warnings = 0;
        engine::Log::setSink([&](engine::LogLevel level, const std::string&) {
            warnings += level >= engine::LogLevel::Warning ? 1 : 0;
        });
        openStoreIn(folder_.path());
        GameDataMananger& data = *GameDataMananger::sharedGameDataMananger();

        std::signal(SIGXFSZ, SIG_IGN);
        rlimit unlimited{};
        ::getrlimit(RLIMIT_FSIZE, &unlimited);
        const rlimit tiny{64, unlimited.rlim_max};
        check(::setrlimit(RLIMIT_FSIZE, &tiny) == 0, "cannot limit the file size");
        for (int value = 101; value <= 103; ++value) {
            data.setIntegerForKey(kCounter, value);
            check(data.getIntegerForKey(kCounter, 0) == value, "the value set is not readable in memory");
            data.flush();
        }
        check(snapshot(folder_.path()) == before, "failed saves changed the files on disk");
        check(warnings > 0, "failed saves were not logged");

        check(::setrlimit(RLIMIT_FSIZE, &unlimited) == 0, "cannot lift the limit");
        data.setIntegerForKey(kCounter, 200);
        data.flush();
        check(snapshot(folder_.path()) != before, "the save after the limit was lifted wrote nothing");
        [[maybe_unused]] const ssize_t sent = ::write(report[1], failures.data(), failures.size());
        ::_exit(failures.empty() ? 0 : 1);
    }
    ::close(report[1]);
    std::string failures;
    char buffer[256];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        failures.append(buffer, static_cast<std::size_t>(got));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << failures;

    openStoreIn(folder_.path());
    GameDataMananger& data = *GameDataMananger::sharedGameDataMananger();
    EXPECT_EQ(data.getIntegerForKey(kCounter, 0), 200);
    EXPECT_EQ(data.allKeys().size(), static_cast<std::size_t>(kOtherKeys + 1));
    int hiddenCount = 0;
    for (const std::string& name : listNames(folder_.path()))
        hiddenCount += name.starts_with(".") ? 1 : 0;
    EXPECT_EQ(hiddenCount, 0);
}

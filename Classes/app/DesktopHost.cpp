#include "app/DesktopHost.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "BuildSettings.h"
#include "engine/base/Log.h"

extern char** environ;

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

DesktopHost::DesktopHost(std::string opener)
    : opener_(std::move(opener))
{
}

void DesktopHost::showInterAdView() { ENGINE_LOG_INFO("host: a full-screen ad would show now"); }

void DesktopHost::showAdView(int show) { ENGINE_LOG_INFO("host: the banner ad would %s", show ? "show" : "hide"); }

void DesktopHost::contactUs() { launchOpener(BuildSettings::kContactUrl); }

void DesktopHost::openURL(const std::string& url)
{
    if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
        ENGINE_LOG_INFO("host: not opening \"%s\": only http and https links open on the desktop", url.c_str());
        return;
    }
    launchOpener(url);
}

void DesktopHost::submitScore(int score, int mode, const std::string& easyList, const std::string& mediumList,
    const std::string& hardList, const std::string& expertList)
{
    ENGINE_LOG_INFO("host: would submit score %d in mode %d (lists: \"%s\" \"%s\" \"%s\" \"%s\")", score, mode,
        easyList.c_str(), mediumList.c_str(), hardList.c_str(), expertList.c_str());
}

void DesktopHost::openScoreboard(int mode) { ENGINE_LOG_INFO("host: would show the leaderboard of mode %d", mode); }

std::optional<std::string> DesktopHost::getVersion() { return std::string(BuildSettings::kApplicationVersion); }

void DesktopHost::launchOpener(const std::string& target) const
{
    // The link is one argument of the opener, never shell text.
    char* argv[] = {const_cast<char*>(opener_.c_str()), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    const int failure = posix_spawnp(&child, opener_.c_str(), nullptr, nullptr, argv, environ);
    if (failure != 0) {
        ENGINE_LOG_WARNING(
            "host: cannot start %s to open %s: %s", opener_.c_str(), target.c_str(), std::strerror(failure));
        return;
    }
    // The opener hands the link to the browser and returns at once.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
}

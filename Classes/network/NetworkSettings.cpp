#include "network/NetworkSettings.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "BuildSettings.h"
#include "engine/base/Log.h"

namespace {

struct Urls {
    std::string catalogue;
    std::string moreGames;
};

std::mutex urlsMutex;
std::optional<Urls> currentUrls;

// As the desktop program's flags take them: anything else is outside input
// that must not name a file or another protocol.
bool isWebUrl(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

std::string fromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return fallback;
    if (!isWebUrl(value)) {
        ENGINE_LOG_WARNING("%s is not an http:// or https:// URL; using %s", name, fallback);
        return fallback;
    }
    return value;
}

// Call with urlsMutex held.
Urls& urls()
{
    if (!currentUrls)
        currentUrls = Urls{fromEnvironment("SUDOKU_CATALOGUE_URL", BuildSettings::kCatalogueUrl),
            fromEnvironment("SUDOKU_MORE_GAMES_URL", BuildSettings::kMoreGamesUrl)};
    return *currentUrls;
}

} // namespace

std::string NetworkSettings::catalogueUrl()
{
    const std::lock_guard lock(urlsMutex);
    return urls().catalogue;
}

void NetworkSettings::setCatalogueUrl(std::string url)
{
    const std::lock_guard lock(urlsMutex);
    urls().catalogue = std::move(url);
}

std::string NetworkSettings::moreGamesUrl()
{
    const std::lock_guard lock(urlsMutex);
    return urls().moreGames;
}

void NetworkSettings::setMoreGamesUrl(std::string url)
{
    const std::lock_guard lock(urlsMutex);
    urls().moreGames = std::move(url);
}

void NetworkSettings::reset()
{
    const std::lock_guard lock(urlsMutex);
    currentUrls.reset();
}

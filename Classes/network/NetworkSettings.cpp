#include "network/NetworkSettings.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

#include "BuildSettings.h"

namespace {

struct Urls {
    std::string catalogue;
    std::string moreGames;
};

std::mutex urlsMutex;
std::optional<Urls> currentUrls;

std::string fromEnvironment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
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

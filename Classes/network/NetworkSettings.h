#pragma once

#include <string>

// Where the game reaches the maker's servers. The build chooses the defaults;
// the environment variables SUDOKU_CATALOGUE_URL and SUDOKU_MORE_GAMES_URL,
// read at first use, override them when they hold an http:// or https:// URL
// (anything else is logged and ignored), and the setters override both (the
// desktop program's --catalogue-url and --more-games-url). Safe from any thread.
class NetworkSettings {
public:
    // The recommended-apps catalogue (JSON).
    static std::string catalogueUrl();
    static void setCatalogueUrl(std::string url);
    // The page that "more games" opens.
    static std::string moreGamesUrl();
    static void setMoreGamesUrl(std::string url);

    // Back to the build's values; the environment is read again at next use.
    static void reset();
};

#pragma once

#include <string>

#include "app/HostBridge.h"

// The host on the desktop: links open in the desktop's browser; ads, the
// leaderboard and tracking only say in the log what they would do.
class DesktopHost : public HostBridge {
public:
    // opener is the program that opens links, given the link as its one argument.
    explicit DesktopHost(std::string opener = "xdg-open");

    int isInternet() override { return 1; }
    int isInterAdOpened() override { return 0; }
    int isInterAdReady() override { return 0; }
    void showInterAdView() override;
    void showAdView(int show) override;
    void contactUs() override;
    // Opens http and https links only; anything else is logged and dropped.
    void openURL(const std::string& url) override;
    void submitScore(int score, int mode, const std::string& easyList, const std::string& mediumList,
        const std::string& hardList, const std::string& expertList) override;
    void openScoreboard(int mode) override;
    std::optional<std::string> getVersion() override;

private:
    void launchOpener(const std::string& target) const;

    std::string opener_;
};

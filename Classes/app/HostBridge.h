#pragma once

#include <optional>
#include <string>

// The services of the app's host: ads, links, the leaderboard, the contact
// form and the app version. On the phone this is the Java activity reached
// over JNI; on the desktop a native implementation. Main thread only.
// Methods the host lacks are silent no-ops returning the defaults below.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    // Nonzero means yes; 0 when the host cannot say.
    virtual int isInternet() = 0;
    virtual int isInterAdOpened() = 0;
    virtual int isInterAdReady() = 0;
    virtual void showInterAdView() = 0;
    // 1 shows the banner ad, 0 hides it.
    virtual void showAdView(int show) = 0;
    virtual void contactUs() = 0;
    virtual void openURL(const std::string& url) = 0;
    // mode is the GameMode index 0-3; the lists are the four local score lists.
    virtual void submitScore(int score, int mode, const std::string& easyList, const std::string& mediumList,
        const std::string& hardList, const std::string& expertList)
        = 0;
    virtual void openScoreboard(int mode) = 0;
    // Nothing when the host cannot tell.
    virtual std::optional<std::string> getVersion() = 0;
};

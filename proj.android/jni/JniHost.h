#pragma once

#include <array>
#include <cstddef>
#include <jni.h>
#include <optional>
#include <string>

#include "app/HostBridge.h"

// The phone's host: the static methods of the app's Java activity class,
// called over JNI. The class and its methods are looked up once, when the
// host is made; a method the class lacks (or every method, when the class is
// missing) makes its call a silent no-op returning HostBridge's default. A
// Java exception thrown by a host method is cleared and logged. Made and used
// on the engine's main thread, which must be attached to the VM; may be
// destroyed on any thread.
class JniHost final : public HostBridge {
public:
    static constexpr const char* kHostClass = "com/trelvio/games/sudoku/velmora";

    // className in JNI form, with slashes.
    explicit JniHost(const std::string& className = kHostClass);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    int isInternet() override;
    int isInterAdOpened() override;
    int isInterAdReady() override;
    void showInterAdView() override;
    void showAdView(int show) override;
    void contactUs() override;
    void openURL(const std::string& url) override;
    void submitScore(int score, int mode, const std::string& easyList, const std::string& mediumList,
        const std::string& hardList, const std::string& expertList) override;
    void openScoreboard(int mode) override;
    std::optional<std::string> getVersion() override;

private:
    enum Method : std::size_t {
        IsInternet,
        IsInterAdOpened,
        IsInterAdReady,
        ShowInterAdView,
        ShowAdView,
        ContactUs,
        OpenUrl,
        SubmitScore,
        OpenScoreboard,
        GetVersion,
        MethodCount
    };

    // The environment for a call to `method`, or null when the call is to be
    // skipped (the method is missing, or this thread is not attached).
    JNIEnv* callable(Method method) const;
    int callInt(Method method);
    // Arguments as jint and jstring, in the order of the method's signature.
    void callVoid(JNIEnv* env, Method method, ...);

    jclass class_ = nullptr;
    std::array<jmethodID, MethodCount> methods_{};
};

#include "proj.android/jni/JniHost.h"

#include <cstdarg>

#include "engine/base/Log.h"
#include "proj.android/jni/JniHelper.h"

namespace {

struct MethodName {
    const char* name;
    const char* signature;
};

// Fixed by the host's Java code; in the order of JniHost::Method.
constexpr std::array<MethodName, 10> kMethods{{
    {"isInternet", "()I"},
    {"isInterAdOpened", "()I"},
    {"isInterAdReady", "()I"},
    {"showInterAdView", "()V"},
    {"showAdView", "(I)V"},
    {"contactUs", "()V"},
    {"openURL", "(Ljava/lang/String;)V"},
    {"submitScore", "(IILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {"openScoreboard", "(I)V"},
    {"getVersion", "()Ljava/lang/String;"},
}};

using JString = JniHelper::LocalRef<jstring>;

} // namespace

JniHost::JniHost(const std::string& className)
{
    static_assert(kMethods.size() == MethodCount);
    JNIEnv* env = JniHelper::env();
    if (env == nullptr) {
        ENGINE_LOG_ERROR(
            "host class %s: this thread is not attached to the Java VM; host calls do nothing", className.c_str());
        return;
    }
    const JniHelper::LocalRef<jclass> found(env, env->FindClass(className.c_str()));
    if (!found) {
        JniHelper::clearException(env);
        ENGINE_LOG_WARNING("host class %s not found; host calls do nothing", className.c_str());
        return;
    }
    class_ = static_cast<jclass>(env->NewGlobalRef(found.get()));
    if (class_ == nullptr) {
        JniHelper::reportException(env, "NewGlobalRef");
        return;
    }
    for (std::size_t method = 0; method < MethodCount; ++method) {
        methods_[method] = env->GetStaticMethodID(class_, kMethods[method].name, kMethods[method].signature);
        // A host without the method is allowed: its calls are skipped.
        if (methods_[method] == nullptr) {
            JniHelper::clearException(env);
            ENGINE_LOG_DEBUG("host class %s has no method %s%s", className.c_str(), kMethods[method].name,
                kMethods[method].signature);
        }
    }
}

JniHost::~JniHost()
{
    const JniHelper::ScopedAttach attach("JniHost");
    if (class_ != nullptr && attach.env() != nullptr)
        attach.env()->DeleteGlobalRef(class_);
}

JNIEnv* JniHost::callable(Method method) const
{
    if (methods_[method] == nullptr)
        return nullptr;
    JNIEnv* env = JniHelper::env();
    if (env == nullptr)
        ENGINE_LOG_ERROR("host call %s skipped: this thread is not attached to the Java VM", kMethods[method].name);
    return env;
}

int JniHost::callInt(Method method)
{
    JNIEnv* env = callable(method);
    if (env == nullptr)
        return 0;
    const jint result = env->CallStaticIntMethod(class_, methods_[method]);
    return JniHelper::reportException(env, kMethods[method].name) ? 0 : result;
}

void JniHost::callVoid(JNIEnv* env, Method method, ...)
{
    va_list arguments;
    va_start(arguments, method);
    env->CallStaticVoidMethodV(class_, methods_[method], arguments);
    va_end(arguments);
    JniHelper::reportException(env, kMethods[method].name);
}

int JniHost::isInternet() { return callInt(IsInternet); }

int JniHost::isInterAdOpened() { return callInt(IsInterAdOpened); }

int JniHost::isInterAdReady() { return callInt(IsInterAdReady); }

void JniHost::showInterAdView()
{
    if (JNIEnv* env = callable(ShowInterAdView))
        callVoid(env, ShowInterAdView);
}

void JniHost::showAdView(int show)
{
    if (JNIEnv* env = callable(ShowAdView))
        callVoid(env, ShowAdView, static_cast<jint>(show));
}

void JniHost::contactUs()
{
    if (JNIEnv* env = callable(ContactUs))
        callVoid(env, ContactUs);
}

void JniHost::openURL(const std::string& url)
{
    if (methods_[OpenUrl] == nullptr) {
        ENGINE_LOG_INFO("=========isHave=false");
        return;
    }
    ENGINE_LOG_INFO("=========isHave=true");
    ENGINE_LOG_INFO("=========url=%s", url.c_str());
    JNIEnv* env = callable(OpenUrl);
    if (env == nullptr)
        return;
    const JString text(env, JniHelper::newString(env, url));
    if (text)
        callVoid(env, OpenUrl, text.get());
}

void JniHost::submitScore(int score, int mode, const std::string& easyList, const std::string& mediumList,
    const std::string& hardList, const std::string& expertList)
{
    JNIEnv* env = callable(SubmitScore);
    if (env == nullptr)
        return;
    const JString easy(env, JniHelper::newString(env, easyList));
    const JString medium(env, JniHelper::newString(env, mediumList));
    const JString hard(env, JniHelper::newString(env, hardList));
    const JString expert(env, JniHelper::newString(env, expertList));
    if (easy && medium && hard && expert)
        callVoid(env, SubmitScore, static_cast<jint>(score), static_cast<jint>(mode), easy.get(), medium.get(),
            hard.get(), expert.get());
}

void JniHost::openScoreboard(int mode)
{
    if (JNIEnv* env = callable(OpenScoreboard))
        callVoid(env, OpenScoreboard, static_cast<jint>(mode));
}

std::optional<std::string> JniHost::getVersion()
{
    JNIEnv* env = callable(GetVersion);
    if (env == nullptr)
        return std::nullopt;
    const JString text(env, static_cast<jstring>(env->CallStaticObjectMethod(class_, methods_[GetVersion])));
    if (JniHelper::reportException(env, kMethods[GetVersion].name) || !text)
        return std::nullopt;
    return JniHelper::toString(env, text.get());
}

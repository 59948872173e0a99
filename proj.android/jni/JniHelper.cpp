#include "proj.android/jni/JniHelper.h"

#include <atomic>
#include <cstddef>

#include "engine/base/Log.h"

namespace {

std::atomic<JavaVM*> javaVM{nullptr};

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at `at` and moves past it. An invalid sequence gives
// U+FFFD and is skipped up to the first byte that cannot continue it, as
// Unicode recommends, so one bad byte never swallows the good ones after it.
char32_t decodeUtf8(std::string_view text, std::size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int continuations = 0;
    char32_t code = 0;
    // The second byte's range excludes overlong forms, surrogates and values above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < continuations; ++i) {
        if (at >= text.size())
            return kReplacement;
        const auto next = static_cast<unsigned char>(text[at]);
        if (next < low || next > high)
            return kReplacement;
        code = (code << 6) | (next & 0x3F);
        ++at;
        low = 0x80;
        high = 0xBF;
    }
    return code;
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The exception's own description, or a fallback when even that fails.
std::string describe(JNIEnv* env, jthrowable thrown)
{
    const JniHelper::LocalRef<jclass> type(env, env->GetObjectClass(thrown));
    const jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    if (toString == nullptr) {
        JniHelper::clearException(env);
        return "an exception";
    }
    const JniHelper::LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown, toString)));
    if (JniHelper::clearException(env) || !text)
        return "an exception";
    return JniHelper::toString(env, text.get());
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) { javaVM.store(vm); }

JavaVM* JniHelper::getJavaVM() { return javaVM.load(); }

JNIEnv* JniHelper::env()
{
    JavaVM* vm = getJavaVM();
    void* env = nullptr;
    if (vm == nullptr || vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

bool JniHelper::reportException(JNIEnv* env, const char* what)
{
    if (!env->ExceptionCheck())
        return false;
    const LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    ENGINE_LOG_WARNING("%s threw %s", what, describe(env, thrown.get()).c_str());
    return true;
}

jstring JniHelper::newString(JNIEnv* env, std::string_view utf8)
{
    const jstring text = env->NewStringUTF(toModifiedUtf8(utf8).c_str());
    reportException(env, "NewStringUTF");
    return text;
}

std::string JniHelper::toString(JNIEnv* env, jstring text)
{
    if (text == nullptr)
        return {};
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    if (reportException(env, "GetStringRegion"))
        return {};
    return utf16ToUtf8(units);
}

std::string JniHelper::toModifiedUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = decodeUtf8(utf8, at);
        if (code == 0) {
            out += "\xC0\x80";
        } else if (code > 0xFFFF) {
            appendUtf8(out, 0xD800 + ((code - 0x10000) >> 10));
            appendUtf8(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            appendUtf8(out, code);
        }
    }
    return out;
}

std::string JniHelper::utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size(); ++at) {
        const char32_t unit = utf16[at];
        if (isHighSurrogate(unit) && at + 1 < utf16.size() && isLowSurrogate(utf16[at + 1])) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[++at] - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

JniHelper::ScopedAttach::ScopedAttach(const char* threadName)
{
    JavaVM* vm = getJavaVM();
    if (vm == nullptr)
        return;
    env_ = JniHelper::env();
    if (env_ != nullptr)
        return;
    JavaVMAttachArgs arguments{JNI_VERSION_1_4, const_cast<char*>(threadName), nullptr};
    // Android's jni.h takes JNIEnv** where the JDK's takes void**.
#ifdef __ANDROID__
    const jint status = vm->AttachCurrentThread(&env_, &arguments);
#else
    const jint status = vm->AttachCurrentThread(reinterpret_cast<void**>(&env_), &arguments);
#endif
    if (status != JNI_OK) {
        ENGINE_LOG_ERROR("cannot attach a thread to the Java VM (status %d)", static_cast<int>(status));
        env_ = nullptr;
        return;
    }
    attached_ = true;
}

JniHelper::ScopedAttach::~ScopedAttach()
{
    if (attached_)
        getJavaVM()->DetachCurrentThread();
}

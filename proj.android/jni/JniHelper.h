#pragma once

#include <jni.h>
#include <string>
#include <string_view>
#include <utility>

// The process's Java VM and the few tools every JNI call needs. The VM is
// handed over once, when the library is loaded; everything else may be used
// from any thread attached to it. A JNIEnv belongs to one thread: fetch it
// with env() on the thread that uses it, never keep it.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment; null when no VM was handed over or
    // the thread is not attached to it (see ScopedAttach).
    static JNIEnv* env();

    // Clears a pending Java exception without a word (an expected failure
    // such as a lookup of something the host lacks). True if there was one.
    static bool clearException(JNIEnv* env);
    // Clears a pending Java exception and logs one warning naming `what` and
    // the exception. True if there was one.
    static bool reportException(JNIEnv* env, const char* what);

    // A new local Java string from UTF-8 text (invalid bytes become U+FFFD);
    // null, with the exception cleared, when the VM cannot make it.
    static jstring newString(JNIEnv* env, std::string_view utf8);
    // The UTF-8 text of a Java string; empty for null.
    static std::string toString(JNIEnv* env, jstring text);

    // UTF-8 as the JVM's "modified UTF-8" that NewStringUTF expects: NUL as
    // two bytes, characters beyond U+FFFF as two encoded surrogates, and
    // every invalid sequence as U+FFFD.
    static std::string toModifiedUtf8(std::string_view utf8);
    // UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
    static std::string utf16ToUtf8(std::u16string_view utf16);

    // Deletes a local reference when it goes, so that loops and long native
    // calls do not fill the VM's local reference table.
    template <class T> class LocalRef {
    public:
        LocalRef(JNIEnv* env, T ref)
            : env_(env)
            , ref_(ref)
        {
        }
        LocalRef(const LocalRef&) = delete;
        LocalRef& operator=(const LocalRef&) = delete;
        LocalRef(LocalRef&& other) noexcept
            : env_(other.env_)
            , ref_(std::exchange(other.ref_, nullptr))
        {
        }
        ~LocalRef()
        {
            if (ref_ != nullptr)
                env_->DeleteLocalRef(ref_);
        }

        T get() const { return ref_; }
        explicit operator bool() const { return ref_ != nullptr; }

    private:
        JNIEnv* env_;
        T ref_;
    };

    // Attaches the calling thread to the VM for the scope's lifetime, unless
    // it is attached already, in which case it is left as it was. For threads
    // the VM did not start; env() is null when there is no VM or the attach
    // failed. Lives and dies on one thread.
    class ScopedAttach {
    public:
        explicit ScopedAttach(const char* threadName = nullptr);
        ~ScopedAttach();
        ScopedAttach(const ScopedAttach&) = delete;
        ScopedAttach& operator=(const ScopedAttach&) = delete;

        JNIEnv* env() const { return env_; }

    private:
        JNIEnv* env_ = nullptr;
        bool attached_ = false;
    };
};

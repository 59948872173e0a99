#pragma once

#include <utility>

namespace engine {

// Owning handle for a Ref: holds one reference and releases it when it goes.
// A field of this type replaces the retain-in-setter, release-in-destructor pair.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object)
        : object_(object)
    {
        retainObject();
    }
    RefPtr(const RefPtr& other)
        : object_(other.object_)
    {
        retainObject();
    }
    RefPtr(RefPtr&& other) noexcept
        : object_(std::exchange(other.object_, nullptr))
    {
    }
    template <class U>
    RefPtr(const RefPtr<U>& other)
        : object_(other.get())
    {
        retainObject();
    }
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) { return *this = other.object_; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object)
    {
        if (object != nullptr)
            object->retain();
        releaseObject();
        object_ = object;
        return *this;
    }

    void reset() { *this = nullptr; }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }

private:
    void retainObject()
    {
        if (object_ != nullptr)
            object_->retain();
    }
    void releaseObject()
    {
        if (object_ != nullptr)
            object_->release();
    }

    T* object_ = nullptr;
};

} // namespace engine

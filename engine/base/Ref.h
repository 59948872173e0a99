#pragma once

#include <cstddef>

namespace engine {

// Intrusive reference count shared by every engine object. A new object starts
// with one reference owned by its creator; factories hand that reference to
// the current autorelease pool, so callers that keep an object retain it.
// Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    // Gives one reference to the current pool, which releases it when drained.
    Ref* autorelease();
    unsigned retainCount() const { return referenceCount_; }

    // Objects alive right now; lets tests prove that released objects are freed.
    static std::size_t liveObjects();

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned referenceCount_ = 1;
};

// Hands a freshly made object to the pool and returns it with its own type.
template <class T> T* autoreleased(T* object)
{
    if (object != nullptr)
        object->autorelease();
    return object;
}

} // namespace engine

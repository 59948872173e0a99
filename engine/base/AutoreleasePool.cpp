#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

namespace engine {

namespace {

std::vector<AutoreleasePool*>& poolStack()
{
    // Never destroyed, like the outermost pool it holds.
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}

} // namespace

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool()
{
    drain();
    auto& stack = poolStack();
    if (!stack.empty() && stack.back() == this)
        stack.pop_back();
}

AutoreleasePool& AutoreleasePool::current()
{
    auto& stack = poolStack();
    if (stack.empty()) {
        // Never destroyed: objects may still be autoreleased during static teardown.
        static auto* outermost = new AutoreleasePool();
        (void)outermost;
    }
    return *stack.back();
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain()
{
    // A destructor run here may autorelease more objects; keep going until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch)
            object->release();
    }
}

} // namespace engine

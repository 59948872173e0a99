#include "engine/base/Ref.h"

#include <atomic>

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
std::atomic<std::size_t> liveCount{0};
}

Ref::Ref() { ++liveCount; }

Ref::~Ref() { --liveCount; }

void Ref::retain()
{
    ENGINE_ASSERT(referenceCount_ > 0, "retain of a freed object");
    ++referenceCount_;
}

void Ref::release()
{
    ENGINE_ASSERT(referenceCount_ > 0, "release of a freed object");
    if (--referenceCount_ == 0)
        delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::current().add(this);
    return this;
}

std::size_t Ref::liveObjects() { return liveCount.load(); }

} // namespace engine

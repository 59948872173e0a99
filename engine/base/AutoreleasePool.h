#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds references handed over by Ref::autorelease until drain() releases them.
// Pools nest: constructing one makes it current until it is destroyed. The
// outermost pool always exists and the director drains it after every frame.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    static AutoreleasePool& current();

    void add(Ref* object);
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

} // namespace engine

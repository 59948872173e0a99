#include "engine/data/Array.h"

#include "engine/base/Assert.h"

namespace engine {

Array* Array::create() { return autoreleased(new Array()); }

Ref* Array::objectAt(std::size_t index) const
{
    if (index >= objects_.size()) {
        ENGINE_ASSERT(false, "Array::objectAt(%zu) out of range, count %zu", index, objects_.size());
        return nullptr;
    }
    return objects_[index].get();
}

Ref* Array::lastObject() const { return objects_.empty() ? nullptr : objects_.back().get(); }

void Array::add(Ref* object)
{
    if (object == nullptr) {
        ENGINE_ASSERT(false, "Array::add(nullptr) ignored");
        return;
    }
    objects_.emplace_back(object);
}

void Array::insert(Ref* object, std::size_t index)
{
    if (object == nullptr) {
        ENGINE_ASSERT(false, "Array::insert(nullptr) ignored");
        return;
    }
    if (index > objects_.size()) {
        ENGINE_ASSERT(false, "Array::insert at %zu beyond count %zu, appended", index, objects_.size());
        index = objects_.size();
    }
    objects_.emplace(objects_.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::removeAt(std::size_t index)
{
    if (index >= objects_.size()) {
        ENGINE_ASSERT(false, "Array::removeAt(%zu) out of range, count %zu", index, objects_.size());
        return;
    }
    eraseAt(index);
}

void Array::remove(Ref* object)
{
    if (const auto index = indexOf(object))
        eraseAt(*index);
}

void Array::eraseAt(std::size_t index)
{
    // The release may run a destructor that looks at this array: let it see a finished erase.
    const RefPtr<Ref> removed = std::move(objects_[index]);
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::removeAll()
{
    // Releasing an element may run a destructor that looks at this array; empty it first.
    std::vector<RefPtr<Ref>> released;
    released.swap(objects_);
}

std::optional<std::size_t> Array::indexOf(const Ref* object) const
{
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i].get() == object)
            return i;
    }
    return std::nullopt;
}

} // namespace engine

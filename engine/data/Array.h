#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Ordered list that retains its elements while they are in it. Elements are
// never null. Changing the array while iterating over it invalidates the
// iteration. Main thread only, like every Ref.
class Array : public Ref {
public:
    // Yields the elements as plain pointers, borrowed from the array.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ref*;
        using difference_type = std::ptrdiff_t;
        using pointer = Ref* const*;
        using reference = Ref*;

        Iterator() = default;
        explicit Iterator(std::vector<RefPtr<Ref>>::const_iterator position)
            : position_(position)
        {
        }
        Ref* operator*() const { return position_->get(); }
        Iterator& operator++()
        {
            ++position_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++position_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.position_ == b.position_; }

    private:
        std::vector<RefPtr<Ref>>::const_iterator position_;
    };

    static Array* create();

    std::size_t count() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    // Null, with an assertion report, when index is out of range.
    Ref* objectAt(std::size_t index) const;
    // Null when empty.
    Ref* lastObject() const;
    // A null object is reported and ignored.
    void add(Ref* object);
    // index == count() appends; a larger index is reported and appends.
    void insert(Ref* object, std::size_t index);
    // An index out of range is reported and ignored.
    void removeAt(std::size_t index);
    // Removes the first occurrence, if any.
    void remove(Ref* object);
    void removeAll();
    bool contains(const Ref* object) const { return indexOf(object).has_value(); }
    std::optional<std::size_t> indexOf(const Ref* object) const;

    Iterator begin() const { return Iterator(objects_.begin()); }
    Iterator end() const { return Iterator(objects_.end()); }

private:
    Array() = default;
    void eraseAt(std::size_t index);

    std::vector<RefPtr<Ref>> objects_;
};

} // namespace engine

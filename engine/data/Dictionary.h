#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Array;
class Data;
class String;

// String-keyed map that retains its values and remembers the order in which
// keys arrived; replacing a value keeps the key's place. Values are never
// null. Main thread only, like every Ref.
//
// The typed lookups are lenient so that a property list written by another
// tool still reads: a number stored as <string>, <integer>, <real> or
// <true/> answers intForKey alike. They return the fallback when the key is
// absent or its value cannot be read as the asked type.
class Dictionary : public Ref {
public:
    struct Entry {
        std::string key;
        RefPtr<Ref> value;
    };

    static Dictionary* create();

    // A null object is reported and ignored.
    void set(const std::string& key, Ref* object);
    Ref* objectForKey(const std::string& key) const;
    void remove(const std::string& key);
    void removeAll();
    std::size_t count() const { return entries_.size(); }
    std::vector<std::string> keys() const;
    // In key order; invalidated by any change.
    const std::vector<Entry>& entries() const { return entries_; }

    const String* stringForKey(const std::string& key) const;
    // A String as it is; Integer, Real and Boolean as their text.
    std::string textForKey(const std::string& key, std::string fallback = {}) const;
    int intForKey(const std::string& key, int fallback) const;
    float floatForKey(const std::string& key, float fallback) const;
    bool boolForKey(const std::string& key, bool fallback) const;
    // Null when absent or of another type.
    Dictionary* dictionaryForKey(const std::string& key) const;
    Array* arrayForKey(const std::string& key) const;
    Data* dataForKey(const std::string& key) const;

private:
    Dictionary() = default;
    template <class T> T* typedObject(const std::string& key) const;
    // The value of a number or a Boolean, or of a String that holds a number.
    std::optional<double> numberForKey(const std::string& key) const;

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> indexOfKey_;
};

} // namespace engine

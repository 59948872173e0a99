#include "engine/data/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Assert.h"
#include "engine/data/Array.h"
#include "engine/data/Boolean.h"
#include "engine/data/Data.h"
#include "engine/data/Integer.h"
#include "engine/data/Real.h"
#include "engine/data/String.h"

namespace engine {

Dictionary* Dictionary::create() { return autoreleased(new Dictionary()); }

void Dictionary::set(const std::string& key, Ref* object)
{
    if (object == nullptr) {
        ENGINE_ASSERT(false, "Dictionary::set(\"%s\", nullptr) ignored", key.c_str());
        return;
    }
    const auto found = indexOfKey_.find(key);
    if (found != indexOfKey_.end()) {
        // Released at the end, once the entry already holds its new value.
        const RefPtr<Ref> previous = std::move(entries_[found->second].value);
        entries_[found->second].value = object;
        return;
    }
    indexOfKey_.emplace(key, entries_.size());
    entries_.push_back({key, object});
}

Ref* Dictionary::objectForKey(const std::string& key) const
{
    const auto found = indexOfKey_.find(key);
    return found == indexOfKey_.end() ? nullptr : entries_[found->second].value.get();
}

void Dictionary::remove(const std::string& key)
{
    const auto found = indexOfKey_.find(key);
    if (found == indexOfKey_.end())
        return;
    const std::size_t index = found->second;
    // The release may run a destructor that looks at this dictionary: let it see a finished removal.
    const RefPtr<Ref> removed = std::move(entries_[index].value);
    indexOfKey_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = index; i < entries_.size(); ++i)
        indexOfKey_[entries_[i].key] = i;
}

void Dictionary::removeAll()
{
    std::vector<Entry> removed;
    removed.swap(entries_);
    indexOfKey_.clear();
}

std::vector<std::string> Dictionary::keys() const
{
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const Entry& entry : entries_)
        result.push_back(entry.key);
    return result;
}

template <class T> T* Dictionary::typedObject(const std::string& key) const
{
    return dynamic_cast<T*>(objectForKey(key));
}

const String* Dictionary::stringForKey(const std::string& key) const { return typedObject<String>(key); }

std::string Dictionary::textForKey(const std::string& key, std::string fallback) const
{
    const Ref* object = objectForKey(key);
    if (const auto* text = dynamic_cast<const String*>(object))
        return text->getText();
    if (const auto* integer = dynamic_cast<const Integer*>(object))
        return integer->toText();
    if (const auto* real = dynamic_cast<const Real*>(object))
        return real->toText();
    if (const auto* boolean = dynamic_cast<const Boolean*>(object))
        return boolean->toText();
    return fallback;
}

std::optional<double> Dictionary::numberForKey(const std::string& key) const
{
    const Ref* object = objectForKey(key);
    if (const auto* integer = dynamic_cast<const Integer*>(object))
        return static_cast<double>(integer->getValue());
    if (const auto* real = dynamic_cast<const Real*>(object))
        return real->getValue();
    if (const auto* boolean = dynamic_cast<const Boolean*>(object))
        return boolean->getValue() ? 1.0 : 0.0;
    if (const auto* text = dynamic_cast<const String*>(object))
        return text->numberValue();
    return std::nullopt;
}

int Dictionary::intForKey(const std::string& key, int fallback) const
{
    // An Integer beyond double's exact range still clamps correctly.
    if (const auto* integer = typedObject<Integer>(key)) {
        constexpr std::int64_t lowest = std::numeric_limits<int>::min();
        constexpr std::int64_t highest = std::numeric_limits<int>::max();
        return static_cast<int>(std::clamp(integer->getValue(), lowest, highest));
    }
    const auto number = numberForKey(key);
    if (!number || std::isnan(*number))
        return fallback;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(*number, lowest, highest));
}

float Dictionary::floatForKey(const std::string& key, float fallback) const
{
    const auto number = numberForKey(key);
    return number ? static_cast<float>(*number) : fallback;
}

bool Dictionary::boolForKey(const std::string& key, bool fallback) const
{
    if (const auto* text = typedObject<String>(key))
        return text->truthValue().value_or(fallback);
    const auto number = numberForKey(key);
    return number ? *number != 0 : fallback;
}

Dictionary* Dictionary::dictionaryForKey(const std::string& key) const { return typedObject<Dictionary>(key); }

Array* Dictionary::arrayForKey(const std::string& key) const { return typedObject<Array>(key); }

Data* Dictionary::dataForKey(const std::string& key) const { return typedObject<Data>(key); }

} // namespace engine

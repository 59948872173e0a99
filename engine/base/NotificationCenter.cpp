#include "engine/base/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

NotificationCenter& NotificationCenter::instance()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Ref* target, MenuSelector selector, const std::string& name, Ref* object)
{
    if (target == nullptr || selector == nullptr) {
        ENGINE_ASSERT(false, "NotificationCenter: observer of \"%s\" without target or selector ignored", name.c_str());
        return;
    }
    const bool known = std::any_of(observers_.begin(), observers_.end(),
        [&](const auto& observer) { return observer->target == target && observer->name == name; });
    if (known)
        return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, selector, name, object}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name)
{
    std::erase_if(observers_, [&](const auto& observer) {
        if (observer->target != target || observer->name != name)
            return false;
        observer->removed = true;
        return true;
    });
}

void NotificationCenter::removeAllObservers(Ref* target)
{
    std::erase_if(observers_, [&](const auto& observer) {
        if (observer->target != target)
            return false;
        observer->removed = true;
        return true;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object)
{
    std::vector<std::shared_ptr<Observer>> matching;
    for (const auto& observer : observers_) {
        if (observer->name == name && (observer->object == nullptr || observer->object == object))
            matching.push_back(observer);
    }
    const RefPtr<Ref> keepAlive = object;
    for (const auto& observer : matching) {
        if (!observer->removed)
            (observer->target->*observer->selector)(object);
    }
}

} // namespace engine

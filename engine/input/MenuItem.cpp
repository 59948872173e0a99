#include "engine/input/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Ref* target, MenuSelector selector) { return autoreleased(new MenuItem(target, selector)); }

MenuItem::MenuItem(Ref* target, MenuSelector selector)
    : target_(target)
    , selector_(selector)
{
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::setTarget(Ref* target, MenuSelector selector)
{
    target_ = target;
    selector_ = selector;
}

void MenuItem::activate()
{
    if (enabled_ && target_ != nullptr && selector_ != nullptr)
        (target_->*selector_)(this);
}

} // namespace engine

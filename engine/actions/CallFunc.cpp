#include "engine/actions/CallFunc.h"

#include "engine/base/Log.h"

namespace engine {

CallFunc* CallFunc::create(Ref* target, CallSelector selector)
{
    if (target == nullptr || selector == nullptr) {
        ENGINE_LOG_ERROR("CallFunc::create: null target or selector");
        return nullptr;
    }
    return autoreleased(new CallFunc(target, [target, selector] { (target->*selector)(); }));
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    if (!function) {
        ENGINE_LOG_ERROR("CallFunc::create: empty function");
        return nullptr;
    }
    return autoreleased(new CallFunc(nullptr, std::move(function)));
}

CallFunc::CallFunc(Ref* selectorTarget, std::function<void()> function)
    : selectorTarget_(selectorTarget)
    , function_(std::move(function))
{
}

void CallFunc::update(float) { function_(); }

CallFunc* CallFunc::clone() const { return autoreleased(new CallFunc(selectorTarget_.get(), function_)); }

} // namespace engine

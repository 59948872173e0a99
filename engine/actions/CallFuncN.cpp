#include "engine/actions/CallFuncN.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

CallFuncN* CallFuncN::create(Ref* target, MenuSelector selector)
{
    if (target == nullptr || selector == nullptr) {
        ENGINE_LOG_ERROR("CallFuncN::create: null target or selector");
        return nullptr;
    }
    return autoreleased(new CallFuncN(target, [target, selector](Node* node) { (target->*selector)(node); }));
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    if (!function) {
        ENGINE_LOG_ERROR("CallFuncN::create: empty function");
        return nullptr;
    }
    return autoreleased(new CallFuncN(nullptr, std::move(function)));
}

CallFuncN::CallFuncN(Ref* selectorTarget, std::function<void(Node*)> function)
    : selectorTarget_(selectorTarget)
    , function_(std::move(function))
{
}

void CallFuncN::update(float)
{
    Node* node = getTarget();
    if (node == nullptr)
        return;
    function_(node);
}

CallFuncN* CallFuncN::clone() const { return autoreleased(new CallFuncN(selectorTarget_.get(), function_)); }

} // namespace engine

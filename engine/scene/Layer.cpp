#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create()
{
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return autoreleased(layer);
}

Layer::Layer() = default;

Layer::~Layer()
{
    Director::instance().getTouchDispatcher().removeDelegate(this);
    Director::instance().getKeypadDispatcher().removeDelegate(this);
}

bool Layer::init()
{
    setContentSize(Director::instance().getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled)
{
    if (touchEnabled_ == enabled)
        return;
    touchEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        Director::instance().getTouchDispatcher().removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (keypadEnabled_ == enabled)
        return;
    keypadEnabled_ = enabled;
    if (!isRunning())
        return;
    if (enabled)
        Director::instance().getKeypadDispatcher().addDelegate(this);
    else
        Director::instance().getKeypadDispatcher().removeDelegate(this);
}

void Layer::registerWithTouchDispatcher()
{
    Director::instance().getTouchDispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

bool Layer::touchBegan(Touch*) { return false; }

void Layer::onEnter()
{
    if (touchEnabled_)
        registerWithTouchDispatcher();
    if (keypadEnabled_)
        Director::instance().getKeypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    Director::instance().getTouchDispatcher().removeDelegate(this);
    Director::instance().getKeypadDispatcher().removeDelegate(this);
    Node::onExit();
}

} // namespace engine

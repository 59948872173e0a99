#include "engine/input/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Ref* target, MenuSelector selector)
{
    return create(normal, pressed, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, Ref* target, MenuSelector selector)
{
    auto* item = new MenuItemSprite(target, selector);
    if (!item->initWithImages(normal, pressed, disabled)) {
        delete item;
        return nullptr;
    }
    return autoreleased(item);
}

MenuItemSprite::MenuItemSprite(Ref* target, MenuSelector selector)
    : MenuItem(target, selector)
{
}

bool MenuItemSprite::initWithImages(Node* normal, Node* pressed, Node* disabled)
{
    if (normal == nullptr) {
        ENGINE_LOG_ERROR("menu item without a normal image");
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(pressed);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image)
{
    if (slot == image)
        return;
    if (slot)
        removeChild(slot.get(), true);
    slot = image;
    if (image != nullptr) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    showCurrentImage();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    if (image == nullptr)
        return;
    replaceImage(normal_, image);
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(pressed_, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    showCurrentImage();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    showCurrentImage();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    showCurrentImage();
}

void MenuItemSprite::showCurrentImage()
{
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_)
        shown = disabled_.get();
    else if (isEnabled() && isSelected() && pressed_)
        shown = pressed_.get();
    for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (image != nullptr)
            image->setVisible(image == shown);
    }
}

} // namespace engine

#include "scenes/PageDots.h"

#include <string>

#include "app/SceneResources.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr float kDotSpacing = 18;
constexpr float kOtherPageScale = 0.8f;
constexpr std::uint8_t kOtherPageOpacity = 102;
constexpr float kNumberSize = 19;

} // namespace

PageDots* PageDots::create(int pageCount)
{
    auto* dots = new PageDots(pageCount);
    if (!dots->addDots()) {
        delete dots;
        return nullptr;
    }
    return engine::autoreleased(dots);
}

bool PageDots::addDots()
{
    const engine::Point centre = SceneResources::position("helpscene_pagedots");
    const float firstX = centre.x - kDotSpacing * float(pageCount_ - 1) / 2;
    for (int index = 0; index < pageCount_; ++index) {
        engine::RefPtr<engine::Sprite> dot = SceneResources::sprite("help_page_dot");
        if (!dot)
            return false;
        dot->setPosition(firstX + kDotSpacing * float(index), centre.y);
        addChild(dot.get());
        dots_.push_back(dot);
    }
    number_ = engine::Label::create("", "Arial", kNumberSize);
    number_->setPosition(SceneResources::position("helpscene_pagenumber"));
    addChild(number_.get());
    return true;
}

void PageDots::show(int page)
{
    for (int index = 0; index < pageCount_; ++index) {
        const bool current = index + 1 == page;
        dots_[index]->setScale(current ? 1 : kOtherPageScale);
        dots_[index]->setOpacity(current ? 255 : kOtherPageOpacity);
    }
    number_->setString(std::to_string(page) + " / " + std::to_string(pageCount_));
}

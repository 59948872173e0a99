#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

// The help pages' dots and "3 / 6" on their footer bar. The page pictures
// leave them out, so the help and the shorter tutorial that share the
// pictures each count their own pages.
class PageDots : public engine::Node {
public:
    // Null when the dot picture is missing (logged by the resources).
    static PageDots* create(int pageCount);

    // page runs from 1 to the page count.
    void show(int page);
    const engine::Label* number() const { return number_.get(); }

private:
    explicit PageDots(int pageCount)
        : pageCount_(pageCount)
    {
    }
    bool addDots();

    int pageCount_;
    std::vector<engine::RefPtr<engine::Sprite>> dots_;
    engine::RefPtr<engine::Label> number_;
};

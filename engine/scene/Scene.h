#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; its content size is the window size
// in design points.
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
};

} // namespace engine

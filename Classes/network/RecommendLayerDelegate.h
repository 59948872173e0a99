#pragma once

namespace engine {
class Node;
}

// Hears from the recommendation banner (RecommendLayer) once it shows an icon.
class RecommendLayerDelegate {
public:
    virtual ~RecommendLayerDelegate() = default;

    // An icon is on show; target is the node the banner was given.
    virtual void recommendLayerDidShowIcon(engine::Node* target) = 0;
};

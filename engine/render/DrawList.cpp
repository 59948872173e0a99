#include "engine/render/DrawList.h"

#include "engine/render/Texture2D.h"

namespace engine {

void DrawList::drawTexture(const Texture2D& texture, const TextureQuad& quad, const AffineTransform& nodeToWorld,
                           Color4B tint, BlendMode blend)
{
    commands_.push_back({&texture, texture.serial(), quad, nodeToWorld, tint, blend});
}

void DrawList::fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, BlendMode blend)
{
    commands_.push_back({nullptr, 0, {{}, false, rect}, nodeToWorld, color, blend});
}

void DrawList::replay(DrawTarget& target) const
{
    for (const Command& command : commands_) {
        if (command.texture != nullptr)
            target.drawTexture(*command.texture, command.quad, command.transform, command.color, command.blend);
        else
            target.fillRect(command.quad.destination, command.transform, command.color, command.blend);
    }
}

} // namespace engine

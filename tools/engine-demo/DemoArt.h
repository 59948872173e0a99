#pragma once

#include "engine/base/Color.h"

namespace engine {
class Texture2D;
}

// Pictures drawn in code, so the demo needs no asset files.
namespace DemoArt {

// A rounded rectangle with a darker border.
engine::Texture2D* roundedBox(int width, int height, engine::Color4B fill, engine::Color4B border, int radius);
// A vertical gradient from top to bottom.
engine::Texture2D* gradient(int width, int height, engine::Color4B top, engine::Color4B bottom);

} // namespace DemoArt

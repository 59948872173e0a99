// Draws the splash picture: splash-art OUTPUT.png
// A plain picture of ours until the game's art replaces it.

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Texture2D.h"
#include "engine/platform/offscreen/OffscreenPlatform.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// A deep blue gradient with a faint 9 x 9 grid in the middle.
Image background()
{
    Image image;
    image.width = 480;
    image.height = 800;
    image.rgba.resize(480 * 800 * 4);
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 480; ++x) {
            const float t = y / 799.0f;
            std::uint8_t* pixel = &image.rgba[(y * 480 + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(28 + 20 * t);
            pixel[1] = static_cast<std::uint8_t>(52 + 40 * t);
            pixel[2] = static_cast<std::uint8_t>(110 + 70 * t);
            pixel[3] = 255;
            const int gx = x - 60;
            const int gy = y - 220;
            if (gx < 0 || gy < 0 || gx > 360 || gy > 360)
                continue;
            const bool thick = gx % 120 < 3 || gy % 120 < 3;
            const bool thin = gx % 40 == 0 || gy % 40 == 0;
            if (thick || thin) {
                const int lift = thick ? 60 : 28;
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<std::uint8_t>(std::min(255, pixel[c] + lift));
            }
        }
    }
    return image;
}

Label* text(const char* words, float size, Point at)
{
    Label* label = Label::create(words, "Arial", size);
    label->setPosition(at);
    return label;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: splash-art OUTPUT.png\n");
        return 2;
    }
    auto platform = std::make_unique<OffscreenPlatform>();
    OffscreenPlatform& offscreen = *platform;
    Platform::install(std::move(platform));

    Scene* scene = Scene::create();
    Sprite* picture = Sprite::createWithTexture(Texture2D::createWithImage(background()));
    picture->setAnchorPoint({0, 0});
    scene->addChild(picture);
    scene->addChild(text("SUDOKU", 64, {240, 640}));
    scene->addChild(text("9 x 9", 30, {240, 400}));
    scene->addChild(text("Loading...", 22, {240, 120}));

    Director& director = Director::instance();
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60);
    const bool saved = offscreen.savePng(director.getCanvas().snapshot(), argv[1]);
    director.reset();
    return saved ? 0 : 1;
}

#include "engine/platform/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Canvas.h"
#include "engine/render/PvrCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/FrameComparison.h"
#include "engine/testing/GlTestContext.h"

namespace engine {
namespace {

constexpr double kMostDifference = 2.0;

// A picture with smooth colour, hard edges and translucent parts, so that
// sampling and blending show.
Image patternImage(int width, int height)
{
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(255 * x / std::max(1, width - 1));
            pixel[1] = static_cast<std::uint8_t>(255 * y / std::max(1, height - 1));
            pixel[2] = ((x / 4 + y / 4) % 2) != 0 ? 230 : 40;
            pixel[3] = x < width / 4 ? 128 : 255;
        }
    }
    return image;
}

RefPtr<Texture2D> pattern(int width, int height)
{
    return RefPtr<Texture2D>(Texture2D::createWithImage(patternImage(width, height)));
}

// 72 x 72: an opaque patterned inside, a translucent edge four texels wide
// and, in the top-left quarter, a clear margin around a small mark.
RefPtr<Texture2D> softPanel()
{
    Image image{72, 72, std::vector<std::uint8_t>(72 * 72 * 4)};
    for (int y = 0; y < 72; ++y) {
        for (int x = 0; x < 72; ++x) {
            std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * 72 + x) * 4];
            const int edge = std::min({x, y, 71 - x, 71 - y});
            pixel[0] = static_cast<std::uint8_t>(x * 3);
            pixel[1] = static_cast<std::uint8_t>(y * 3);
            pixel[2] = ((x / 3 + y / 5) % 2) != 0 ? 220 : 30;
            pixel[3] = edge < 4 ? static_cast<std::uint8_t>(40 + edge * 50) : 255;
        }
    }
    return RefPtr<Texture2D>(Texture2D::createWithImage(image));
}

// 40 x 40, clear but for a translucent mark at (20..25, 14..17).
RefPtr<Texture2D> sticker()
{
    Image image{40, 40, std::vector<std::uint8_t>(40 * 40 * 4)};
    for (int y = 14; y <= 17; ++y) {
        for (int x = 20; x <= 25; ++x) {
            std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * 40 + x) * 4];
            pixel[0] = 250;
            pixel[1] = static_cast<std::uint8_t>(x * 9);
            pixel[2] = 40;
            pixel[3] = static_cast<std::uint8_t>(120 + y * 6);
        }
    }
    return RefPtr<Texture2D>(Texture2D::createWithImage(image));
}

// 48 x 48, an opaque border six texels wide around a clear inside.
RefPtr<Texture2D> ring()
{
    Image image{48, 48, std::vector<std::uint8_t>(48 * 48 * 4)};
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * 48 + x) * 4];
            if (std::min({x, y, 47 - x, 47 - y}) < 6) {
                pixel[0] = static_cast<std::uint8_t>(x * 5);
                pixel[1] = 90;
                pixel[2] = static_cast<std::uint8_t>(y * 5);
                pixel[3] = 255;
            }
        }
    }
    return RefPtr<Texture2D>(Texture2D::createWithImage(image));
}

struct Scene {
    RefPtr<Texture2D> big = pattern(64, 48);
    RefPtr<Texture2D> panel = softPanel();
    RefPtr<Texture2D> mark = sticker();
    RefPtr<Texture2D> frame = ring();
    // An atlas: a 20x12 frame at (3, 5), stored turned clockwise (12 wide, 20 high), among other pixels.
    RefPtr<Texture2D> atlas = pattern(40, 40);
};

struct RenderCase {
    const char* name;
    int width, height;
    Viewport viewport;
    std::function<void(Renderer&, const Scene&)> draw;
};

const Size kDesign{120, 200};

std::vector<RenderCase> renderCases()
{
    const Viewport whole{{{0, 0}, {240, 400}}};
    const Viewport letterbox{{{20, 40}, {200, 333}}, {40, 90, 160, 255}};
    return {
        {"PixelAlignedCopy", 240, 400, whole,
            [](Renderer& r, const Scene& s) {
                r.drawTexture(*s.big, {{{0, 0}, {64, 48}}, false, {{10, 20}, {32, 24}}}, {}, {255, 255, 255, 255},
                    BlendMode::Normal);
            }},
        {"ScaledUpAndTranslucent", 240, 400, whole,
            [](Renderer& r, const Scene& s) {
                r.drawTexture(*s.big, {{{0, 0}, {64, 48}}, false, {{0, 0}, {64, 48}}},
                    AffineTransform::scaling(1.7f, 3.1f).then(AffineTransform::translation(3.3f, 7.9f)),
                    {255, 255, 255, 200}, BlendMode::Normal);
            }},
        {"TurnedAndTinted", 240, 400, whole,
            [](Renderer& r, const Scene& s) {
                r.drawTexture(*s.big, {{{8, 4}, {40, 30}}, false, {{-20, -15}, {40, 30}}},
                    AffineTransform::rotation(std::numbers::pi_v<float> / 7)
                        .then(AffineTransform::scaling(1.5f, 1.5f))
                        .then(AffineTransform::translation(60, 100)),
                    {250, 120, 30, 180}, BlendMode::Normal);
            }},
        {"RotatedAtlasFrameStaysInsideItsTexels", 240, 400, whole,
            [](Renderer& r, const Scene& s) {
                r.drawTexture(*s.atlas, {{{3, 5}, {20, 12}}, true, {{0, 0}, {20, 12}}},
                    AffineTransform::scaling(4.3f, 5.2f).then(AffineTransform::translation(8, 30)),
                    {255, 255, 255, 255}, BlendMode::Normal);
            }},
        {"AdditiveOverFillsAndBatchesInOrder", 240, 400, whole,
            [](Renderer& r, const Scene& s) {
                r.fillRect({{5, 5}, {100, 150}}, {}, {20, 60, 200, 255}, BlendMode::Normal);
                for (int i = 0; i < 40; ++i) {
                    const auto& texture = i % 3 == 0 ? *s.atlas : *s.big;
                    r.drawTexture(texture, {{{0, 0}, {16, 16}}, false, {{-8, -8}, {16, 16}}},
                        AffineTransform::rotation(0.3f * i).then(
                            AffineTransform::translation(15.0f + (i % 8) * 12.5f, 20.0f + (i / 8) * 30.0f)),
                        {255, static_cast<std::uint8_t>(100 + i * 3), 80, static_cast<std::uint8_t>(60 + i * 4)},
                        i % 2 == 0 ? BlendMode::Additive : BlendMode::Normal);
                }
                r.fillRect({{30, 60}, {40, 70}}, {}, {255, 255, 255, 90}, BlendMode::Normal);
            }},
        // The pattern's right three quarters are opaque: drawn unblended, and
        // what they hide wholly is left out; faded or additive they blend.
        {"OpaqueFramesOverOthers", 240, 400, whole,
            [](Renderer& r, const Scene& s) {
                const TextureQuad opaque{{{16, 0}, {48, 48}}, false, {{0, 0}, {48, 48}}};
                r.drawTexture(*s.big, {{{0, 0}, {64, 48}}, false, {{0, 0}, {64, 48}}},
                    AffineTransform::scaling(1.5f, 1.5f).then(AffineTransform::translation(12, 40)),
                    {255, 255, 255, 255}, BlendMode::Normal);
                r.fillRect({{20, 50}, {30, 20}}, {}, {200, 30, 30, 160}, BlendMode::Normal);
                r.drawTexture(*s.big, opaque,
                    AffineTransform::scaling(2.25f, 2.25f).then(AffineTransform::translation(5.5f, 30.25f)),
                    {120, 255, 200, 255}, BlendMode::Normal);
                r.drawTexture(
                    *s.big, opaque, AffineTransform::translation(20, 140), {255, 255, 255, 140}, BlendMode::Normal);
                r.drawTexture(
                    *s.big, opaque, AffineTransform::translation(30, 150), {255, 255, 255, 255}, BlendMode::Additive);
                r.fillRect({{40, 10}, {60, 20}}, {}, {10, 90, 40, 255}, BlendMode::Normal);
            }},
        // Drawn in parts: clear margins left out, an opaque inside replacing
        // what is under it, the translucent edge and the rest blended.
        {"SoftEdgedPanelsAndClearMarginsOverOthers", 240, 400, whole,
            [](Renderer& r, const Scene& s) {
                r.drawTexture(*s.big, {{{0, 0}, {64, 48}}, false, {{0, 0}, {120, 200}}}, {}, {255, 255, 255, 255},
                    BlendMode::Normal);
                r.drawTexture(*s.panel, {{{0, 0}, {72, 72}}, false, {{0, 0}, {72, 72}}},
                    AffineTransform::scaling(1.13f, 1.37f).then(AffineTransform::translation(7.3f, 11.6f)),
                    {255, 255, 255, 255}, BlendMode::Normal);
                r.drawTexture(*s.panel, {{{2, 6}, {60, 50}}, true, {{-30, -25}, {60, 50}}},
                    AffineTransform::rotation(0.4f).then(AffineTransform::translation(60, 140)), {255, 255, 255, 255},
                    BlendMode::Normal);
                for (int i = 0; i < 6; ++i) {
                    r.drawTexture(*s.mark, {{{0, 0}, {40, 40}}, i % 2 == 1, {{0, 0}, {40, 40}}},
                        AffineTransform::scaling(0.7f + 0.3f * i, 1.1f)
                            .then(AffineTransform::translation(5.0f + 17.5f * i, 60.0f + 9.0f * i)),
                        {255, 255, 255, static_cast<std::uint8_t>(i == 5 ? 160 : 255)},
                        i == 4 ? BlendMode::Additive : BlendMode::Normal);
                }
                r.drawTexture(*s.panel, {{{0, 0}, {72, 72}}, false, {{0, 0}, {72, 72}}},
                    AffineTransform::translation(40, 120), {255, 255, 255, 200}, BlendMode::Normal);
                r.drawTexture(*s.frame, {{{0, 0}, {48, 48}}, false, {{0, 0}, {48, 48}}},
                    AffineTransform::scaling(1.5f, 1.25f).then(AffineTransform::translation(10.5f, 100.25f)),
                    {255, 255, 255, 255}, BlendMode::Normal);
            }},
        {"LetterboxBarsAndViewport", 240, 400, letterbox,
            [](Renderer& r, const Scene& s) {
                r.drawTexture(*s.big, {{{0, 0}, {64, 48}}, false, {{0, 0}, {120, 200}}}, {}, {255, 255, 255, 255},
                    BlendMode::Normal);
            }},
    };
}

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

class GlRendererTest : public ::testing::TestWithParam<RenderCase> {
protected:
    void SetUp() override
    {
        if (!gl_.ready())
            GTEST_SKIP() << "no GL here: " << gl_.problem();
    }

    Image frame(Renderer& renderer, const RenderCase& c, const Scene& scene)
    {
        renderer.beginFrame(c.width, c.height, kDesign, c.viewport, {0, 0, 0, 255},
            {{0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}});
        c.draw(renderer, scene);
        renderer.endFrame();
        return renderer.snapshot();
    }

    AutoreleasePool pool_;
    GlTestContext gl_{240, 400};
};

TEST_P(GlRendererTest, DrawsWhatTheCanvasDraws)
{
    const RenderCase& c = GetParam();
    const Scene scene;
    Canvas canvas(c.width, c.height, kDesign);
    const Image expected = frame(canvas, c, scene);
    const Image drawn = frame(*gl_.renderer(), c, scene);
    const FrameDifference difference = compareFrames(expected, drawn);
    ASSERT_TRUE(difference.sameSize);
    EXPECT_LE(difference.mean, kMostDifference) << difference.describe();
    EXPECT_LE(difference.worstRegion, kMostDifference) << difference.describe();
    // Something was drawn at all.
    EXPECT_GT(compareFrames(
                  drawn, frame(canvas, {c.name, c.width, c.height, c.viewport, [](Renderer&, const Scene&) {}}, scene))
                  .mean,
        1.0);
}

// Within a redraw rectangle less is drawn (what lies outside it, what is
// hidden inside it), and not a pixel may change for that.
TEST_P(GlRendererTest, ARectangleRedrawnGivesTheSameFrame)
{
    const RenderCase& c = GetParam();
    const Scene scene;
    GlRenderer& renderer = *gl_.renderer();
    const Image whole = frame(renderer, c, scene);
    for (const Rect redraw : {Rect{{31, 77}, {60, 45}}, Rect{{0, 150}, {240, 97}}, Rect{{180, 300}, {60, 100}}}) {
        renderer.beginFrame(c.width, c.height, kDesign, c.viewport, {0, 0, 0, 255}, redraw);
        c.draw(renderer, scene);
        renderer.endFrame();
        const FrameDifference difference = compareFrames(whole, renderer.snapshot());
        EXPECT_EQ(difference.worstRegion, 0) << redraw.minX() << "," << redraw.minY() << ": " << difference.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GlRendererTest, ::testing::ValuesIn(renderCases()),
    [](const auto& param) { return std::string(param.param.name); });

TEST(GlRendererLifetimeTest, TexturesAndRenderersMayEndInEitherOrder)
{
    AutoreleasePool pool;
    GlTestContext gl(32, 32);
    if (!gl.ready())
        GTEST_SKIP() << "no GL here: " << gl.problem();
    const auto drawOnce = [](Renderer& renderer, const Texture2D& texture) {
        renderer.beginFrame(32, 32, {32, 32}, {{{0, 0}, {32, 32}}}, {0, 0, 0, 255}, {{0, 0}, {32, 32}});
        renderer.drawTexture(
            texture, {{{0, 0}, {8, 8}}, false, {{0, 0}, {32, 32}}}, {}, {255, 255, 255, 255}, BlendMode::Normal);
        renderer.endFrame();
        return renderer.snapshot();
    };
    RefPtr<Texture2D> outlived = pattern(8, 8);
    {
        auto renderer = gl.makeRenderer();
        ASSERT_NE(renderer, nullptr);
        drawOnce(*renderer, *outlived);
        RefPtr<Texture2D> gone = pattern(8, 8);
        drawOnce(*renderer, *gone);
    }
    // A renderer that came later uploads the texture again and shows it.
    Canvas canvas(32, 32, {32, 32});
    const FrameDifference difference = compareFrames(drawOnce(canvas, *outlived), drawOnce(*gl.renderer(), *outlived));
    EXPECT_LE(difference.worstRegion, kMostDifference) << difference.describe();
}

TEST(GlRendererLimitTest, ATextureLargerThanTheContextTakesIsLoggedOnceAndNotDrawn)
{
    AutoreleasePool pool;
    GlTestContext gl(8, 8);
    if (!gl.ready())
        GTEST_SKIP() << "no GL here: " << gl.problem();
    std::vector<std::string> errors;
    Log::setSink([&errors](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            errors.push_back(line);
    });
    // Wider than llvmpipe (16384) or any phone GPU takes.
    const RefPtr<Texture2D> wide = pattern(32769, 1);
    for (int frame = 0; frame < 2; ++frame) {
        gl.renderer()->beginFrame(8, 8, {8, 8}, {{{0, 0}, {8, 8}}}, {0, 0, 0, 255}, {{0, 0}, {8, 8}});
        gl.renderer()->drawTexture(
            *wide, {{{0, 0}, {32769, 1}}, false, {{0, 0}, {8, 8}}}, {}, {255, 255, 255, 255}, BlendMode::Normal);
        gl.renderer()->fillRect({{0, 0}, {4, 4}}, {}, {255, 0, 0, 255}, BlendMode::Normal);
        gl.renderer()->endFrame();
    }
    Log::setSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("32769x1"), std::string::npos) << errors[0];
    // What else the frame holds is still drawn.
    const Image frame = gl.renderer()->snapshot();
    EXPECT_EQ(frame.rgba[(7 * 8 + 0) * 4], 255); // the red fill, bottom-left
    EXPECT_EQ(frame.rgba[(0 * 8 + 7) * 4], 0); // black where only the texture would have been
}

// A ".pvr.ccz" picture of two bands (300 wide: 873 rows a band) in a
// temporary folder, and a copy cut past its first band.
class RowFiles {
public:
    RowFiles()
        : folder_(std::filesystem::temp_directory_path() / ("gl-rows-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(folder_);
        const std::vector<std::uint8_t> file = PvrCodec::encodeCcz(patternImage(300, 1000));
        path = write("rows.pvr.ccz", file);
        std::vector<std::uint8_t> cut = file;
        cut.resize(cut.size() * 3 / 4);
        damaged = write("damaged.pvr.ccz", cut);
    }
    ~RowFiles() { std::filesystem::remove_all(folder_); }

    // Draws the part across the bands' seam.
    static Image drawSeam(Renderer& renderer, const Texture2D& picture)
    {
        renderer.beginFrame(96, 96, {96, 96}, {{{0, 0}, {96, 96}}}, {0, 0, 0, 255}, {{0, 0}, {96, 96}});
        renderer.drawTexture(
            picture, {{{20, 820}, {200, 120}}, false, {{0, 0}, {96, 96}}}, {}, {255, 255, 255, 255}, BlendMode::Normal);
        renderer.endFrame();
        return renderer.snapshot();
    }
    // GL shows what the canvas shows of a whole decode, and the pixels read back from the file are those.
    void expectSameAsWholeDecode(Renderer& gl, const Texture2D& texture) const
    {
        const auto whole = TexturePixels::decodeFile(path);
        ASSERT_TRUE(whole);
        const RefPtr<Texture2D> decoded = Texture2D::createWithPixels(*whole, path);
        Canvas canvas(96, 96, {96, 96});
        const FrameDifference difference = compareFrames(drawSeam(canvas, *decoded), drawSeam(gl, texture));
        EXPECT_LE(difference.worstRegion, kMostDifference) << difference.describe();
        ASSERT_NE(texture.pixels(), nullptr);
        EXPECT_EQ(std::vector<std::uint32_t>(texture.pixels(), texture.pixels() + whole->pixels.size()), whole->pixels);
    }

    std::string path;
    std::string damaged;

private:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::filesystem::path file = folder_ / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

    std::filesystem::path folder_;
};

// A ".pvr.ccz" picture that the cache loads for the GL goes to it a band of
// rows at a time and keeps no pixels of its own: GL shows what the canvas
// shows of it (across the bands' seam), the pixels read back from the file are
// those of a whole decode, and a file damaged past its first band gives no
// texture.
TEST(GlRendererRowsTest, APictureUploadedInBandsDrawsAndReadsBackAsADecodedOne)
{
    AutoreleasePool pool;
    GlTestContext gl(96, 96);
    if (!gl.ready())
        GTEST_SKIP() << "no GL here: " << gl.problem();
    const RowFiles files;
    TextureCache& cache = TextureCache::instance();
    cache.setRowUploader(gl.renderer());
    const RefPtr<Texture2D> texture = cache.addImage(files.path);
    std::vector<std::string> errors;
    Log::setSink([&errors](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            errors.push_back(line);
    });
    EXPECT_EQ(cache.addImage(files.damaged), nullptr);
    Log::setSink({});
    cache.setRowUploader(nullptr);
    cache.removeAllTextures();
    ASSERT_TRUE(texture);
    EXPECT_EQ(errors.size(), 1u);
    files.expectSameAsWholeDecode(*gl.renderer(), *texture);
}

// Keeps what an asynchronous load gives.
class Delivery : public Ref {
public:
    static Delivery* create() { return autoreleased(new Delivery()); }
    void arrived(Ref* texture) { textures.emplace_back(dynamic_cast<Texture2D*>(texture)); }
    std::vector<RefPtr<Texture2D>> textures;
};

// Loaded in the background, a ".pvr.ccz" picture goes to the GL a band of rows
// at each processAsyncLoads(), and the callback comes with the finished
// texture: it draws and reads back as a whole decode does. A file damaged past
// its first band calls back with nothing, after one line.
TEST(GlRendererRowsTest, APictureLoadedInTheBackgroundGoesToGlInBandsAndArrivesWhole)
{
    AutoreleasePool pool;
    GlTestContext gl(96, 96);
    if (!gl.ready())
        GTEST_SKIP() << "no GL here: " << gl.problem();
    const RowFiles files;
    TextureCache& cache = TextureCache::instance();
    cache.setRowUploader(gl.renderer());
    std::vector<std::string> errors;
    Log::setSink([&errors](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error)
            errors.push_back(line);
    });
    const RefPtr<Delivery> good = Delivery::create();
    const RefPtr<Delivery> bad = Delivery::create();
    cache.addImageAsync(files.path, good.get(), menuSelector(&Delivery::arrived));
    cache.addImageAsync(files.damaged, bad.get(), menuSelector(&Delivery::arrived));
    for (int call = 0; call < 20000 && cache.hasAsyncLoads(); ++call) {
        cache.processAsyncLoads();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Log::setSink({});
    cache.setRowUploader(nullptr);
    cache.removeAllTextures();
    ASSERT_EQ(good->textures.size(), 1u);
    ASSERT_EQ(bad->textures.size(), 1u);
    EXPECT_EQ(bad->textures[0], nullptr);
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_TRUE(good->textures[0]);
    files.expectSameAsWholeDecode(*gl.renderer(), *good->textures[0]);
}

} // namespace
} // namespace engine

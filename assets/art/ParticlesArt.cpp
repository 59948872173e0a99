#include <string>
#include <utility>
#include <vector>

#include "ArtBook.h"
#include "Recipes.h"
#include "Style.h"

namespace art {

namespace {

using Numbers = std::vector<std::pair<std::string, double>>;

constexpr const char* kSpark = "particle_spark.png";
constexpr const char* kPuff = "particle_puff.png";
constexpr int kSpriteSize = 32;
// Plain source-over (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA): the effects sit
// on white cells, where adding light would wash out.
constexpr double kBlendSourceAlpha = 770;
constexpr double kBlendOneMinusSourceAlpha = 771;

void addColour(Numbers& numbers, const std::string& prefix, Rgba colour)
{
    numbers.insert(numbers.end(),
        {{prefix + "Red", colour.r}, {prefix + "Green", colour.g}, {prefix + "Blue", colour.b},
            {prefix + "Alpha", colour.a}});
}

// What both bursts share: a gravity emitter at the cell's centre that runs
// for a moment and then ends, so the scene can remove it.
Numbers burst(double duration, double particles, double lifespan)
{
    return {
        {"emitterType", 0},
        {"duration", duration},
        {"maxParticles", particles},
        {"particleLifespan", lifespan},
        {"particleLifespanVariance", lifespan * 0.25},
        {"angle", 90},
        {"angleVariance", 180},
        {"sourcePositionVariancex", 4},
        {"sourcePositionVariancey", 4},
        {"blendFuncSource", kBlendSourceAlpha},
        {"blendFuncDestination", kBlendOneMinusSourceAlpha},
    };
}

// A right digit: warm sparks flying about 30 points out and slowing down.
Numbers fire()
{
    Numbers numbers = burst(0.45, 36, 0.5);
    numbers.insert(numbers.end(),
        {
            {"speed", 95},
            {"speedVariance", 25},
            {"radialAcceleration", -90},
            {"gravityy", -30},
            {"startParticleSize", 16},
            {"startParticleSizeVariance", 4},
            {"finishParticleSize", 5},
            {"finishParticleSizeVariance", 2},
        });
    addColour(numbers, "startColor", style::kAccent);
    addColour(numbers, "startColorVariance", {0.05, 0.08, 0.05, 0});
    addColour(numbers, "finishColor", style::kHint.withAlpha(0));
    return numbers;
}

// A wrong digit: a red puff that swells over the cell and fades.
Numbers bloom()
{
    Numbers numbers = burst(0.4, 24, 0.65);
    numbers.insert(numbers.end(),
        {
            {"speed", 55},
            {"speedVariance", 15},
            {"radialAcceleration", -40},
            {"startParticleSize", 16},
            {"startParticleSizeVariance", 4},
            {"finishParticleSize", 52},
            {"finishParticleSizeVariance", 8},
            {"rotationStart", 0},
            {"rotationStartVariance", 180},
            {"rotationEnd", 0},
            {"rotationEndVariance", 90},
        });
    addColour(numbers, "startColor", style::kDanger.withAlpha(0.7));
    addColour(numbers, "startColorVariance", {0.06, 0.04, 0.04, 0.1});
    addColour(numbers, "finishColor", style::kDanger.withAlpha(0));
    return numbers;
}

// White sprites, tinted by the particles' colours. The spark has a solid
// core, so it stays bright on white cells without additive blending.
void paintSpark(Painter& painter)
{
    const double half = painter.width() / 2.0;
    painter.radialGlow(half, half, half, style::kPaper);
    painter.fillCircle(half, half, half * 0.35, style::kPaper);
}

// Three overlapping soft blobs: lumpy, so turned copies read as smoke.
void paintPuff(Painter& painter)
{
    const double size = painter.width();
    painter.radialGlow(size * 0.4, size * 0.44, size * 0.34, style::kPaper.withAlpha(0.8));
    painter.radialGlow(size * 0.62, size * 0.4, size * 0.3, style::kPaper.withAlpha(0.8));
    painter.radialGlow(size * 0.5, size * 0.62, size * 0.34, style::kPaper.withAlpha(0.8));
}

} // namespace

void addParticles(ArtBook& book)
{
    book.image(kSpark, kSpriteSize, kSpriteSize, paintSpark);
    book.image(kPuff, kSpriteSize, kSpriteSize, paintPuff);
    book.particle("sudokuFire.plist", fire(), kSpark);
    book.particle("sudokuBlom.plist", bloom(), kPuff);
}

} // namespace art

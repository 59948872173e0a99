#include "engine/render/ParticleDefinition.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/data/Data.h"
#include "engine/data/Dictionary.h"
#include "engine/render/ParticleTextureData.h"

namespace engine {

namespace {

// More particles than any effect needs; larger counts are a broken file.
constexpr int kMaxParticlesLimit = 100000;
constexpr int kBlendOne = 1; // GL_ONE

// Property lists from other tools may hold "nan" or huge numbers; those read
// as absent.
float number(const Dictionary& dictionary, const std::string& key, float fallback)
{
    const float value = dictionary.floatForKey(key, fallback);
    return std::isfinite(value) ? value : fallback;
}

Color4F color(const Dictionary& dictionary, const std::string& prefix, Color4F fallback)
{
    return {number(dictionary, prefix + "Red", fallback.r), number(dictionary, prefix + "Green", fallback.g),
        number(dictionary, prefix + "Blue", fallback.b), number(dictionary, prefix + "Alpha", fallback.a)};
}

ParticleDefinition::Mode emitterMode(const Dictionary& dictionary, const std::string& sourceName)
{
    const int type = dictionary.intForKey("emitterType", 0);
    if (type == 1)
        return ParticleDefinition::Mode::Radius;
    if (type != 0) {
        static bool warned = false;
        if (!warned)
            ENGINE_LOG_WARNING("%s: emitterType %d is not known; using gravity mode", sourceName.c_str(), type);
        warned = true;
    }
    return ParticleDefinition::Mode::Gravity;
}

void readMotion(const Dictionary& dictionary, ParticleDefinition& definition)
{
    definition.speed = number(dictionary, "speed", 0);
    definition.speedVariance = number(dictionary, "speedVariance", 0);
    definition.gravity = {number(dictionary, "gravityx", 0), number(dictionary, "gravityy", 0)};
    definition.radialAcceleration = number(dictionary, "radialAcceleration", 0);
    // Particle Designer writes the short "...AccelVariance" names.
    definition.radialAccelerationVariance
        = number(dictionary, "radialAccelerationVariance", number(dictionary, "radialAccelVariance", 0));
    definition.tangentialAcceleration = number(dictionary, "tangentialAcceleration", 0);
    definition.tangentialAccelerationVariance
        = number(dictionary, "tangentialAccelerationVariance", number(dictionary, "tangentialAccelVariance", 0));

    definition.maxRadius = number(dictionary, "maxRadius", 0);
    definition.maxRadiusVariance = number(dictionary, "maxRadiusVariance", 0);
    definition.minRadius = number(dictionary, "minRadius", 0);
    definition.minRadiusVariance = number(dictionary, "minRadiusVariance", 0);
    definition.rotatePerSecond = number(dictionary, "rotatePerSecond", 0);
    definition.rotatePerSecondVariance = number(dictionary, "rotatePerSecondVariance", 0);
}

void readLooks(const Dictionary& dictionary, ParticleDefinition& definition)
{
    definition.startSize = number(dictionary, "startParticleSize", 0);
    definition.startSizeVariance = number(dictionary, "startParticleSizeVariance", 0);
    definition.finishSize = number(dictionary, "finishParticleSize", -1);
    definition.finishSizeVariance = number(dictionary, "finishParticleSizeVariance", 0);
    definition.startColor = color(dictionary, "startColor", {1, 1, 1, 1});
    definition.startColorVariance = color(dictionary, "startColorVariance", {0, 0, 0, 0});
    definition.finishColor = color(dictionary, "finishColor", {1, 1, 1, 1});
    definition.finishColorVariance = color(dictionary, "finishColorVariance", {0, 0, 0, 0});
    definition.rotationStart = number(dictionary, "rotationStart", 0);
    definition.rotationStartVariance = number(dictionary, "rotationStartVariance", 0);
    definition.rotationEnd = number(dictionary, "rotationEnd", 0);
    definition.rotationEndVariance = number(dictionary, "rotationEndVariance", 0);
    definition.additive = dictionary.intForKey("blendFuncDestination", 771) == kBlendOne;
}

// Embedded data is a base64 <string> as designers write it, or already-decoded <data>.
std::optional<std::vector<std::uint8_t>> embeddedImage(const Dictionary& dictionary)
{
    if (const Data* data = dictionary.dataForKey("textureImageData"))
        return data->getValue();
    return ParticleTextureData::decodeBase64(dictionary.textForKey("textureImageData"));
}

} // namespace

std::optional<ParticleDefinition> ParticleDefinition::fromDictionary(
    const Dictionary& dictionary, const std::string& sourceName)
{
    ParticleDefinition definition;
    definition.maxParticles = dictionary.intForKey("maxParticles", 0);
    if (definition.maxParticles <= 0 || definition.maxParticles > kMaxParticlesLimit) {
        ENGINE_LOG_ERROR("%s: maxParticles must be 1..%d, not \"%s\"", sourceName.c_str(), kMaxParticlesLimit,
            dictionary.textForKey("maxParticles", "missing").c_str());
        return std::nullopt;
    }
    definition.lifespan = number(dictionary, "particleLifespan", 0);
    if (definition.lifespan <= 0) {
        ENGINE_LOG_ERROR("%s: particleLifespan must be above 0, not \"%s\"", sourceName.c_str(),
            dictionary.textForKey("particleLifespan", "missing").c_str());
        return std::nullopt;
    }
    definition.lifespanVariance = number(dictionary, "particleLifespanVariance", 0);
    definition.duration = number(dictionary, "duration", -1);
    definition.angle = number(dictionary, "angle", 0);
    definition.angleVariance = number(dictionary, "angleVariance", 0);
    definition.sourcePositionVariance
        = {number(dictionary, "sourcePositionVariancex", 0), number(dictionary, "sourcePositionVariancey", 0)};
    definition.mode = emitterMode(dictionary, sourceName);
    readMotion(dictionary, definition);
    readLooks(dictionary, definition);

    definition.textureFileName = dictionary.textForKey("textureFileName");
    if (dictionary.objectForKey("textureImageData") != nullptr) {
        auto image = embeddedImage(dictionary);
        if (!image) {
            ENGINE_LOG_ERROR("%s: textureImageData is not valid base64", sourceName.c_str());
            return std::nullopt;
        }
        definition.textureImageData = std::move(*image);
    }
    if (definition.textureFileName.empty() && definition.textureImageData.empty()) {
        ENGINE_LOG_ERROR("%s: neither textureFileName nor textureImageData names a texture", sourceName.c_str());
        return std::nullopt;
    }
    return definition;
}

} // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Dictionary;

// An emitter as a particle-designer property list describes it. Times are in
// seconds, angles in degrees (counter-clockwise from +x for the launch angle,
// clockwise for a particle's rotation), distances and sizes in points, colour
// components 0..1. Every "...Variance" value spreads its base value evenly by
// up to that much either way.
struct ParticleDefinition {
    enum class Mode { Gravity, Radius };

    int maxParticles = 0;
    float duration = -1; // negative: emits forever
    float lifespan = 0;
    float lifespanVariance = 0;
    float angle = 0;
    float angleVariance = 0;
    Point sourcePositionVariance;
    float startSize = 0;
    float startSizeVariance = 0;
    float finishSize = -1; // negative: the start size
    float finishSizeVariance = 0;
    Color4F startColor;
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor;
    Color4F finishColorVariance{0, 0, 0, 0};
    float rotationStart = 0;
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;
    bool additive = false;

    Mode mode = Mode::Gravity;
    // Gravity mode: points per second, and points per second squared.
    float speed = 0;
    float speedVariance = 0;
    Point gravity;
    float radialAcceleration = 0;
    float radialAccelerationVariance = 0;
    float tangentialAcceleration = 0;
    float tangentialAccelerationVariance = 0;
    // Radius mode: particles circle the emitter from the start (max) radius
    // to the end (min) radius, turning rotatePerSecond degrees a second.
    float maxRadius = 0;
    float maxRadiusVariance = 0;
    float minRadius = 0;
    float minRadiusVariance = 0;
    float rotatePerSecond = 0;
    float rotatePerSecondVariance = 0;

    // The texture file as written (relative to the property list's folder)
    // and the embedded picture (a PNG, possibly gzip- or zlib-compressed),
    // already base64-decoded; at least one of them is set.
    std::string textureFileName;
    std::vector<std::uint8_t> textureImageData;

    // Reads the usual keys; sourceName names the file in the one log line
    // that reports a definition that cannot work (no particles, no lifespan,
    // no texture, unreadable embedded data), which gives nullopt.
    static std::optional<ParticleDefinition> fromDictionary(
        const Dictionary& dictionary, const std::string& sourceName);
};

} // namespace engine

#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// How long the loop lets a frame last. Long enough after the last input, a
// frame that changed a small part of the window (a pulsing glow, a ticking
// clock) or nothing at all (the loop woke for per-frame updates that showed
// nothing) lasts a few animation intervals: a soft glow then changes by a few
// faint pixels a frame, and each frame spared saves the renderer's whole cost
// of one, however small. Everything else runs at the animation interval. The
// game's time still follows the clock, so timers and actions keep their
// timing either way.
class FramePacing {
public:
    // Input this recent keeps the full rate, for the animations it starts.
    static constexpr double kInputSeconds = 1.0;
    // Changes up to this share of the window are small.
    static constexpr float kSmallShare = 1.0f / 8;
    // How many animation intervals an ambient frame lasts.
    static constexpr int kAmbientIntervals = 5;

    static double frameSeconds(double interval, double secondsSinceInput, const Rect& changed, Size frame);
};

} // namespace engine

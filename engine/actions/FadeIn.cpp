#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }

FadeIn::FadeIn(float duration)
    : FadeTo(duration, 255)
{
}

FadeIn* FadeIn::clone() const { return create(static_cast<float>(getDuration())); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(static_cast<float>(getDuration())); }

} // namespace engine

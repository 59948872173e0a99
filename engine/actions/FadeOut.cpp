#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }

FadeOut::FadeOut(float duration)
    : FadeTo(duration, 0)
{
}

FadeOut* FadeOut::clone() const { return create(static_cast<float>(getDuration())); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(static_cast<float>(getDuration())); }

} // namespace engine

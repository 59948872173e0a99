#include "puzzle/Random.h"

#include <cstdlib>
#include <ctime>

#include "engine/base/Assert.h"

namespace {

// Reseeding at every construction would make every Random made within the
// same second draw the same numbers; seeding once keeps one stream going.
bool seeded = false;

} // namespace

Random::Random()
{
    if (seeded)
        return;
    srand48(static_cast<long>(std::time(nullptr)));
    seeded = true;
}

void Random::seed(long value)
{
    srand48(value);
    seeded = true;
}

int Random::Next(int n)
{
    ENGINE_ASSERT(n > 0, "Random::Next(%d): the bound must be positive", n);
    if (n <= 0)
        return 0;
    return static_cast<int>(lrand48() % n);
}

int Random::Next(int a, int b)
{
    if (a == b)
        return a;
    const long low = a < b ? a : b;
    const long span = (a < b ? static_cast<long>(b) - a : static_cast<long>(a) - b) + 1;
    return static_cast<int>(low + lrand48() % span);
}

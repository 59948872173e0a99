#pragma once

// A stateless view of the C library's process-wide 48-bit generator
// (srand48/lrand48). The generator is seeded once per process: by seed(), or
// else from the clock (whole seconds) by the first Random to be constructed.
// Copying or destroying a Random does nothing. Main thread only.
class Random {
public:
    Random();

    // Seeds the generator with value (srand48); no clock seeding happens after
    // this, so runs that start with the same seed draw the same numbers.
    static void seed(long value);

    // lrand48() mod n, in 0 .. n-1; n must be positive.
    int Next(int n);
    // A value between the two bounds, both included, in either order:
    // low + lrand48() mod (high - low + 1), and a itself when a == b.
    int Next(int a, int b);
};

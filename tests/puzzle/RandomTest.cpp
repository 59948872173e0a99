/*
 * Checks the ranges, formulas and seeding of Random, whose draws come from the process-wide
 * lrand48 stream. The tests reseed with one number and read lrand48 directly to learn which value
 * Next will work from.
 */
#include "puzzle/Random.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(RandomTest, NextStaysInsideBothBoundsInEitherOrder)
{
    Random::seed(7);
    Random random;
    for (int i = 0; i < 2000; ++i) {
        const int n = random.Next(6);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 6);
        // With two arguments both bounds can be returned, whereas Next(6) stops at 5.
        for (const auto& [a, b] : {std::pair{5, 2}, std::pair{2, 5}, std::pair{-3, 4}}) {
            const int value = random.Next(a, b);
            EXPECT_GE(value, std::min(a, b));
            EXPECT_LE(value, std::max(a, b));
        }
    }
}

TEST(RandomTest, NextFollowsTheGeneratorFormulas)
{
    struct Case {
        int a;
        int b;
        // For a = 5 and b = 2 this is 2 + draw % 4, which gives 2 to 5, the same range as for a =
        // 2 and b = 5.
        long expected(long draw) const { return a < b ? a + draw % (b - a + 1) : b + draw % (a - b + 1); }
    };
    for (const Case c : {Case{2, 5}, Case{5, 2}, Case{0, 8}, Case{9, 1}}) {
        Random::seed(99);
        const long draw = lrand48();
        Random::seed(99);
        EXPECT_EQ(Random().Next(c.a, c.b), c.expected(draw)) << c.a << " " << c.b;
    }
    Random::seed(99);
    const long draw = lrand48();
    Random::seed(99);
    EXPECT_EQ(Random().Next(7), draw % 7);
}

TEST(RandomTest, EqualBoundsGiveTheBoundWithoutADraw)
{
    Random::seed(5);
    const long first = lrand48();
    Random::seed(5);
    Random random;
    EXPECT_EQ(random.Next(4, 4), 4);
    EXPECT_EQ(random.Next(-2, -2), -2);
    // The stream still stands at its first value, so neither call above used one up.
    EXPECT_EQ(lrand48(), first);
}

TEST(RandomTest, SeedingIsRepeatableAndConstructionNeverReseeds)
{
    Random::seed(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        Random fresh; // a new Random must not restart the stream
        first.push_back(fresh.Next(1000));
    }
    Random::seed(1234);
    Random random;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(random.Next(1000), first[i]);
    // Twenty values in 0..999 all equal would mean a reseed at each construction.
    EXPECT_NE(std::count(first.begin(), first.end(), first[0]), 20);
}

} // namespace

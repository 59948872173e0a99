#pragma once

#include <vector>

// Spearman's rank correlation of two equally long series (ties share the
// mean of their ranks); 0 when either series is constant or shorter than 2.
class RankCorrelation {
public:
    static double spearman(const std::vector<double>& xs, const std::vector<double>& ys);
    // 1-based ranks, ties averaged.
    static std::vector<double> ranks(const std::vector<double>& values);
};

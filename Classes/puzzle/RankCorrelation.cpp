/*
 * Computes Spearman's coefficient as the Pearson correlation of the two rank series, which also
 * holds when values are tied.
 */
#include "puzzle/RankCorrelation.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::vector<double> RankCorrelation::ranks(const std::vector<double>& values)
{
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> result(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]])
            ++j;
        // Positions i to j hold equal values, and their ranks i + 1 to j + 1 average to (i + j) /
        // 2 + 1. For 10, 20, 20, 30 the two 20s sit at positions 1 and 2, so both get 2.5.
        for (std::size_t k = i; k <= j; ++k)
            result[order[k]] = static_cast<double>(i + j) / 2.0 + 1.0;
        i = j + 1;
    }
    return result;
}

double RankCorrelation::spearman(const std::vector<double>& xs, const std::vector<double>& ys)
{
    if (xs.size() != ys.size() || xs.size() < 2)
        return 0;
    const std::vector<double> rx = ranks(xs);
    const std::vector<double> ry = ranks(ys);
    const double n = static_cast<double>(rx.size());
    const double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / n;
    const double my = std::accumulate(ry.begin(), ry.end(), 0.0) / n;
    double sxy = 0;
    double sxx = 0;
    double syy = 0;
    for (std::size_t i = 0; i < rx.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // A constant series has equal ranks and no variance; the test keeps the division from having a
    // zero divisor.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

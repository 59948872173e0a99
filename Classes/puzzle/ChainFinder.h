#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Alternating inference chains of bounded length over single candidates:
// a strong link (a bivalue cell, or a digit with two places in a unit) says
// "if this one is false the other is true", a weak link (same cell, or same
// digit in cells that see each other) "if this one is true the other is
// false". A chain that starts with "A false" and ends with "Z true" proves
// that A or Z holds, so every candidate that sees both goes, and a chain
// from "A false" to "A true" places A. Three families, each rated from its
// base plus a length penalty: x-chains (one digit, unit links only),
// xy-chains (bivalue-cell strong links and same-digit weak links) and mixed
// chains. The step returned is the lowest rated of the shortest chain of
// each family.
class ChainFinder {
public:
    // The longest chain looked at, in candidates.
    static constexpr int kMaxNodes = 16;

    enum class Family { X, XY, Mixed };

    static std::optional<TechniqueStep> find(const CandidateGrid& grid);
    // The rating, in tenths, of a chain of the family and length (candidates).
    static int rating(Family family, int nodes);
    // No chain rates lower: the shortest useful x-chain has four candidates.
    static int minimumRating() { return rating(Family::X, 4); }
};

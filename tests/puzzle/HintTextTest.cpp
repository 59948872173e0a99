#include "puzzle/HintText.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// The technique names the words can show are the standard ones, hyphens and
// capitals as players write them.
TEST(HintTextTest, EveryTechniqueKeepsItsStandardName)
{
    const std::vector<std::pair<const char*, const char*>> names = {{"hidden-single", "Hidden single"},
        {"direct-pointing", "Pointing"}, {"two-string-kite", "Two-string kite"},
        {"grouped-two-string-kite", "Grouped two-string kite"}, {"grouped-skyscraper", "Grouped skyscraper"},
        {"grouped-turbot-fish", "Grouped turbot fish"}, {"x-wing", "X-wing"}, {"finned-x-wing", "Finned X-wing"},
        {"sashimi-x-wing", "Sashimi X-wing"}, {"finned-swordfish", "Finned swordfish"}, {"xy-wing", "XY-wing"},
        {"xyz-wing", "XYZ-wing"}, {"wxyz-wing", "WXYZ-wing"}, {"vwxyz-wing", "VWXYZ-wing"}, {"x-chain", "X-chain"},
        {"xy-cycle", "XY-cycle"}, {"bug", "BUG+1"}, {"bug-type-2", "BUG type 2"},
        {"unique-rectangle", "Unique rectangle"}, {"aligned-pair-exclusion", "Aligned pair exclusion"},
        {"cell-region-forcing-chain", "Cell/region forcing chain"}, {"dynamic-forcing-chain", "Dynamic forcing chain"}};
    for (const auto& [technique, name] : names)
        EXPECT_EQ(HintText::techniqueName(technique), name) << technique;
}

/*
 * Checks the text made from weighted choices: each shows its first entry, a colon and its weight,
 * so {0.5, {3, 9}} gives 3:0.5 and an empty choice only :2.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ai/WeightedChoiceExtensions.h"

namespace {

using Tarnwick::Spades::WeightedChoice;
using Tarnwick::Spades::WeightedChoiceExtensions;

TEST(WeightedChoiceExtensionsTest, TopChoicesShowEachFirstChoiceWithItsWeight) {
    const std::vector<WeightedChoice> choices{{0.5f, {3, 9}}, {0.25f, {7}}, {2.0f, {}}};
    EXPECT_EQ(WeightedChoiceExtensions::ToTopChoicesString(choices), "(3:0.5,7:0.25,:2)");
    EXPECT_EQ(WeightedChoiceExtensions::ToTopChoicesString({}), "()");
}

}  // namespace

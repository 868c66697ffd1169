/*
 * Measures the two popup condition types against a popup manager that really shows popups. The
 * fixture joins the popup test world with a condition library of its own, and the test opens
 * popups, runs enough frames for them to appear and compares the measures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/SpadesConditionLibrary.h"
#include "foundation/support/RecordingDebug.h"
#include "rules/data/ConditionData.h"
#include "rules/values/ValueFetcher.h"
#include "tests/ui/popups/PopupTestSupport.h"

namespace {

using Tarnwick::ConditionData;

ConditionData Row(const char* type, const char* measure) {
    ConditionData row;
    row.name = std::string("row of ") + type;
    row.type = type;
    row.measure = measure;
    return row;
}

// The popup types read the popup manager of the scene: its show counts of the session and the popup
// open on the priority layer.
class PopupConditionsTest : public ::testing::Test, public PopupTests::PopupWorld {
protected:
    // The context is empty, so the answers can come only from the row and the popup manager.
    std::int64_t Measure(const ConditionData& row) { return library.GetFromType(row.type)->Evaluate(row, {}); }

    std::shared_ptr<TestSupport::RecordingDebug> conditionsDebug = std::make_shared<TestSupport::RecordingDebug>();
    // The initializer reads conditionsDebug, so that member has to stay declared above this one.
    Tarnwick::Conditions::SpadesConditionLibrary library{conditionsDebug, std::make_shared<Tarnwick::ValueFetcher>()};
};

TEST_F(PopupConditionsTest, ShowCountsAndThePriorityPopupShowing) {
    EXPECT_EQ(Measure(Row("PopupShowCountInSession", "Popup.A")), 0);
    EXPECT_EQ(Measure(Row("PopupCurrentlyShowing", "Popup.A")), 0) << "nothing open";

    auto first = Show(PopupTests::PopupType::PriorityPopup, "Popup.A");
    Frames(PopupTests::ShowFrames + 1);
    EXPECT_EQ(Measure(Row("PopupShowCountInSession", "Popup.A")), 1);
    EXPECT_EQ(Measure(Row("PopupCurrentlyShowing", "Popup.A")), 1);
    EXPECT_EQ(Measure(Row("PopupCurrentlyShowing", "Popup.B")), 0);

    // Popup.B opens on the standard layer: its session count rises to 1, yet it does not measure
    // as showing.
    auto other = Show(PopupTests::PopupType::StandardPopup, "Popup.B");
    Frames(PopupTests::ShowFrames + 1);
    EXPECT_EQ(Measure(Row("PopupShowCountInSession", "Popup.B")), 1);
    EXPECT_EQ(Measure(Row("PopupCurrentlyShowing", "Popup.B")), 0) << "only the priority layer counts";
    EXPECT_TRUE(conditionsDebug->Errors().empty());
}

}  // namespace

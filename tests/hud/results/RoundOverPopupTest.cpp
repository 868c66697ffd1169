/*
 * Takes the round-over popup through its life in a simulated ResultsWorld: filling the rows,
 * counting up the totals, switching between contracted and expanded form, remembering that choice,
 * delayed hints and closing. What the popup reads at opening, such as the model, the remote
 * settings and the stored form, is put in the world before Open; after that the tests advance
 * frames or seconds and read the texts, sizes and scales. Two tests exercise the column layout on
 * a bare table without the popup. The picture tests at the end render the draw list and compare
 * pixels and corners with the panel and the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/results/AutoTable.h"
#include "meta/IOfflineLeague.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/hud/results/ResultsTestSupport.h"
#include "ui/pointer/UIPointerController.h"
#include "ui/toasts/GenericToastPopup.h"

namespace ResultsTests {
namespace {

using Row = RoundOverPopup::Row;

// A round the model has been fed: the player's team bid 5 and took 7 (two bags), the opponents were set.
void FeedRound(FakeModel& model) {
    // The round scores already contain the nil bonus and the bag penalty, so a new total is
    // previous plus round score: 180 + 52 = 232 for the player and 90 + 160 = 250 for the
    // opponents. Several tests below rely on these sums.
    model.player = {.bids = 5, .tricks = 7, .roundScore = 52, .bagPenaltyScore = 0, .nilBonus = 0,
                    .previousTotalScore = 180, .roundBags = 2, .totalBags = 6};
    model.opponents = {.bids = 6, .tricks = 6, .roundScore = 160, .bagPenaltyScore = -100, .nilBonus = 100,
                       .previousTotalScore = 90, .roundBags = 0, .totalBags = 1};
}

// Takes the context and the close callback by value and moves them on. Like any helper that
// returns a reference it cannot use ASSERT, so a popup that did not open is reported by throwing.
RoundOverPopup& Open(ResultsWorld& world, ContextPtr context, PopupCloseCallback onClose = {}) {
    world.Show(std::string(RoundOverPopup::PopupId), std::move(context), std::move(onClose));
    auto* popup = world.Find<RoundOverPopup>();
    if (!popup) throw std::runtime_error("the round-over popup did not open");
    return *popup;
}

// Reduces the grid of cells to one flag per row, in row order. A row counts as shown when its cell
// is active in every column.
std::vector<bool> RowsShown(const RoundOverPopup& popup) {
    std::vector<bool> shown;
    for (int row = 0; row < RoundOverPopup::RowCount; ++row) {
        bool all = true;
        bool any = false;
        for (const auto& column : popup.cells) {
            const bool active = column[static_cast<std::size_t>(row)]->ActiveSelf();
            all = all && active;
            any = any || active;
        }
        // The two flags differ exactly when the columns disagree: active, inactive, active gives
        // all false and any true. Such a row fails here and is then returned as hidden.
        EXPECT_EQ(all, any) << "row " << row << " is shown in some columns only";
        shown.push_back(all);
    }
    return shown;
}

float Height(const Runtime::Ref<Runtime::GameObject>& object) { return object->GetTransform().SizeDelta().y; }

TEST(RoundOverPopupTest, TheRowsShowBothTeamsFiguresUnderTheRoundNumber) {
    ResultsWorld world;
    FeedRound(*world.model);
    // The expanded form is the one that shows all seven rows.
    world.store->SetInt(RoundOverPopup::ExpandedPrefsKey, 1);
    auto& popup = Open(world, RoundContext(3));
    EXPECT_EQ(popup.headerText->GetText(), "Round 3");
    EXPECT_EQ(popup.callbackButtonText->GetText(), "Next round");
    // The three lists follow the popup's row order, because the loop uses one index for labels and
    // values: index 3 is round points and index 6 total points.
    const std::vector<std::string> labels{"Tricks / Bid", "Round bags",          "Nil bonus",   "Round points",
                                          "Total bags",   "Penalty at 10 bags", "Total points"};
    // Tricks come before the bid, so 7 taken on a bid of 5 reads 7 / 5. The total is still the
    // previous 180 because no time has passed since opening.
    const std::vector<std::string> left{"7 / 5", "2", "0", "52", "6", "0", "180 / 500"};
    const std::vector<std::string> right{"6 / 6", "0", "100", "160", "1", "-100", "90 / 500"};
    for (std::size_t row = 0; row < labels.size(); ++row) {
        EXPECT_EQ(popup.rowLabelTexts[row]->GetText(), labels[row]) << row;
        EXPECT_EQ(popup.leftValueTexts[row]->GetText(), left[row]) << row;
        EXPECT_EQ(popup.rightValueTexts[row]->GetText(), right[row]) << row;
    }
    EXPECT_EQ(popup.GameScoreTarget(), 500);
    // Starting at -1 means that the expected 0 has to come from the context and cannot be left
    // over from initialisation.
    std::int32_t seat = -1;
    ASSERT_TRUE(popup.PlayerTeamContext());
    popup.PlayerTeamContext()->TryGetAs("player", seat);
    EXPECT_EQ(seat, 0);
    // The same variable is reused, and holds 0 at this point, so a lookup that leaves it untouched
    // fails the check for 1.
    popup.OpponentTeamContext()->TryGetAs("player", seat);
    EXPECT_EQ(seat, 1);
}

TEST(RoundOverPopupTest, TheTotalsCountUpFromThePreviousTotalOverTheTarget) {
    ResultsWorld world;
    FeedRound(*world.model);
    auto& popup = Open(world, RoundContext(2));
    // Read before time moves: the count starts at the previous total, not at zero.
    EXPECT_EQ(popup.leftValueTexts[Row::TotalPoints]->GetText(), "180 / 500");
    world.Seconds(3.5);
    EXPECT_EQ(popup.leftValueTexts[Row::TotalPoints]->GetText(), "232 / 500");
    // 90 + 160 = 250. A count that added the bonus of 100 or the penalty of -100 on top of the
    // round score would end elsewhere.
    EXPECT_EQ(popup.rightValueTexts[Row::TotalPoints]->GetText(), "250 / 500");
}

// One form of the popup with what it should look like. A bagPenaltyTarget of 0 switches the
// penalty off; rows holds one flag per row in the popup's row order.
struct FormCase {
    const char* name;
    bool expanded;
    std::int32_t bagPenaltyTarget;
    std::vector<bool> rows;
    float popupHeight;
    float maskHeight;
};

// Both forms, with and without the bag penalty: which rows show, how tall the body and its mask become,
// and the rounded top the round points have only in the contracted form.
TEST(RoundOverPopupTest, EachFormShowsItsRowsAtItsHeights) {
    // The body is 580 taller than its mask in each case: 800 - 220, 1300 - 720 and 1200 - 620.
    // Dropping the penalty row takes 100 off both expanded heights, while the contracted form does
    // not show that row and keeps its size.
    const std::vector<FormCase> cases{
        {"contracted", false, 10, {false, false, false, true, false, false, true}, 800, 220},
        {"contracted, no bag penalty", false, 0, {false, false, false, true, false, false, true}, 800, 220},
        {"expanded", true, 10, {true, true, true, true, true, true, true}, 1300, 720},
        {"expanded, no bag penalty", true, 0, {true, true, true, true, true, false, true}, 1200, 620},
    };
    for (const FormCase& c : cases) {
        ResultsWorld world;
        FeedRound(*world.model);
        world.store->SetInt(RoundOverPopup::ExpandedPrefsKey, c.expanded ? 1 : 0);
        auto& popup = Open(world, RoundContext(4, c.bagPenaltyTarget));
        // Gives the layout time to settle before sizes are read.
        world.Seconds(0.5);
        EXPECT_EQ(popup.IsPopupExpanded(), c.expanded) << c.name;
        EXPECT_EQ(popup.BagPenaltyEnabled(), c.bagPenaltyTarget != 0) << c.name;
        EXPECT_EQ(RowsShown(popup), c.rows) << c.name;
        EXPECT_FLOAT_EQ(Height(popup.popupParent), c.popupHeight) << c.name;
        EXPECT_FLOAT_EQ(Height(popup.scoreBoardMask), c.maskHeight) << c.name;
        EXPECT_FLOAT_EQ(popup.scoreBoardMask->GetTransform().SizeDelta().x, ResultPopupTemplates::RoundOverWidth);
        for (int column : {RoundOverPopup::Left, RoundOverPopup::Right}) {
            const auto& cell = popup.cells[static_cast<std::size_t>(column)][Row::RoundPoints];
            auto* image = cell->GetComponent<Runtime::Image>();
            // Contracted, round points is the topmost visible row and so carries the rounded
            // corners; expanded, the tricks row lies above it and the cell has no sprite.
            EXPECT_EQ(image->GetSprite(), c.expanded ? nullptr : popup.topRoundedSprite) << c.name;
        }
        EXPECT_EQ(popup.moreInfoButtonText->GetText(), c.expanded ? "Less details" : "More details") << c.name;
        EXPECT_FLOAT_EQ(popup.moreDetailsArrow->GetTransform().LocalEulerAngles().z, c.expanded ? 180.0f : 0.0f);
        // The table's own height follows its rows: 4 + rows x (95 + 4).
        int rows = 0;
        for (bool shown : c.rows) rows += shown ? 1 : 0;
        // Two rows give 4 + 2 x 99 = 202, six give 598 and seven give 697. These stay within the
        // masks of 220, 620 and 720, so a change to row height or spacing has to be matched in the
        // mask heights.
        EXPECT_FLOAT_EQ(popup.autoTable->LaidOutHeight(), 4.0f + static_cast<float>(rows) * 99.0f) << c.name;
    }
}

TEST(RoundOverPopupTest, AFreshInstallOpensAsTheRemoteTableStyleSaysAndStoresIt) {
    struct Case {
        const char* style;
        bool expanded;
    };
    for (const Case c : {Case{"Simplified", false}, Case{"Detailed", true}, Case{"", true}}) {
        ResultsWorld world;
        world.roundSettings.tableStyle = c.style;
        auto& popup = Open(world, RoundContext(1));
        // Nothing is stored in this world before opening, so the remote style is what decides.
        EXPECT_EQ(popup.DefaultRoundOverExpanded(), c.expanded) << c.style;
        EXPECT_EQ(popup.IsPopupExpanded(), c.expanded) << c.style;
        // The fallback of -1 tells a stored 0 from no stored value at all, which proves that the
        // contracted form is written too.
        EXPECT_EQ(world.store->GetInt(RoundOverPopup::ExpandedPrefsKey, -1), c.expanded ? 1 : 0) << c.style;
    }
}

TEST(RoundOverPopupTest, AStoredFormWinsOverTheRemoteTableStyle) {
    ResultsWorld world;
    world.roundSettings.tableStyle = "Detailed";
    // A stored 0 is a choice and must not be taken for a missing value; without it, Detailed would
    // open the popup expanded.
    world.store->SetInt(RoundOverPopup::ExpandedPrefsKey, 0);
    EXPECT_FALSE(Open(world, RoundContext(1)).IsPopupExpanded());
}

// The player's choice outlives the popup: the next round's popup, and the first one after the game is
// started again over the same store, open as the player left it.
TEST(RoundOverPopupTest, TheChosenFormIsKeptForTheNextRoundAndAcrossARestart) {
    // Lives outside the block below, so it is the one value carried from the first world to the
    // second.
    std::int32_t stored = -1;
    {
        ResultsWorld world;
        FeedRound(*world.model);
        auto& first = Open(world, RoundContext(1));
        // The toggle proves nothing unless the popup starts contracted, so the test stops here
        // otherwise.
        ASSERT_FALSE(first.IsPopupExpanded());
        first.ToggleMoreInfo();
        EXPECT_TRUE(first.IsPopupExpanded());
        first.ClosePopup();
        // The popup needs some frames to disappear. Until it has, Find could return the old popup
        // instead of the second one, and once it has, the reference first must not be used again.
        world.Frames(30);
        ASSERT_EQ(world.Find<RoundOverPopup>(), nullptr);
        auto& second = Open(world, RoundContext(2));
        EXPECT_TRUE(second.IsPopupExpanded());
        EXPECT_EQ(RowsShown(second), (std::vector<bool>{true, true, true, true, true, true, true}));
        // And back: contracting is remembered the same way.
        second.ToggleMoreInfo();
        // No frame runs between the two toggles, so the second one arrives while the contraction
        // has barely begun. The form goes from expanded to contracted and back, and 1 is what must
        // be stored.
        second.ToggleMoreInfo();
        second.ClosePopup();
        world.Frames(30);
        stored = world.store->GetInt(RoundOverPopup::ExpandedPrefsKey, -1);
    }
    ASSERT_EQ(stored, 1);
    // A new world stands for the restarted game; it starts with its own store, so the saved number
    // is copied in by hand.
    ResultsWorld restarted;
    restarted.store->SetInt(RoundOverPopup::ExpandedPrefsKey, stored);
    // A remote style that says otherwise no longer matters.
    restarted.roundSettings.tableStyle = "Simplified";
    EXPECT_TRUE(Open(restarted, RoundContext(3)).IsPopupExpanded());
}

TEST(RoundOverPopupTest, TheToggleAnimatesOverAFifthOfASecondAndPostsTheUiChange) {
    ResultsWorld world;
    std::vector<std::string> states;
    // Joins both parts of the notification into one string, so a single comparison covers the
    // element, its state, the order and the number of posts.
    Tarnwick::NotificationManager::AddObserver(std::string(RoundOverPopup::UiChangeNotification),
                                               [&states](const Tarnwick::NotificationPtr& posted) {
                                                   std::string element;
                                                   std::string state;
                                                   posted->data->TryGetAs("uiElement", element);
                                                   posted->data->TryGetAs("uiState", state);
                                                   states.push_back(element + ":" + state);
                                               });
    auto& popup = Open(world, RoundContext(1));
    // Clicks the real button instead of calling ToggleMoreInfo, so the link between the two is
    // tested as well.
    auto* toggle = popup.GetGameObject().FindInChildren("MoreDetailsButton")->GetComponent<Runtime::Button>();
    toggle->Click();
    world.Frames(6);  // 0.1 s: half way
    const float halfWay = Height(popup.popupParent);
    // Strictly between the two heights: a jump straight to the end would fail, and so would an
    // animation that had not started.
    EXPECT_GT(halfWay, 800);
    EXPECT_LT(halfWay, 1300);
    // Together with the first 6 this makes 18 frames, or 0.3 s, which is past the 0.2 s the
    // animation takes.
    world.Frames(12);
    EXPECT_FLOAT_EQ(Height(popup.popupParent), 1300);
    toggle->Click();
    // Read directly after the second click with no frame in between, so the notification is posted
    // when the toggle starts and not when its animation ends.
    EXPECT_EQ(states, (std::vector<std::string>{"RoundOverPopup:expanded", "RoundOverPopup:contracted"}));
}

TEST(RoundOverPopupTest, TheCallToActionClosesThePopupOnce) {
    ResultsWorld world;
    // Closing is reported in two ways, and each has a counter: closes for the callback handed over
    // when showing, onClose for the popup's own event.
    int closes = 0;
    int onClose = 0;
    auto& popup = Open(world, RoundContext(1), [&closes](const ContextPtr&) { ++closes; });
    auto subscription = popup.onClose.Subscribe([&onClose] { ++onClose; });
    popup.ctaButtonComponent->Click();
    // A second request while the first close is still under way; neither counter may go past 1.
    popup.ClosePopup();
    world.Frames(30);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(onClose, 1);
    EXPECT_EQ(world.Find<RoundOverPopup>(), nullptr);
}

TEST(RoundOverPopupTest, UsingThePointDoublerMakesTheCallToActionTappableAndFullSize) {
    ResultsWorld world;
    auto& popup = Open(world, RoundContext(1));
    // The point doubler's offer holds the call to action back until it is answered.
    popup.ctaButtonComponent->SetInteractable(false);
    // Starts from a visibly smaller scale, so ending at 1 shows that the notification restored it.
    popup.ctaButton->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
    Tarnwick::NotificationManager::Post(nullptr, "PointDoublerUsed", MakeContext({{"team", 0}, {"result", 240}}));
    // Leaves time for the button to grow back; the check below allows a small tolerance because
    // the scale is the result of an animation.
    world.Seconds(0.4);
    EXPECT_TRUE(popup.ctaButtonComponent->Interactable());
    EXPECT_NEAR(popup.ctaButton->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

// The settings that decide about the pointing hand, and whether it should appear.
struct PointerCase {
    const char* name;
    std::int64_t roundsPlayed;
    bool unlocked;
    bool active;
    bool shown;
};

TEST(RoundOverPopupTest, ThePointingHandComesAfterItsDelayOnlyForNewPlayers) {
    // Each refusing case breaks one condition and keeps the others favourable: the unlocked and
    // switched-off cases have 0 rounds played, so the number of rounds cannot be what stops the
    // hand.
    const std::vector<PointerCase> cases{{"a new player", 3, false, true, true},
                                         {"ten rounds played", 10, false, true, false},
                                         {"the point doubler unlocked", 0, true, true, false},
                                         {"switched off", 0, false, false, false}};
    for (const PointerCase& c : cases) {
        ResultsWorld world;
        world.roundSettings.pointerActive = c.active;
        world.roundSettings.lifetimeRoundCount = c.roundsPlayed;
        world.roundSettings.pointDoublerUnlocked = c.unlocked;
        auto& popup = Open(world, RoundContext(1));
        // Half a second short of the 5 s delay; the further second below brings the total to 5.5
        // s, just past it.
        world.Seconds(4.5);
        EXPECT_EQ(popup.Pointer(), nullptr) << c.name << ": before its 5 s";
        world.Seconds(1.0);
        // Must be an ASSERT, since the lines after the skip dereference the pointer in the case
        // that shows it.
        ASSERT_EQ(popup.Pointer() != nullptr, c.shown) << c.name;
        if (!c.shown) continue;
        Runtime::RectTransform* hand = popup.Pointer()->PointerTransform();
        ASSERT_NE(hand, nullptr);
        // Compares the addresses of the objects: the hand has to hang directly from the footer, so
        // that it moves along with it.
        EXPECT_EQ(&hand->GetGameObject().GetTransform().Parent()->GetGameObject(), popup.footer.Get());
        EXPECT_FLOAT_EQ(hand->LocalScale().x, 0.75f);
        EXPECT_FLOAT_EQ(hand->LocalEulerAngles().z, 90.0f);
    }
}

TEST(RoundOverPopupTest, APopupClosedBeforeThePointersDelaySpawnsNoPointer) {
    ResultsWorld world;
    world.roundSettings.pointerActive = true;
    auto& popup = Open(world, RoundContext(1));
    popup.ClosePopup();
    // Runs past the 5 s delay, so the wait begun at opening would have ended by now if closing had
    // not called it off.
    world.Seconds(6);
    EXPECT_EQ(world.Find<RoundOverPopup>(), nullptr);
    // Searches the whole tree by name, because the popup that could be asked for its pointer no
    // longer exists.
    EXPECT_EQ(world.root->FindInChildren("HandPointer"), nullptr);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(RoundOverPopupTest, TheToastWaitsItsDelayAndThePointDoublerOnboardingCancelsIt) {
    for (bool cancel : {false, true}) {
        ResultsWorld world;
        // Each pass gets its own world, so a toast cancelled in one cannot affect the other.
        world.roundSettings.toastSources = QuietToasts(true, 2);
        auto& popup = Open(world, RoundContext(1));
        GenericToastPopup* toast = popup.roundOverToastController.Get();
        // The toast object exists from the opening on; being shown is a separate state that comes
        // later.
        ASSERT_NE(toast, nullptr);
        world.Seconds(3);
        EXPECT_FALSE(toast->IsShown());
        // Posted at 3 s while the toast is still waiting, so this covers calling off a pending
        // toast and not hiding a visible one.
        if (cancel) Tarnwick::NotificationManager::Post(nullptr, "PointDoublerRoundOverOnboard");
        // Brings the total to 8 s. The toast's delay therefore has to end somewhere between 3 s
        // and 8 s for the uncancelled pass to succeed.
        world.Seconds(5);
        EXPECT_EQ(toast->IsShown(), !cancel) << (cancel ? "cancelled" : "left alone");
    }
}

TEST(RoundOverPopupTest, ContextKeysOfTheWrongTypeAreLoggedAndTheRestIsShown) {
    ResultsWorld world;
    FeedRound(*world.model);
    auto context = RoundContext(1);
    // Both keys are present but hold the wrong type: text where a round number belongs, and a
    // number in place of the configuration.
    context->Set("round", std::string("third"));
    context->Set("config", 12);
    auto& popup = Open(world, context);
    // The scores come from the model and not from the context, so they survive the two bad keys.
    EXPECT_EQ(popup.leftValueTexts[Row::RoundPoints]->GetText(), "52");
    const auto errors = world.Errors();
    // The count comes first because the next lines index both entries. Their order matters too:
    // config is read, and logged, before round.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"config\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"round\""), std::string::npos) << errors[1];
}

TEST(RoundOverPopupTest, TheStreakBannerComesWithTheFirstFrameWhenTheLeagueSaysSo) {
    for (bool shown : {false, true}) {
        ResultsWorld world;
        world.roundSettings.showWinStreakBanner = shown;
        auto& popup = Open(world, RoundContext(1));
        auto banners = popup.widgetContainer->GetComponentsInChildren<FakeWinStreakBanner>(true);
        // No time has passed since Open, so the banner has to be created during opening. The size
        // check also guards the front() call below.
        ASSERT_EQ(banners.size(), shown ? 1u : 0u);
        if (shown) {
            // Exactly one setup: a second call would count as a failure even though the banner
            // looks the same.
            EXPECT_EQ(banners.front()->setups, 1);
        }
    }
}

// A league with settable answers. Its defaults meet all three conditions for the banner, so a case
// can turn off a single one.
class League final : public Tarnwick::IOfflineLeague {
public:
    bool IsActive() const override { return active; }
    std::int32_t GetCurrentMultiplier() const override { return multiplier; }
    bool IsStreakWidgetActiveRoundOver() const override { return atRoundOver; }
    bool active = true;
    std::int32_t multiplier = 3;
    bool atRoundOver = true;
};

// The banner needs all three: a league running, its streak shown at round over, and a multiplier paying.
TEST(RoundOverPopupTest, TheLeagueDecidesTheStreakBannerOfBothResultsPopups) {
    struct Case {
        bool active;
        std::int32_t multiplier;
        bool atRoundOver;
        bool shown;
    };
    // The first case meets all the conditions and each of the others fails one. A multiplier of 1
    // pays nothing extra, and the last case uses 5 so that the round-over switch alone is to
    // blame.
    for (const Case c : {Case{true, 3, true, true}, Case{false, 3, true, false}, Case{true, 1, true, false},
                         Case{true, 5, false, false}}) {
        ResultsWorld world;
        auto league = std::make_shared<League>();
        league->active = c.active;
        league->multiplier = c.multiplier;
        league->atRoundOver = c.atRoundOver;
        // Registered before the settings are read: FromGameSystems takes no arguments and has to
        // find the league among the services.
        world.services->AddService<Tarnwick::IOfflineLeague>(league);
        EXPECT_EQ(RoundOverPopup::Settings::FromGameSystems().showWinStreakBanner, c.shown);
        EXPECT_EQ(GameOverPopup::Settings::FromGameSystems().showWinStreakBanner, c.shown);
    }
}

// --- The column layout ---

TEST(AutoTableTest, ColumnsShareTheWidthAndStackTheirActiveCellsFromTheTop) {
    ResultsWorld world;
    auto& object = Runtime::GameObject::Create("Table", world.root);
    // A round width keeps the sums simple. Height starts at 0 and is expected to be set by the
    // layout.
    object.GetTransform().SetSizeDelta({1000, 0});
    AutoTable* table = nullptr;
    std::vector<Runtime::GameObject*> columns;
    {
        table = &object.AddComponent<AutoTable>();
        for (int k = 0; k < 3; ++k) {
            auto& column = Runtime::GameObject::Create("Column" + std::to_string(k), &object);
            // Columns and cells hang from the top centre, so vertical positions below are negative
            // distances from the top and horizontal ones are offsets from the middle.
            column.GetTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
            column.GetTransform().SetPivot({0.5f, 1});
            for (int cell = 0; cell < 4; ++cell) {
                auto& child = Runtime::GameObject::Create("Cell" + std::to_string(cell), &column);
                child.GetTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
            }
            columns.push_back(&column);
            AutoTable::TableColumn entry;
            entry.column = column;
            // The middle column is fixed at 400 and the outer two share what is left.
            entry.isAutoWidth = k != 1;
            entry.fixedWidth = k == 1 ? 400 : 0;
            table->columns.push_back(entry);
        }
    }
    // Switched off before the layout runs, so the first column is laid out with three cells while
    // the others have four.
    columns[0]->Children()[1]->SetActive(false);
    table->UpdateLayout();
    world.Seconds(0.3);
    // Three active cells and one inactive: 4 + 3 x 99.
    EXPECT_FLOAT_EQ(columns[0]->GetTransform().SizeDelta().y, 301);
    // Four cells: 4 + 4 x 99 = 400.
    EXPECT_FLOAT_EQ(columns[1]->GetTransform().SizeDelta().y, 400);
    // The table takes the height of its tallest column, not the 301 of its first.
    EXPECT_FLOAT_EQ(object.GetTransform().SizeDelta().y, 400);
    // 1000 - 400 leaves 600, split evenly between the two automatic columns.
    EXPECT_FLOAT_EQ(columns[0]->GetTransform().SizeDelta().x, 300);
    EXPECT_FLOAT_EQ(columns[1]->GetTransform().SizeDelta().x, 400);
    // The table spans -500 to 500, so a 300 wide column at its left edge has its centre at -500 +
    // 150 = -350. The last column mirrors it.
    EXPECT_FLOAT_EQ(columns[0]->GetTransform().AnchoredPosition().x, -350);
    EXPECT_FLOAT_EQ(columns[1]->GetTransform().AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(columns[2]->GetTransform().AnchoredPosition().x, 350);
    // The inactive cell is skipped: the third cell takes the second place.
    const auto cells = columns[0]->Children();
    // The top spacing of 4 plus half the cell height of 95, since a cell is positioned by its
    // middle.
    EXPECT_FLOAT_EQ(cells[0]->GetTransform().AnchoredPosition().y, -4 - 47.5f);
    EXPECT_FLOAT_EQ(cells[2]->GetTransform().AnchoredPosition().y, -4 - 47.5f - 99);
    // A margin of 4 on each side is taken off the column's 300.
    EXPECT_FLOAT_EQ(cells[2]->GetTransform().SizeDelta().x, 300 - 8);
    EXPECT_FLOAT_EQ(cells[2]->GetTransform().SizeDelta().y, 95);
}

TEST(AutoTableTest, WithoutColumnsNothingIsLaidOut) {
    ResultsWorld world;
    auto& object = Runtime::GameObject::Create("Table", world.root);
    // 77 is a height the row formula would not produce: no rows would give 4 and one row 103.
    // Finding it unchanged shows the layout left the table alone.
    object.GetTransform().SetSizeDelta({500, 77});
    auto& table = object.AddComponent<AutoTable>();
    table.UpdateLayout();
    world.Seconds(0.3);
    EXPECT_FLOAT_EQ(object.GetTransform().SizeDelta().y, 77);
}

// --- Pictures ---

Runtime::Color At(const Runtime::Texture& image, Runtime::Vector3 world) {
    return Runtime::Screenshot::PixelAt(image, static_cast<int>(world.x), static_cast<int>(world.y));
}

// Takes the popup's object references directly. With opposite corners at (100, 200) and (300, 260)
// the result is (200, 230).
Runtime::Vector3 Centre(const Runtime::Ref<Runtime::GameObject>& object) {
    const auto corners = object->GetTransform().WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

TEST(RoundOverScreenshot, BothFormsDrawTheirRowsInsideThePanel) {
    for (bool expanded : {false, true}) {
        ResultsWorld world;
        FeedRound(*world.model);
        world.store->SetInt(RoundOverPopup::ExpandedPrefsKey, expanded ? 1 : 0);
        auto& popup = Open(world, RoundContext(3));
        world.Seconds(4);  // the totals have counted up
        // One picture per form, named apart so that the second pass does not replace the first.
        world.Picture(expanded ? "round-over-expanded.png" : "round-over-contracted.png");
        const auto& list = Runtime::UiSystem::Current().GetDrawList();
        const auto image = Runtime::Screenshot::Render(list);
        ASSERT_TRUE(image);
        // The team cells are tinted blue and red; a hidden row draws nothing of its own.
        const Runtime::Color roundPointsLeft =
            At(*image, Centre(popup.cells[0][Row::RoundPoints]) + Runtime::Vector3(-100, 0, 0));
        // Sampled 100 pixels out from the cell's centre, away from the other columns. The channels
        // are compared with each other, so the exact shade may change as long as blue leads.
        EXPECT_GT(roundPointsLeft.b, roundPointsLeft.r) << "the player's column is blue";
        const Runtime::Color roundPointsRight =
            At(*image, Centre(popup.cells[2][Row::RoundPoints]) + Runtime::Vector3(100, 0, 0));
        // Column 2 is the opponents' one and is sampled to the right, mirroring the check above.
        EXPECT_GT(roundPointsRight.r, roundPointsRight.b) << "the opponents' column is red";
        // Every row's cells lie inside the panel and inside the screen.
        const auto panel = popup.popupParent->GetTransform().WorldCorners();
        for (const auto& column : popup.cells)
            for (const auto& cell : column) {
                // Hidden rows are skipped, so the contracted pass checks two rows and the expanded
                // one all seven.
                if (!cell->ActiveInHierarchy()) continue;
                const auto corners = cell->GetTransform().WorldCorners();
                // Corner 0 is the lower left and corner 2 the upper right, so these four
                // comparisons cover all four sides of the cell.
                EXPECT_GE(corners[0].y, panel[0].y);
                EXPECT_LE(corners[2].y, panel[2].y);
                EXPECT_GE(corners[0].x, panel[0].x);
                EXPECT_LE(corners[2].x, panel[2].x);
            }
        EXPECT_GE(panel[0].y, 0);
        EXPECT_LE(panel[2].y, 1920);
        // The call to action sits below the table.
        const auto mask = popup.scoreBoardMask->GetTransform().WorldCorners();
        // The button's top edge against the mask's bottom edge: touching counts as a failure.
        EXPECT_LT(popup.ctaButton->GetTransform().WorldCorners()[2].y, mask[0].y);
        // Both forms must arrive at the same 180 + 52, so the hidden rows do not change the total.
        EXPECT_EQ(popup.leftValueTexts[Row::TotalPoints]->GetText(), "232 / 500");
    }
}

TEST(RoundOverScreenshot, TheExpandedFormFitsAHalfSizeWindow) {
    ResultsWorld world;
    FeedRound(*world.model);
    world.store->SetInt(RoundOverPopup::ExpandedPrefsKey, 1);
    // Set before Open so the popup lays itself out for the small window. The expanded body is 1300
    // units tall, more than the 960 pixels available, so the checks below hold only if it scales
    // down; at half size it takes 650.
    Runtime::Screen::SetSize(540, 960);
    auto& popup = Open(world, RoundContext(7));
    world.Seconds(4);
    world.Picture("round-over-expanded-540.png");
    const auto panel = popup.popupParent->GetTransform().WorldCorners();
    EXPECT_GE(panel[0].x, 0);
    EXPECT_GE(panel[0].y, 0);
    EXPECT_LE(panel[2].x, 540);
    EXPECT_LE(panel[2].y, 960);
    const auto image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
    ASSERT_TRUE(image);
    // Confirms that the rendered image follows the window's size.
    EXPECT_EQ(image->Width(), 540);
}

}  // namespace
}  // namespace ResultsTests

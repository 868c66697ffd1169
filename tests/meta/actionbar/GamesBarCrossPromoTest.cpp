/*
 * Checks the games bar that promotes other games: which buttons it makes from a remote list, what
 * a tap reports and opens, and what the links contain. The fixture swaps the current URL opener
 * for one that records links, so a tap starts nothing outside the test. That opener reads the
 * world's list of posted names, which is how the order of report and link is checked. The remote
 * list has to be set before the bar is built, because the bar reads it on a worker; the fixture
 * then waits for the buttons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ActionBarTestSupport.h"
#include "runtime/platform/UrlOpener.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"

namespace ActionBarTests {
namespace {

using Game = GamesBarCrossPromoController::CrossPromoGames;

// Records each link and whether the tap had been reported on the bus by the time it was opened.
class WatchingOpener final : public Runtime::IUrlOpener {
public:
    // Keeps a reference, not a copy, so that Open sees the posts made up to that moment. The
    // vector has to outlive the opener.
    explicit WatchingOpener(const std::vector<std::string>& posts) : _posts(posts) {}
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        // True only if the tap is the very last post at this moment; any other post between the
        // report and the link would make it false too.
        reportedFirst.push_back(!_posts.empty() && _posts.back() == CrossPromoGame::TapNotification);
        return true;
    }
    std::vector<std::string> opened;
    std::vector<bool> reportedFirst;

private:
    const std::vector<std::string>& _posts;
};

class GamesBarCrossPromoTest : public ::testing::Test, public ActionBarWorld {
protected:
    // The opener already exists here: the world base with its `posted` list is built first, then
    // the members, then this body runs. SetCurrent hands back the opener it replaces, which the
    // destructor puts back for later tests.
    GamesBarCrossPromoTest() { previousOpener = Runtime::UrlOpener::SetCurrent(opener); }
    ~GamesBarCrossPromoTest() override { Runtime::UrlOpener::SetCurrent(previousOpener); }

    // A games bar of its own, its buttons made.
    GamesBarCrossPromoController& GamesBar(std::optional<std::string> list, int maximum = 3) {
        // An unset list writes nothing, so a value left by an earlier bar stays in `remote` unless
        // the test clears it.
        if (list) remote[GamesBarCrossPromoController::ButtonsVariable] = *list;
        GamesBarCrossPromoController* made = nullptr;
        {
            // Holds back the component's waking until the end of this block, so that it finds its
            // container and its maximum already set.
            Runtime::SceneManager::AwakeDeferral deferral;
            auto& bar = Runtime::GameObject::Create("GamesBar", canvas);
            auto& container = Runtime::GameObject::Create("Buttons", &bar);
            made = &bar.AddComponent<GamesBarCrossPromoController>();
            made->buttonsContainer = &container.GetTransform();
            made->maximumButtons = maximum;
        }
        // Returns after the deadline even if the bar never became ready, so a failure then shows
        // in the caller's checks.
        WaitFor([made] { return made->IsInitialized(); });
        return *made;
    }
    static std::string Id(const char* code) { return std::string("Widget.CrossPromoGame.") + code; }

    std::shared_ptr<WatchingOpener> opener = std::make_shared<WatchingOpener>(posted);
    std::shared_ptr<Runtime::IUrlOpener> previousOpener;
};

// The cases cover, in order: an unset list, which gives the two default games; a repeated QGIN,
// where only the first counts; a wrongly cased and an unknown name, both skipped without an error;
// a maximum of 2, which cuts off the third game; and two lists that cannot be read as names, which
// give no buttons and one error.
TEST_F(GamesBarCrossPromoTest, TheBarShowsTheListedGamesOnceEachInTheirOrder) {
    struct Case {
        std::optional<std::string> list;
        int maximum;
        std::vector<std::string> made;
        bool broken;
    };
    const std::vector<Case> cases{
        {std::nullopt, 3, {Id("LSOL"), Id("BHRT")}, false},
        {R"(["QGIN","LSOL","QGIN","BHRT"])", 3, {Id("QGIN"), Id("LSOL"), Id("BHRT")}, false},
        {R"(["lsol","Chess","BHRT"])", 3, {Id("BHRT")}, false},
        {R"(["BHRT","QGIN","LSOL"])", 2, {Id("BHRT"), Id("QGIN")}, false},
        {R"([)", 3, {}, true},
        {R"([1,2])", 3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.value_or("(not set)"));
        // Both are emptied so that a case sees neither the list nor the logged errors of the one
        // before; the two broken cases would otherwise add up to two errors.
        remote.clear();
        debug->Clear();
        auto& bar = GamesBar(c.list, c.maximum);
        EXPECT_EQ(Names(bar.Buttons()), c.made);
        // Counts the widgets in the scene as well, so one that was made but is missing from
        // Buttons() is noticed.
        EXPECT_EQ(bar.buttonsContainer->GetGameObject().Children().size(), c.made.size());
        EXPECT_EQ(debug->Errors().size(), c.broken ? 1u : 0u);
        Runtime::Destroy(bar.GetGameObject());
        loop.RunFrames(1);
    }
}

TEST_F(GamesBarCrossPromoTest, ATapReportsTheGameBeforeItsLinkOpens) {
    auto& bar = GamesBar(R"(["BHRT","QGIN"])");
    // The buttons follow the list, so index 1 is QGIN.
    Runtime::GameObject& widget = *bar.Buttons()[1];
    const void* sender = nullptr;
    std::string reported;
    Tarnwick::NotificationManager::AddObserver(CrossPromoGame::TapNotification, [&](const Tarnwick::NotificationPtr& n) {
        sender = n->sender;
        reported = n->GetString(CrossPromoGame::GameKey);
    });
    widget.GetComponent<Runtime::Button>()->Click();
    EXPECT_EQ(reported, "QGIN");
    // The sender is the button's own game object, not the bar or the component.
    EXPECT_EQ(sender, &widget);
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], GamesBarCrossPromoController::GetURLForGame(Game::QGIN));
    EXPECT_TRUE(opener->reportedFirst[0]);
}

TEST_F(GamesBarCrossPromoTest, AButtonWithoutAGameReportsTheTapAndOpensNothing) {
    auto& bar = GamesBar(R"(["LSOL"])");
    auto& game = *bar.Buttons()[0]->GetComponent<CrossPromoGame>();
    // The value 7 matches none of the games that have a link. HandleClick is called directly, so
    // the exception comes straight back to this test.
    game.gameURL = static_cast<Game>(7);
    try {
        game.HandleClick();
        // Reached only if HandleClick returns without throwing.
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "No URL defined for game: 7");
    }
    // The tap is posted before the link is looked up, so it is counted even though the lookup
    // fails.
    EXPECT_EQ(Posts(CrossPromoGame::TapNotification), 1u);
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(GamesBarCrossPromoTest, EveryLinkIsAnHttpsLinkOfTheCrossPromotionWithACampaignOfItsOwn) {
    std::set<std::string> links;
    for (const Game game : {Game::LSOL, Game::QGIN, Game::BHRT}) {
        const std::string link = GamesBarCrossPromoController::GetURLForGame(game);
        SCOPED_TRACE(link);
        EXPECT_TRUE(Runtime::XdgUrlOpener::IsWebUrl(link));
        EXPECT_EQ(link.rfind("https://", 0), 0u);
        EXPECT_NE(link.find("media_source=Cross_sale"), std::string::npos);
        EXPECT_NE(link.find("channel=CrossPromoActionBar"), std::string::npos);
        // Compares two truths: LSOL must have a deep link and the other games must not.
        EXPECT_EQ(link.find("deep_link=") != std::string::npos, game == Game::LSOL);
        // Keeps the text from the campaign onwards; three different games must leave three
        // different entries in the set.
        links.insert(link.substr(link.find("campaign=")));
    }
    EXPECT_EQ(links.size(), 3u);
}

// The desktop's opener hands only web links on: anything else is refused before a program is started.
TEST_F(GamesBarCrossPromoTest, TheDesktopOpenerRefusesWhatIsNotAWebLink) {
    // The program path does not exist, but a refused link must not get as far as starting it. The
    // cases are an app scheme, a local file, a script and a text that looks like a command line
    // option.
    Runtime::XdgUrlOpener desktop("/nonexistent/url-opener");
    for (const char* link : {"lanternfall://open", "file:///etc/passwd", "javascript:alert(1)", "--help"}) {
        SCOPED_TRACE(link);
        // Without this the errors of earlier links would add to the count of one expected below.
        ClearLog();
        EXPECT_FALSE(desktop.Open(link));
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find("only http and https"), std::string::npos) << Errors()[0];
    }
}

}  // namespace
}  // namespace ActionBarTests

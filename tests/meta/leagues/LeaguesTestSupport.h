/*
 * Sets up what the leagues window needs to run inside a test, then lets the test drive it and read
 * it back. The constructor registers templates, loads the view catalogues, registers the services,
 * files the display rows and builds the popup stage. A test then gives the league a season with
 * StartLeague, shows the window with Open, and looks up objects, texts and components under the
 * canvas. Time moves through the frame loop, so Open, Tap and Seconds decide how far the window
 * has got when it is read.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/actions/league/IPlayerProfileName.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/league/OfflineLeague.h"
#include "meta/leagues/LeagueLeaderboard.h"
#include "meta/leagues/LeaguesHeaderWidgets.h"
#include "meta/leagues/LeaguesPopup.h"
#include "meta/leagues/LeaguesTemplates.h"
#include "rules/display/EngineDisplayDataRow.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/input/Input.h"
#include "runtime/input/InputEvent.h"
#include "runtime/io/DataFolders.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/meta/league/LeagueTestSupport.h"
#include "tests/ui/popups/PopupStage.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/themes/ThemeService.h"
#include "tests/ui/themes/ShippedThemes.h"

namespace LeaguesTests {

using namespace Tarnwick::Spades;
using Tarnwick::OfflineLeagueParticipant;

class FakeProfileName final : public Tarnwick::Actions::IPlayerProfileName {
public:
    std::optional<std::string> PlayerName() const override { return name; }
    // No value until a test sets one. PlayerName() reads it on each call, so a change shows at the
    // next read.
    std::optional<std::string> name;
};

// Every seat shows `player`; nothing else is asked of it here.
class FakeAvatars final : public Tarnwick::IAvatarManager {
public:
    DisplayDataPtr GetAvatar(AvatarType) override { return player; }
    std::vector<DisplayDataPtr> GetAllAvatars() override { return {player}; }
    bool IsUnlocked(const std::string&) override { return true; }
    DisplayDataPtr RandomlyUnlockNewAvatar() override { return nullptr; }
    void SetAvatar(AvatarType, const std::string&) override {}
    std::int32_t GetNumLocked() override { return 0; }
    bool IsUnlockButtonEnabled() override { return false; }
    // Drops the callback and hands back an empty subscription, so a change to `player` is
    // announced to nobody; whoever shows it has to ask again.
    Runtime::Subscription SubscribeAvatarChanged(AvatarChanged) override { return {}; }
    void UnsubscribeAvatarChanged(Runtime::Subscription&) override {}
    // Null until a test sets it, and GetAllAvatars() then returns a list holding one null entry,
    // not an empty list.
    DisplayDataPtr player;
};

// A plain picture of its own colour, so that a screenshot shows which one is drawn.
inline std::shared_ptr<const Runtime::Sprite> Picture(const std::string& name) {
    auto texture = Runtime::Texture::Create(name, 8, 8);
    // The same name gives the same colour within a run. The value of std::hash differs between
    // standard libraries, so colours are for telling pictures apart, not for exact comparison
    // across builds.
    const auto hash = std::hash<std::string>{}(name);
    // Each channel lands in 60..219, which fits a byte and stays off black and white. A hash of
    // 0x010203 (66051) gives 60 + 131 = 191, 60 + 258 % 160 = 158 and 60 + 1 = 61.
    texture->Fill(Runtime::Color::FromRgba8(static_cast<std::uint8_t>(60 + hash % 160),
                                            static_cast<std::uint8_t>(60 + (hash >> 8) % 160),
                                            static_cast<std::uint8_t>(60 + (hash >> 16) % 160)));
    return Runtime::Sprite::Create(name, texture);
}

inline std::string Catalogue() {
    return R"({ "assetType": "PopupViewAssets", "assets": {
        "Popup.LeaguesPopup": { "key": "00000000-0000-4000-8000-00000000e001", "template": "Popup.LeaguesPopup" },
        "Popup.LeaguesTutorial": { "key": "00000000-0000-4000-8000-00000000e002",
                                   "template": "Popup.LeaguesTutorial" } } })";
}
// Kept apart from Catalogue() because a catalogue text carries one assetType for all its entries,
// and these are parts placed inside the window, not popups.
inline std::string PartCatalogue() {
    return R"({ "assetType": "UiPartViewAssets", "assets": {
        "OfflineLeaguePlayerInfoBarTemplate": { "key": "00000000-0000-4000-8000-00000000e011",
                                                "template": "OfflineLeaguePlayerInfoBarTemplate" },
        "OfflineLeaguePromotionZoneTemplate": { "key": "00000000-0000-4000-8000-00000000e012",
                                                "template": "OfflineLeaguePromotionZoneTemplate" },
        "OfflineLeagueDemotionZoneTemplate": { "key": "00000000-0000-4000-8000-00000000e013",
                                               "template": "OfflineLeagueDemotionZoneTemplate" },
        "OfflineLeagueLeagueSlotTemplate": { "key": "00000000-0000-4000-8000-00000000e014",
                                             "template": "OfflineLeagueLeagueSlotTemplate" } } })";
}

// The leagues window over a real league of three tiers (Bronze, Silver, Gold) of ten, on the manual wall
// clock of the league tests (10:00 on 27 December 2026, seasons of one day), with the shipped texts and
// theme, the popup manager and frames of 1/60 s.
class LeaguesWorld : public UiTest::UiServicesWorld {
public:
    explicit LeaguesWorld(const std::string& language = "en") {
        // Set before the shipped texts and themes are loaded below. The persistent and temp
        // folders lie under the world's own root; the resources folder is the one the build names.
        Runtime::DataFolders::SetCurrent(
            Runtime::DataFolders(root / "persistent", SPADES_RESOURCES_DIR, root / "temp"));
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        LeaguesTemplates::Register(templates);
        WinStreakTemplates::Register(templates);
        // Passes in the league world's own recorder, which is why ErrorsContaining reads that
        // recorder as well as Errors().
        InstallServices(Catalogue(), "Popups.json", leagueWorld.debug, objectives);
        catalogue->LoadFile(PartCatalogue(), "UiParts.json", *system);
        catalogue->LoadFile(WinStreakTests::WidgetCatalogue(), "Widgets.json", *system);
        themes = UiTest::ShippedThemes();
        services->AddService<Tarnwick::ThemeSystem::ThemeService>(themes);
        // The same game data object that AddTierDisplay and AddAvatar file their rows into, so
        // rows filed after this line still reach it.
        services->AddService<Tarnwick::IGameData>(leagueWorld.gameData);
        services->AddService<Tarnwick::IStatistics>(leagueWorld.statistics);
        services->AddService<Tarnwick::Actions::IPlayerProfileName>(profile);
        services->AddService<Tarnwick::IAvatarManager>(avatars);
        AddTierDisplay("Bronze", "", "Bronze Plain");
        // Silver and Gold have a text key beside the plain name "unused": if "unused" turns up on
        // screen, the plain name was shown in place of the localized one.
        AddTierDisplay("Silver", "leagueTierSilver.displayName", "unused");
        AddTierDisplay("Gold", "leagueTierGold.displayName", "unused");
        // StartLeague gives its bots avatar1; the other rows are there for tests that set
        // displayDataName themselves.
        for (int i = 1; i <= 12; ++i) AddAvatar("avatar" + std::to_string(i));
        AddAvatar("myAvatar");
        WinStreakTests::InstallShippedTexts(loop, textsHandle, language);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        canvas = stage.root;
        canvasHandle = canvas;
        loop.RunFrames(1);
        // Set after the first frame, so the start-up frame still runs on the clock's earlier step.
        // Seconds() counts 60 frames to the second and is wrong if this step changes.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
        // Comes last so that messages logged during set-up do not count in a test's own log
        // checks.
        ClearLog();
    }
    ~LeaguesWorld() {
        // The handles are used here, not the raw pointers, because a test may already have
        // destroyed one of these objects; Get() then gives null and the object is skipped.
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        // Lets the destruction be carried out while the members are still alive, as they go only
        // after this body ends.
        loop.RunFrames(1);
    }

    // `name` serves as both the display's name and the row's name, so it has to match the tier
    // name by which the row is looked up. The two pictures get different names so that the open
    // and the locked look can be told apart.
    void AddTierDisplay(const std::string& name, const std::string& locKey, const std::string& displayName) {
        auto display = std::make_shared<Tarnwick::OfflineLeagueTierDisplayData>();
        display->name = name;
        display->displayName = displayName;
        display->displayNameLocKey = locKey;
        display->icon = Picture(name + ".icon");
        display->iconLocked = Picture(name + ".locked");
        // Kept in the order of the calls: after the constructor, index 0 is Bronze, 1 is Silver
        // and 2 is Gold, and a test can compare a drawn sprite with the icon held here.
        tierDisplays.push_back(display);
        leagueWorld.gameData->AddFiledAs<Tarnwick::EngineDisplayData>(
            std::make_shared<Tarnwick::EngineDisplayDataRow>(name, Tarnwick::DataAssetRef(display)));
    }
    void AddAvatar(const std::string& name) {
        auto display = std::make_shared<Tarnwick::GenericDisplayData>();
        display->name = name;
        display->icon = Picture(name);
        leagueWorld.gameData->AddFiledAs<Tarnwick::EngineDisplayData>(
            std::make_shared<Tarnwick::EngineDisplayDataRow>(name, Tarnwick::DataAssetRef(display)));
    }

    // A season opened today whose bots keep their scores; `tier` is the player's. Ranks follow the scores.
    LeagueTests::SeasonBuilder Season() const { return LeagueTests::SeasonBuilder(LeagueTests::LeagueWorld::Today()); }
    // The league is made and registered on the first call only. Later calls restore the new season
    // into the same object, so the registered service and references already handed out stay
    // valid.
    Tarnwick::OfflineLeague& StartLeague(const LeagueTests::StoredLeague& season) {
        if (!league) {
            league = std::shared_ptr<Tarnwick::OfflineLeague>(leagueWorld.MakeLeague());
            services->AddService<Tarnwick::IOfflineLeague>(league);
        }
        league->Restore(season);
        return *league;
    }
    // The player (score `playerScore`) among nine bots in `tier` (and full tiers below it).
    Tarnwick::OfflineLeague& StartLeague(std::int32_t tier, std::int64_t playerScore,
                                         std::vector<std::int64_t> bots = {900, 800, 700, 600, 500, 400, 300, 200, 100},
                                         std::int32_t promotion = 3, std::int32_t demotion = 3) {
        // With tier 2, a score of 450 and the default bots, five bots (900 to 500) are ahead and
        // the player is 6th. Tier 2 holds ten only if `bots` has nine entries; another length
        // gives a smaller or larger tier.
        auto season = Season();
        season.season.currentPromotionZone = promotion;
        season.season.currentDemotionZone = demotion;
        // Starts at 1, so a player in tier 1 gets no extra bots. For tier 3 it fills tiers 1 and 2
        // with ten bots each, which makes 30 participants with the player's own tier. Tiers above
        // the player's get none.
        for (std::int32_t below = 1; below < tier; ++below)
            season.Bots(below, {90, 80, 70, 60, 50, 40, 30, 20, 10, 5});
        season.Player(tier, playerScore).Bots(tier, bots);
        // Gives the bots of every tier a picture the constructor has filed. The player is left
        // out, so its own display name stays as the builder set it.
        for (auto& participant : season.season.participants)
            if (!participant->isPlayer) participant->displayDataName = "avatar1";
        return StartLeague(season.season);
    }

    // ShowPopup only starts the showing and its result is dropped; the 66 frames run by
    // Seconds(1.1) carry it on. Returns null if no leagues window is under the canvas by then.
    LeaguesPopup* Open(Tarnwick::ContextPtr context = nullptr) {
        manager->ShowPopup(PopupType::Window, LeaguesTemplates::PopupId, std::move(context), {}, 1.0f).Forget();
        Seconds(1.1);
        return Find<LeaguesPopup>();
    }
    // Gives the last live match in search order, or null. When several are present, the later one
    // wins, so use FindAll where the count matters.
    template <class T>
    T* Find() const {
        T* found = nullptr;
        for (T* component : canvas->GetComponentsInChildren<T>(true))
            if (!component->IsDestroyed()) found = component;
        return found;
    }
    // Skips components already marked as destroyed, since they can still be listed in the tree
    // until a frame has removed them.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> all;
        for (T* component : canvas->GetComponentsInChildren<T>(true))
            if (!component->IsDestroyed()) all.push_back(component);
        return all;
    }
    Runtime::GameObject* Named(const std::string& name) const { return canvas->FindInChildren(name); }
    std::string TextOf(const std::string& name) const {
        Runtime::GameObject* object = Named(name);
        // A missing object or a missing label gives a marker such as "<no Rows>", so a comparison
        // fails with a readable message and no null is followed.
        auto* text = object ? object->GetComponent<Runtime::Text>() : nullptr;
        return text ? text->GetText() : "<no " + name + ">";
    }
    // The names of the leaderboard's children in list order.
    std::vector<std::string> BoardChildren() const {
        // Stays empty when there is no "Rows" object, which looks the same as a board without
        // rows.
        std::vector<std::string> names;
        if (Runtime::GameObject* rows = Named("Rows"))
            for (Runtime::GameObject* child : rows->Children()) names.push_back(child->Name());
        return names;
    }
    // Presses at the object's centre: opposite corners (100, 200) and (300, 260) give (200, 230).
    // The events carry a position and no target, so whatever lies on top at that point takes the
    // press. Down and up go in separate frames so that they are handled one after the other.
    void Tap(const Runtime::GameObject& object) {
        const auto c = object.GetTransform().WorldCorners();
        const Runtime::Vector2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        Runtime::Input::Queue(Runtime::InputEvent::Down(at));
        loop.RunFrames(1);
        Runtime::Input::Queue(Runtime::InputEvent::Up(at));
        loop.RunFrames(1);
    }
    // The 0.5 rounds to the nearest frame, as the cast alone would cut off a product that falls
    // just short: 1.1 s gives 66.5, hence 66 frames. Less than half a frame runs nothing.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
    // Does nothing unless the environment variable is set. `name` must bring its own file
    // extension, as none is added.
    static void Shot(const std::string& name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }
    // Searches two logs, first the world's and then the league recorder's. A line held by both is
    // listed twice, so a test that counts must allow for that.
    std::vector<std::string> ErrorsContaining(const std::string& part) {
        std::vector<std::string> found;
        for (const auto& line : Errors())
            if (line.find(part) != std::string::npos) found.push_back(line);
        for (const auto& line : leagueWorld.debug->Texts(TestSupport::RecordingDebug::Level::Error))
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

    // Declared first, so among the members of this class it is built before the others and
    // destroyed after them, the league made from it included.
    LeagueTests::LeagueWorld leagueWorld;
    // Null until the first StartLeague call.
    std::shared_ptr<Tarnwick::OfflineLeague> league;
    std::shared_ptr<FakeProfileName> profile = std::make_shared<FakeProfileName>();
    std::shared_ptr<FakeAvatars> avatars = std::make_shared<FakeAvatars>();
    std::shared_ptr<Tarnwick::ThemeSystem::ThemeService> themes;
    std::vector<std::shared_ptr<Tarnwick::OfflineLeagueTierDisplayData>> tierDisplays;
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    PopupManager* manager = nullptr;
    // A plain pointer for quick access, valid while the stage stands; canvasHandle refers to the
    // same object and can tell when it is gone.
    Runtime::GameObject* canvas = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

}  // namespace LeaguesTests

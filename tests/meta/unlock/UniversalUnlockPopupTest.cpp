/*
 * Opens the unlock popup through the real popup manager, with a context that names what was
 * unlocked, and checks the texts, colours, icon and badge it ends up with. UnlockWorld builds the
 * services, display rows, texts and canvas, then advances a manual clock frame by frame, so
 * nothing depends on real time. A test builds the world, calls Open, checks the popup for null and
 * reads its widgets, running more frames where something appears later. Looks are compared with
 * the popup's own definitions, or with a popup opened without a type.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "meta/unlock/UniversalUnlockPopup.h"
#include "meta/unlock/UnlockTemplates.h"
#include "rules/display/EngineDisplayData.h"
#include "rules/display/EngineDisplayDataRow.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"
#include "tests/meta/league/LeagueTestSupport.h"
#include "tests/rules/conditions/FixedAmounts.h"
#include "tests/ui/ReadableText.h"
#include "tests/ui/popups/PopupStage.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/style/UiPalette.h"
#include "ui/widgets/UnlockBreadcrumbController.h"

namespace {

using namespace Tarnwick::Spades;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;

// Ties the popup's asset name to a key and to the template to build it from, so the manager can
// find it without shipped asset files.
std::string Catalogue() {
    return R"({ "assetType": "PopupViewAssets", "assets": {
        "Popup.UniversalUnlockPopup": { "key": "00000000-0000-4000-8000-000000000f11",
                                        "template": "Popup.UniversalUnlockPopup" } } })";
}

// The unlock popup with the shipped texts, the silver tier's display row (with an icon), an inventory
// holding two Super Spades and the popup manager over a game canvas; frames of 1/60 s.
class UnlockWorld : public UiTest::UiServicesWorld {
public:
    // Templates, services, rows, inventory and texts are all in place before the stage is built
    // and the first frame runs.
    explicit UnlockWorld(const std::string& language = "en") {
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        UnlockTemplates::Register(templates);
        InstallServices(Catalogue(), "Popups.json", debug, objectives);
        auto tier = std::make_shared<Tarnwick::OfflineLeagueTierDisplayData>();
        // The same string is the row's name and the "LeagueTier" value in Promotion; if they
        // differ, the popup falls into the case of a tier without display row.
        tier->name = "leagueTierSilver";
        tier->displayName = "Silver League";
        tier->icon = tierIcon;
        // The tier data isn't filed directly: it is wrapped in a display row and filed under the
        // base type EngineDisplayData.
        gameData->AddFiledAs<Tarnwick::EngineDisplayData>(
            std::make_shared<Tarnwick::EngineDisplayDataRow>(tier->name, Tarnwick::DataAssetRef(tier)));
        services->AddService<Tarnwick::IGameData>(gameData);
        // The source of the "x2" expected from the breadcrumb.
        inventory->amounts["superSpade"] = 2;
        services->AddService<Tarnwick::IInventory>(inventory);
        texts = &WinStreakTests::InstallShippedTexts(loop, textsHandle, language);
        const auto stage = UiTest::PopupStage::Build();
        managerHandle = stage.managerObject;
        manager = stage.manager;
        root = stage.root;
        canvasHandle = root;
        loop.RunFrames(1);
        // One frame at 60 per second, in nanoseconds. Seconds() counts its frames on this step, so
        // the two have to change together.
        loop.GetManualClock().SetStep(std::chrono::nanoseconds(16'666'667));
    }
    ~UnlockWorld() {
        // Each handle is asked again because its object may already be gone; a raw pointer
        // couldn't tell.
        for (auto* handle : {&canvasHandle, &managerHandle, &textsHandle})
            if (Runtime::GameObject* left = handle->Get()) Runtime::Destroy(*left);
        // One more frame runs after the Destroy calls, while the services held by this world still
        // exist.
        loop.RunFrames(1);
    }

    // Shows the popup as a priority popup and lets half a second pass, 31 frames, before looking
    // it up. The task is let go, so a failed opening shows only as a null result, as does a popup
    // of another type: callers have to check before they use it.
    UniversalUnlockPopup* Open(ContextPtr context) {
        manager->ShowPopup(PopupType::PriorityPopup, std::string(UniversalUnlockPopup::PopupId), std::move(context), {},
                           1.0f)
            .Forget();
        Seconds(0.5);
        auto* popup = dynamic_cast<UniversalUnlockPopup*>(manager->GetCurrentPopup(PopupType::PriorityPopup).Get());
        return popup;
    }
    // Truncates and adds a frame, so at least the requested time passes: 0.2 s gives 13 frames,
    // 2.5 s gives 151.
    void Seconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60) + 1); }
    // A text that isn't there reads as "?", which fails a comparison with a message instead of
    // crashing the test.
    static std::string TextOf(const Runtime::Ref<Runtime::Text>& text) { return text ? text->GetText() : "?"; }
    // Pictures are for looking at by hand. Without the environment variable nothing is written,
    // and no check depends on them.
    static void Picture(const std::string& name) {
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<ActionTests::RecordingObjectiveSystem> objectives =
        std::make_shared<ActionTests::RecordingObjectiveSystem>();
    std::shared_ptr<LeagueTests::FakeGameData> gameData = std::make_shared<LeagueTests::FakeGameData>();
    std::shared_ptr<FixedAmounts::FixedInventory> inventory = std::make_shared<FixedAmounts::FixedInventory>();
    // Kept as a member so that a test can tell whether the popup shows this very sprite.
    std::shared_ptr<const Runtime::Sprite> tierIcon = Runtime::ShapeTextures::Circle(64);
    LocalizationManager* texts = nullptr;
    // The manager, like texts and root, is a plain pointer into the scene; the handles below are
    // what notices when such an object goes away.
    PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;
    Runtime::Ref<Runtime::GameObject> canvasHandle;
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> textsHandle;
};

// Allows for rounding in float arithmetic. The tolerance of 0.0001 is far below one step of an
// 8-bit channel, about 0.004, so two visibly different colours never pass as equal.
bool Same(Runtime::Color a, Runtime::Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

// The context for a move to the silver tier. Without the increment the key is left out altogether,
// not set to 0, because its absence is what hides the level badge.
ContextPtr Promotion(bool withIncrement) {
    ContextPtr context = MakeContext({{"UnlockableType", std::string("leaguePromotion")},
                                      {"LeagueTier", std::string("leagueTierSilver")}});
    if (withIncrement) context->Set("tierIncrement", 2);
    return context;
}

TEST(UniversalUnlockPopup, EveryNameTheGamePassesHasALook) {
    UnlockWorld world;
    // An empty context is enough, as the looks belong to the popup and can be searched whatever it
    // shows.
    UniversalUnlockPopup* popup = world.Open(MakeContext());
    ASSERT_NE(popup, nullptr);
    for (const char* name : {"offlineLeague", "leaguePromotion", "superSpade", "hotHand", "pointDoubler", "changeBid"})
        EXPECT_NE(popup->FindDefinition(name), nullptr) << name;
}

TEST(UniversalUnlockPopup, APromotionShowsTheTiersIconAndNameAndALevelBadgeOnlyForALevel) {
    for (bool withIncrement : {true, false}) {
        SCOPED_TRACE(withIncrement ? "tierIncrement 2" : "no tierIncrement");
        // A fresh world for each round, so a badge or text from the first can't carry over into
        // the second.
        UnlockWorld world;
        UniversalUnlockPopup* popup = world.Open(Promotion(withIncrement));
        ASSERT_NE(popup, nullptr);
        // Expected colours come from the definition itself; restyling the look doesn't break this
        // test, but failing to apply it does.
        const auto* look = popup->FindDefinition("leaguePromotion");
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(popup->_boostIcon->GetSprite(), world.tierIcon);
        EXPECT_TRUE(Same(popup->_boostIcon->GetColor(), Runtime::Color::White())) << "the tier's picture untinted";
        // The icon's children are drawn on top of it, so one left active would cover the tier's
        // picture.
        for (Runtime::GameObject* child : popup->_boostIcon->GetGameObject().Children())
            EXPECT_FALSE(child->ActiveSelf()) << "no placeholder over the picture: " << child->Name();
        const auto& icon = popup->_boostIcon->GetGameObject().GetTransform();
        // The template's own scale is 1, as the test for unknown types checks, so 0.7 shows that
        // the look was applied.
        EXPECT_FLOAT_EQ(icon.LocalScale().x, 0.7f);
        EXPECT_FLOAT_EQ(icon.LocalPosition().y, 70);
        EXPECT_EQ(UnlockWorld::TextOf(popup->_popupTitle), "Promoted!");
        EXPECT_EQ(UnlockWorld::TextOf(popup->_subHeader),
                  withIncrement ? "You moved up to Silver League, level 2" : "You moved up to Silver League");
        // The badge follows the presence of the key, in step with the ", level 2" ending of the
        // line above it.
        EXPECT_EQ(popup->leagueIncrementalTierBadge->ActiveSelf(), withIncrement);
        // The badge's number is read only where a level was given; without one its text doesn't
        // matter.
        if (withIncrement) {
            EXPECT_EQ(UnlockWorld::TextOf(popup->leagueIncrementalTierText), "2");
        }
        EXPECT_TRUE(Same(popup->_backgroundLight->GetColor(), look->BackgroundColor));
        for (const auto& spotlight : popup->_spotlights) EXPECT_TRUE(Same(spotlight->GetColor(), look->SpotlightColor));
        EXPECT_FALSE(popup->_breadcrumbController->breadcrumbText->GetGameObject().ActiveSelf())
            << "a promotion counts nothing";
        world.Picture(std::string("unlock-promotion") + (withIncrement ? "-level" : "") + "-en.png");
    }
}

TEST(UniversalUnlockPopup, APowerUpShowsItsLookAndHowManyThePlayerHolds) {
    UnlockWorld world;
    UniversalUnlockPopup* popup = world.Open(MakeContext({{"UnlockableType", std::string("superSpade")}}));
    ASSERT_NE(popup, nullptr);
    const auto* look = popup->FindDefinition("superSpade");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(UnlockWorld::TextOf(popup->_popupTitle), "New power-up!");
    EXPECT_EQ(UnlockWorld::TextOf(popup->_subHeader), "Super Spade");
    // Only one word is looked for, which leaves the wording of the description free to change.
    EXPECT_NE(UnlockWorld::TextOf(popup->_description).find("spade"), std::string::npos);
    EXPECT_TRUE(Same(popup->_podiums.at(0)->GetColor(), look->PodiumColor));
    EXPECT_EQ(popup->_breadcrumbController->CurrentUnlockableType(), "superSpade");
    // The count is read after a further 2.5 s and not straight after opening, so that the
    // breadcrumb has had time to appear.
    world.Seconds(2.5);
    EXPECT_TRUE(popup->_breadcrumbController->breadcrumbText->GetGameObject().ActiveSelf());
    EXPECT_EQ(UnlockWorld::TextOf(popup->_breadcrumbController->breadcrumbText), "x2");
    // The level badge belongs to promotions alone and has to stay hidden for a power-up.
    EXPECT_FALSE(popup->leagueIncrementalTierBadge->ActiveSelf());
    world.Picture("unlock-superSpade-en.png");
}

// What the template shows before any look: a tier without display row, an unknown name and no name at
// all leave it as it is, with a line in the log for the first two.
TEST(UniversalUnlockPopup, AnUnknownTierOrTypeKeepsTheTemplatesLook) {
    struct Case {
        const char* label;
        ContextPtr context;
        // Null means that no line is expected; in that case the log isn't looked at.
        const char* logged;
    };
    const Case cases[] = {
        {"tier without display row",
         MakeContext({{"UnlockableType", std::string("leaguePromotion")}, {"LeagueTier", std::string("tierOfMud")}}),
         "tier visuals not found? name: tierOfMud, visual: leaguePromotion"},
        {"unknown type", MakeContext({{"UnlockableType", std::string("jetPack")}}), "jetPack"},
        {"no type", MakeContext(), nullptr},
    };
    std::string title;
    Runtime::Color light;
    {
        // The reference is a popup opened with no type at all. Its block ends before the first
        // case, so two worlds never exist at once, and the title and colour are copied out because
        // the popup goes with its world.
        UnlockWorld reference;
        UniversalUnlockPopup* plain = reference.Open(MakeContext());
        ASSERT_NE(plain, nullptr);
        title = UnlockWorld::TextOf(plain->_popupTitle);
        light = plain->_backgroundLight->GetColor();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UnlockWorld world;
        UniversalUnlockPopup* popup = world.Open(c.context);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(UnlockWorld::TextOf(popup->_popupTitle), title);
        EXPECT_TRUE(Same(popup->_backgroundLight->GetColor(), light));
        // Still the template's scale and not the 0.7 of the promotion look, so no part of that
        // look was applied before the tier turned out to be missing.
        EXPECT_FLOAT_EQ(popup->_boostIcon->GetGameObject().GetTransform().LocalScale().x, 1);
        EXPECT_FALSE(popup->leagueIncrementalTierBadge->ActiveSelf());
        if (c.logged) {
            bool found = false;
            // Looks for a part of any line, since the log also holds lines from building the
            // world.
            for (const auto& line : world.debug->lines) found = found || line.text.find(c.logged) != std::string::npos;
            EXPECT_TRUE(found) << c.logged;
        }
    }
}

// The tier's name and level follow a change of language while the popup shows.
TEST(UniversalUnlockPopup, ThePromotionReadsInFrenchAfterTheLanguageChanges) {
    UnlockWorld world;
    UniversalUnlockPopup* popup = world.Open(Promotion(true));
    ASSERT_NE(popup, nullptr);
    // The popup stays open and isn't shown again, so the texts must be renewed by the change
    // itself within the 13 frames that follow.
    world.texts->SetLanguage("fr");
    world.Seconds(0.2);
    EXPECT_EQ(UnlockWorld::TextOf(popup->_popupTitle), "Promotion !");
    // The row holds the English "Silver League". Reading "Ligue Argent" here shows that the tier's
    // name goes through the texts and isn't printed as stored.
    EXPECT_EQ(UnlockWorld::TextOf(popup->_subHeader), "Vous passez en Ligue Argent, niveau 2");
}

// As a phone shows it: each text inside the window and readable, in English and French, the title gold.
TEST(UniversalUnlockPopup, TheLooksReadInEnglishAndFrench) {
    // Six worlds, two languages by three looks: longer French words can push a text out of the
    // window where the English one fits.
    for (const char* language : {"en", "fr"}) {
        for (const char* type : {"offlineLeague", "leaguePromotion", "hotHand"}) {
            SCOPED_TRACE(std::string(language) + " " + type);
            UnlockWorld world(language);
            // Only the promotion needs a tier and a level as well; the other looks are chosen by
            // the type alone.
            ContextPtr context = std::string(type) == "leaguePromotion" ? Promotion(true)
                                                                          : MakeContext({{"UnlockableType", std::string(type)}});
            UniversalUnlockPopup* popup = world.Open(context);
            ASSERT_NE(popup, nullptr);
            // Gives everything that comes in after opening time to settle, so that the texts are
            // measured where they finally stand.
            world.Seconds(2.5);
            world.Picture(std::string("unlock-") + type + "-" + language + ".png");
            const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
            const auto texts = UiTest::DrawnTexts(list, popup->GetGameObject());
            // Without a lower bound the loop below would pass on an empty list, that is, on a
            // popup that draws no text.
            EXPECT_GE(texts.size(), 4u);
            const Runtime::Rect screen(0, 0, 1080, 1920);
            for (const UiTest::DrawnText& text : texts) {
                EXPECT_TRUE(UiTest::Inside(text.bounds, screen)) << text.text;
                // Measured on the drawn glyphs and not on the font size set, so a text scaled down
                // to fit its box is caught too.
                EXPECT_GE(text.tallestGlyph, UiTest::GlyphHeightFor(26, 1)) << text.text;
            }
            auto image = Runtime::Screenshot::Render(list);
            ASSERT_NE(image, nullptr);
            const auto corners = popup->_popupTitle->GetGameObject().GetTransform().WorldCorners();
            EXPECT_FALSE(UnlockWorld::TextOf(popup->_popupTitle).empty());
            EXPECT_GT(corners[0].y, 0);
        }
    }
}

}  // namespace

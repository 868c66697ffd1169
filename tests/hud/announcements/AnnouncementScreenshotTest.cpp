/*
 * Plays two announcement templates over a dealt table, renders the UI's draw list to an image and
 * samples pixels and corners where the banner should be. AnnouncedTable does the whole setup in
 * its constructor, so a test only starts a play, runs a fixed number of frames and looks up the
 * object the manager built for that name. The frame count before the picture matters, since the
 * templates animate and the checks describe one moment of them. A further 100 frames let the play
 * end, and its task must then report success.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/assets/AssetInstantiator.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "hud/announcements/AnnouncementManager.h"
#include "hud/announcements/AnnouncementTemplates.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UiSystem.h"
#include "tests/table/choreography/TableWorld.h"
#include "ui/localization/LocalizationManager.h"

namespace {

using Tarnwick::Spades::AnnouncementManager;
using Tarnwick::Spades::AnnouncementStyle;

// Writes a picture only when SPADES_SCREENSHOT_DIR is set; without it the tests still render and
// check their pixels but leave no file behind.
void Write(const Runtime::DrawList& list, const std::string& name) {
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/" + name);
}

// The dealt table on its felt with the announcement canvas over it (the VFX layer), the game's
// announcement templates in the catalogue and their English texts.
class AnnouncedTable : public ChoreographyTests::TableWorld {
public:
    AnnouncedTable() {
        Prepare();
        DealAndSettle();
        Tarnwick::Spades::AnnouncementTemplates::Register(system->Templates());
        std::string assets;
        // The counter is raised before it is printed, so the keys end in 501, 502 and so on. Its
        // three digits complete the nine zeros to the twelve digits of a key's last group, which
        // holds as long as the number stays below 1000.
        int key = 500;
        for (const auto& id : Tarnwick::Spades::AnnouncementTemplates::Ids()) {
            // The comma goes before each entry except the first, so the JSON has no trailing
            // comma.
            if (!assets.empty()) assets += ",";
            assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-000000000" + std::to_string(++key) +
                      "\", \"template\": \"" + id + "\" }";
        }
        catalogue = std::make_shared<Tarnwick::GameAsset::GameAssetDataHolder>();
        catalogue->LoadFile(R"({ "assetType": "AnnouncementViewAssets", "assets": {)" + assets + "} }",
                            "Announcements.json", *system);
        services->AddService<Tarnwick::GameAsset::IAssetInstantiator>(
            std::make_shared<Tarnwick::GameAsset::AssetInstantiator>());
        services->AddService<Tarnwick::GameAsset::IGameAssetData>(catalogue);

        auto& localization =
            Runtime::GameObject::Create("Localization").AddComponent<Tarnwick::Spades::LocalizationManager>();
        // The second argument bounds the wait, so a localization that never becomes ready cannot
        // hang the test here.
        loop.RunUntil([&localization] { return localization.IsReady(); }, 10);
        // Only the texts of the two announcements played here are needed; "Bid made!" is what the
        // first test later expects to read in the title.
        localization.SetTable("en", {{"announcement_bidMet", "Bid made!"},
                                     {"announcement_incredibleRound", "Incredible round!"}});

        auto& announcementCanvas = Runtime::GameObject::Create("AnnouncementCanvas", canvasObject);
        announcementCanvas.GetTransform().StretchToParent();
        auto& drawn = announcementCanvas.AddComponent<Runtime::Canvas>();
        // This canvas is a child of the table's canvas, so it overrides sorting to be ordered by
        // its own VFX layer.
        drawn.SetOverrideSorting(true);
        drawn.SetSortingLayerName("VFX");
        // The game object owns the manager; the world keeps only a pointer to it for the tests.
        manager = &announcementCanvas.AddComponent<AnnouncementManager>();
        manager->SetAnnouncementParent(&announcementCanvas);
        manager->SetAnnouncementCanvas(&drawn);
        loop.RunFrames(1);
    }

    std::shared_ptr<Tarnwick::GameAsset::GameAssetDataHolder> catalogue;
    AnnouncementManager* manager = nullptr;
};

// The banner's ring in the announcement's colour, its dark panel and the white title over the felt,
// the spade above it.
TEST(AnnouncementScreenshot, TheBidMetBurstOverTheTable) {
    AnnouncedTable world;
    // The play runs on over the coming frames, and the task kept here is checked only at the end
    // of the test.
    auto play = world.manager->PlayAnnouncement("Announcement.BidMet", 0, -1, AnnouncementStyle::DelayNoSkip, nullptr);
    world.loop.RunFrames(25);  // 0.5 s: popped in, not yet flying
    Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.BidMet");
    // Fatal on null, because the lookups below dereference the object.
    ASSERT_NE(root, nullptr);
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    Write(list, "announcement-bid-met.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    // The checks take corner 0 as lower left, 1 as upper left and 2 as lying on the right side,
    // with y growing upwards. World units serve directly as pixel coordinates in the image.
    const auto banner = root->FindInChildren("Banner")->GetTransform().WorldCorners();
    const auto spade = root->FindInChildren("Spade")->GetTransform().WorldCorners();
    // The ring: green; just inside it, the dark panel.
    const Runtime::Color ring = Runtime::Screenshot::PixelAt(*image, static_cast<int>(banner[0].x + 5),
                                                             static_cast<int>((banner[0].y + banner[1].y) / 2));
    // Green has to lead red by a margin instead of matching an exact colour, so blending with the
    // felt does not break the test: green 0.5 with red 0.3 passes.
    EXPECT_GT(ring.g, ring.r + 0.15f);
    // Sampled 60 in from the left edge and 24 up from the bottom, far enough in to clear the ring.
    // The three channels may add up to less than 0.8 out of 3, so a grey of 0.2 passes with 0.6.
    const Runtime::Color panel = Runtime::Screenshot::PixelAt(*image, static_cast<int>(banner[0].x + 60),
                                                              static_cast<int>(banner[0].y + 24));
    EXPECT_LT(panel.r + panel.g + panel.b, 0.8f);
    // The spade's disc sits above the banner, inside the screen.
    EXPECT_GT(spade[0].y, banner[1].y - 40);
    EXPECT_LT(spade[1].y, static_cast<float>(image->Height()));
    EXPECT_EQ(root->FindInChildren("Title")->GetComponent<Runtime::Text>()->GetText(), "Bid made!");
    // The right string on the component does not prove that it is drawn, so the draw list must
    // hold commands for the title too.
    EXPECT_FALSE(list.CommandsOf("Title").empty());
    // Another 2 s at 20 ms a frame, enough for the play to finish. What is read from the
    // announcement's object is read before this, while it is still showing.
    world.loop.RunFrames(100);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
}

TEST(AnnouncementScreenshot, TheIncredibleRoundBannerOverTheTable) {
    AnnouncedTable world;
    auto play = world.manager->PlayAnnouncement("Announcement.IncredibleRound", 0, -1, AnnouncementStyle::DelayNoSkip,
                                                nullptr);
    // 0.6 s at 20 ms a frame, slightly later than in the test above.
    world.loop.RunFrames(30);
    Runtime::GameObject* root = world.manager->AnnouncementObject("Announcement.IncredibleRound");
    ASSERT_NE(root, nullptr);
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    Write(list, "announcement-incredible-round.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    const auto banner = root->FindInChildren("Banner")->GetTransform().WorldCorners();
    // The same spot as in the first test: 5 in from the left edge, half way up the banner.
    const Runtime::Color ring = Runtime::Screenshot::PixelAt(*image, static_cast<int>(banner[0].x + 5),
                                                             static_cast<int>((banner[0].y + banner[1].y) / 2));
    EXPECT_GT(ring.r, 0.9f);  // gold
    EXPECT_GT(ring.g, 0.6f);
    EXPECT_LT(ring.b, 0.3f);
    // The left edge and, on the next line, the right edge must both lie on the screen, so a banner
    // too wide for it fails.
    EXPECT_GT(banner[0].x, 0);
    EXPECT_LT(banner[2].x, static_cast<float>(image->Width()));
    const auto title = list.CommandsOf("Title");
    ASSERT_FALSE(title.empty());
    world.loop.RunFrames(100);
    EXPECT_TRUE(play.IsCompletedSuccessfully());
}

}  // namespace

/*
 * Builds the table on which the tooltip tests play: a canvas with avatars, scores and markers, an
 * asset catalogue and a live tooltip system. A fixture derives from Table, makes requests through
 * tooltips, advances time with RunSeconds or the frame loop, and reads the result back with Shown
 * and All, which search under the shared container. The order of setup matters: the catalogue
 * refers to templates by id, and the system is given its container before its first frame.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/assets/AssetInstantiator.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "tests/foundation/assets/AssetTestSupport.h"
#include "tests/ui/UiServicesWorld.h"
#include "runtime/render/ShapeTextures.h"
#include "ui/markers/PositionMarkers.h"
#include "ui/style/UiPalette.h"
#include "ui/tooltips/ToolTipSystem.h"
#include "ui/tooltips/ToolTipTemplates.h"

namespace ToolTipTests {

using Runtime::GameObject;
using Runtime::Vector2;
using Runtime::Vector3;
using namespace Tarnwick::Spades;

inline LocalizedString Key(const char* key) { return LocalizedString{key, {}}; }

// The catalogue's widget entries for the six tooltips, built from the registered templates.
inline std::string WidgetCatalogue() {
    const char* ids[] = {ToolTipTemplates::TextToolTipId,      ToolTipTemplates::TextImageToolTipId,
                         ToolTipTemplates::EmojiToolTipId,     ToolTipTemplates::ActionBarToolTipId,
                         ToolTipTemplates::SpeechBubbleToolTipId, ToolTipTemplates::BidBubbleToolTipId};
    std::string assets;
    // Incremented before use, so the ids end in 901 to 906. Three digits fill the last group up to
    // twelve; a number of another length would break the GUID's shape.
    int key = 900;
    for (const char* id : ids) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (!assets.empty()) assets += ",";
        const std::string guid = "00000000-0000-4000-8000-000000000" + std::to_string(++key);
        assets += "\"" + std::string(id) + "\": { \"key\": \"" + guid + "\", \"template\": \"" + id + "\" }";
    }
    return R"({ "assetType": "WidgetAssets", "assets": {)" + assets + "} }";
}

// A 1080 x 1920 table (canvas units are screen pixels): a root canvas with the four avatars, the two
// team scores and the two hint markers, a tooltip container stretched over it, the asset services and
// the notification bus, and a tooltip system that has had its first frame.
class Table : public UiTest::UiServicesWorld {
public:
    Table() {
        ToolTipTemplates::RegisterToolTipTemplates(system->Templates());
        InstallServices(WidgetCatalogue(), "Widgets.json");

        canvasObject = &GameObject::Create("RootCanvas");
        canvasObject->AddComponent<Runtime::Canvas>();
        canvasObject->AddComponent<Runtime::CanvasScaler>();
        markers = &GameObject::Create("Markers").AddComponent<Tarnwick::PositionMarkers>();
        // The partner is 1 and the left opponent 2 here, whereas emote seats go round the table: 0
        // player, 1 left, 2 partner, 3 right.
        markers->RegisterAvatarMarker(0, &Place("PlayerAvatar", {0, -700}).GetTransform());
        markers->RegisterAvatarMarker(1, &Place("PartnerAvatar", {0, 700}).GetTransform());
        markers->RegisterAvatarMarker(2, &Place("LeftAvatar", {-420, 0}).GetTransform());
        markers->RegisterAvatarMarker(3, &Place("RightAvatar", {420, 0}).GetTransform());
        markers->playerTeamScoreRectTransform = &Place("PlayerScore", {-400, 880}).GetTransform();
        markers->opponentTeamScoreRectTransform = &Place("OpponentScore", {400, 880}).GetTransform();
        markers->SetTextToolTipsMarker(&Place("TextMarker", {0, 200}).GetTransform());
        markers->SetTextImageToolTipsMarker(&Place("TextImageMarker", {0, -200}).GetTransform());

        container = &GameObject::Create("ToolTips", canvasObject);
        container->GetTransform().StretchToParent();
        auto& systemObject = GameObject::Create("ToolTipSystem");
        tooltips = &systemObject.AddComponent<ToolTipSystem>();
        tooltips->toolTipsContainer = container;
        loop.RunFrames(1);
    }

    // Positions count from the canvas centre with y upwards, so {0, 200} lands at pixel (540 + 0,
    // 960 + 200) = (540, 1160).
    GameObject& Place(const char* name, Vector2 position, Vector2 size = {160, 160}) {
        auto& object = GameObject::Create(name, canvasObject);
        object.GetTransform().SetAnchoredPosition(position);
        object.GetTransform().SetSizeDelta(size);
        return object;
    }

    // The tooltips of a style under the container that are active (shown).
    template <class T>
    std::vector<T*> Shown() const {
        return container->GetComponentsInChildren<T>(false);
    }
    // Pooled tooltips stay under the container but inactive, so comparing this count before and
    // after a request tells reuse from creation.
    template <class T>
    std::vector<T*> All() const {
        return container->GetComponentsInChildren<T>(true);
    }

    // Sixty frames make a second. Adding 0.5 rounds to the nearest frame; a product just under 9
    // for 0.15 seconds would otherwise be cut to 8.
    void RunSeconds(double seconds) { loop.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    // Borrowed from the scene: Table fills these in its constructor and deletes none of them.
    GameObject* canvasObject = nullptr;
    GameObject* container = nullptr;
    Tarnwick::PositionMarkers* markers = nullptr;
    ToolTipSystem* tooltips = nullptr;
};

}  // namespace ToolTipTests

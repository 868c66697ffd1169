#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Canvas.h"
#include "ui/markers/MarkerSO.h"
#include "ui/markers/RectRef.h"

namespace Tarnwick {

// Where things are on the table screen, for announcements, flying effects, tooltips and tutorial
// pointers. Most anchors are set when the game scene is laid out; the rest are filled in by marker
// components on the anchored objects when those start. Consumers read the fields directly; every
// object reference reads as null once its object is destroyed.
class PositionMarkers : public Runtime::Component {
public:
    template <class T>
    using Ref = Runtime::Ref<T>;
    using Rect = RectRef;
    using Marker = std::shared_ptr<MarkerSO>;

    // The component created last, or null when it is gone.
    static PositionMarkers* Instance() { return InstanceSlot().Get(); }

    // Where the announcement canvas comes from: the announcement manager, which lives above this
    // folder, hands it in through the start-up. Read once, at start.
    using AnnouncementCanvasProvider = std::function<Runtime::Canvas*()>;
    static void SetAnnouncementCanvasProvider(AnnouncementCanvasProvider provider) {
        AnnouncementProvider() = std::move(provider);
    }

    Ref<Runtime::Canvas> rootCanvas;
    Ref<Runtime::Canvas> popupsCanvas;
    Ref<Runtime::Canvas> announcementCanvas;
    Rect playerAvatarRectTransform;
    Rect partnerAvatarRectTransform;
    Rect leftOpponentAvatarRectTransform;
    Rect rightOpponentAvatarRectTransform;
    Rect playerTeamScoreWidget;
    Rect playerTeamScoreRectTransform;
    Rect opponentTeamScoreRectTransform;
    Rect playerAvatarIconRT;
    Rect partnerAvatarIconRT;
    Rect leftOpponentAvatarIconRT;
    Rect rightOpponentAvatarIconRT;
    Rect playerCardsRectTransform;
    Marker screenCenterMarker;
    Rect textTooltipsMarker;
    Rect textImageTooltipsMarker;
    Marker playerScoreBoardMarker;
    Marker playerAvatarMarker;
    Marker opponentScoreBoardMarker;
    Marker leagueButtonMarker;
    std::vector<Marker> playerCardMarkers;
    Marker xpTrayStar;
    std::vector<Rect> cardTargets;
    Rect xpTrayStarTarget;

    // Position 0 player, 1 partner, 2 left opponent, 3 right opponent; any other is ignored.
    void RegisterAvatarMarker(int avatarPosition, Runtime::RectTransform* targetRectTransform);
    void RegisterPlayerCardsMarker(Runtime::RectTransform* rect) { playerCardsRectTransform = Rect(rect); }
    void SetTextToolTipsMarker(Runtime::RectTransform* rect) { textTooltipsMarker = Rect(rect); }
    void SetTextImageToolTipsMarker(Runtime::RectTransform* rect) { textImageTooltipsMarker = Rect(rect); }
    void SetXPTrayStarTransform(Runtime::RectTransform* rect) { xpTrayStarTarget = Rect(rect); }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    // Set by the HUD each time it builds a table, so it goes with the scene.
    struct ProviderState {
        static constexpr std::string_view Name = "PositionMarkers.announcementCanvas";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        AnnouncementCanvasProvider provider;
    };
    static AnnouncementCanvasProvider& AnnouncementProvider() { return ProcessState::Of<ProviderState>().provider; }
    // The markers belong to the table they point at.
    struct InstanceState {
        static constexpr std::string_view Name = "PositionMarkers";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Ref<PositionMarkers> _instance;
    };
    static Ref<PositionMarkers>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
};

}  // namespace Tarnwick

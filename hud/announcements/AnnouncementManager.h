#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/Context.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/effects/EffectSequence.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Canvas.h"
#include "table/IAnnouncementManager.h"

namespace Tarnwick::Spades {

// The one place that plays the table's announcements: it makes the template "Announcement.<name>"
// under its parent, hands it the caller's context and seat, plays its effect sequence, tells the
// caller when it is over (or at once, for NoDelay), destroys it at the end and lets a tap cut short
// the plays made with TapToSkip while an announcement has opened the skip gate.
//
// While it exists it is the table's IAnnouncementManager instance (the newest manager wins); once it is
// destroyed both Instance() and that instance read as none again. A play ends for its caller in every
// case its object goes away: completed, skipped, or destroyed by anyone else. Main thread only.
class AnnouncementManager : public Runtime::Component {
public:
    static constexpr std::string_view AnnouncementNameKey = "announcementName";
    static constexpr std::string_view LogTag = "AnnouncementManager";
    static constexpr std::string_view SkippableNotification = "AnnouncementSkippable";
    static constexpr std::string_view FinishedNotification = "AnnouncementFinished";
    static constexpr std::string_view SkippedNotification = "AnnouncementSkipped";
    static constexpr std::string_view CrashKey = "LastAnnouncement";
    static constexpr std::string_view FrontSortingLayer = "HandPointer";
    static constexpr int FrontSortingOrder = 1000;

    ~AnnouncementManager() override;

    // Null when there is none (or it has been destroyed).
    static AnnouncementManager* Instance() { return InstanceSlot().Get(); }

    // The skip gate, opened and closed by "AnnouncementSkippable" and "AnnouncementFinished".
    bool isSkippable = false;
    std::string defaultAnnouncementSortingLayer;
    std::int32_t defaultAnnouncementSortingOrder = 0;

    // Set in the scene: where announcement objects are made, and the canvas that draws them (whose
    // sorting is recorded then as the default).
    void SetAnnouncementParent(Runtime::GameObject* parent) { _parent = parent; }
    void SetAnnouncementCanvas(Runtime::Canvas* canvas);
    Runtime::Canvas* AnnouncementCanvas() const { return announcementCanvas.Get(); }
    Runtime::Ref<Runtime::Canvas> announcementCanvas;

    // `announcementName` is the full asset id ("Announcement.BidMet"); `index` (the team) is accepted
    // and not used; `playerIndex` is the seat 0 to 3, or -1 for none; a null context leaves the
    // template's own. An unknown id is logged and the task ends at once; a failed play ends it with
    // the error.
    Runtime::Task<> PlayAnnouncement(std::string announcementName, std::int32_t index, std::int32_t playerIndex,
                                     AnnouncementStyle announcementStyle, ContextPtr context);

    // Around the debug console's preview: above everything, then back to the recorded sorting.
    void BringAnnouncementToFront();
    void ResetSortingOrder();

    // What is playing, for the table and for tests.
    std::size_t ActiveAnnouncementCount() const { return _activeAnnouncements.size(); }
    bool IsSkippableRegistered(std::string_view announcementName) const;
    // The live object of the latest unfinished play of that id, or null.
    Runtime::GameObject* AnnouncementObject(std::string_view announcementName) const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Play;
    using PlayPtr = std::shared_ptr<Play>;

    void Log(const std::string& text) const;
    void LogWarning(const std::string& text) const;
    void LogError(const std::string& text) const;
    PlayPtr StartPlay(const std::string& name, Runtime::GameObject& object, bool skippable);
    void PlayFeedback(const PlayPtr& play, Runtime::EffectSequence& player);
    void PlayTimeline(const PlayPtr& play, Runtime::EffectSequence& timeline);
    // Takes the play out of every registry and completes its signal (the caller resumes in the call).
    void EndPlay(const PlayPtr& play);
    void SkipAnnouncements();

    // The manager plays over the running table's HUD, which goes with its scene.
    struct InstanceState {
        static constexpr std::string_view Name = "AnnouncementManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        Runtime::Ref<AnnouncementManager> instance;
    };
    static Runtime::Ref<AnnouncementManager>& InstanceSlot() { return ProcessState::Of<InstanceState>().instance; }

    Runtime::Ref<Runtime::GameObject> _parent;
    std::map<std::string, PlayPtr, std::less<>> _skippableAwaiters;
    std::map<std::string, PlayPtr, std::less<>> _announcementObjects;
    std::vector<PlayPtr> _activeAnnouncements;
    // Every play from its object's creation to its end; the registries above only point into it.
    std::vector<PlayPtr> _plays;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    std::shared_ptr<IAnnouncementManager> _handle;
    bool _defaultsRecorded = false;
};

}  // namespace Tarnwick::Spades

/*
 * Creates announcement objects from asset templates, plays their effects and hands the caller a
 * task that completes when the play ends. PlayAnnouncement instantiates and checks the template,
 * StartPlay registers the play, and PlayFeedback or PlayTimeline hooks its events and starts it.
 * Natural completion, a tap and outside destruction all lead to EndPlay, which unregisters the
 * play and resumes the caller. Skipping needs a started feedback play, the skippable flag raised
 * by notification, and a play registered as TapToSkip. Awake must run before the first play,
 * because it fetches the asset holder and the instantiator.
 */
#include "hud/announcements/AnnouncementManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/announcements/AnnouncementContextSetter.h"
#include "hud/announcements/AnnouncementTimeline.h"
#include "hud/announcements/SetAnnouncementTeam.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/input/Input.h"
#include "runtime/platform/CrashReporter.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::Spades {

namespace {

// Instances may carry the engine's "(Clone)" suffix; log lines name the announcement without it.
std::string WithoutClone(std::string name) {
    static constexpr std::string_view Clone = "(Clone)";
    // Searches from the start after each erase, so repeated suffixes all go and so does one formed
    // by an erase: "Win(Clone)(Clone)" gives "Win", and "(Cl(Clone)one)" ends up empty.
    for (auto at = name.find(Clone); at != std::string::npos; at = name.find(Clone)) name.erase(at, Clone.size());
    return name;
}

// The feedback player of a template: the first effect player on the root or below it that is not a
// timeline.
Runtime::EffectSequence* FeedbackPlayerOf(Runtime::GameObject& root) {
    // A timeline is itself an EffectSequence, so without the cast a template holding only a
    // timeline would be taken for a feedback play and never reach PlayTimeline.
    for (auto* player : root.GetComponentsInChildren<Runtime::EffectSequence>(true))
        if (!dynamic_cast<AnnouncementTimeline*>(player)) return player;
    return nullptr;
}

// What the table holds as its announcement manager: this component while it lives, none after.
class ManagerHandle final : public IAnnouncementManager {
public:
    explicit ManagerHandle(AnnouncementManager& manager) : _manager(manager) {}

    Runtime::Task<> PlayAnnouncement(std::string announcementName, std::int32_t index, std::int32_t playerIndex,
                                     AnnouncementStyle style, ContextPtr context) override {
        AnnouncementManager* manager = _manager.Get();
        // With the manager gone the call does nothing and returns a finished task, so a caller
        // awaiting it carries on.
        if (!manager) return Runtime::CompletedTask();
        return manager->PlayAnnouncement(std::move(announcementName), index, playerIndex, style, std::move(context));
    }

private:
    Runtime::Ref<AnnouncementManager> _manager;
};

}  // namespace

// State of one running announcement. Plays are shared: _plays, the name registries and the waiting
// coroutine hold strong references, while the event callbacks hold weak ones, because the play
// itself keeps their subscriptions.
struct AnnouncementManager::Play {
    std::string name;
    Runtime::Ref<Runtime::GameObject> object;
    // Completed once through TrySetResult; NoDelay completes it early, and the later attempt in
    // EndPlay then changes nothing.
    Runtime::TaskCompletionSource<> signal;
    bool skippable = false;
    // Set once by EndPlay and never cleared. The callbacks and the skip walk test it, so a play
    // that is still referenced but over is left alone.
    bool ended = false;
    Runtime::Subscription started;
    Runtime::Subscription completed;
    Runtime::CancellationTokenRegistration objectDestroyed;
};

AnnouncementManager::~AnnouncementManager() = default;

void AnnouncementManager::SetAnnouncementCanvas(Runtime::Canvas* canvas) {
    announcementCanvas = canvas;
    // Defaults come from the first canvas that is not null. Later canvases replace the target but
    // not the defaults, so a canvas already brought to the front cannot overwrite them.
    if (canvas && !_defaultsRecorded) {
        defaultAnnouncementSortingLayer = canvas->SortingLayerName();
        defaultAnnouncementSortingOrder = canvas->SortingOrder();
        _defaultsRecorded = true;
    }
}

void AnnouncementManager::Awake() {
    InstanceSlot() = this;
    _handle = std::make_shared<ManagerHandle>(*this);
    IAnnouncementManager::SetInstance(_handle);
    NotificationManager::AddObserver(std::string(SkippableNotification), *this,
                                     [this](const NotificationPtr&) { isSkippable = true; });
    NotificationManager::AddObserver(std::string(FinishedNotification), *this,
                                     [this](const NotificationPtr&) { isSkippable = false; });
    // Covers a canvas that was assigned to the field without going through the setter. If it is
    // still null, nothing is recorded and a later SetAnnouncementCanvas does it.
    if (!_defaultsRecorded) SetAnnouncementCanvas(announcementCanvas.Get());
    GameSystems::TryGet(_debug);
    GameSystems::TryGet(_assetInstantiator);
    GameSystems::TryGet(_gameAssetDataHolder);
}

void AnnouncementManager::OnDestroy() {
    NotificationManager::RemoveObserver(this);
    // Both slots are cleared only if they still point at this manager, so one that registered
    // later stays in place when the older one is destroyed.
    if (IAnnouncementManager::Instance() == _handle) IAnnouncementManager::SetInstance(nullptr);
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
    // The plays' callbacks point here: none may run once the manager is gone.
    for (const PlayPtr& play : _plays) {
        play->started.Unsubscribe();
        play->completed.Unsubscribe();
        play->objectDestroyed.Dispose();
    }
    _skippableAwaiters.clear();
    _announcementObjects.clear();
    _activeAnnouncements.clear();
}

// Without a debug system the text goes to the platform log and loses its tag. LogWarning and
// LogError fall back the same way.
void AnnouncementManager::Log(const std::string& text) const {
    if (_debug)
        _debug->Log(text, LogTag);
    else
        Runtime::PlatformLog::Info(text);
}

void AnnouncementManager::LogWarning(const std::string& text) const {
    if (_debug)
        _debug->LogWarning(text, LogTag);
    else
        Runtime::PlatformLog::Warning(text);
}

void AnnouncementManager::LogError(const std::string& text) const {
    if (_debug)
        _debug->LogError(text, LogTag);
    else
        Runtime::PlatformLog::Error(text);
}

bool AnnouncementManager::IsSkippableRegistered(std::string_view announcementName) const {
    return _skippableAwaiters.find(announcementName) != _skippableAwaiters.end();
}

Runtime::GameObject* AnnouncementManager::AnnouncementObject(std::string_view announcementName) const {
    const auto found = _announcementObjects.find(announcementName);
    // Null means either that no play has this name or that its object no longer exists; callers
    // cannot tell the two apart.
    return found == _announcementObjects.end() ? nullptr : found->second->object.Get();
}

void AnnouncementManager::BringAnnouncementToFront() {
    if (auto* canvas = announcementCanvas.Get()) {
        canvas->SetSortingLayerName(std::string(FrontSortingLayer));
        canvas->SetSortingOrder(FrontSortingOrder);
    }
}

void AnnouncementManager::ResetSortingOrder() {
    if (auto* canvas = announcementCanvas.Get()) {
        canvas->SetSortingLayerName(defaultAnnouncementSortingLayer);
        canvas->SetSortingOrder(defaultAnnouncementSortingOrder);
    }
}

// The parameters are taken by value because the coroutine uses them after its first suspension,
// when the caller's own strings may be gone.
Runtime::Task<> AnnouncementManager::PlayAnnouncement(std::string announcementName, std::int32_t index,
                                                      std::int32_t playerIndex, AnnouncementStyle announcementStyle,
                                                      ContextPtr context) {
    static_cast<void>(index);
    Runtime::CrashReporter::SetCustomKey(CrashKey, announcementName);
    const bool skippable = announcementStyle == AnnouncementStyle::TapToSkip;
    if (!_gameAssetDataHolder ||
        !_gameAssetDataHolder->ContainsAssetId(GameAsset::GameAssetType::AnnouncementViewAssets, announcementName)) {
        // An unknown name is logged and the task finishes normally, whereas a missing instantiator
        // or a failed creation throws. Callers see no error for a misspelt name.
        LogError("Experience with name " + announcementName + " not found.");
        co_return;
    }
    if (!_assetInstantiator) throw std::logic_error("The announcement manager has no asset instantiator");
    auto reference = _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::AnnouncementViewAssets,
                                                                   announcementName);
    auto instantiating = _assetInstantiator->InstantiateAsync(std::move(reference), _parent.Get());
    Runtime::Ref<Runtime::GameObject> created = co_await instantiating;
    Runtime::GameObject* object = created.Get();
    if (!object) throw std::runtime_error("The announcement " + announcementName + " could not be created");
    Runtime::PlatformLog::Info("Announcement Object: " + object->Name());

    // A template that cannot take what the caller gives would play wrong: it goes, and the caller hears why.
    auto refuse = [object](const std::string& why) {
        // Refusals all come before StartPlay, so no destroy hook is registered yet and no registry
        // entry is left behind.
        Runtime::Destroy(*object);
        return std::runtime_error(why);
    };
    if (context) {
        auto* setter = object->GetComponent<AnnouncementContextSetter>();
        if (!setter) throw refuse("The announcement " + announcementName + " has no AnnouncementContextSetter for its context");
        setter->SetContext(context);
    }
    Runtime::EffectSequence* player = FeedbackPlayerOf(*object);
    PlayPtr play;
    if (!player) {
        auto* timeline = object->GetComponent<AnnouncementTimeline>();
        if (!timeline) throw refuse("The announcement " + announcementName + " has neither a feedback player nor a timeline");
        // Timelines are registered as not skippable whatever style was asked for, so a tap does
        // not end them even with TapToSkip.
        play = StartPlay(announcementName, *object, false);
        PlayTimeline(play, *timeline);
    } else {
        // -1 means no seat was given and leaves the team trigger alone. Other values need a
        // SetAnnouncementTeam on the player's own object.
        if (playerIndex != -1) {
            auto* team = player->GetComponent<SetAnnouncementTeam>();
            if (!team) throw refuse("The announcement " + announcementName + " has no SetAnnouncementTeam for its seat");
            team->SetAnnouncementPlayerTrigger(playerIndex);
        }
        if (!player->IsInitialized())
            throw refuse("The announcement " + announcementName + " has a feedback player without effects");
        play = StartPlay(announcementName, *object, skippable);
        PlayFeedback(play, *player);
        // NoDelay releases the caller as soon as the effects have been started. The play stays
        // registered, and its object lives on until completion or destruction runs EndPlay.
        if (announcementStyle == AnnouncementStyle::NoDelay) play->signal.TrySetResult();
    }
    auto finished = play->signal.GetTask();
    co_await finished;
}

AnnouncementManager::PlayPtr AnnouncementManager::StartPlay(const std::string& name, Runtime::GameObject& object,
                                                            bool skippable) {
    auto play = std::make_shared<Play>();
    play->name = name;
    play->object = &object;
    play->skippable = skippable;
    _plays.push_back(play);
    // The newest play takes over the name. If "Win" starts twice, lookups and taps reach only the
    // second, while the first stays in _plays and still ends through its own hooks.
    _announcementObjects[name] = play;
    if (skippable) _skippableAwaiters[name] = play;
    // Whoever destroys the object (a skip, the completion step, the behaviour itself, a scene change),
    // the caller is not left waiting.
    std::weak_ptr<Play> weak = play;
    play->objectDestroyed = object.DestroyCancellationToken().Register([this, weak] {
        if (PlayPtr alive = weak.lock()) EndPlay(alive);
    });
    return play;
}

void AnnouncementManager::PlayFeedback(const PlayPtr& play, Runtime::EffectSequence& player) {
    std::weak_ptr<Play> weak = play;
    // Both subscriptions are made before Play, so an event raised during that call is not missed.
    play->started = player.OnPlayStarted().Subscribe([this, weak] {
        PlayPtr alive = weak.lock();
        if (!alive || alive->ended) return;
        // Only feedback plays that have reported their start enter this list, and Update ignores
        // taps while it is empty. The search keeps a repeated start event from adding the play
        // twice.
        if (std::find(_activeAnnouncements.begin(), _activeAnnouncements.end(), alive) == _activeAnnouncements.end())
            _activeAnnouncements.push_back(alive);
        Runtime::GameObject* object = alive->object.Get();
        Log("OnFeedbackStarted Event Called for:" + WithoutClone(object ? object->Name() : alive->name) +
            " experience");
    });
    play->completed = player.OnCompleted().Subscribe([this, weak] {
        PlayPtr alive = weak.lock();
        if (!alive || alive->ended) return;
        Runtime::GameObject* object = alive->object.Get();
        Log("ANNOUNCEMENT: " + WithoutClone(object ? object->Name() : alive->name) + " COMPLETED AND DESTROYED");
        // The destroy hook ends the play and completes its signal.
        if (object)
            Runtime::Destroy(*object);
        else
            EndPlay(alive);
    });
    player.Play();
}

void AnnouncementManager::PlayTimeline(const PlayPtr& play, Runtime::EffectSequence& timeline) {
    std::weak_ptr<Play> weak = play;
    play->started = timeline.OnPlayStarted().Subscribe([this, weak] {
        PlayPtr alive = weak.lock();
        if (!alive || alive->ended) return;
        Runtime::GameObject* object = alive->object.Get();
        Log("OnAnimationStarted Event Called for:" + WithoutClone(object ? object->Name() : alive->name) +
            " experience");
    });
    play->completed = timeline.OnCompleted().Subscribe([this, weak] {
        PlayPtr alive = weak.lock();
        if (!alive || alive->ended) return;
        if (Runtime::GameObject* object = alive->object.Get())
            Runtime::Destroy(*object);
        else
            EndPlay(alive);
    });
    timeline.Play();
}

void AnnouncementManager::EndPlay(const PlayPtr& play) {
    // Several paths can reach the same play, such as a completion followed by the destroy hook.
    // The flag is set before any cleanup, so a nested or later call returns here and the caller is
    // resumed once.
    if (play->ended) return;
    play->ended = true;
    // Entries of this play only: a newer play of the same id keeps its own.
    auto drop = [&play](std::map<std::string, PlayPtr, std::less<>>& registry) {
        const auto found = registry.find(play->name);
        if (found != registry.end() && found->second == play) registry.erase(found);
    };
    drop(_skippableAwaiters);
    drop(_announcementObjects);
    std::erase(_activeAnnouncements, play);
    play->started.Unsubscribe();
    play->completed.Unsubscribe();
    play->objectDestroyed.Dispose();
    // The caller resumes inside TrySetResult and may start further plays; the signal is held here so
    // that dropping the play's last reference cannot abandon it first.
    PlayPtr keep = play;
    std::erase(_plays, play);
    const Runtime::TaskCompletionSource<> signal = keep->signal;
    signal.TrySetResult();
}

void AnnouncementManager::Update() {
    // The active list only opens the gate; what gets skipped comes from _skippableAwaiters. With a
    // lone NoDelay play running, a tap passes this test but finds nothing to skip.
    if (!Runtime::Input::TapBegan() || _activeAnnouncements.empty() || !isSkippable) return;
    SkipAnnouncements();
}

void AnnouncementManager::SkipAnnouncements() {
    // The resumed callers may play and register again: the walk covers what was registered at the tap.
    std::vector<PlayPtr> skipped;
    for (const auto& [name, play] : _skippableAwaiters) skipped.push_back(play);
    for (const PlayPtr& play : skipped) {
        // Ending an earlier play in the walk resumes its caller, which may have ended this one
        // too. Without the check its skip would still be announced.
        if (play->ended) continue;
        Runtime::GameObject* object = play->object.Get();
        // Ending comes first and disposes the destroy hook, so the caller resumes before the
        // object is destroyed and may already have destroyed it, hence the test below. The
        // notification follows both steps.
        EndPlay(play);
        if (object && !object->IsDestroyed()) Runtime::Destroy(*object);
        auto data = std::make_shared<Context>();
        data->Set(AnnouncementNameKey, play->name);
        NotificationManager::Post(this, std::string(SkippedNotification), data);
        LogWarning("announcement: " + play->name + " has been skipped!");
    }
}

}  // namespace Tarnwick::Spades

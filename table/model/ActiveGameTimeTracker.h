#pragma once

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class GameObject;
}

namespace Tarnwick::Spades {

// How long the player has really been playing: the seconds of the current game counted only while the
// game scene runs enabled, focused and not paused, banked into a lifetime total when the next game
// starts. The game controller makes one when the game scene starts, zeroes it for a new game and sets
// it to the saved time when it resumes one. Main thread only.
class ActiveGameTimeTracker : public Runtime::Component {
public:
    static constexpr const char* pastGameTimePrefsKey = "totalPastGameTime";
    static constexpr const char* ObjectName = "ActiveGameTimeTracker";

    // A new object under `hierarchyParent` (the active scene's root when null) with a tracker that
    // becomes the instance; the lifetime total is read back from the key-value store.
    static ActiveGameTimeTracker& Create(Runtime::GameObject* hierarchyParent);
    // The tracker of the running game scene; null before the first one and after it is destroyed.
    static ActiveGameTimeTracker* Instance();

    float GetActiveTime() const { return currentGameTime; }
    // 0 starts a new game and banks the one before it first; any other value is a resumed game's saved
    // time, which replaces the count without banking.
    void SetGameTime(float t);
    bool IsPaused() const { return isPaused; }

    // The lifetime seconds for analytics: with a tracker, the banked total plus the current game,
    // rounded half to even; without one, the stored total as it is.
    static float GetTotalGameTime();

    // Seconds of all earlier games; outlives the scene.
    static float& totalPastGameTime();

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void SetPaused(bool paused);
    static float StoredTotal();

    struct SceneState;
    struct TotalState;
    static SceneState& GetSceneState();

    float currentGameTime = 0.0f;
    bool isPaused = false;
    // Set when counting resumes: the first frame after it may still carry the time spent away (a
    // backgrounded app draws no frames), so that frame is not counted.
    bool _skipNextFrame = false;
};

}  // namespace Tarnwick::Spades

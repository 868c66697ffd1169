#pragma once

#include <memory>
#include <string>
#include <vector>

#include "meta/league/OfflineLeagueParticipant.h"
#include "meta/league/OfflineLeagueTier.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class GameObject;
class Image;
}  // namespace Runtime

namespace Tarnwick::Spades {
class GenericDisplayable;
}

namespace Tarnwick {
class IGameData;
class OfflineLeague;
}  // namespace Tarnwick

namespace Tarnwick::Sample {

// One tier of the league sample: the tier's name and icon, and a line per participant.
class OfflineLeagueSampleLeagueWidget : public Runtime::Component {
public:
    Runtime::Ref<Spades::GenericDisplayable> leagueDisplayable;
    // Makes a participant line under the parent (the scene's template of a line).
    std::function<Spades::GenericDisplayable&(Runtime::GameObject& parent)> templateParticipant;
    Runtime::Ref<Runtime::GameObject> layoutGroupTransform;

    void Populate(const OfflineLeagueTier& tier, const std::vector<OfflineLeagueParticipant>& offlineLeagueParticipants);
};

// A developer scene for trying out the offline league on its own: its own composition root, a row per
// unlocked tier, a background coloured by the league's state and buttons to feed the league by hand.
class OfflineLeagueSampleScene : public Runtime::Component {
public:
    std::string playerName = "Sample Player";
    std::string playerDisplayDataName;
    Runtime::Ref<Runtime::GameObject> layoutGroup;
    // Makes a tier row under the parent; the first row is made by the scene.
    std::function<OfflineLeagueSampleLeagueWidget&(Runtime::GameObject& parent)> leagueTemplate;
    Runtime::Ref<Runtime::Image> backgroundImage;
    Runtime::Color startedColor{0.15f, 0.35f, 0.2f, 1};
    Runtime::Color closedColor{0.35f, 0.15f, 0.15f, 1};

    void AddDays(float days);
    void AddScore(int score);
    void ScoreForBots();
    void ResetAll();
    void VisuallyUpdateLeagues();

    bool IsLoaded() const { return _loaded; }

protected:
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<OfflineLeague> League() const;
    std::shared_ptr<int> _observer = std::make_shared<int>(0);
    bool _loaded = false;
};

}  // namespace Tarnwick::Sample

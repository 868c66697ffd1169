#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/board/ISpadesPlayer.h"
#include "foundation/core/Context.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Shadow.h"
#include "runtime/ui/Text.h"
#include "table/assets/TeamAestheticDefinitions.h"
#include "ui/widgets/progress/ProgressBar.h"

namespace Tarnwick::Spades {

// Reads an int from a board context without throwing on a value of another kind.
bool TryReadInt(const Context& context, std::string_view key, std::int32_t& out);
// The seat's player of a board context, or null.
std::shared_ptr<ISpadesPlayer> ReadPlayer(const Context& context);

// The older table's seat widget: avatar, name in the team's colours, bid, tricks and bags.
class SpadesPlayerGameWidget : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Image> avatarImage;
    Runtime::Ref<Runtime::Image> avatarBorder;
    Runtime::Ref<Runtime::Text> nameText;
    Runtime::Ref<Runtime::Shadow> nameOutline;
    Runtime::Ref<ProgressBar> progressBar;
    Runtime::Ref<Runtime::Text> trickText;
    Runtime::Ref<ProgressBar> trickProgress;
    Runtime::Ref<Runtime::Text> bidText;
    Runtime::Ref<ProgressBar> bidProgress;
    Runtime::Ref<Runtime::GameObject> bagWidget;
    Runtime::Ref<Runtime::Text> bagText;
    Runtime::Ref<ProgressBar> bagProgress;
    TeamAestheticDefinitions teamAesthetics;

    void SetPlayer(const std::string& playerName, std::shared_ptr<const Runtime::Sprite> avatarSprite,
                   std::int32_t team);
    void SetTricks(std::int32_t tricks);
    void IncrementTricks(std::int32_t previousTricks, std::int32_t currentTricks, float duration);
    void SetBid(std::int32_t bid);
    void IncrementBid(std::int32_t bid, float duration);
    void SetBags(std::int32_t bags);
    void IncrementBags(std::int32_t newBags, std::int32_t finalBags, float duration);
    void SetScore(std::int32_t /*previousValue*/, std::int32_t /*currentValue*/, std::int32_t /*maxValue*/,
                  float /*duration*/) {}
    void SetScore(std::int32_t /*currentValue*/) {}

protected:
    Runtime::Task<> Start() override;
};

// One seat's row of the results panel: avatar, name and one cell per column.
class SpadesResultsPopupRow : public Runtime::Component {
public:
    struct ResultsCell {
        Runtime::Ref<Runtime::Text> statText;
        Runtime::Ref<Runtime::Image> backgroundImage;
        Runtime::Ref<Runtime::Shadow> outline;
    };

    std::vector<ResultsCell> cells;
    Runtime::Ref<Runtime::Image> avatarImage;
    Runtime::Ref<Runtime::Image> avatarBorder;
    Runtime::Ref<Runtime::Text> playerNameText;
    Runtime::Ref<Runtime::Shadow> playerNameOutline;
    Runtime::Ref<Runtime::GameObject> winnerWidget;
    TeamAestheticDefinitions teamAesthetics;

    void Display(const std::string& playerName, std::shared_ptr<const Runtime::Sprite> avatarSprite,
                 const std::array<std::int32_t, 4>& stats, std::int32_t team, const Context& context);
};

// The panel of a round's or a game's results, one row per seat, with the best total so far against
// the target. Hiding it dismisses the display it shows, once.
class SpadesResultsPopup : public Runtime::Component {
public:
    Runtime::Ref<Runtime::Text> titleText;
    std::vector<Runtime::Ref<Runtime::Text>> headerTexts;
    Runtime::Ref<Runtime::GameObject> resultsDisplayGroup;
    Runtime::Ref<SpadesResultsPopupRow> templateRow;
    Runtime::Ref<Runtime::Text> currentScoreText;
    Runtime::Ref<Runtime::Text> targetScoreText;
    Runtime::Ref<Runtime::Image> gameProgressBar;
    std::vector<std::shared_ptr<const Runtime::Sprite>> fakeAvatarSprites;
    std::function<void()> onDismiss;
    std::int32_t lastTopScore = 0;
    std::int32_t scoreTarget = 0;
    // Makes a new row like `templateRow` under the group; the scene that authors the row supplies it.
    std::function<SpadesResultsPopupRow*(Runtime::GameObject& group)> copyTemplateRow;

    void Clear();
    void Display(const std::string& title, const std::vector<std::string>& headers, const ContextPtr& context,
                 std::function<void()> dismissed);
    void ToggleProgressBar(bool displayable);
    std::shared_ptr<const Runtime::Sprite> AvatarOf(std::size_t seat) const;

protected:
    void OnDisable() override;

private:
    std::array<std::int32_t, 4> GetStatsFromPlayerContext(const Context& context, std::int32_t& team);
};

// Each seat's bids, tricks and rounds won over one game, for the game results.
class SpadesGameEndStatsTracker {
public:
    std::vector<std::int32_t> totalTricksBySeat;
    std::vector<std::int32_t> totalBidsBySeat;
    std::vector<std::int32_t> totalRoundsWonBySeat;

    void New(const std::vector<std::shared_ptr<ISpadesPlayer>>& players);
    void Track(const Context& context, std::int32_t winningTeam);
    void InjectEndGameStats(const ContextArray& contextBySeat) const;
};

}  // namespace Tarnwick::Spades

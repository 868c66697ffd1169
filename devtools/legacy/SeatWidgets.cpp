/*
 * Shows each seat's name, team colours, bid, tricks and bags during play, and fills a results
 * popup with one row per seat. Figures reach the popup through string-keyed contexts: it reads the
 * target score, then turns each seat's context into four stats and a team, which a row paints. The
 * tracker sums bids, tricks and rounds won by seat, and can write those sums back under keys the
 * popup reads, so the same rows can show totals for a game. Widget references are tested before
 * use, so a missing one just skips its part of the display.
 */
#include "devtools/legacy/SeatWidgets.h"

#include <charconv>

#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

// An exception from the lookup counts as a missing value. On false, callers should not rely on
// out, which is why the stats reader sets it back to 0 itself.
bool TryReadInt(const Context& context, std::string_view key, std::int32_t& out) {
    try {
        return context.TryGetAs(key, out);
    } catch (const std::exception&) {
        return false;
    }
}

// Returns null when the entry is absent or its lookup throws, so callers must test the result.
std::shared_ptr<ISpadesPlayer> ReadPlayer(const Context& context) {
    std::shared_ptr<ISpadesPlayer> player;
    try {
        if (!context.TryGetAs("player", player)) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return player;
}

// SpadesPlayerGameWidget --------------------------------------------------------------------------------------

Runtime::Task<> SpadesPlayerGameWidget::Start() {
    if (auto* bags = bagWidget.Get()) bags->SetActive(false);
    co_return;
}

// Also resets the counters for the new player; the bag widget ends up hidden because its count is
// 0.
void SpadesPlayerGameWidget::SetPlayer(const std::string& playerName,
                                       std::shared_ptr<const Runtime::Sprite> avatarSprite, std::int32_t team) {
    if (auto* avatar = avatarImage.Get()) avatar->SetSprite(std::move(avatarSprite));
    const Runtime::Color outline = teamAesthetics.GetOutline(team);
    if (auto* border = avatarBorder.Get()) border->SetColor(outline);
    if (auto* name = nameText.Get()) {
        name->SetText(playerName);
        name->SetColor(outline);
    }
    if (auto* shadow = nameOutline.Get()) shadow->SetColor(teamAesthetics.GetColor(team));
    SetTricks(0);
    SetBid(0);
    SetBags(0);
}

void SpadesPlayerGameWidget::SetTricks(std::int32_t tricks) {
    if (auto* text = trickText.Get()) text->SetText(std::to_string(tricks));
}

// Shows the given total at once; the increment and the duration are ignored.
void SpadesPlayerGameWidget::IncrementTricks(std::int32_t, std::int32_t currentTricks, float) {
    SetTricks(currentTricks);
}

void SpadesPlayerGameWidget::SetBid(std::int32_t bid) {
    if (auto* text = bidText.Get()) text->SetText(std::to_string(bid));
}

void SpadesPlayerGameWidget::IncrementBid(std::int32_t bid, float) { SetBid(bid); }

// The text is written even when the widget is hidden, because IncrementBags reads its starting
// count back from it.
void SpadesPlayerGameWidget::SetBags(std::int32_t bags) {
    if (auto* widget = bagWidget.Get()) widget->SetActive(bags > 0);
    if (auto* text = bagText.Get()) text->SetText(std::to_string(bags));
}

// Animates from the number now on display, then settles on finalBags. With "3" shown and 2 new
// bags the bar runs from 3 to 5; if finalBags is 0, the closing SetBags hides the widget again.
void SpadesPlayerGameWidget::IncrementBags(std::int32_t newBags, std::int32_t finalBags, float duration) {
    if (auto* widget = bagWidget.Get()) widget->SetActive(true);
    int shown = 0;
    if (auto* text = bagText.Get()) {
        const std::string& current = text->GetText();
        const auto [end, error] = std::from_chars(current.data(), current.data() + current.size(), shown);
        // Text that is not entirely a number counts as 0, even if it starts with digits.
        if (error != std::errc() || end != current.data() + current.size()) shown = 0;
    }
    ProgressBar* progress = bagProgress.Get();
    if (!progress) {
        SetBags(finalBags);
        return;
    }
    // The callback holds a Ref rather than this, so it can find out that the widget is gone by the
    // time it runs.
    const Runtime::Ref<SpadesPlayerGameWidget> self(*this);
    progress->AnimateProgressBar(shown, shown + newBags, shown + newBags, duration, [self, finalBags] {
        if (auto* widget = self.Get()) widget->SetBags(finalBags);
    });
}

// SpadesResultsPopupRow ---------------------------------------------------------------------------------------

void SpadesResultsPopupRow::Display(const std::string& playerName, std::shared_ptr<const Runtime::Sprite> avatarSprite,
                                    const std::array<std::int32_t, 4>& stats, std::int32_t team,
                                    const Context& context) {
    if (auto* avatar = avatarImage.Get()) avatar->SetSprite(std::move(avatarSprite));
    const Runtime::Color c = teamAesthetics.GetColor(team);
    const Runtime::Color o = teamAesthetics.GetOutline(team);
    std::int32_t winningTeam = 0;
    // The read must succeed before the comparison counts: winningTeam starts at 0, so a missing
    // value would otherwise mark team 0 as the winner.
    const bool winner = TryReadInt(context, "winningTeam", winningTeam) && winningTeam == team;
    if (auto* mark = winnerWidget.Get()) mark->SetActive(winner);
    if (auto* border = avatarBorder.Get()) border->SetColor(o);
    if (auto* name = playerNameText.Get()) {
        name->SetColor(o);
        name->SetText(playerName);
    }
    if (auto* shadow = playerNameOutline.Get()) shadow->SetColor(c);
    for (std::size_t i = 0; i < stats.size() && i < cells.size(); ++i) {
        // The last filled cell swaps the team's two colours to stand out. With four stats and four
        // cells that is index 3, the total score; with three cells it would be index 2.
        const bool last = i + 1 == stats.size() || i + 1 == cells.size();
        ResultsCell& cell = cells[i];
        if (auto* text = cell.statText.Get()) {
            text->SetText(std::to_string(stats[i]));
            if (last) text->SetColor(c);
        }
        if (auto* background = cell.backgroundImage.Get()) background->SetColor(last ? o : c);
        if (auto* shadow = cell.outline.Get()) shadow->SetColor(o);
    }
}

// SpadesResultsPopup ------------------------------------------------------------------------------------------

void SpadesResultsPopup::Clear() {
    lastTopScore = 0;
    if (auto* bar = gameProgressBar.Get()) bar->SetFillAmount(0);
    if (auto* text = currentScoreText.Get()) text->SetText("0");
}

std::shared_ptr<const Runtime::Sprite> SpadesResultsPopup::AvatarOf(std::size_t seat) const {
    return seat < fakeAvatarSprites.size() ? fakeAvatarSprites[seat] : nullptr;
}

// A null context still opens the popup with its title and headers, but fills no rows. A callback
// left from an earlier Display is replaced without being called.
void SpadesResultsPopup::Display(const std::string& title, const std::vector<std::string>& headers,
                                 const ContextPtr& context, std::function<void()> dismissed) {
    onDismiss = std::move(dismissed);
    if (auto* text = titleText.Get()) text->SetText(title);
    const Context empty;
    const Context& shown = context ? *context : empty;
    std::int32_t target = 0;
    // Read before the seats, because GetStatsFromPlayerContext divides by scoreTarget. If the key
    // is missing, the previous target stays in force.
    if (TryReadInt(shown, "gameScoreTarget", target)) {
        scoreTarget = target;
        if (auto* text = targetScoreText.Get()) text->SetText(std::to_string(target));
    }
    std::shared_ptr<ContextArray> seats;
    try {
        shown.TryGetAs("scoreContextBySeat", seats);
    } catch (const std::exception&) {
        seats.reset();
    }
    Runtime::GameObject* group = resultsDisplayGroup.Get();
    // Existing rows are gathered before any are copied, so n stays fixed. With two rows and four
    // seats, seats 0 and 1 reuse rows and seats 2 and 3 ask copyTemplateRow for theirs.
    std::vector<SpadesResultsPopupRow*> rows;
    if (group)
        for (auto* child : group->Children())
            if (auto* row = child->GetComponent<SpadesResultsPopupRow>()) rows.push_back(row);
    const std::size_t n = rows.size();
    for (std::size_t i = 0; i < headers.size() && i < headerTexts.size(); ++i)
        if (auto* text = headerTexts[i].Get()) text->SetText(headers[i]);
    if (seats) {
        for (std::size_t i = 0; i < seats->size(); ++i) {
            const ContextPtr& seat = (*seats)[i];
            SpadesResultsPopupRow* row = i < n ? rows[i] : nullptr;
            if (!row && group && copyTemplateRow) row = copyTemplateRow(*group);
            std::int32_t team = 0;
            // A null seat entry still gets a row, with four zeros and team 0.
            const auto stats = seat ? GetStatsFromPlayerContext(*seat, team) : std::array<std::int32_t, 4>{};
            if (row) row->Display("Player Seat " + std::to_string(i), AvatarOf(i), stats, team, shown);
        }
    }
    GetGameObject().SetActive(true);
}

// Returns the stats in the order of the row's cells and the team through the out parameter, 0 if
// no player is found. It also updates the popup's leading score as a side effect.
std::array<std::int32_t, 4> SpadesResultsPopup::GetStatsFromPlayerContext(const Context& context, std::int32_t& team) {
    std::array<std::int32_t, 4> stats{};
    const char* keys[] = {"bid", "tricksWon", "scoreAdded", "scoreTotal"};
    for (std::size_t i = 0; i < stats.size(); ++i)
        if (!TryReadInt(context, keys[i], stats[i])) stats[i] = 0;
    std::int32_t total = 0;
    // Only a new highest total moves the bar. With a target of 500, totals of 120, 90 and 150 set
    // it to 0.24, leave it, then set it to 0.3.
    if (TryReadInt(context, "scoreTotal", total) && total > lastTopScore) {
        lastTopScore = total;
        if (auto* text = currentScoreText.Get()) text->SetText(std::to_string(total));
        // A target of 0 would divide by zero: the bar then stays as it is.
        if (auto* bar = gameProgressBar.Get(); bar && scoreTarget != 0)
            bar->SetFillAmount(static_cast<float>(total) / static_cast<float>(scoreTarget));
    }
    const auto player = ReadPlayer(context);
    team = player ? player->team() : 0;
    return stats;
}

void SpadesResultsPopup::ToggleProgressBar(bool displayable) {
    if (auto* bar = gameProgressBar.Get()) bar->GetGameObject().SetActive(displayable);
    if (auto* text = currentScoreText.Get()) text->GetGameObject().SetActive(displayable);
    if (auto* text = targetScoreText.Get()) text->GetGameObject().SetActive(displayable);
}

void SpadesResultsPopup::OnDisable() {
    if (!onDismiss) return;
    // The callback is moved out and the member cleared before the call, so it runs once per
    // Display, and a new callback set during the call is not wiped afterwards.
    auto dismissed = std::move(onDismiss);
    onDismiss = nullptr;
    dismissed();
}

// SpadesGameEndStatsTracker ------------------------------------------------------------------------------------

void SpadesGameEndStatsTracker::New(const std::vector<std::shared_ptr<ISpadesPlayer>>& players) {
    totalTricksBySeat.assign(players.size(), 0);
    totalBidsBySeat.assign(players.size(), 0);
    totalRoundsWonBySeat.assign(players.size(), 0);
}

void SpadesGameEndStatsTracker::Track(const Context& context, std::int32_t winningTeam) {
    const auto player = ReadPlayer(context);
    std::int32_t tricksWon = 0, bid = 0;
    // All three values must be readable before anything is added, so a partial context cannot
    // leave the totals of a seat out of step.
    if (!player || !TryReadInt(context, "tricksWon", tricksWon) || !TryReadInt(context, "bid", bid)) return;
    const auto seat = static_cast<std::size_t>(player->seat());
    if (player->seat() < 0 || seat >= totalTricksBySeat.size()) return;
    totalTricksBySeat[seat] += tricksWon;
    totalBidsBySeat[seat] += bid;
    if (player->team() == winningTeam) totalRoundsWonBySeat[seat] += 1;
}

// Position i is taken as the seat number, so the array must be in seat order. The contexts
// themselves are changed: scoreAdded now carries rounds won, while scoreTotal keeps its value.
void SpadesGameEndStatsTracker::InjectEndGameStats(const ContextArray& contextBySeat) const {
    for (std::size_t i = 0; i < contextBySeat.size() && i < totalBidsBySeat.size(); ++i) {
        const ContextPtr& context = contextBySeat[i];
        if (!context) continue;
        context->Set("bid", totalBidsBySeat[i]);
        context->Set("tricksWon", totalTricksBySeat[i]);
        context->Set("scoreAdded", totalRoundsWonBySeat[i]);
    }
}

}  // namespace Tarnwick::Spades

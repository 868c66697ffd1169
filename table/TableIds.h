#pragma once

// The names by which the table opens the HUD's popups and announcements and tells the board's events
// apart. The HUD registers its templates under the same constants, so a renamed id breaks the build
// instead of leaving a popup that never opens.
namespace Tarnwick::Spades::TableIds {

namespace Popups {
inline constexpr const char* RoundOver = "Popup.RoundOverPopup";
inline constexpr const char* GameOver = "Popup.GameOverPopup";
inline constexpr const char* WinStreakSaveMe = "Popup.WinStreakSaveMePopup";
inline constexpr const char* PartnerNilBidConfirmation = "Popup.PartnerNilBidConfirmationPopup";
inline constexpr const char* NilBidConfirmation = "Popup.NilBidConfirmationPopup";
}  // namespace Popups

namespace Announcements {
inline constexpr const char* HighSpades = "Announcement.HighSpades";
inline constexpr const char* SpadesBroken = "Announcement.SpadesBroken";
inline constexpr const char* NilBidBust = "Announcement.NilBidBust";
inline constexpr const char* BidMet = "Announcement.BidMet";
inline constexpr const char* BidMetOpponent = "Announcement.BidMetOpponent";
inline constexpr const char* PlayerTeamNilBidWin = "Announcement.PlayerTeamNilBidWin";
inline constexpr const char* OpponentTeamNilBidWin = "Announcement.OpponentTeamNilBidWin";
inline constexpr const char* RoundComplete = "Announcement.RoundComplete";
inline constexpr const char* ExcellentRound = "Announcement.ExcellentRound";
inline constexpr const char* IncredibleRound = "Announcement.IncredibleRound";
inline constexpr const char* WinStreakReviveAnimation = "Announcement.WinStreakReviveAnimation";
inline constexpr const char* GameOver = "Announcement.GameOver";
inline constexpr const char* GameOverText = "Announcement.GameOver_GameOverText";
inline constexpr const char* GameOverBetterLuckNextTime = "Announcement.GameOver_BetterLuckNextTime";
}  // namespace Announcements

// The events the rules board reports to the table.
namespace BoardEvents {
inline constexpr const char* RoundStart = "RoundStart";
inline constexpr const char* DrawForDealer = "DrawForDealer";
inline constexpr const char* DrawForDealerWinner = "DrawForDealerWinner";
inline constexpr const char* CardDealt = "CardDealt";
inline constexpr const char* BiddingStart = "BiddingStart";
inline constexpr const char* BidMade = "BidMade";
inline constexpr const char* BiddingOver = "BiddingOver";
inline constexpr const char* TrickStart = "TrickStart";
inline constexpr const char* CardPlayed = "CardPlayed";
inline constexpr const char* SuperSpadeUsed = "SuperSpadeUsed";
inline constexpr const char* PointDoublerUsed = "PointDoublerUsed";
inline constexpr const char* HotHandUsed = "HotHandUsed";
inline constexpr const char* TrickWon = "TrickWon";
inline constexpr const char* PostPlayerTrickWon = "PostPlayerTrickWon";
inline constexpr const char* Scored = "Scored";
inline constexpr const char* RoundOver = "RoundOver";
inline constexpr const char* GameResults = "SpadesGameResults";
}  // namespace BoardEvents

}  // namespace Tarnwick::Spades::TableIds

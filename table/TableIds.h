#pragma once

#include <string>

#include "engine/board/ISpadesBoostGameplay.h"
#include "engine/board/SpadesGameEventNames.h"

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

// The events the rules board reports to the table: the board's own names, so there is one spelling.
namespace BoardEvents {
inline const std::string& RoundStart = SpadesGameEventNames::RoundStart;
inline const std::string& DrawForDealer = SpadesGameEventNames::DrawForDealer;
inline const std::string& DrawForDealerWinner = SpadesGameEventNames::DrawForDealerWinner;
inline const std::string& CardDealt = SpadesGameEventNames::CardDealt;
inline const std::string& BiddingStart = SpadesGameEventNames::BiddingStart;
inline const std::string& BidMade = SpadesGameEventNames::BidMade;
inline const std::string& BiddingOver = SpadesGameEventNames::BiddingOver;
inline const std::string& TrickStart = SpadesGameEventNames::TrickStart;
inline const std::string& CardPlayed = SpadesGameEventNames::CardPlayed;
inline const std::string& SuperSpadeUsed = ISpadesBoostGameplay::superSpadeUsedEvent;
inline const std::string& PointDoublerUsed = ISpadesBoostGameplay::pointDoublerUsedEvent;
inline const std::string& HotHandUsed = ISpadesBoostGameplay::hotHandUsedEvent;
inline const std::string& TrickWon = SpadesGameEventNames::TrickWon;
inline const std::string& PostPlayerTrickWon = SpadesGameEventNames::PostPlayerTrickWon;
inline const std::string& Scored = SpadesGameEventNames::Scored;
inline const std::string& RoundOver = SpadesGameEventNames::RoundOver;
inline const std::string& GameResults = SpadesGameEventNames::SpadesGameResults;
}  // namespace BoardEvents

}  // namespace Tarnwick::Spades::TableIds

#pragma once

#include <array>
#include <string_view>

// The console's pages, in the order of their tab buttons: each is a scene template registered under its
// id by the page's own templates. The console shows a tab for every id that is registered.
namespace Tarnwick::Spades::DebugConsolePageIds {

struct Page {
    std::string_view templateId;
    std::string_view caption;
};

inline constexpr std::string_view General = "DebugConsole.GeneralTab";
inline constexpr std::string_view Inventory = "DebugConsole.InventoryTab";
inline constexpr std::string_view SaveLoad = "DebugConsole.SaveLoadTab";
inline constexpr std::string_view VariablesView = "DebugConsole.VariablesViewTab";
inline constexpr std::string_view Config = "DebugConsole.ConfigTab";
inline constexpr std::string_view Overrides = "DebugConsole.OverridesTab";
inline constexpr std::string_view Logs = "DebugConsole.LogsTab";
inline constexpr std::string_view Objectives = "DebugConsole.ObjectivesTab";
inline constexpr std::string_view Popups = "DebugConsole.PopupsTab";
inline constexpr std::string_view Leagues = "DebugConsole.LeaguesTab";
inline constexpr std::string_view Haptics = "DebugConsole.HapticsTab";
inline constexpr std::string_view Experiments = "DebugConsole.ExperimentsTab";
inline constexpr std::string_view Tournaments = "DebugConsole.TournamentsTab";
inline constexpr std::string_view GeneralCalls = "DebugConsole.GeneralCallsTab";

inline constexpr std::array<Page, 14> Pages{{
    {General, "General"},
    {Inventory, "Inventory"},
    {SaveLoad, "Save/Load"},
    {VariablesView, "Variables"},
    {Config, "Config"},
    {Overrides, "Overrides"},
    {Logs, "Logs"},
    {Objectives, "Objectives"},
    {Popups, "Popups"},
    {Leagues, "Leagues"},
    {Haptics, "Haptics"},
    {Experiments, "Experiments"},
    {Tournaments, "Tournaments"},
    {GeneralCalls, "Calls"},
}};

}  // namespace Tarnwick::Spades::DebugConsolePageIds

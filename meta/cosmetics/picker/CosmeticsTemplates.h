/*
 * Holds the ids, text keys and layout sizes of three cosmetics templates, and declares a builder
 * for each that takes a root object and returns the finished component by reference. Everything is
 * static, so the class carries no state.
 */
#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class CosmeticItemSelectorButton;
class CosmeticItemUnlockPopup;
namespace GameCosmetics {
class GameCosmeticsPickerPopup;
}

// The cosmetics picker, its grid cell and the popup of a newly won item, on the 1080 x 1920 reference
// canvas.
class CosmeticsTemplates {
public:
    // GameCosmeticsPickerPopup repeats these three ids as its own constants and asks for the cell
    // by that name, so a changed id has to change there too.
    static constexpr const char* PickerPopupId = "Popup.GameCosmeticsPickerPopup";
    static constexpr const char* UnlockPopupId = "Popup.CosmeticItemUnlockPopup";
    static constexpr const char* CellId = "Widget.CosmeticItemSelectorButton";

    static constexpr const char* SaveKey = "cosmeticsPicker_save";
    static constexpr const char* UnlockRandomKey = "cosmeticsPicker_unlockRandom";
    static constexpr const char* ContinueKey = "Continue";

    static constexpr float PanelWidth = 1000;
    static constexpr float PanelHeight = 1700;
    static constexpr float PreviewSize = 400;
    static constexpr float CellSize = 200;
    // At most four cells of 200 fit across 920, which leaves 120 for gaps.
    static constexpr float GridWidth = 920;
    static constexpr float GridHeight = 560;
    static constexpr float UnlockPanelWidth = 860;
    static constexpr float UnlockPanelHeight = 1040;

    static void Register(Runtime::TemplateRegistry& registry);
    static GameCosmetics::GameCosmeticsPickerPopup& BuildPicker(Runtime::GameObject& root);
    static CosmeticItemSelectorButton& BuildCell(Runtime::GameObject& root);
    static CosmeticItemUnlockPopup& BuildUnlockPopup(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades

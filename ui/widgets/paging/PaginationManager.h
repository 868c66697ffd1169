#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/render/DrawList.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/themes/ThemeStyleObjects.h"
#include "ui/themes/ThemedComponentBase.h"
#include "ui/widgets/paging/TutorialPageNames.h"

namespace Tarnwick::Spades {

// Turns a list of tutorial pages into a paged panel: one page at a time, previous and next buttons, a
// marker dot per page in the theme's colours, optional sliding between pages, and a close button that
// can be held back until the last page was reached. Pages and markers are made once, when the panel
// starts, and live as long as it.
class PaginationManager : public ThemeSystem::ThemedComponentBase {
public:
    static constexpr std::string_view MarkerWidgetKey = "Widget.MarkerTemplate";
    static constexpr std::string_view TutorialPagePrefix = "TutorialPage.";
    // How far a page that is not shown slides out, either side.
    static constexpr float SlideDistance = 1000.0f;

    // Template values.
    Runtime::Ref<PopupTransitionEffects> popupTransitionEffects;  // optional
    Runtime::Ref<Runtime::GameObject> pageContainer;
    Runtime::Ref<Runtime::GameObject> markersContainer;
    Runtime::Ref<Runtime::Text> closeButtonText;
    Runtime::Ref<Runtime::Button> closeButton;
    Runtime::Ref<Runtime::Button> previousButton;
    Runtime::Ref<Runtime::Button> nextButton;
    std::vector<Generated::TutorialPageNames> pageNames;
    bool enableCloseOnLastPage = true;
    bool enableSlidingAnimation = true;
    float slidingDuration = 0.2f;
    bool isCarouselStyle = false;
    ThemeSystem::ThemeIdentifierPtr inactiveMarkerColour;
    ThemeSystem::ThemeIdentifierPtr activeMarkerColour;
    Runtime::Color defaultButtonTextColour = Runtime::Color::White();
    Runtime::Color disabledButtonTextColour = Runtime::Color::White();
    // The renderer's stand-in for a text material.
    Runtime::DrawEffect defaultButtonTextMaterial = Runtime::DrawEffect::None;
    Runtime::DrawEffect disabledButtonTextMaterial = Runtime::DrawEffect::None;

    bool EnableCloseOnLastPage() const { return enableCloseOnLastPage; }
    void SetEnableCloseOnLastPage(bool value) { enableCloseOnLastPage = value; }

    void GoToNextPage();
    void GoToPreviousPage();
    void ShowPage(int index);
    void ToggleSlidingAnimation(bool enable);
    void EnableCloseButton();
    void DisableCloseButton();
    void UpdateButtonVisibility();
    void UpdateMarkerColor();
    void ResetPagePositions();
    void InstantiatePages();
    void InstantiateMarkers();

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

    int CurrentPageIndex() const { return currentPageIndex; }
    const std::vector<Runtime::Ref<Runtime::GameObject>>& Pages() const { return pages; }
    const std::vector<Runtime::Ref<Runtime::GameObject>>& Markers() const { return markers; }
    const Runtime::Sequence& TransitionSequence() const { return transitionSequence; }

protected:
    void DoAwakeExecution() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    // Both marker colours from the theme; a colour the theme lacks stays as it was. Says why unless quiet.
    void ResolveMarkerColours(const ThemeSystem::ThemeSO& theme, bool quiet);
    int LastIndex() const { return static_cast<int>(pages.size()) - 1; }
    Runtime::GameObject* Instantiate(GameAsset::GameAssetType type, std::string_view assetId,
                                     Runtime::GameObject* parent);

    std::shared_ptr<const ThemeSystem::ThemeColorSO> _themedDefaultMarkerColour;
    std::shared_ptr<const ThemeSystem::ThemeColorSO> _themedSelectedMarkerColour;
    std::vector<Runtime::Ref<Runtime::GameObject>> pages;
    std::vector<Runtime::Ref<Runtime::GameObject>> markers;
    int currentPageIndex = 0;
    Runtime::Sequence transitionSequence;
};

}  // namespace Tarnwick::Spades

/*
 * Builds the tutorial pages and their marker dots, then moves one current index through them.
 * Start makes the pages first, then the markers, then sets the buttons, because the number of
 * markers and the button limits are both taken from the pages that were really made. A tap on
 * previous or next changes currentPageIndex and then runs ShowPage, UpdateButtonVisibility and
 * UpdateMarkerColor, which all read that index. The two marker colours come from the theme and are
 * held in fields, so they can be resolved before there is a marker to paint.
 */
#include "ui/widgets/paging/PaginationManager.h"

#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Image.h"
#include "ui/themes/ThemeSO.h"
#include "ui/themes/ThemeSystemSO.h"

namespace Tarnwick::Spades {

using ThemeSystem::ThemeColorSO;
using ThemeSystem::ThemeKeyNotFoundError;

namespace {

std::string Describe(const Runtime::GameObject& object) {
    return "PaginationManager on '" + object.Name() + "'";
}

}  // namespace

// A colour that cannot be found is logged here, while OnThemeChanged resolves quietly, so the same
// gap is not reported again at each theme change.
void PaginationManager::DoAwakeExecution() {
    // The base took the asset services from the locator already; the theme's colours are resolved here
    // so that a panel without a theme system still has them from the service's theme.
    if (!CurrentThemeSystem() || !CurrentThemeSystem()->CurrentTheme()) return;
    ResolveMarkerColours(*CurrentThemeSystem()->CurrentTheme(), false);
}

void PaginationManager::OnDestroy() {
    // The slide callbacks capture this and read currentPageIndex, so the sequence has to stop
    // before the component goes.
    transitionSequence.Kill();
    ThemedComponentBase::OnDestroy();
}

void PaginationManager::ResolveMarkerColours(const ThemeSystem::ThemeSO& theme, bool quiet) {
    // Each entry pairs the identifier to look up with the field that receives the colour. Both are
    // pointers, so the loop writes to the members themselves. A field is assigned only after a
    // successful lookup, and a failure for one colour does not stop the other.
    const std::pair<const ThemeSystem::ThemeIdentifierPtr*, std::shared_ptr<const ThemeColorSO>*> colours[] = {
        {&inactiveMarkerColour, &_themedDefaultMarkerColour},
        {&activeMarkerColour, &_themedSelectedMarkerColour},
    };
    for (const auto& entry : colours) {
        const ThemeSystem::ThemeIdentifierPtr& identifier = *entry.first;
        // An identifier the template leaves unset is passed over without a log.
        if (!identifier) continue;
        try {
            if (auto colour = theme.GetIdentifierObject<ThemeColorSO>(*identifier)) {
                *entry.second = std::move(colour);
            } else if (!quiet) {
                Runtime::PlatformLog::Error(Describe(GetGameObject()) + ": the theme object '" + identifier->Name() +
                                            "' is not a colour; the markers keep their colour");
            }
        } catch (const ThemeKeyNotFoundError&) {
            // The theme already said which identifier it lacks.
            if (!quiet)
                Runtime::PlatformLog::Error(Describe(GetGameObject()) + ": no marker colour '" + identifier->Name() +
                                            "' in the theme; the markers keep their colour");
        }
    }
}

void PaginationManager::OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) {
    if (!CurrentThemeSystem()) return;
    // The theme system's own current theme wins; the argument serves only when the system has
    // none.
    const ThemeSystem::ThemePtr& theme = CurrentThemeSystem()->CurrentTheme() ? CurrentThemeSystem()->CurrentTheme()
                                                                                 : targetTheme;
    if (!theme) return;
    ResolveMarkerColours(*theme, true);
    // Before the markers are made this loops over nothing, and the new colours wait in their
    // fields until InstantiateMarkers paints with them.
    UpdateMarkerColor();
}

Runtime::Task<> PaginationManager::Start() {
    InstantiatePages();
    InstantiateMarkers();
    if (enableCloseOnLastPage) {
        DisableCloseButton();
    } else {
        EnableCloseButton();
    }
    if (Runtime::Button* previous = previousButton.Get())
        previous->OnClick().Subscribe(*this, [this] { GoToPreviousPage(); });
    if (Runtime::Button* next = nextButton.Get()) next->OnClick().Subscribe(*this, [this] { GoToNextPage(); });
    UpdateButtonVisibility();
    // Awaited last, so the effect starts on a panel whose pages, markers and buttons are already
    // set up.
    if (PopupTransitionEffects* effects = popupTransitionEffects.Get()) co_await effects->Show();
}

// Returns null when the object could not be made. InstantiatePages then drops the entry, while
// InstantiateMarkers keeps an empty one.
Runtime::GameObject* PaginationManager::Instantiate(GameAsset::GameAssetType type, std::string_view assetId,
                                                    Runtime::GameObject* parent) {
    if (!_gameAssetDataHolder || !_assetInstantiator) {
        Runtime::PlatformLog::Error(Describe(GetGameObject()) + ": no asset catalogue or instantiator is registered; '" +
                                    std::string(assetId) + "' is not made");
        return nullptr;
    }
    // A missing id is logged by the catalogue, a failed build by the instantiator.
    const GameAsset::ObjectReferencePtr reference = _gameAssetDataHolder->GetAssetReferenceByName(type, assetId);
    if (!reference) return nullptr;
    return _assetInstantiator->InstantiateLocal(reference, parent).Get();
}

// An index into pages need not match the one into pageNames: if the second of three pages cannot
// be made, the third name's page sits at index 1.
void PaginationManager::InstantiatePages() {
    for (Generated::TutorialPageNames name : pageNames) {
        const std::string assetId = std::string(TutorialPagePrefix) + std::string(Generated::TutorialPageName(name));
        Runtime::GameObject* page =
            Instantiate(GameAsset::GameAssetType::TutorialPageViewAssets, assetId, pageContainer.Get());
        if (!page) {
            // Left out rather than kept as a hole: the pages, markers and buttons then agree on the count.
            Runtime::PlatformLog::Error(Describe(GetGameObject()) + ": the tutorial page '" + assetId +
                                        "' could not be made and is left out");
            continue;
        }
        // Hidden at once, so that only the current page is seen during the first slide; ShowPage
        // turns on no other.
        page->SetActive(false);
        pages.emplace_back(page);
    }
    ShowPage(currentPageIndex);
}

void PaginationManager::InstantiateMarkers() {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Runtime::GameObject* marker =
            Instantiate(GameAsset::GameAssetType::WidgetAssets, MarkerWidgetKey, markersContainer.Get());
        // A marker that cannot be made keeps its place so that marker i stays page i's.
        markers.emplace_back(marker);
    }
    UpdateMarkerColor();
}

// With sliding on, the pages that are not shown get a target too, even while inactive, so each
// waits on its own side. For index 1 of three pages, page 0 goes to x -1000, page 1 to 0 and page
// 2 to 1000. With sliding off only the active flags and the sibling order change; positions are
// left alone.
void PaginationManager::ShowPage(int index) {
    // A tap during a slide ends up here. The old sequence is dropped before its callbacks have
    // run, so the pages it had turned on stay active until the callbacks of the new one hide them.
    if (transitionSequence.IsActive() && transitionSequence.IsPlaying()) transitionSequence.Kill();
    transitionSequence = Runtime::Tweens::MakeSequence();
    transitionSequence.SetOwner(*this);

    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        Runtime::GameObject* page = pages[static_cast<std::size_t>(i)].Get();
        if (!page) continue;
        if (enableSlidingAnimation) {
            const float target = i == index ? 0.0f : (i < index ? -SlideDistance : SlideDistance);
            if (i == index) page->SetActive(true);
            Runtime::Tween slide = Runtime::Tweens::LocalMoveX(page->GetTransform(), target, slidingDuration);
            transitionSequence.Insert(0.0, slide);
            // Held as a Ref rather than the raw pointer, because the page may be gone by the time
            // the callback runs.
            Runtime::Ref<Runtime::GameObject> slid = page;
            // After the slide the page looks at where the panel is by then: a later tap may have changed it.
            transitionSequence.InsertCallback(slidingDuration, [this, slid, i] {
                Runtime::GameObject* object = slid.Get();
                if (!object) return;
                if (i == currentPageIndex) {
                    object->GetTransform().SetAsLastSibling();
                } else {
                    object->SetActive(false);
                }
            });
        } else {
            page->SetActive(i == index);
            if (i == index) page->GetTransform().SetAsLastSibling();
        }
    }

    // Without enableCloseOnLastPage neither branch touches the button, which keeps the enabled
    // state Start gave it.
    if (currentPageIndex + 1 == count) {
        if (enableCloseOnLastPage) EnableCloseButton();
    } else if (enableCloseOnLastPage) {
        DisableCloseButton();
    }
    transitionSequence.Play();
}

void PaginationManager::GoToNextPage() {
    currentPageIndex += 1;
    // With three pages, next from index 2 gives 3, which is past LastIndex(). A carousel goes on
    // to 0, otherwise the index returns to 2. When a sliding carousel wraps, page 0 comes in from
    // the left, where it was parked.
    if (currentPageIndex > LastIndex()) currentPageIndex = isCarouselStyle ? 0 : LastIndex();
    if (currentPageIndex < 0) currentPageIndex = 0;  // no pages at all
    ShowPage(currentPageIndex);
    UpdateButtonVisibility();
    UpdateMarkerColor();
}

void PaginationManager::GoToPreviousPage() {
    currentPageIndex -= 1;
    // From index 0 a carousel goes to the last page. With no pages LastIndex() is -1, which the
    // next line lifts to 0.
    if (currentPageIndex < 0) currentPageIndex = isCarouselStyle ? LastIndex() : 0;
    if (currentPageIndex < 0) currentPageIndex = 0;
    ShowPage(currentPageIndex);
    UpdateButtonVisibility();
    UpdateMarkerColor();
}

// Outside a carousel, a button that could not move the index is hidden. With no pages LastIndex()
// is -1, so both are.
void PaginationManager::UpdateButtonVisibility() {
    if (Runtime::Button* previous = previousButton.Get())
        previous->GetGameObject().SetActive(isCarouselStyle || currentPageIndex > 0);
    if (Runtime::Button* next = nextButton.Get())
        next->GetGameObject().SetActive(isCarouselStyle || currentPageIndex < LastIndex());
}

void PaginationManager::UpdateMarkerColor() {
    for (std::size_t i = 0; i < markers.size(); ++i) {
        Runtime::GameObject* marker = markers[i].Get();
        if (!marker) continue;
        Runtime::Image* image = marker->GetComponent<Runtime::Image>();
        // The dot's image may sit on the marker's root or on an object below it.
        if (!image) image = marker->GetComponentInChildren<Runtime::Image>(true);
        const auto& colour =
            static_cast<int>(i) == currentPageIndex ? _themedSelectedMarkerColour : _themedDefaultMarkerColour;
        // A colour that was never resolved leaves the marker as its template made it.
        if (colour) colour->SetImageColor(image);
    }
}

void PaginationManager::EnableCloseButton() {
    if (Runtime::Text* label = closeButtonText.Get()) {
        label->SetEffect(defaultButtonTextMaterial);
        label->SetColor(defaultButtonTextColour);
    }
    if (Runtime::Button* button = closeButton.Get()) button->SetInteractable(true);
}

void PaginationManager::DisableCloseButton() {
    if (Runtime::Text* label = closeButtonText.Get()) {
        label->SetEffect(disabledButtonTextMaterial);
        label->SetColor(disabledButtonTextColour);
    }
    if (Runtime::Button* button = closeButton.Get()) button->SetInteractable(false);
}

// ShowPage without sliding never moves a page, so switching sliding off has to bring the parked
// pages back from x -1000 and 1000 to the centre. Switching it on lets ShowPage send them out to
// their sides again.
void PaginationManager::ToggleSlidingAnimation(bool enable) {
    enableSlidingAnimation = enable;
    if (enable) {
        ShowPage(currentPageIndex);
    } else {
        ResetPagePositions();
    }
}

void PaginationManager::ResetPagePositions() {
    // A slide still running would carry the pages off again.
    transitionSequence.Kill();
    for (const auto& page : pages) {
        if (Runtime::GameObject* object = page.Get()) {
            object->GetTransform().SetLocalPosition({0, 0, 0});
            object->SetActive(false);
        }
    }
    // With no pages the index is still 0, which lies outside the empty list.
    if (currentPageIndex >= 0 && currentPageIndex < static_cast<int>(pages.size())) {
        if (Runtime::GameObject* current = pages[static_cast<std::size_t>(currentPageIndex)].Get())
            current->SetActive(true);
    }
}

}  // namespace Tarnwick::Spades

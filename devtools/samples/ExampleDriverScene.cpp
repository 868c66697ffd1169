/*
 * Builds the example driver's screen in code and wires it into the driver component. The content
 * area is cut into bands at hand-set offsets from the top, for output text, progress, a failure
 * notice, seats, tools and choices. The driver receives the finished widgets, and for seats and
 * choices a parent object plus a function that makes one button.
 */
#include <string>

#include "devtools/samples/SampleScenes.h"
#include "devtools/samples/SampleScreen.h"
#include "devtools/samples/SpadesControllerSimpleExample.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/GridLayoutGroup.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Sample {

namespace {

namespace Palette = Spades::UiPalette;

// A band of the content area hung from its top edge, full width less the margins.
Runtime::GameObject& Band(Runtime::GameObject& content, const std::string& name, float fromTop, float height) {
    auto& band = Runtime::GameObject::Create(name, &content);
    auto& transform = band.GetTransform();
    // Both anchors lie on the parent's top edge, so the width in the size delta is relative and
    // the height absolute: -60 leaves 30 on either side with the centred pivot. Down is negative,
    // hence -fromTop. A band at 30 with height 250 ends at 280, and the next one starts at 290;
    // changing a height means moving the bands below it.
    transform.SetAnchors({0, 1}, {1, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetAnchoredPosition({0, -fromTop});
    transform.SetSizeDelta({-60, height});
    return band;
}

Runtime::Button& SeatButton(Runtime::GameObject& parent) {
    // Width and height are 0 because the seats' layout group sets the size.
    auto& button = SampleParts::Button(parent, "Seat", "", Runtime::Color{0, 1, 0, 1}, 0, 0);
    auto* text = button.GetGameObject().GetComponentInChildren<Runtime::Text>(true);
    text->SetFontSize(Palette::LabelSize);
    text->SetFontSizeMin(22);
    text->SetAlignment(Runtime::TextAlignment::Top);
    text->GetTransform().SetOffsetMin({8, 8});
    text->GetTransform().SetOffsetMax({-8, -8});
    return button;
}

Runtime::Button& ChoiceButton(Runtime::GameObject& parent) {
    return SampleParts::Button(parent, "Choice", "", Palette::PanelLight, 0, 0);
}

}  // namespace

void SampleScenes::BuildExampleDriver(Runtime::Scene&) {
    // Declared first so that it stays in scope to the end of the build: the driver's fields are
    // filled in after AddComponent, one by one.
    Runtime::SceneManager::AwakeDeferral deferral;
    SampleScreen screen = SampleScreen::Build("Example game driver");
    auto& content = *screen.content;
    auto& driverObject = Runtime::GameObject::Create("SpadesControllerSimpleExample", screen.root);
    auto& driver = driverObject.AddComponent<SpadesControllerSimpleExample>();
    // A person at seat 0 against the shipped computer profiles, paced so that a game can be followed.
    driver.players = {"spadesTeamPlayer", "easyAi", "newAwesomeAi", "expertAi"};
    driver.PopulateDefaultDelays();

    auto& main = Band(content, "OutputText", 30, 250);
    driver.outputTextBox = SampleParts::Text(main, Palette::BodySize, Palette::TextLight);
    auto& extra = Band(content, "OutputTextExtra", 290, 100);
    driver.outputTextBoxExtra = SampleParts::Text(extra, Palette::LabelSize, Palette::Accent);

    auto& progress = Band(content, "Progress", 410, 36);
    progress.AddComponent<Runtime::Image>().SetColor(Palette::PanelDark);
    auto& fill = Runtime::GameObject::Create("Fill", &progress);
    fill.GetTransform().StretchToParent();
    auto& fillImage = fill.AddComponent<Runtime::Image>();
    fillImage.SetType(Runtime::Image::Type::Filled);
    fillImage.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    fillImage.SetFillOrigin(Runtime::Image::FillOrigin::Left);
    fillImage.SetColor(Palette::Success);
    // The driver gets the fill and not the band, so the dark band stays behind it as the track.
    driver.notVeryGoodProgressBar = fillImage;

    auto& broken = Band(content, "BrokenSpades", 460, 50);
    auto& brokenText = SampleParts::Text(broken, Palette::LabelSize, Palette::Failure, true);
    brokenText.SetText("Spades are broken");
    driver.brokenSpadesWidget = broken;

    auto& seats = Band(content, "Players", 530, 330);
    auto& seatLayout = seats.AddComponent<Runtime::HorizontalLayoutGroup>();
    seatLayout.SetSpacing(16);
    // Width control and forced expansion together share the row equally: four seats in a band 1020
    // wide have three gaps of 16, which leaves 243 for each.
    seatLayout.SetChildControlWidth(true);
    seatLayout.SetChildControlHeight(true);
    seatLayout.SetChildForceExpandWidth(true);
    seatLayout.SetChildForceExpandHeight(true);
    driver.playerLayoutGroup = seats;
    // The function itself is stored; no seat button exists until it is called with a parent.
    driver.playerTemplate = SeatButton;

    auto& tools = Band(content, "Tools", 890, 100);
    auto& save = SampleParts::Button(tools, "ButtonSaveCurrentGame", "Save Current Game", Palette::Accent, 470, 100);
    save.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    save.GetTransform().SetPivot({0, 0.5f});
    // The subscription ends with the button. The driver is held through a Ref and tested at the
    // click, because it may be destroyed before the button is.
    save.OnClick().Subscribe(save.DestroyCancellationToken(),
                             [target = Runtime::Ref<SpadesControllerSimpleExample>(driver)] {
                                 if (target) target->SaveCurrentGame();
                             });
    auto& remove = SampleParts::Button(tools, "ButtonDeleteSavedGames", "Delete Saved Games", Palette::Failure, 470, 100);
    remove.GetTransform().SetAnchors({1, 0.5f}, {1, 0.5f});
    remove.GetTransform().SetPivot({1, 0.5f});
    remove.OnClick().Subscribe(remove.DestroyCancellationToken(),
                               [target = Runtime::Ref<SpadesControllerSimpleExample>(driver)] {
                                   if (target) target->DeleteSavedGames();
                               });

    auto& choices = Band(content, "Choices", 1030, 720);
    auto& grid = choices.AddComponent<Runtime::GridLayoutGroup>();
    // Four columns of 236 with three gaps of 12 take 980 across. Four rows take 636 of the band's
    // 720, enough for 16 choices and so for a hand of 13 cards; a fifth row would need 798.
    grid.SetCellSize({236, 150});
    grid.SetSpacing({12, 12});
    grid.SetConstraint(Runtime::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(4);
    driver.choiceLayoutGroup = choices;
    driver.choiceTemplate = ChoiceButton;
}

}  // namespace Tarnwick::Sample

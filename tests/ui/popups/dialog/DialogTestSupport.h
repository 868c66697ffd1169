/*
 * Builds a complete popup world for the dialog tests: templates, catalogue, game data, audio,
 * popup manager and canvases, with helpers to show a dialog and read its parts back. The
 * constructor registers templates before it installs the services and ends with one frame, so a
 * test can call Show straight away. Show passes through the manager; Find then picks the live
 * popup out of the canvas tree, and Buttons and RowNames read its button row. Test fixtures
 * inherit from the world, and may change its shared game data, button styles or audio before
 * showing a dialog.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/assets/AssetInstantiator.h"
#include "foundation/assets/GameAssetDataHolder.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "foundation/support/RecordingDebug.h"
#include "rules/data/GameData.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "tests/foundation/assets/AssetTestSupport.h"
#include "tests/ui/UiServicesWorld.h"
#include "tests/rules/data/GameDataTestSupport.h"
#include "tests/runtime/audio/AudioTestSupport.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/AudioSystem.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/buttons/StandardizedButtonsProvider.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/PopupGeneric.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/DialogTemplates.h"
#include "ui/popups/dialog/GenericButtonsPopup.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace DialogTests {

using namespace Tarnwick::Spades;
using Tarnwick::Context;
using Tarnwick::ContextPtr;

// Plain popups of the test catalogue beside the two dialogs.
inline const std::vector<std::string>& PlainPopupIds() {
    // Built on the first call and shared afterwards. Both the template registration and the
    // catalogue go through this list, so an id added here gets both entries.
    static const std::vector<std::string> ids{"Popup.GameOverPopup", "Popup.SettingsPopup", "Popup.ShopPopup",
                                              "Popup.FTUEOptInPopup"};
    return ids;
}

// The popup system with the dialogs as the game has them: the catalogue, the three layers, the game data
// with the button styles' row and two icons ("iconWarning" with a picture, "iconEmpty" without one), and
// an audio system whose click is a short tone.
class DialogWorld : public UiTest::UiServicesWorld {
public:
    // The member initialisers below have already run at this point, which is why the recorder, the
    // button styles and the warning icon can be used in this body.
    DialogWorld() {
        auto& templates = system->Templates();
        ButtonTemplates::RegisterButtonTemplates(templates);
        DialogTemplates::RegisterDialogTemplates(templates);
        for (const std::string& id : PlainPopupIds())
            templates.Register(id, [](Runtime::GameObject& popup) { popup.AddComponent<PopupGeneric>(); });

        // Follows the registrations above because the catalogue refers to templates by their ids.
        InstallServices(Catalogue(), "Popups.json", debug);

        auto icons = std::make_shared<Tarnwick::GenericDisplayDataProvider>();
        icons->displayData.push_back(std::make_shared<Tarnwick::GenericDisplayData>(
            Tarnwick::GenericDisplayData{"iconWarning", "", "", warningIcon}));
        icons->displayData.push_back(
            std::make_shared<Tarnwick::GenericDisplayData>(Tarnwick::GenericDisplayData{"iconEmpty", "", "", nullptr}));
        gameData = std::make_shared<Tarnwick::GameData>(debug);
        // Drives the loop until the load has ended, so the service registered below already holds
        // its rows.
        auto loaded = GameDataTestSupport::RunToEnd(loop, gameData->Load({icons, buttonStyles}));
        EXPECT_TRUE(loaded.Succeeded());
        services->AddService<Tarnwick::IGameData>(gameData);

        // The object is kept twice: as a handle that notices destruction, for the teardown, and as
        // a plain component pointer for the tests.
        auto& audioObject = Runtime::GameObject::Create("AudioSystem");
        audioHandle = &audioObject;
        audio = &audioObject.AddComponent<AudioSystem>();
        audio->gameAudioDB.popupButtonClick = AudioTest::Tone("popupButtonClick", 0.5);
        audio->SetSfxEnabled(true);  // effects start off until a scene's music player reads the choice

        auto& managerObject = Runtime::GameObject::Create("PopupManager");
        managerHandle = &managerObject;
        manager = &managerObject.AddComponent<PopupManager>();
        // Registered before the canvases are built and before the first frame, so code that asks
        // for the manager from then on finds it.
        PopupManager::RegisterAsService(*manager);
        root = &Runtime::GameObject::Create("GameCanvas");
        root->AddComponent<Runtime::Canvas>();
        root->AddComponent<Runtime::CanvasScaler>();
        PopupCanvasTemplates::BuildPopupCanvases(*root);
        loop.RunFrames(1);
    }
    // The handles are asked rather than the plain pointers because a test may have destroyed these
    // objects itself. The final frame carries out the destruction while the loop, a member of the
    // base class, is still alive.
    ~DialogWorld() {
        if (Runtime::GameObject* left = managerHandle.Get()) Runtime::Destroy(*left);
        if (Runtime::GameObject* left = audioHandle.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
    }

    // Writes the catalogue as JSON, with the id serving both as entry name and as template name.
    // The two dialogs are appended after the plain popups.
    static std::string Catalogue() {
        std::vector<std::string> ids = PlainPopupIds();
        ids.push_back(DialogTemplates::GenericDialogPopupId);
        ids.push_back(DialogTemplates::GenericButtonsPopupId);
        std::string assets;
        // Counted up before use, so the first id gets 801. The fixed part ends in nine digits and
        // the number adds three, which makes the twelve of a GUID's last group; the counter must
        // therefore stay at three digits.
        int key = 800;
        for (const std::string& id : ids) {
            if (!assets.empty()) assets += ",";
            assets += "\"" + id + "\": { \"key\": \"00000000-0000-4000-8000-000000000" + std::to_string(++key) +
                      "\", \"template\": \"" + id + "\" }";
        }
        return R"({ "assetType": "PopupViewAssets", "assets": {)" + assets + "} }";
    }

    // The returned task tells whether the show succeeded or failed. A test that does not care
    // calls Forget on it.
    Runtime::Task<> Show(PopupType type, const std::string& name, ContextPtr context = nullptr,
                         PopupCloseCallback onClose = {}, float overlayAlpha = 1.0f) {
        return manager->ShowPopup(type, name, std::move(context), std::move(onClose), overlayAlpha);
    }
    // The live popup of that name on any layer (the newest one).
    template <class T = PopupBase>
    T* Find(const std::string& name) const {
        // The loop does not stop at a match, so the last one in tree order wins. This matters when
        // a test shows a second dialog while an earlier one of the same name is still there.
        // Inactive popups are searched too, destroyed ones are skipped, and null means none was
        // found.
        T* found = nullptr;
        for (T* popup : root->GetComponentsInChildren<T>(true))
            if (popup->GetGameObject().Name() == name && !popup->IsDestroyed()) found = popup;
        return found;
    }
    // The standard buttons of a dialog's row, in row order.
    static std::vector<CommonUtilities::ButtonWrapper*> Buttons(const GenericDialogPopup& dialog) {
        // Only direct children with a wrapper are taken, so the spacers drop out and index 0 is
        // the first real button.
        std::vector<CommonUtilities::ButtonWrapper*> buttons;
        for (Runtime::GameObject* child : dialog.buttonsContainer->Children())
            if (auto* wrapper = child->GetComponent<CommonUtilities::ButtonWrapper>()) buttons.push_back(wrapper);
        return buttons;
    }
    // The names of a dialog's row children, in order.
    static std::vector<std::string> RowNames(const GenericDialogPopup& dialog) {
        // Unlike Buttons this keeps the spacers, so a test can check the whole pattern of the row.
        std::vector<std::string> names;
        for (Runtime::GameObject* child : dialog.buttonsContainer->Children()) names.push_back(child->Name());
        return names;
    }
    // The platform log's errors but the bus's note that the test world runs without an objective system.
    std::vector<std::string> UnexpectedErrors() {
        // Returns the messages instead of a flag, so a failed comparison with an empty list prints
        // what was logged.
        std::vector<std::string> errors;
        for (std::string& error : Errors())
            if (error.find("no objective system") == std::string::npos) errors.push_back(std::move(error));
        return errors;
    }
    // Counts the one-shots still sounding, not the clicks made so far; the number falls again when
    // a tone ends.
    int ClicksSounding() const { return audio->sfxSource->ActiveOneShots(); }
    void Frames(int count) { loop.RunFrames(count); }

    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    // Shared with the loaded game data, so a test that edits this object changes what a later load
    // from it delivers.
    std::shared_ptr<StandardizedButtonsProvider> buttonStyles = StandardizedButtonsProvider::CreateDefault();
    std::shared_ptr<Tarnwick::GameData> gameData;
    // The same pointer goes into the row for iconWarning, so a test can compare a dialog's sprite
    // with it directly.
    std::shared_ptr<const Runtime::Sprite> warningIcon = Runtime::ShapeTextures::Circle(96);
    // These two become empty when their object is destroyed; the plain pointers below do not and
    // must not be used after that.
    Runtime::Ref<Runtime::GameObject> managerHandle;
    Runtime::Ref<Runtime::GameObject> audioHandle;
    PopupManager* manager = nullptr;
    AudioSystem* audio = nullptr;
    Runtime::GameObject* root = nullptr;
};

}  // namespace DialogTests

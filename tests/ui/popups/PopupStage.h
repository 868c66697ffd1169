#pragma once

#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "ui/popups/PopupCanvasTemplates.h"
#include "ui/popups/PopupManager.h"

namespace UiTest {

// What a test needs to show popups as the game scene does: the popup manager, registered as the
// service, and the game canvas with its three popup layers.
struct PopupStage {
    Runtime::GameObject* managerObject = nullptr;
    Tarnwick::Spades::PopupManager* manager = nullptr;
    Runtime::GameObject* root = nullptr;

    static PopupStage Build() {
        PopupStage stage;
        stage.managerObject = &Runtime::GameObject::Create("PopupManager");
        stage.manager = &stage.managerObject->AddComponent<Tarnwick::Spades::PopupManager>();
        Tarnwick::Spades::PopupManager::RegisterAsService(*stage.manager);
        stage.root = &Runtime::GameObject::Create("GameCanvas");
        stage.root->AddComponent<Runtime::Canvas>();
        stage.root->AddComponent<Runtime::CanvasScaler>();
        Tarnwick::Spades::PopupCanvasTemplates::BuildPopupCanvases(*stage.root);
        return stage;
    }
};

}  // namespace UiTest

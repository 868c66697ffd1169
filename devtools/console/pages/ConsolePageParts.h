#pragma once

#include <functional>
#include <memory>
#include <string>

#include "devtools/console/ConsoleControls.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IGameSystemsContainer.h"
#include "runtime/math/Color.h"
#include "runtime/scene/Ref.h"
#include "ui/popups/PopupBase.h"
#include "ui/tabs/panels/TabPanel.h"


namespace Tarnwick::Spades {

// The base of this folder's console pages: keeps what the console hands a page when it makes it, and
// finds services in that container first, in the process-wide one when the page was made without one.
class DebugConsolePage : public TabPanel {
public:
    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popup) override {
        _gameSystems = std::move(gameSystems);
        popupBase = Runtime::Ref<PopupBase>(popup);
    }

    // The hosting console popup; null for a page made outside one.
    Runtime::Ref<PopupBase> popupBase;

protected:
    template <class T>
    std::shared_ptr<T> Service() const {
        std::shared_ptr<T> service;
        if (_gameSystems && _gameSystems->TryGet(service) && service) return service;
        return GameSystems::TryGet<T>();
    }

private:
    std::shared_ptr<IGameSystemsContainer> _gameSystems;
};

// The pages laid out in bands (the controls' faces are ConsoleControls'). A page stretches over the
// console's page area; its controls sit in bands hung from its top, each control taking a share of its
// band's width, so the pages fit whatever width the console gives them.
namespace ConsolePageParts {

inline constexpr float BandHeight = 100;
inline constexpr float Gap = 16;
using ConsoleControls::ActionColor;
using ConsoleControls::DangerColor;
using ConsoleControls::NeutralColor;
using ConsoleControls::SmallTextSize;
using ConsoleControls::TextSize;

// The page's root: stretched over its parent, on a light panel.
void Page(Runtime::GameObject& root);
// A band across the page, `height` tall, its top `fromTop` below the page's top.
Runtime::GameObject& Band(Runtime::GameObject& page, const std::string& name, float fromTop, float height = BandHeight);
// A part of a band from `fromX` to `toX` (fractions of its width), with a small gap on each side.
Runtime::GameObject& Cell(Runtime::GameObject& band, const std::string& name, float fromX, float toX);
// A text filling `cell`, left-aligned unless `centred`; wraps when `wrap`.
Runtime::Text& Caption(Runtime::GameObject& cell, const std::string& text, float size = TextSize, bool centred = false,
                       bool wrap = false);
// A button filling `cell` with `caption` on it; `onClick` runs on each press while `owner` lives.
Runtime::Button& Button(Runtime::GameObject& cell, const std::string& caption, Runtime::Color color,
                        const Runtime::Component& owner, std::function<void()> onClick);
// A one-line text field filling `cell`, greyed `placeholder` while empty.
Runtime::InputField& Input(Runtime::GameObject& cell, const std::string& placeholder);
// A dropdown filling `cell`, its list a scrolling panel under it.
Runtime::Dropdown& Dropdown(Runtime::GameObject& cell);
// The area under the bands, from `fromTop` to the page's bottom: returns it.
Runtime::GameObject& Rest(Runtime::GameObject& page, const std::string& name, float fromTop);

}  // namespace ConsolePageParts

}  // namespace Tarnwick::Spades

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Canvas.h"
#include "table/layout/UILayerName.h"

class IDebug;

namespace Tarnwick::Spades {

// Lifts canvases to a named layer and order and later puts each back exactly as it was before its
// first lift. The first one made serves the whole run.
class LayersManager : public Runtime::Component {
public:
    static constexpr const char* DebugCategory = "LayersManager";

    struct CanvasInfo {
        std::string DefaultLayerName;
        int DefaultOrder = 0;
        bool OverrideSorting = false;
        std::optional<std::vector<std::string>> StackTraces;
    };

    bool enableLayerLogDump = false;

    static LayersManager* Instance() { return InstanceSlot().Get(); }

    void ChangeLayer(Runtime::Canvas& canvas, UILayerName layerName, int sortingOrder);
    void RestoreDefaultState(Runtime::Canvas& canvas);
    void LogDisplacedCanvases();
    // The canvases lifted and not yet restored; a destroyed canvas's record goes with it.
    std::size_t DisplacedCount();

protected:
    void Awake() override;

private:
    struct Record {
        Runtime::Ref<Runtime::Canvas> canvas;
        CanvasInfo info;
    };
    Record* Find(const Runtime::Canvas& canvas);
    void DropDestroyed();
    void Log(const std::string& text);

    // The layers are made once at launch and kept across scene loads with their object.
    struct InstanceState {
        static constexpr std::string_view Name = "LayersManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<LayersManager> _instance;
    };
    static Runtime::Ref<LayersManager>& InstanceSlot() { return ProcessState::Of<InstanceState>()._instance; }
    std::shared_ptr<IDebug> _debug;
    std::vector<Record> canvasDefaultState;
};

}  // namespace Tarnwick::Spades

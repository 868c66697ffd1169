/*
 * Moves canvases to another sorting layer and back, keeping one record of the earlier state for
 * each canvas that is away from its place. ChangeLayer makes the record on the first lift, and
 * RestoreDefaultState applies it and removes it. Find, DisplacedCount and the log dump first clear
 * out records whose canvas has been destroyed, so the list can be dereferenced afterwards.
 */
#include "table/layout/LayersManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick::Spades {

void LayersManager::Awake() {
    if (InstanceSlot() && InstanceSlot().Get() != this) {
        // The whole object goes, not just this component, and the slot keeps pointing at the first
        // manager.
        Runtime::Destroy(GetGameObject());
        return;
    }
    InstanceSlot() = Runtime::Ref<LayersManager>(this);
    // Looked up once, so when no debug service is registered by now, later lines go to the
    // platform log.
    _debug = GameSystems::TryGet<IDebug>();
    Runtime::SceneManager::Current().DontDestroyOnLoad(GetGameObject());
}

void LayersManager::Log(const std::string& text) {
    if (_debug)
        _debug->Log(text, DebugCategory);
    else
        Runtime::PlatformLog::Info(std::string(DebugCategory) + ": " + text);
}

void LayersManager::DropDestroyed() {
    std::erase_if(canvasDefaultState, [](const Record& record) { return !record.canvas; });
}

LayersManager::Record* LayersManager::Find(const Runtime::Canvas& canvas) {
    DropDestroyed();
    // The pointer returned leads into the vector and holds only until a record is added or erased.
    for (auto& record : canvasDefaultState)
        if (record.canvas.Get() == &canvas) return &record;
    return nullptr;
}

void LayersManager::ChangeLayer(Runtime::Canvas& canvas, UILayerName layerName, int sortingOrder) {
    // A second lift keeps the first record: a canvas taken from Table[2] to Cards[5] and then to
    // Window[9] still goes back to Table[2].
    if (!Find(canvas))
        canvasDefaultState.push_back(
            {Runtime::Ref<Runtime::Canvas>(canvas),
             CanvasInfo{canvas.SortingLayerName(), canvas.SortingOrder(), canvas.OverrideSorting(), std::nullopt}});
    const std::string layer = Runtime::EnumToString(layerName);
    // Logged before the setters run, while the canvas still reports the layer it is leaving.
    if (enableLayerLogDump)
        Log(fmt::format("Changed {0}: {1}[{2}] -> {3}[{4}]", canvas.Name(), canvas.SortingLayerName(),
                        canvas.SortingOrder(), layer, sortingOrder));
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(layer);
    canvas.SetSortingOrder(sortingOrder);
}

void LayersManager::RestoreDefaultState(Runtime::Canvas& canvas) {
    Record* record = Find(canvas);
    // A canvas that was never lifted, or is already back, stays as it is, so a repeated restore
    // changes nothing.
    if (!record) return;
    const CanvasInfo info = record->info;
    if (enableLayerLogDump)
        Log(fmt::format("Restored {0}: {1}[{2}] -> {3}[{4}]", canvas.Name(), canvas.SortingLayerName(),
                        canvas.SortingOrder(), info.DefaultLayerName, info.DefaultOrder));
    canvas.SetSortingLayerName(info.DefaultLayerName);
    canvas.SetSortingOrder(info.DefaultOrder);
    canvas.SetOverrideSorting(info.OverrideSorting);
    // With the record gone, the next lift captures the canvas's state afresh, including changes
    // made in the meantime.
    std::erase_if(canvasDefaultState, [&canvas](const Record& r) { return r.canvas.Get() == &canvas; });
}

void LayersManager::LogDisplacedCanvases() {
    DropDestroyed();
    Log("LogDisplacedCanvases: Start\n=========");
    for (const auto& record : canvasDefaultState) {
        const Runtime::Canvas& canvas = *record.canvas;
        Log(fmt::format("Canvas: {0}, current: {1} [{2}], default: {3} [{4}]", canvas.Name(), canvas.SortingLayerName(),
                        canvas.SortingOrder(), record.info.DefaultLayerName, record.info.DefaultOrder));
        if (record.info.StackTraces) {
            Log("StackTraces: ");
            for (const auto& trace : *record.info.StackTraces) Log(trace);
        }
    }
    Log("=========\nLogDisplacedCanvases: End");
}

std::size_t LayersManager::DisplacedCount() {
    DropDestroyed();
    return canvasDefaultState.size();
}

}  // namespace Tarnwick::Spades

#pragma once

#include <string>
#include <vector>

#include "devtools/samples/display/GenericDisplayable.h"
#include "rules/display/GenericDisplayDataProvider.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class GameObject;
class Scene;
}  // namespace Runtime

namespace Tarnwick::Spades {

// A developer scene that shows one row per generic display asset (name, description, icon) to check
// the authored content. It needs no service container: it loads the provider into a game data of its
// own, over a logger of its own.
class GenericDisplayDataSampleScene : public Runtime::Component {
public:
    // Parent of the rows; its first child is the row template, hidden while the rows are shown.
    Runtime::Ref<Runtime::GameObject> layoutGroup;
    Runtime::Ref<GenericDisplayable> displayableTemplate;
    // Where the provider document is read from.
    std::string resourcePath = std::string(GenericDisplayDataProvider::ResourcePath);

    // The rows made, in game-data order.
    const std::vector<Runtime::Ref<GenericDisplayable>>& Rows() const { return _rows; }
    // The background start has ended (with rows or, after a failed load, without).
    bool Finished() const { return _finished; }

    Runtime::Task<> Start() override;

    // The scene's builder: a canvas with a title, the rows' scrolling list and the scene component.
    static void BuildScene(Runtime::Scene& scene);
    // The scrolling list of rows under `parent` (stretched over it): returns the layout group's object.
    static Runtime::GameObject& BuildRowList(Runtime::GameObject& parent);

private:
    Runtime::Task<> ShowRows();

    std::vector<Runtime::Ref<GenericDisplayable>> _rows;
    bool _finished = false;
};

}  // namespace Tarnwick::Spades

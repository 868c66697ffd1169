#pragma once

namespace Runtime {
class Scene;
}

namespace Tarnwick::Sample {

// The builders of the stand-alone scenes of the example driver, the league and the store, registered
// under their names (devtools/SampleSceneNames.h) after the launch and game scenes. Each is opened after
// the launch (from the console's scene selector or `spades --scene NAME`) and left by its "Back to the
// game" button, which runs the launch again.
struct SampleScenes {
    static void BuildExampleDriver(Runtime::Scene& scene);
    static void BuildLeague(Runtime::Scene& scene);
    static void BuildStore(Runtime::Scene& scene);
};

}  // namespace Tarnwick::Sample

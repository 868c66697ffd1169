#pragma once

namespace Runtime {

class Camera;
class EventSystem;
class GameObject;

// The camera that maps screen points onto the canvas `object` is drawn on: the root canvas's camera
// when that canvas is in camera mode, null for an overlay canvas (whose world is the screen) or for an
// object outside every canvas. Controls pass it to RectTransformUtility.
const Camera* EventCameraFor(const GameObject& object);

// The event system of the current loop's UI, without making the UI for a loop that has none yet (a
// control used outside any canvas, as rules tests do, needs no UI); null then.
EventSystem* CurrentEventSystem();

}  // namespace Runtime

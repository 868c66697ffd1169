/*
 * Checks how anchors and measured positions travel from marker components into the shared markers
 * holder and into marker assets. Each test puts objects on one canvas, runs the frame loop so that
 * the components can do their work, then reads back the holder's transforms or the asset's
 * position, scale and transform. Measuring is delayed, so the tests look at an asset both before
 * and after half a second of frames. The root canvas has to be set on the holder before that
 * moment, or the asset keeps its earlier values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "runtime/ui/Camera.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "ui/markers/MarkerComponents.h"
#include "ui/markers/PositionMarkers.h"

namespace {

using namespace std::chrono_literals;
using Runtime::GameObject;
using Runtime::Vector2;
using Runtime::Vector3;
using Tarnwick::MarkerSO;
using Tarnwick::PositionMarkers;
using Tarnwick::SetPositionMarker;

// A 1080 x 1920 screen, so that root-canvas units are screen pixels, with the markers holder on it.
class PositionMarkersTest : public ::testing::Test {
protected:
    PositionMarkersTest() : canvas(stage.MakeCanvas("Root")) {
        markers = &GameObject::Create("Markers").AddComponent<PositionMarkers>();
        markers->rootCanvas = Runtime::Ref<Runtime::Canvas>(&canvas);
    }

    // Objects are parented to the root canvas, so the anchored position given here is also the
    // number expected back from a measurement in root-canvas units.
    GameObject& Child(const char* name, Vector2 position) {
        auto& object = GameObject::Create(name, &canvas.GetGameObject());
        object.GetTransform().SetSizeDelta({100, 100});
        object.GetTransform().SetAnchoredPosition(position);
        return object;
    }

    // A measuring marker on a fresh object, with an asset holding earlier values.
    std::shared_ptr<MarkerSO> Measured(Vector2 position, const char* name = "Measured", Vector3 scale = {2, 3, 1}) {
        auto& object = Child(name, position);
        object.GetTransform().SetLocalScale(scale);
        auto asset = std::make_shared<MarkerSO>();
        // The value -7, -7 differs from each position the tests measure, so an asset that still
        // holds it has not been written to.
        asset->SetMarkerPosition(-7, -7);
        object.AddComponent<SetPositionMarker>().positionMarker = asset;
        return asset;
    }

    void RunSeconds(double seconds) {
        // The product is cut to whole frames and one more is added, so the run goes just past the
        // time asked for: 0.4 seconds gives 25 frames and 0.6 gives 37.
        stage.loop.RunFrames(static_cast<int>(seconds * 60) + 1);
    }

    // Must stay declared before `canvas`: members are initialised in declaration order, and the
    // constructor takes the canvas from this stage.
    UiTest::Stage stage{1080, 1920};
    Runtime::Canvas& canvas;
    PositionMarkers* markers = nullptr;
};

TEST_F(PositionMarkersTest, MarkerComponentsFillTheirAnchorsAtStart) {
    auto& left = Child("Left", {0, 0});
    left.AddComponent<Tarnwick::SetAvatarPositionMarker>().playerType = Tarnwick::PlayerType::leftOpponent;
    auto& cards = Child("Cards", {0, 0});
    cards.AddComponent<Tarnwick::SetPlayerCardsMarker>();
    auto& text = Child("Text", {0, 0});
    text.AddComponent<Tarnwick::SetTextToolTipsMarker>();
    auto& textImage = Child("TextImage", {0, 0});
    textImage.AddComponent<Tarnwick::SetTextToolTImageipsMarker>();
    // The components fill the anchors from the loop, so nothing can be expected before one frame
    // has run.
    stage.loop.RunFrames(1);

    EXPECT_EQ(PositionMarkers::Instance(), markers);
    EXPECT_EQ(markers->leftOpponentAvatarRectTransform.Get(), &left.GetTransform());
    EXPECT_EQ(markers->playerAvatarRectTransform.Get(), nullptr);
    EXPECT_EQ(markers->playerCardsRectTransform.Get(), &cards.GetTransform());
    EXPECT_EQ(markers->textTooltipsMarker.Get(), &text.GetTransform());
    EXPECT_EQ(markers->textImageTooltipsMarker.Get(), &textImage.GetTransform());

    // Neither 7 nor -1 may select one of the four avatar anchors: the left one keeps its object
    // and the other three stay empty.
    markers->RegisterAvatarMarker(7, &cards.GetTransform());
    markers->RegisterAvatarMarker(-1, &cards.GetTransform());
    EXPECT_EQ(markers->leftOpponentAvatarRectTransform.Get(), &left.GetTransform());
    EXPECT_EQ(markers->playerAvatarRectTransform.Get(), nullptr);
    EXPECT_EQ(markers->partnerAvatarRectTransform.Get(), nullptr);
    EXPECT_EQ(markers->rightOpponentAvatarRectTransform.Get(), nullptr);

    // A destroyed anchor reads as empty rather than dangling.
    Runtime::Destroy(left);
    EXPECT_EQ(markers->leftOpponentAvatarRectTransform.Get(), nullptr);
}

TEST_F(PositionMarkersTest, OverlayCanvasMeasuresIntoTheRootCanvasAfterHalfASecond) {
    auto asset = Measured({100, 200});
    RunSeconds(0.4);
    EXPECT_EQ(asset->MarkerPosition(), (Vector3{-7, -7, 0}));
    EXPECT_EQ(asset->MarkerTransform(), nullptr);
    // Adds 13 frames to the 25 already run; 38 frames are about 0.63 seconds, which is past the
    // delay.
    RunSeconds(0.2);
    EXPECT_NEAR(asset->MarkerPosition().x, 100, 0.01f);
    EXPECT_NEAR(asset->MarkerPosition().y, 200, 0.01f);
    EXPECT_EQ(asset->MarkerPosition().z, 0);
    EXPECT_EQ(asset->MarkerScale(), (Vector2{2, 3}));
    ASSERT_NE(asset->MarkerTransform(), nullptr);
    EXPECT_EQ(asset->MarkerTransform()->GetGameObject().Name(), "Measured");
}

TEST_F(PositionMarkersTest, CameraCanvasMeasuresThroughItsCamera) {
    auto& cameraObject = GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<Runtime::Camera>();
    camera.SetOrthographicSize(5);
    canvas.SetRenderMode(Runtime::Canvas::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    auto asset = Measured({-300, 450});
    RunSeconds(0.6);
    // Through the camera and back onto the canvas's plane lands where the object is on the canvas.
    const Vector3 expected = canvas.GetTransform().InverseTransformPoint(
        asset->MarkerTransform() ? asset->MarkerTransform()->Position() : Vector3{});
    // The expression above falls back to a zero vector when there is no transform, because this
    // assertion, which ends the test in that case, comes only after it.
    ASSERT_NE(asset->MarkerTransform(), nullptr);
    EXPECT_NEAR(asset->MarkerPosition().x, expected.x, 0.05f);
    EXPECT_NEAR(asset->MarkerPosition().y, expected.y, 0.05f);
    // Compared with the layout numbers as well, so that a mistake shared by the measurement and
    // the computed expectation would still show.
    EXPECT_NEAR(asset->MarkerPosition().x, -300, 0.5f);
    EXPECT_NEAR(asset->MarkerPosition().y, 450, 0.5f);
}

TEST_F(PositionMarkersTest, MissingRootCanvasOrDestroyedObjectKeepsTheLastValues) {
    RuntimeTest::LogCapture log;
    markers->rootCanvas = nullptr;
    auto asset = Measured({100, 200});
    RunSeconds(0.6);
    EXPECT_EQ(asset->MarkerPosition(), (Vector3{-7, -7, 0}));
    // The missing canvas is reported once, not on each of the 37 frames.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("root canvas"), std::string::npos);

    markers->rootCanvas = Runtime::Ref<Runtime::Canvas>(&canvas);
    auto gone = Measured({100, 200}, "Gone");
    RunSeconds(0.2);
    // Only 13 frames have passed since the object was made, so it goes before its measurement is
    // due. The frames that follow run past that time and must leave the asset alone.
    Runtime::Destroy(*GameObject::Find("Gone"));
    RunSeconds(0.6);
    EXPECT_EQ(gone->MarkerPosition(), (Vector3{-7, -7, 0}));
}

}  // namespace

/*
 * Builds small widgets in code: a builder takes a root object, sizes it, adds shapes and
 * components, and fills in the references that the controlling component holds. AddImage makes the
 * picture children, and BuildGlow holds the structure shared by the two glow effects. The switch
 * builders pass taps on their track to the toggle on the root. RegisterWidgetTemplates offers the
 * marker and the action bar glow to the registry under their ids.
 */
#include "ui/widgets/WidgetTemplates.h"

#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/widgets/switches/ActionBarButtonGlowVFX.h"
#include "ui/widgets/switches/ButtonGlowVFX.h"
#include "ui/widgets/switches/SwitchTextToggle.h"
#include "ui/widgets/switches/SwitchToggle.h"

namespace Tarnwick::Spades::WidgetTemplates {

namespace {

// Creates a child picture that ignores taps by default; a caller that wants a tappable one turns
// raycasts back on, as the switches do for their track.
Runtime::Image& AddImage(Runtime::GameObject& parent, const char* name, Runtime::Vector2 size,
                         std::shared_ptr<const Runtime::Sprite> sprite, Runtime::Color color) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetSizeDelta(size);
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// The glow's ring and soft halo, each under a canvas group that fades it; the effect draws over its
// button and takes no taps.
template <class Glow>
Glow& BuildGlow(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({GlowDiameter, GlowDiameter});
    auto& glow = root.AddComponent<Glow>();
    auto& halo = AddImage(root, "Glow", {GlowDiameter, GlowDiameter}, Runtime::ShapeTextures::SoftBlob(GlowDiameter),
                          UiPalette::Accent);
    // The 0.8 factor is applied to the object and its texture alike, so a glow 200 across would
    // get a ring 160 across.
    auto& ring = AddImage(root, "LightRing", {GlowDiameter * 0.8f, GlowDiameter * 0.8f},
                          Runtime::ShapeTextures::Circle(GlowDiameter * 0.8f, 8), UiPalette::TextLight);
    glow.glowImage = halo.GetGameObject();
    glow.lightRing = ring.GetGameObject();
    glow.glowImageCG = halo.GetGameObject().template AddComponent<Runtime::CanvasGroup>();
    glow.lightRingCG = ring.GetGameObject().template AddComponent<Runtime::CanvasGroup>();
    glow.glowImageCG->SetBlocksRaycasts(false);
    glow.lightRingCG->SetBlocksRaycasts(false);
    return glow;
}

}  // namespace

// The picture sits on the root itself and not on a child, so this does not go through AddImage and
// has to switch raycasts off on its own.
void BuildMarker(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({MarkerDiameter, MarkerDiameter});
    auto& image = root.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::Circle(MarkerDiameter));
    image.SetColor(UiPalette::TextMuted);
    image.SetRaycastTarget(false);
}

ButtonGlowVFX& BuildButtonGlow(Runtime::GameObject& root) {
    return BuildGlow<ButtonGlowVFX>(root);
}

// Takes the shared glow and adds a particle child, whose system is handed to the effect through
// sphereParticles.
ActionBarButtonGlowVFX& BuildActionBarButtonGlow(Runtime::GameObject& root) {
    auto& glow = BuildGlow<ActionBarButtonGlowVFX>(root);
    auto& spheres = Runtime::GameObject::Create("SphereParticles", &root);
    spheres.GetTransform().SetSizeDelta({GlowDiameter, GlowDiameter});
    auto& particles = spheres.AddComponent<Runtime::ParticleSystem>();
    // The system neither starts by itself nor repeats, so the spheres appear only when something
    // plays it.
    particles.SetPlayOnAwake(false);
    particles.SetLooping(false);
    particles.SetDuration(0.5f);
    // With the steady rate at zero, the burst below is the only source of particles.
    particles.SetRateOverTime(0);
    particles.AddBurst(Runtime::ParticleBurst{0, 14, 1, 0.1f});
    particles.SetShape(Runtime::ParticleShape::Circle);
    // The emitting circle has a radius of 0.3 of the glow diameter, smaller than the ring's 0.4,
    // so the spheres start inside the ring's outline and fly from there.
    particles.SetShapeRadius(GlowDiameter * 0.3f);
    particles.SetStartLifetime({0.35f, 0.6f});
    particles.SetStartSpeed({120, 260});
    particles.SetStartSize({10, 22});
    particles.SetStartColor({UiPalette::Accent, UiPalette::TextLight});
    particles.SetRaycastTarget(false);
    glow.sphereParticles = particles;
    return glow;
}

SwitchToggle& BuildSwitchToggle(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({SwitchWidth, SwitchHeight});
    // A corner radius of half the height turns the short ends into half circles.
    auto& track = AddImage(root, "Track", {SwitchWidth, SwitchHeight}, Runtime::ShapeTextures::RoundedRect(SwitchHeight / 2),
                           UiPalette::TextMuted);
    // The button added to this object below needs a picture that receives taps, and AddImage has
    // switched that off.
    track.SetRaycastTarget(true);
    // It has the same size and rounding as the track, so it covers the track's colour completely
    // when shown.
    auto& active = AddImage(track.GetGameObject(), "ActiveBackground", {SwitchWidth, SwitchHeight},
                            Runtime::ShapeTextures::RoundedRect(SwitchHeight / 2), UiPalette::Success);
    // Twelve units less than the height leaves a margin of six above and below a centred handle.
    const float handleSize = SwitchHeight - 12;
    auto& handle = AddImage(track.GetGameObject(), "Handle", {handleSize, handleSize},
                            Runtime::ShapeTextures::Circle(handleSize), UiPalette::PanelLight);
    auto& toggle = root.AddComponent<SwitchToggle>();
    toggle.switchParent = track.GetGameObject();
    toggle.toggleHandle = handle.GetGameObject();
    toggle.activeBackground = active.GetGameObject();
    auto& button = track.GetGameObject().AddComponent<Runtime::Button>();
    // The button sits on the track and the toggle on the root, so the tap is passed on by a lambda
    // that refers to the toggle.
    button.OnClick().Subscribe(toggle, [&toggle] { toggle.ToggleSwitch(); });
    return toggle;
}

SwitchTextToggle& BuildSwitchTextToggle(Runtime::GameObject& root) {
    // The track is exactly two options wide, so the highlight fills one half of it at a time.
    const float width = TextSwitchOptionWidth * 2;
    root.GetTransform().SetSizeDelta({width, TextSwitchHeight});
    auto& track = AddImage(root, "Track", {width, TextSwitchHeight},
                           Runtime::ShapeTextures::RoundedRect(UiPalette::ButtonRadius), UiPalette::PanelDark);
    track.SetRaycastTarget(true);
    // The highlight and the labels are placed from the track's left edge, one option wide each.
    auto& highlight = AddImage(track.GetGameObject(), "Highlight", {TextSwitchOptionWidth, TextSwitchHeight},
                               Runtime::ShapeTextures::RoundedRect(UiPalette::ButtonRadius), UiPalette::Accent);
    highlight.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    auto& toggle = root.AddComponent<SwitchTextToggle>();
    toggle.toggleBackground = highlight.GetGameObject();
    const char* names[] = {"LeftOption", "RightOption"};
    for (int i = 0; i < 2; ++i) {
        auto& object = Runtime::GameObject::Create(names[i], &track.GetGameObject());
        object.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
        object.GetTransform().SetSizeDelta({TextSwitchOptionWidth, TextSwitchHeight});
        // The offset leads to the middle of each option: with options 150 wide, the first label is
        // placed at 75 and the second at 225, so their boxes meet at 150 without overlapping.
        object.GetTransform().SetAnchoredPosition({TextSwitchOptionWidth * (0.5f + static_cast<float>(i)), 0});
        auto& label = object.AddComponent<Runtime::Text>();
        label.SetFontSize(UiPalette::LabelSize);
        label.SetFontStyle(Runtime::FontStyle::Bold);
        label.SetAlignment(Runtime::TextAlignment::Center);
        // Labels ignore taps so that a press on the text still reaches the track's button.
        label.SetRaycastTarget(false);
        (i == 0 ? toggle.leftOption : toggle.rightOption) = label;
    }
    toggle.unselectedColor = UiPalette::TextLight;
    toggle.selectedColor = UiPalette::TextDark;
    auto& button = track.GetGameObject().AddComponent<Runtime::Button>();
    button.OnClick().Subscribe(toggle, [&toggle] { toggle.ToggleSwitch(); });
    return toggle;
}

// The lambdas capture nothing, so they stay valid however long the registry keeps them. The
// reference returned by the glow builder is dropped, since its component already belongs to the
// root.
void RegisterWidgetTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(MarkerTemplateId, [](Runtime::GameObject& root) { BuildMarker(root); });
    registry.Register(LeagueGlowId, [](Runtime::GameObject& root) { BuildActionBarButtonGlow(root); });
}

}  // namespace Tarnwick::Spades::WidgetTemplates

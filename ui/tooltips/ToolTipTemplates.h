#pragma once

namespace Runtime {
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

// The six tooltip widgets, registered under the widget-asset ids the tooltip system asks the catalogue
// for. Each is a rounded bubble with a tail toward what it explains, drawn from shapes and the palette
// on the 1080 x 1920 reference canvas.
namespace ToolTipTemplates {

inline constexpr const char* TextToolTipId = "Widget.ToolTip.TextToolTip";
inline constexpr const char* TextImageToolTipId = "Widget.ToolTip.TextImageToolTip";
inline constexpr const char* EmojiToolTipId = "Widget.ToolTip.EmojiToolTip";
inline constexpr const char* ActionBarToolTipId = "Widget.ToolTip.ActionBarToolTip";
inline constexpr const char* SpeechBubbleToolTipId = "Widget.ToolTip.SpeechBubbleToolTip";
inline constexpr const char* BidBubbleToolTipId = "Widget.ToolTip.BidBubbleToolTip";

// How long the text hints stay before they end themselves, and how long an emote holds once it has
// popped in.
inline constexpr double HintShowSeconds = 3.0;
inline constexpr double EmoteHoldSeconds = 2.0;

void RegisterToolTipTemplates(Runtime::TemplateRegistry& registry);

}  // namespace ToolTipTemplates

}  // namespace Tarnwick::Spades

/*
 * Supplies the texts and layout pieces shared by the remote console pages. The text helpers turn
 * configuration values into readable strings and strip or translate colour tags, while Band and
 * Box create child objects measured down from the parent's top edge. The helpers keep no state
 * between calls apart from constant tables.
 */
#include "devtools/console/remote/RemoteConsoleParts.h"

#include <regex>

#include "runtime/json/JsonSerializer.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Text.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades::DebugConsole {

using Runtime::GameObject;

std::string RemoteText::TypeName(OrrenvaleSDK::Services::Configuration::ConfigurationVariableType type) {
    return Runtime::EnumToString(type);
}

std::string RemoteText::RawValueText(const Runtime::OrderedJson& value) {
    if (value.is_null()) return {};
    // Strings are returned before any dump call, because dump would add quotes and escapes.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw on them.
    if (value.is_structured()) return value.dump(2, ' ', false, Runtime::OrderedJson::error_handler_t::replace);
    return value.dump();
}

std::string RemoteText::StripColoursFromText(std::string_view text) {
    // Static, so the pattern is compiled once, on the first call.
    static const std::regex colourTags("<color=#[a-fA-F0-9]{6}>|<color=\\w+>|</color>");
    return std::regex_replace(std::string(text), colourTags, "");
}

std::string RemoteText::ForDisplay(std::string_view text) {
    std::string shown(text);
    static const std::pair<const char*, const char*> named[] = {
        {"<color=black>", "<color=#000000>"},
        {"<color=blue>", "<color=#0000FF>"},
        {"<color=red>", "<color=#D32F2F>"},
    };
    for (const auto& [from, to] : named) {
        const std::string_view tag(from);
        // The search resumes at the replaced spot. This ends because no hex form contains the
        // named tag it replaces.
        for (std::size_t at = shown.find(tag); at != std::string::npos; at = shown.find(tag, at))
            shown.replace(at, tag.size(), to);
    }
    return shown;
}

// Offsets count upwards from the top anchors, hence the minus signs. With `fromTop` 96, `height`
// 72 and `inset` 24, the band runs from 96 to 168 below the top and stops 24 short of either side.
GameObject& RemoteParts::Band(GameObject& parent, const std::string& name, float fromTop, float height, float inset) {
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 1}, {1, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetOffsetMin({inset, -fromTop - height});
    transform.SetOffsetMax({-inset, -fromTop});
    return object;
}

// Both anchors sit on the parent's top left corner, so the size stays fixed when the parent is
// resized, unlike Band.
GameObject& RemoteParts::Box(GameObject& parent, const std::string& name, float left, float fromTop, float width,
                             float height) {
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot({0, 1});
    transform.SetAnchoredPosition({left, -fromTop});
    transform.SetSizeDelta({width, height});
    return object;
}

// The text starts empty; callers set it on the returned Text.
Runtime::Text& RemoteParts::LineLabel(GameObject& object, float size, bool bold) {
    return ConsoleControls::Caption(object, "", size, bold);
}

}  // namespace Tarnwick::Spades::DebugConsole

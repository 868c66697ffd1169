/*
 * Reads a theme system, its databases and their themes from JSON text. ReadThemeSystem fetches
 * each database through the given loader and passes it to ReadDatabase, which does the same for
 * its themes with ReadTheme. There an ObjectBuilder turns the entries of "objects" into typed
 * style objects on top of an inherited base. Faults are logged and cost as little as possible: a
 * bad style object leaves its theme standing, and a bad theme its database. A null result means
 * that the document as a whole could not be used.
 */
#include "ui/themes/ThemeFileReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "runtime/io/Resources.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/themes/DefaultTheme.h"
#include "ui/themes/ThemeScreenStyleObjects.h"
#include "ui/themes/ThemeStyleObjects.h"

namespace Tarnwick::ThemeSystem {

namespace {

using Json = Runtime::OrderedJson;

// What is wrong with one style object; it leaves that object out.
class ObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Authored numbers are brought into a sane range before anything converts them; a position or size
// beyond a million canvas units is a typo, not a layout.
constexpr double MaxMagnitude = 1e6;

// A list or a bare value at the root is refused like text that does not parse, so callers have one
// failure to report and may use member lookups on the result.
std::optional<Json> ParseObject(std::string_view text) {
    auto document = Runtime::JsonSerializer::TryParse(text);
    if (!document || !document->is_object()) return std::nullopt;
    return document;
}

// An absent or null member gives the fallback, while one of another type throws, so a mistyped
// value is reported instead of being replaced in silence.
std::string StringMember(const Json& object, const char* name, std::string fallback = {}) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return fallback;
    if (!found->is_string()) throw ObjectError(std::string("\"") + name + "\" is not a string");
    return found->get<std::string>();
}

// Treats null like an absent member. The pointer leads into the given object and is valid only as
// long as that JSON lives unchanged.
const Json* Member(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// The caller passes what with its quotes already in place, as it goes straight into the error
// message.
float Float(const Json& token, std::string_view what) {
    if (!token.is_number()) throw ObjectError(std::string(what) + " is not a number");
    const double value = token.get<double>();
    if (!std::isfinite(value)) throw ObjectError(std::string(what) + " is not a finite number");
    // Clamped while still a double: 1e300 becomes 1e6, whereas converting it to float first would
    // be out of range.
    return static_cast<float>(std::clamp(value, -MaxMagnitude, MaxMagnitude));
}

float FloatMember(const Json& object, const char* name, float fallback) {
    const Json* token = Member(object, name);
    return token ? Float(*token, std::string("\"") + name + "\"") : fallback;
}

// Only true and false count; 0 and 1 are refused.
bool BoolMember(const Json& object, const char* name, bool fallback) {
    const Json* token = Member(object, name);
    if (!token) return fallback;
    if (!token->is_boolean()) throw ObjectError(std::string("\"") + name + "\" is not true or false");
    return token->get<bool>();
}

// An empty result means that the member is absent. Otherwise it has exactly count entries, so
// callers may index it after testing for empty alone.
std::vector<float> Numbers(const Json& object, const char* name, std::size_t count) {
    const Json* token = Member(object, name);
    if (!token) return {};
    if (!token->is_array() || token->size() != count)
        throw ObjectError(std::string("\"") + name + "\" is not a list of " + std::to_string(count) + " numbers");
    std::vector<float> numbers;
    for (const auto& item : *token)
        numbers.push_back(Float(item, std::string("\"") + name + "\""));
    return numbers;
}

// An enumeration by name or by its number.
int EnumMember(const Json& object, const char* name, const std::vector<std::string_view>& names, int fallback) {
    const Json* token = Member(object, name);
    if (!token) return fallback;
    if (token->is_string()) {
        const auto text = token->get<std::string>();
        // The position in names is the result and callers cast it to their enumeration, so each
        // list has to follow the order of the enumerators: with {"Sprite", "Color", "Both"},
        // "Both" gives 2.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) return static_cast<int>(i);
    } else if (token->is_number()) {
        const double value = token->get<double>();
        // The range is checked before the cast, so no value outside int reaches it. With three
        // names, 2 and 2.0 pass, while 3, -1 and 1.5 end in the error below.
        if (value >= 0 && value < static_cast<double>(names.size()) && value == std::floor(value))
            return static_cast<int>(value);
    }
    throw ObjectError(std::string("\"") + name + "\" is not one of its values");
}

// Accepts a hex or palette text, or a list of three or four channels; with three the alpha stays
// at 1.
Runtime::Color ColorValue(const Json& token, std::string_view what) {
    if (token.is_string()) {
        const auto color = ThemeAssets::FindColor(token.get<std::string>());
        if (!color) throw ObjectError(std::string(what) + ": no colour \"" + token.get<std::string>() + "\"");
        return *color;
    }
    if (token.is_array() && (token.size() == 3 || token.size() == 4)) {
        float channels[4] = {0, 0, 0, 1};
        // Channels run from 0 to 1, not to 255: [255, 0, 0] is clamped to full red, and so is
        // [128, 0, 0].
        for (std::size_t i = 0; i < token.size(); ++i)
            channels[i] = std::clamp(Float(token[i], what), 0.0f, 1.0f);
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    throw ObjectError(std::string(what) + " is not a colour");
}

// Null means that the member is absent. A name that gives no sprite throws instead, so a
// misspelling is not taken for a sprite left out on purpose.
ThemeSpritePtr SpriteMember(const Json& object, const char* name) {
    const Json* token = Member(object, name);
    if (!token) return nullptr;
    if (!token->is_string()) throw ObjectError(std::string("\"") + name + "\" is not a sprite name");
    auto sprite = ThemeAssets::FindSprite(token->get<std::string>());
    if (!sprite) throw ObjectError(std::string("\"") + name + "\": no sprite \"" + token->get<std::string>() + "\"");
    return sprite;
}

// Follows the same rule as SpriteMember: null for an absent member, an error for an unknown name.
ThemeFontPtr FontMember(const Json& object, const char* name) {
    const Json* token = Member(object, name);
    if (!token) return nullptr;
    if (!token->is_string()) throw ObjectError(std::string("\"") + name + "\" is not a font name");
    auto font = ThemeAssets::FindFont(token->get<std::string>());
    if (!font) throw ObjectError(std::string("\"") + name + "\": no font \"" + token->get<std::string>() + "\"");
    return font;
}

// Goes through the map comparing names, because its keys are identifier objects and not strings. A
// null theme has nothing to find, so callers may pass an absent base.
ThemeObjectPtr FindIn(const ThemeSO* theme, const std::string& name) {
    if (!theme) return nullptr;
    for (const auto& [identifier, object] : theme->themeIdentifiersMap)
        if (identifier && identifier->Name() == name) return object;
    return nullptr;
}

// Builds the style objects of one theme file, each once, following references between them.
class ObjectBuilder {
public:
    // Holds a reference and a plain pointer, so the JSON and the base theme both have to outlive
    // the builder.
    ObjectBuilder(const Json& objects, const ThemeSO* base) : _objects(objects), _base(base) {}

    // Returns the object under an id, building it on first request. A success is remembered, so
    // all references to the id share one object; a failure is remembered with its text, so later
    // requests throw the same message without building again. The id must exist in the file's
    // objects, which the callers ensure.
    ThemeObjectPtr Build(const std::string& id) {
        if (auto done = _built.find(id); done != _built.end()) return done->second;
        if (auto failed = _failed.find(id); failed != _failed.end()) throw ObjectError(failed->second);
        // The insert fails when this id is already being built further up the call chain. If A
        // refers to B and B to A, the second request for A throws here, where otherwise the
        // recursion would not end. The throw lies outside the try below, so the outer call's own
        // entry stays until that call unwinds; B and then A are recorded as failed.
        if (!_building.insert(id).second) throw ObjectError("\"" + id + "\" refers back to itself");
        try {
            const Json& value = _objects.at(id);
            // A name in place of an object files the same object under a second identifier.
            auto object = value.is_string() ? Alias(value.get<std::string>()) : BuildValue(value);
            _building.erase(id);
            _built.emplace(id, object);
            return object;
        } catch (const ObjectError& error) {
            // Removed on failure too, or a later request would report a cycle instead of the real
            // error kept in the next line.
            _building.erase(id);
            _failed.emplace(id, error.what());
            throw;
        }
    }

private:
    ThemeObjectPtr Alias(const std::string& id) {
        // The file's own objects come before the base. An entry that names itself therefore finds
        // itself and fails as a cycle; it does not reach the inherited object of the same name.
        if (_objects.contains(id)) return Build(id);
        if (auto inherited = FindIn(_base, id)) return inherited;
        throw ObjectError("no style object \"" + id + "\"");
    }

    // Resolves a member that refers to a style object of type T. The member may be an identifier
    // or an object written in place; where T is ThemeColorSO, also a colour text or a list of
    // channels. An absent member gives null.
    template <class T>
    std::shared_ptr<const T> Ref(const Json& object, const char* name) {
        const Json* token = Member(object, name);
        if (!token) return nullptr;
        ThemeObjectPtr found;
        if (token->is_string()) {
            const auto id = token->get<std::string>();
            // The order is the file's own objects, then the base, then colour texts, so a style
            // object whose id equals a palette name hides that palette colour.
            if (_objects.contains(id)) {
                try {
                    found = Build(id);
                } catch (const ObjectError& error) {
                    // Wraps the inner message at each step, so the log shows the chain from the
                    // object being read down to the one at fault.
                    throw ObjectError(std::string("\"") + name + "\" names \"" + id + "\", which cannot be read (" +
                                      error.what() + ")");
                }
            } else if (auto inherited = FindIn(_base, id)) {
                found = inherited;
            } else if constexpr (std::is_same_v<T, ThemeColorSO>) {
                // A colour may be written in place.
                const auto literal = ThemeAssets::FindColor(id);
                if (!literal)
                    throw ObjectError(std::string("\"") + name + "\": no style object or colour \"" + id + "\"");
                auto color = std::make_shared<ThemeColorSO>();
                color->color = *literal;
                return color;
            } else {
                throw ObjectError(std::string("\"") + name + "\": no style object \"" + id + "\"");
            }
        } else if (token->is_object()) {
            // An object written in place has no id and is not remembered, so each one becomes an
            // object of its own. Identifiers inside it still go through Build and its check for
            // cycles.
            found = BuildValue(*token);
        } else if constexpr (std::is_same_v<T, ThemeColorSO>) {
            auto color = std::make_shared<ThemeColorSO>();
            // Takes the list form; numbers and booleans end in ColorValue's error.
            color->color = ColorValue(*token, std::string("\"") + name + "\"");
            return color;
        } else {
            throw ObjectError(std::string("\"") + name + "\" is neither a style object nor its identifier");
        }
        // An identifier can lead to any kind of style object, so the type is checked here: a
        // "color" that names a ThemeFontSO is refused instead of being misread.
        auto typed = std::dynamic_pointer_cast<const T>(found);
        if (!typed) throw ObjectError(std::string("\"") + name + "\" is a style object of another type");
        return typed;
    }

    // Chooses the type by "type" and reads its members. Members it does not know are ignored, and
    // absent ones keep their defaults or become null. Nothing is merged with the base's object of
    // the same id: an entry in the file replaces it whole, so it has to repeat the members it
    // wants to keep.
    ThemeObjectPtr BuildValue(const Json& value) {
        if (!value.is_object()) throw ObjectError("not a JSON object");
        const std::string type = StringMember(value, "type");
        if (type == "ThemeColorSO") {
            auto o = std::make_shared<ThemeColorSO>();
            if (const Json* color = Member(value, "color")) o->color = ColorValue(*color, "\"color\"");
            return o;
        }
        if (type == "ThemeImageSO") {
            auto o = std::make_shared<ThemeImageSO>();
            o->imageType = static_cast<ImageType>(EnumMember(value, "imageType", {"Sprite", "Color", "Both"}, 0));
            o->sprite = SpriteMember(value, "sprite");
            o->color = Ref<ThemeColorSO>(value, "color");
            return o;
        }
        if (type == "ThemeFontSO") {
            auto o = std::make_shared<ThemeFontSO>();
            o->font = FontMember(value, "font");
            // Assigned only when the file has the member, so an absent one keeps the field's own
            // default instead of becoming None.
            if (Member(value, "fontMaterial"))
                o->fontMaterial = static_cast<Runtime::DrawEffect>(
                    EnumMember(value, "fontMaterial", {"None", "Reveal", "Crack", "Glow"}, 0));
            // The type is not derived from the members beside it: a file that gives fontColorSolid
            // without fontColorType still gets DontSet.
            o->fontColorType =
                static_cast<FontColorType>(EnumMember(value, "fontColorType", {"DontSet", "Solid", "Gradient"}, 0));
            o->fontColorSolid = Ref<ThemeColorSO>(value, "fontColorSolid");
            if (const Json* gradient = Member(value, "fontGradient")) {
                if (!gradient->is_array() || gradient->size() != 4)
                    throw ObjectError("\"fontGradient\" is not a list of four colours");
                // Filled completely before it is assigned, so a bad corner throws without leaving
                // a partial gradient in the object.
                std::array<Runtime::Color, 4> corners;
                for (std::size_t i = 0; i < 4; ++i)
                    corners[i] = ColorValue((*gradient)[i], "\"fontGradient\"");
                o->fontGradient = corners;
            }
            return o;
        }
        if (type == "ThemeButtonSO") {
            auto o = std::make_shared<ThemeButtonSO>();
            // Falls back to SpriteSwap. The members of both kinds are read whatever the type is,
            // so a faulty tint colour refuses a button that swaps sprites as well.
            o->buttonType = static_cast<ButtonType>(EnumMember(value, "buttonType", {"SpriteSwap", "ColorTint"}, 0));
            o->normalSprite = SpriteMember(value, "normalSprite");
            o->highlightedSprite = SpriteMember(value, "highlightedSprite");
            o->pressedSprite = SpriteMember(value, "pressedSprite");
            o->selectedSprite = SpriteMember(value, "selectedSprite");
            o->disabledSprite = SpriteMember(value, "disabledSprite");
            o->buttonImageSprite = SpriteMember(value, "buttonImageSprite");
            o->normalColor = Ref<ThemeColorSO>(value, "normalColor");
            o->highlightedColor = Ref<ThemeColorSO>(value, "highlightedColor");
            o->pressedColor = Ref<ThemeColorSO>(value, "pressedColor");
            o->selectedColor = Ref<ThemeColorSO>(value, "selectedColor");
            o->disabledColor = Ref<ThemeColorSO>(value, "disabledColor");
            o->buttonTextFont = Ref<ThemeFontSO>(value, "buttonTextFont");
            o->disabledButtonTextFont = Ref<ThemeFontSO>(value, "disabledButtonTextFont");
            return o;
        }
        if (type == "ThemeTransformSettingsSO") {
            auto o = std::make_shared<ThemeTransformSettingsSO>();
            // Each vector is assigned only when present, so an absent one keeps the default of the
            // settings type.
            if (auto v = Numbers(value, "offset", 2); !v.empty()) o->offset = {v[0], v[1]};
            o->overrideAnchor = BoolMember(value, "overrideAnchor", false);
            if (auto v = Numbers(value, "anchorMin", 2); !v.empty()) o->anchorMin = {v[0], v[1]};
            if (auto v = Numbers(value, "anchorMax", 2); !v.empty()) o->anchorMax = {v[0], v[1]};
            o->rotationAngle = FloatMember(value, "rotationAngle", 0);
            if (auto v = Numbers(value, "scale", 3); !v.empty()) o->scale = {v[0], v[1], v[2]};
            // Clamped as a float, then converted: no fraction or size of number reaches the cast unchecked.
            const float index = FloatMember(value, "siblingIndex", -1);
            // Any negative number becomes -1, so -0.5 and -7 mean the same as an absent member;
            // 2.7 becomes 2. The clamp in Float keeps the value at a million at most, which fits
            // an int.
            o->siblingIndex = index < 0 ? -1 : static_cast<int>(std::floor(index));
            return o;
        }
        if (type == "ThemeStyleObjectSO") {
            auto o = std::make_shared<ThemeStyleObjectSO>();
            o->StyleObjectData.AssetReference = StringMember(value, "assetReference");
            o->StyleObjectData.TransformSettings = Ref<ThemeTransformSettingsSO>(value, "transformSettings");
            // Absent settings are replaced by a default object, so an object read here does not
            // hand its users a null pointer.
            if (!o->StyleObjectData.TransformSettings)
                o->StyleObjectData.TransformSettings = std::make_shared<ThemeTransformSettingsSO>();
            return o;
        }
        if (type == "ThemeInputBoxSO") {
            auto o = std::make_shared<ThemeInputBoxSO>();
            o->inputBackground = Ref<ThemeImageSO>(value, "inputBackground");
            o->inputFont = Ref<ThemeFontSO>(value, "inputFont");
            return o;
        }
        if (type == "ThemeToggleOptionSO") {
            auto o = std::make_shared<ThemeToggleOptionSO>();
            o->toggleBackground = SpriteMember(value, "toggleBackground");
            o->handleBackground = SpriteMember(value, "handleBackground");
            // Colours and fonts are references and may be shared between styles, while the sprites
            // above are named directly by their shape.
            o->handleColor = Ref<ThemeColorSO>(value, "handleColor");
            o->unselectedColor = Ref<ThemeColorSO>(value, "unselectedColor");
            o->selectedColor = Ref<ThemeColorSO>(value, "selectedColor");
            o->optionFont = Ref<ThemeFontSO>(value, "optionFont");
            o->optionTitleFont = Ref<ThemeFontSO>(value, "optionTitleFont");
            o->optionHelpFont = Ref<ThemeFontSO>(value, "optionHelpFont");
            return o;
        }
        if (type == "ThemeToggleSwitchSO") {
            auto o = std::make_shared<ThemeToggleSwitchSO>();
            o->backgroundImageEnabled = Ref<ThemeImageSO>(value, "backgroundImageEnabled");
            o->backgroundImageDisabled = Ref<ThemeImageSO>(value, "backgroundImageDisabled");
            o->handleImage = Ref<ThemeImageSO>(value, "handleImage");
            o->optionTitleFont = Ref<ThemeFontSO>(value, "optionTitleFont");
            o->optionHelpFont = Ref<ThemeFontSO>(value, "optionHelpFont");
            return o;
        }
        if (type == "ThemeTableSO") {
            auto o = std::make_shared<ThemeTableSO>();
            o->tableVignette = SpriteMember(value, "tableVignette");
            o->tableTopSprite = SpriteMember(value, "tableTopSprite");
            o->tableBottomSprite = SpriteMember(value, "tableBottomSprite");
            o->tableLeftSprite = SpriteMember(value, "tableLeftSprite");
            o->tableRightSprite = SpriteMember(value, "tableRightSprite");
            return o;
        }
        if (type == "ThemeLaunchSceneSO") {
            auto o = std::make_shared<ThemeLaunchSceneSO>();
            o->logoSprite = SpriteMember(value, "logoSprite");
            o->boardBackgroundSprite = SpriteMember(value, "boardBackgroundSprite");
            o->boardTopSprite = SpriteMember(value, "boardTopSprite");
            o->boardBottomSprite = SpriteMember(value, "boardBottomSprite");
            o->boardLeftSprite = SpriteMember(value, "boardLeftSprite");
            o->boardRightSprite = SpriteMember(value, "boardRightSprite");
            // A file has to ask for the overlay: absent means false, though the theme built in
            // code turns it on.
            o->showOverlay = BoolMember(value, "showOverlay", false);
            o->overlaySprite = SpriteMember(value, "overlaySprite");
            // A plain colour and not a reference, so it takes a palette name, a hex text or a list
            // of channels, but not the id of a colour object.
            if (const Json* color = Member(value, "overlayColor"))
                o->overlayColor = ColorValue(*color, "\"overlayColor\"");
            o->progressBarBackground = SpriteMember(value, "progressBarBackground");
            o->progressBarFill = SpriteMember(value, "progressBarFill");
            o->progressBarFrame = SpriteMember(value, "progressBarFrame");
            o->tooltipsFont = Ref<ThemeFontSO>(value, "tooltipsFont");
            return o;
        }
        if (type == "ThemePopupStandardSO") {
            auto o = std::make_shared<ThemePopupStandardSO>();
            o->popupFrame = Ref<ThemeImageSO>(value, "popupFrame");
            o->popupBackground = Ref<ThemeImageSO>(value, "popupBackground");
            o->popupBackgroundGradient = Ref<ThemeImageSO>(value, "popupBackgroundGradient");
            o->lineBreak = Ref<ThemeImageSO>(value, "lineBreak");
            o->contentLineBreak = Ref<ThemeImageSO>(value, "contentLineBreak");
            o->popupMainTextFont = Ref<ThemeFontSO>(value, "popupMainTextFont");
            o->popupSubTextFont = Ref<ThemeFontSO>(value, "popupSubTextFont");
            o->headerBackground = Ref<ThemeImageSO>(value, "headerBackground");
            o->headerFontStyle = Ref<ThemeFontSO>(value, "headerFontStyle");
            o->footerBackground = Ref<ThemeImageSO>(value, "footerBackground");
            o->footerGradient = Ref<ThemeImageSO>(value, "footerGradient");
            return o;
        }
        if (type == "ThemePopupWindowSO") {
            auto o = std::make_shared<ThemePopupWindowSO>();
            o->windowBackground = Ref<ThemeImageSO>(value, "windowBackground");
            o->windowBorder = Ref<ThemeImageSO>(value, "windowBorder");
            return o;
        }
        // Has no members to read; the entry only files an object with default values.
        if (type == "ThemePopupPrioritySO") return std::make_shared<ThemePopupPrioritySO>();
        if (type == "ThemeToastPopupSO") {
            auto o = std::make_shared<ThemeToastPopupSO>();
            // Both backgrounds are colours here, where the standard popup takes images, so the id
            // of an image is refused as another type.
            o->popupBackground = Ref<ThemeColorSO>(value, "popupBackground");
            o->popupBackgroundGradient = Ref<ThemeColorSO>(value, "popupBackgroundGradient");
            o->popupBorder = Ref<ThemeImageSO>(value, "popupBorder");
            o->popupBodyText = Ref<ThemeFontSO>(value, "popupBodyText");
            return o;
        }
        if (type == "ThemePreviouslyPlayedCardsSO") {
            auto o = std::make_shared<ThemePreviouslyPlayedCardsSO>();
            o->popupFrame = Ref<ThemeImageSO>(value, "popupFrame");
            o->headerBackground = Ref<ThemeImageSO>(value, "headerBackground");
            o->headerFontStyle = Ref<ThemeFontSO>(value, "headerFontStyle");
            o->oddRowBackground = Ref<ThemeImageSO>(value, "oddRowBackground");
            o->evenRowBackground = Ref<ThemeImageSO>(value, "evenRowBackground");
            return o;
        }
        if (type == "ThemePlayerProfileStatsPageSO") {
            // The type belongs to the Spades namespace, but files name it without any namespace,
            // like the others.
            auto o = std::make_shared<Spades::ThemePlayerProfileStatsPageSO>();
            o->lineBreak = Ref<ThemeImageSO>(value, "lineBreak");
            o->spadesBrokenBackground = Ref<ThemeImageSO>(value, "spadesBrokenBackground");
            return o;
        }
        if (type == "ThemePlayerProfileTabSO") {
            auto o = std::make_shared<Spades::ThemePlayerProfileTabSO>();
            o->inactiveTab = Ref<ThemeImageSO>(value, "inactiveTab");
            o->activeTab = Ref<ThemeImageSO>(value, "activeTab");
            o->inactiveFont = Ref<ThemeFontSO>(value, "inactiveFont");
            o->activeFont = Ref<ThemeFontSO>(value, "activeFont");
            return o;
        }
        if (type == "ThemeAnnouncementSO") {
            auto o = std::make_shared<Spades::ThemeAnnouncementSO>();
            o->announcementName = StringMember(value, "announcementName");
            return o;
        }
        // StringMember gives an empty text for an absent "type", which is told apart here from a
        // type that is not known.
        throw ObjectError(type.empty() ? std::string("no \"type\"") : "unknown type \"" + type + "\"");
    }

    // The "objects" member of the document that ReadTheme holds; not a copy.
    const Json& _objects;
    // Null when the theme builds on nothing; FindIn allows for that.
    const ThemeSO* _base;
    // Finished objects by id, aliases included: an alias has its own entry pointing at the same
    // object.
    std::map<std::string, ThemeObjectPtr> _built;
    // The error text of each id that failed, thrown again on later requests.
    std::map<std::string, std::string> _failed;
    // The ids on the current call chain. It is empty again whenever a call to Build from outside
    // has ended, by return or by ObjectError.
    std::set<std::string> _building;
};

}  // namespace

// Keeps the extension: "themes/Dark.json" gives "Dark.json", and a path without a slash is
// returned whole.
std::string ThemeFileReader::AssetName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Null comes back only when the text is not a JSON object or "themeName" is not a string. Any
// later fault is logged and the theme is returned with what it inherits and what could be read.
ThemePtr ThemeFileReader::ReadTheme(std::string_view text, std::string_view source,
                                    const std::vector<ThemePtr>& earlier) {
    const std::string file(source);
    const auto document = ParseObject(text);
    if (!document) {
        Runtime::PlatformLog::Error("ThemeSystem: the theme file " + file +
                                    " does not parse as a JSON object; it is left out");
        return nullptr;
    }
    auto theme = std::make_shared<ThemeSO>();
    theme->assetName = AssetName(source);
    ThemePtr base;
    try {
        theme->themeName = StringMember(*document, "themeName", theme->assetName);
        // Does not use Member, because absent and null differ here: without "inherits" the theme
        // builds on the default theme, while null or an empty string makes it start with nothing.
        const Json* inherits = document->find("inherits") == document->end() ? nullptr : &(*document)["inherits"];
        if (!inherits) {
            base = DefaultTheme::Create();
        } else if (inherits->is_string() && !inherits->get<std::string>().empty()) {
            const auto name = inherits->get<std::string>();
            if (name == DefaultTheme::ThemeName) base = DefaultTheme::Create();
            // The test for base lets the first match win and keeps the built-in theme ahead of a
            // listed one also named "Default". Since only earlier themes are searched, themes
            // cannot inherit from each other in a circle.
            for (const auto& candidate : earlier)
                if (!base && candidate && candidate->themeName == name) base = candidate;
            if (!base) {
                Runtime::PlatformLog::Error("ThemeSystem: the theme file " + file + " inherits \"" + name +
                                            "\", which is not an earlier theme of its database; it builds on the "
                                            "default theme");
                base = DefaultTheme::Create();
            }
        }
    } catch (const ObjectError& error) {
        Runtime::PlatformLog::Error("ThemeSystem: the theme file " + file + ": " + error.what() + "; it is left out");
        return nullptr;
    }
    if (base) {
        // Copies the map but shares the style objects in it, so filing a new object below changes
        // this theme and not its base.
        theme->themeIdentifiersMap = base->themeIdentifiersMap;
        theme->fallbackFont = base->fallbackFont;
    }
    try {
        // Asks for the member first, because FontMember gives null when it is absent, and that
        // would wipe out the inherited font.
        if (Member(*document, "fallbackFont")) theme->fallbackFont = FontMember(*document, "fallbackFont");
    } catch (const ObjectError& error) {
        Runtime::PlatformLog::Error("ThemeSystem: the theme file " + file + ": " + error.what() +
                                    "; the theme keeps the fallback font it builds on");
    }
    const Json* objects = Member(*document, "objects");
    if (objects && !objects->is_object()) {
        Runtime::PlatformLog::Error("ThemeSystem: the theme file " + file + ": \"objects\" is not a JSON object");
        // The theme goes on without objects of its own and so equals its base, apart from its
        // names and perhaps its fallback font.
        objects = nullptr;
    }
    if (objects) {
        ObjectBuilder builder(*objects, base.get());
        // The order of entries does not matter: Build follows a reference to a later entry at
        // once, and the loop then gets the remembered object when it reaches that entry.
        for (const auto& [id, value] : objects->items()) {
            try {
                // When Build throws, SetObject is not reached, so an inherited object under this
                // id stays in place; the message below tells the two outcomes apart.
                theme->SetObject(ThemeIdentifierSO::Named(id), builder.Build(id));
            } catch (const ObjectError& error) {
                Runtime::PlatformLog::Error("ThemeSystem: the theme file " + file + ": style object \"" + id +
                                            "\": " + error.what() +
                                            (FindIn(base.get(), id) ? "; the theme keeps the one it builds on"
                                                                    : "; the theme has none under it"));
            }
        }
    }
    return theme;
}

// The order of "themesList" carries meaning, since a theme can inherit only from those listed
// before it.
ThemesDatabasePtr ThemeFileReader::ReadDatabase(std::string_view text, std::string_view source,
                                                const TextLoader& load) {
    const std::string file(source);
    const auto document = ParseObject(text);
    if (!document) {
        Runtime::PlatformLog::Error("ThemeSystem: the themes database " + file +
                                    " does not parse as a JSON object; it is left out");
        return nullptr;
    }
    auto database = std::make_shared<ThemesDatabaseSO>();
    database->assetName = AssetName(source);
    std::vector<std::string> themePaths;
    try {
        database->gameName = StringMember(*document, "gameName");
        database->displayDataProviderName = StringMember(*document, "displayDataProvider");
        database->reviewMe_AndroidURL = StringMember(*document, "reviewMe_AndroidURL");
        database->reviewMe_IOSURL = StringMember(*document, "reviewMe_IOSURL");
        database->reviewMe_SurveyURL = StringMember(*document, "reviewMe_SurveyURL");
        // All paths are checked and collected before any theme is loaded, so one entry that is not
        // a string drops the database without reading a file.
        if (const Json* list = Member(*document, "themesList")) {
            if (!list->is_array()) throw ObjectError("\"themesList\" is not a list");
            for (const auto& item : *list) {
                if (!item.is_string()) throw ObjectError("\"themesList\" holds something that is not a path");
                themePaths.push_back(item.get<std::string>());
            }
        }
    } catch (const ObjectError& error) {
        Runtime::PlatformLog::Error("ThemeSystem: the themes database " + file + ": " + error.what() +
                                    "; it is left out");
        return nullptr;
    }
    for (const auto& path : themePaths) {
        const auto themeText = load(path);
        if (!themeText) {
            Runtime::PlatformLog::Error("ThemeSystem: the theme file " + path + " named by " + file +
                                        " was not found; it is left out");
            continue;
        }
        // Passes the themes read so far as the ones that can be inherited. A theme that failed is
        // not added, so a later one naming it falls back to the default theme with a logged error.
        if (auto theme = ReadTheme(*themeText, path, database->themesList)) database->themesList.push_back(theme);
    }
    return database;
}

// Null is returned only for a document of the wrong shape. Databases and configurations that fail
// are reported one by one, so the system may come back with empty lists.
ThemeSystemPtr ThemeFileReader::ReadThemeSystem(std::string_view text, std::string_view source,
                                                const TextLoader& load) {
    const std::string file(source);
    const auto document = ParseObject(text);
    if (!document) {
        Runtime::PlatformLog::Error("ThemeSystem: the theme system " + file + " does not parse as a JSON object");
        return nullptr;
    }
    auto system = std::make_shared<ThemeSystemSO>();
    const Json* configs = Member(*document, "projectConfigs");
    const Json* databases = Member(*document, "themesDBList");
    // Both members are checked before anything is loaded. Either may be absent, which leaves its
    // list empty.
    if ((configs && !configs->is_object()) || (databases && !databases->is_array())) {
        Runtime::PlatformLog::Error("ThemeSystem: the theme system " + file +
                                    " needs \"projectConfigs\" as an object and \"themesDBList\" as a list");
        return nullptr;
    }
    if (configs) {
        for (const auto& [project, value] : configs->items()) {
            std::optional<std::string> config;
            if (value.is_object()) {
                // A configuration written in place is turned back into text, so both forms, this
                // one and the loaded file, are stored alike as strings.
                config = Runtime::JsonSerializer::Dump(value);
            } else if (value.is_string()) {
                config = load(value.get<std::string>());
                if (!config)
                    Runtime::PlatformLog::Error("ThemeSystem: the project configuration " + value.get<std::string>() +
                                                " of " + project + " named by " + file + " was not found");
            }
            // The project is entered even when no configuration was obtained; its second value is
            // then empty.
            system->projectConfigs.emplace_back(project, std::move(config));
        }
    }
    if (databases) {
        for (const auto& item : *databases) {
            // Only the bad entry is skipped here, unlike in ReadDatabase, where one entry that is
            // not a path drops the whole list.
            if (!item.is_string()) {
                Runtime::PlatformLog::Error("ThemeSystem: the theme system " + file +
                                            " lists a database that is not a path; it is left out");
                continue;
            }
            const auto path = item.get<std::string>();
            const auto databaseText = load(path);
            if (!databaseText) {
                Runtime::PlatformLog::Error("ThemeSystem: the themes database " + path + " named by " + file +
                                            " was not found; it is left out");
                continue;
            }
            if (auto database = ReadDatabase(*databaseText, path, load)) system->themesDBList.push_back(database);
        }
    }
    return system;
}

// The returned function captures nothing, so it can be stored and copied without regard to
// lifetimes.
ThemeFileReader::TextLoader ThemeFileReader::ShippedLoader() {
    return [](const std::string& path) -> std::optional<std::string> {
        try {
            auto text = Runtime::Resources::TryLoadText(path);
            if (!text) return std::nullopt;
            // Moves the text out of the result instead of copying the whole file.
            return std::move(text).Value();
        } catch (const std::invalid_argument&) {
            // A std::invalid_argument from the load counts as not found, so a path the resources
            // refuse takes the callers' usual route: an error in the log, and the reading goes on.
            return std::nullopt;
        }
    };
}

}  // namespace Tarnwick::ThemeSystem

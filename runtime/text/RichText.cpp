#include "runtime/text/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "runtime/text/TextSpriteSheet.h"
#include "runtime/text/Utf8.h"

namespace Runtime {

namespace {

constexpr char32_t ObjectReplacementCharacter = U'\uFFFC';

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    const bool quoted = s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
    return quoted ? s.substr(1, s.size() - 2) : s;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && Lower(s.substr(s.size() - suffix.size())) == suffix;
}

// A whole finite number, nothing before or after it.
std::optional<float> ParseNumber(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

const std::vector<std::string_view>& KnownNames() {
    static const std::vector<std::string_view> names = {"b", "i", "br", "size", "color", "voffset", "rotate", "sprite"};
    return names;
}

bool IsKnownName(std::string_view name) {
    const auto& names = KnownNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A tag's words: its name with its value, then attributes, each "key=value" or "key".
struct TagParts {
    bool closing = false;
    std::string name;
    std::optional<std::string> value;
    std::vector<std::pair<std::string, std::optional<std::string>>> attributes;
};

TagParts SplitTag(std::string_view content) {
    TagParts parts;
    content = Trim(content);
    if (!content.empty() && content.front() == '/') {
        parts.closing = true;
        content = Trim(content.substr(1));
    }
    // "<br/>" is a line break as well.
    if (!content.empty() && content.back() == '/') content = Trim(content.substr(0, content.size() - 1));
    bool first = true;
    while (!content.empty()) {
        std::size_t end = 0;
        while (end < content.size() && !IsSpace(content[end])) ++end;
        const std::string_view word = content.substr(0, end);
        content = Trim(content.substr(end));
        const std::size_t eq = word.find('=');
        const std::string key = Lower(word.substr(0, eq));
        std::optional<std::string> value;
        if (eq != std::string_view::npos) value = std::string(Unquote(word.substr(eq + 1)));
        if (first) {
            parts.name = key;
            parts.value = std::move(value);
            first = false;
        } else {
            parts.attributes.emplace_back(key, std::move(value));
        }
    }
    return parts;
}

std::optional<Color> ParseTagColor(std::string_view value) {
    if (value.empty() || value.front() != '#') return std::nullopt;
    return Color::FromHex(value);
}

class Parser {
public:
    Parser(const TextSpriteSheet* sprites, ParsedText& out) : _sprites(sprites), _out(out) {}

    void Character(char32_t c) {
        TextElement e;
        e.kind = c == U'\n' ? TextElement::Kind::LineBreak : TextElement::Kind::Character;
        e.codepoint = c;
        e.style = _style;
        _out.elements.push_back(e);
    }

    // Applies one tag; false (with the reason) when it is dropped.
    bool Apply(std::string_view content, std::string& reason) {
        const TagParts tag = SplitTag(content);
        if (tag.name.empty() || !IsKnownName(tag.name)) {
            reason = "unknown tag";
            return false;
        }
        if (tag.name == "sprite") _out.spriteTags = true;
        if (tag.closing) return Close(tag, reason);
        if (tag.name != "sprite" && !tag.attributes.empty()) {
            reason = "unexpected '" + tag.attributes.front().first + "'";
            return false;
        }
        if (tag.name == "b" || tag.name == "i" || tag.name == "br") {
            if (tag.value) {
                reason = "<" + tag.name + "> takes no value";
                return false;
            }
            if (tag.name == "b") {
                _boldStack.push_back(_style.bold);
                _style.bold = true;
            } else if (tag.name == "i") {
                // The font set has no italic face: the span is drawn regular, and only its nesting is kept
                // so that a stray </i> is still reported.
                ++_italicDepth;
            } else {
                Character(U'\n');
            }
            return true;
        }
        if (!tag.value || tag.value->empty()) {
            reason = "<" + tag.name + "> needs a value";
            return false;
        }
        const std::string& value = *tag.value;
        if (tag.name == "size") return OpenSize(value, reason);
        if (tag.name == "color") {
            const auto color = ParseTagColor(value);
            if (!color) {
                reason = "'" + value + "' is not a colour (#RRGGBB or #RRGGBBAA)";
                return false;
            }
            _colorStack.push_back(_style.color);
            _style.color = color;
            return true;
        }
        if (tag.name == "voffset") {
            std::string_view number = value;
            bool em = false;
            if (EndsWith(number, "em")) {
                em = true;
                number.remove_suffix(2);
            } else if (EndsWith(number, "px")) {
                number.remove_suffix(2);
            }
            const auto offset = ParseNumber(number);
            if (!offset) {
                reason = "'" + value + "' is not an offset (N, Npx or Nem)";
                return false;
            }
            _voffsetStack.emplace_back(_style.verticalOffset, _style.verticalOffsetInEm);
            _style.verticalOffset = *offset;
            _style.verticalOffsetInEm = em;
            return true;
        }
        if (tag.name == "rotate") {
            const auto degrees = ParseNumber(value);
            if (!degrees) {
                reason = "'" + value + "' is not an angle in degrees";
                return false;
            }
            _rotateStack.push_back(_style.rotation);
            _style.rotation = *degrees;
            return true;
        }
        return Sprite(tag, reason);
    }

private:
    bool OpenSize(const std::string& value, std::string& reason) {
        std::string_view number = value;
        const bool percent = !number.empty() && number.back() == '%';
        if (percent)
            number.remove_suffix(1);
        else if (EndsWith(number, "px"))
            number.remove_suffix(2);
        const auto size = ParseNumber(number);
        if (!size || *size <= 0) {
            reason = "'" + value + "' is not a size (N or N%, above zero)";
            return false;
        }
        _sizeStack.emplace_back(_style.absoluteSize, _style.sizeFactor);
        if (percent) {
            _style.sizeFactor *= *size / 100;
        } else {
            _style.absoluteSize = *size;
            _style.sizeFactor = 1;
        }
        return true;
    }

    bool Sprite(const TagParts& tag, std::string& reason) {
        const auto index = ParseNumber(*tag.value);
        if (!index || *index < 0 || *index != std::floor(*index) || *index > 1e6f) {
            reason = "'" + *tag.value + "' is not a sprite index";
            return false;
        }
        TextElement e;
        e.kind = TextElement::Kind::Sprite;
        e.codepoint = ObjectReplacementCharacter;
        e.sprite = static_cast<int>(*index);
        for (const auto& [key, value] : tag.attributes) {
            if (key != "color" || !value) {
                reason = "unexpected '" + key + "'";
                return false;
            }
            e.spriteColor = ParseTagColor(*value);
            if (!e.spriteColor) {
                reason = "'" + *value + "' is not a colour (#RRGGBB or #RRGGBBAA)";
                return false;
            }
        }
        if (!_sprites || !_sprites->Has(e.sprite)) {
            reason = "sprite " + std::to_string(e.sprite) + " is not in the sprite sheet";
            return false;
        }
        e.style = _style;
        _out.elements.push_back(e);
        return true;
    }

    bool Close(const TagParts& tag, std::string& reason) {
        if (tag.value || !tag.attributes.empty()) {
            reason = "a closing tag takes no value";
            return false;
        }
        const auto closesNothing = [&] {
            reason = "it closes no <" + tag.name + ">";
            return false;
        };
        if (tag.name == "b") {
            if (_boldStack.empty()) return closesNothing();
            _style.bold = _boldStack.back();
            _boldStack.pop_back();
        } else if (tag.name == "i") {
            if (_italicDepth == 0) return closesNothing();
            --_italicDepth;
        } else if (tag.name == "size") {
            if (_sizeStack.empty()) return closesNothing();
            std::tie(_style.absoluteSize, _style.sizeFactor) = _sizeStack.back();
            _sizeStack.pop_back();
        } else if (tag.name == "color") {
            if (_colorStack.empty()) return closesNothing();
            _style.color = _colorStack.back();
            _colorStack.pop_back();
        } else if (tag.name == "voffset") {
            if (_voffsetStack.empty()) return closesNothing();
            std::tie(_style.verticalOffset, _style.verticalOffsetInEm) = _voffsetStack.back();
            _voffsetStack.pop_back();
        } else if (tag.name == "rotate") {
            if (_rotateStack.empty()) return closesNothing();
            _style.rotation = _rotateStack.back();
            _rotateStack.pop_back();
        } else {
            reason = "<" + tag.name + "> has no closing tag";
            return false;
        }
        return true;
    }

    const TextSpriteSheet* _sprites;
    ParsedText& _out;
    TextSpanStyle _style;
    std::vector<bool> _boldStack;
    int _italicDepth = 0;
    std::vector<std::pair<std::optional<float>, float>> _sizeStack;
    std::vector<std::optional<Color>> _colorStack;
    std::vector<std::pair<float, bool>> _voffsetStack;
    std::vector<float> _rotateStack;
};

// The tag name right after "<" or "</" (letters only), lower case.
std::string LeadingName(std::u32string_view s) {
    std::string name;
    for (char32_t c : s) {
        if (!IsAsciiLetter(c)) break;
        name.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return name;
}

}  // namespace

ParsedText RichTextParser::Parse(std::string_view text, bool richText, const TextSpriteSheet* sprites) {
    ParsedText out;
    const std::u32string chars = DecodeUtf8(text);
    out.elements.reserve(chars.size());
    Parser parser(sprites, out);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == U'\r') {
            // "\r\n" is one break; a lone "\r" is one too.
            if (i + 1 < chars.size() && chars[i + 1] == U'\n') continue;
            parser.Character(U'\n');
            continue;
        }
        const bool opensTag = richText && c == U'<' && i + 1 < chars.size() &&
                              (IsAsciiLetter(chars[i + 1]) || chars[i + 1] == U'/');
        if (!opensTag) {
            parser.Character(c);
            continue;
        }
        std::size_t end = i + 1;
        while (end < chars.size() && chars[end] != U'>' && chars[end] != U'<') ++end;
        if (end >= chars.size() || chars[end] != U'>') {
            const std::u32string_view rest(chars.data() + i + 1, end - i - 1);
            const std::string name = LeadingName(rest.empty() || rest.front() != U'/' ? rest : rest.substr(1));
            if (!IsKnownName(name)) {
                parser.Character(c);
                continue;
            }
            out.errors.push_back("unclosed tag '" + EncodeUtf8(std::u32string_view(chars.data() + i, end - i)) + "'");
            i = end - 1;
            continue;
        }
        const std::string content = EncodeUtf8(std::u32string_view(chars.data() + i + 1, end - i - 1));
        std::string reason;
        if (!parser.Apply(content, reason)) out.errors.push_back(reason + " in '<" + content + ">'");
        i = end;
    }
    return out;
}

std::string ParsedText::ShownText() const {
    std::string shown;
    shown.reserve(elements.size());
    for (const TextElement& e : elements) {
        switch (e.kind) {
            case TextElement::Kind::Character: AppendUtf8(shown, e.codepoint); break;
            case TextElement::Kind::Sprite: AppendUtf8(shown, ObjectReplacementCharacter); break;
            case TextElement::Kind::LineBreak: shown.push_back('\n'); break;
        }
    }
    return shown;
}

}  // namespace Runtime

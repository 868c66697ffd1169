/*
 * Keeps an edited UTF-8 string and a byte-offset caret in step with the text component that shows
 * them. Pointer, selection, text and key handlers change the string or the caret; text changes end
 * in Changed, which refreshes the label, then the caret, and only then tells the listeners. Caret
 * moves go through CaretMoved, which restarts the blink and marks the placement stale.
 * UpdateCaret, also run from Update, measures the text again only when that mark, the rectangle,
 * the font size or the canvas scale calls for it. Byte stepping relies on Sanitize having let in
 * nothing but well-formed UTF-8.
 */
#include "runtime/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/text/RichText.h"
#include "runtime/text/TextLayout.h"
#include "runtime/text/Utf8.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/ControlSupport.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransformUtility.h"
#include "runtime/ui/Text.h"

namespace Runtime {

namespace {

// True for bytes of the form 10xxxxxx. In "é" (C3 A9) the first byte gives C0 and is a start, the
// second gives 80 and is a continuation.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Covers line breaks and tabs as well, which is what holds the text to a single line.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

// Decodes and encodes again, so the result is well-formed whatever came in.
std::string InputField::Sanitize(const std::string& text, long room) {
    std::string out;
    long count = 0;
    for (char32_t c : DecodeUtf8(text)) {
        // Only kept characters use up room: with room 2, "a", a line break, "b", "c" gives "ab".
        if (room >= 0 && count >= room) break;
        // What does not decode is dropped rather than kept as a replacement mark the player never typed.
        if (c == ReplacementCharacter || IsControl(c)) continue;
        AppendUtf8(out, c);
        ++count;
    }
    return out;
}

// A character has exactly one byte that is not a continuation, so counting those counts
// characters: "aé" is three bytes but 2.
long InputField::CharacterCount(const std::string& text) {
    return static_cast<long>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(c); }));
}

// Steps over one start byte and its continuations per character, so "éa" with 1 gives 2. A count
// past the end stops at the text's size, and a negative one gives 0.
std::size_t InputField::ByteOffset(long characters) const {
    std::size_t i = 0;
    for (long n = 0; i < _text.size() && n < characters; ++n) {
        ++i;
        while (i < _text.size() && IsContinuation(_text[i])) ++i;
    }
    return i;
}

void InputField::Set(const std::string& text, bool notify) {
    // A separate string, because `text` can be _text itself when SetCharacterLimit calls this.
    // Comparing after the clean-up means input that differs only in dropped characters notifies
    // nobody.
    const std::string shown = Sanitize(text, _characterLimit > 0 ? _characterLimit : -1);
    if (shown == _text) return;
    _text = shown;
    // The caret keeps its byte offset, which may now fall past the end or inside a character. With
    // the caret at 1 in "ab", setting "é" lands on a continuation byte, and the loop steps back to
    // 0.
    _caret = std::min(_caret, _text.size());
    while (_caret > 0 && _caret < _text.size() && IsContinuation(_text[_caret])) --_caret;
    Changed(notify);
}

void InputField::SetCharacterLimit(int limit) {
    if (limit < 0) {
        PlatformLog::Error("Input field '" + Name() + "': refused the character limit " + std::to_string(limit));
        return;
    }
    _characterLimit = limit;
    // Set does the cutting and reads _characterLimit, so the new limit has to be stored first.
    if (limit > 0 && CharacterCount(_text) > limit) Set(_text, true);
}

void InputField::SetTextComponent(Text* text) {
    if (text == _textComponent.Get()) return;
    // The caret object is a child of the old text component's object; UpdateCaret makes a new one
    // under the new text when it is needed.
    DestroyCaret();
    _textComponent = text;
    if (text) {
        // Typed '<' and long lines are shown as they are.
        text->SetRichText(false);
        text->SetWordWrapping(false);
    }
    UpdateLabel();
    CaretMoved();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    UpdateLabel();
}

void InputField::ActivateInputField() {
    // A press and a selection may both ask for this; the second request leaves the caret where it
    // is.
    if (_focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    _focused = true;
    _caret = _text.size();
    CaretMoved();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the listeners run, so UpdateCaret hides the image and a listener that calls
    // this again returns at once. Each editing session therefore reports its end once.
    _focused = false;
    UpdateCaret();
    _onEndEdit.Invoke(_text);
}

int InputField::CaretPosition() const {
    return static_cast<int>(std::count_if(_text.begin(), _text.begin() + static_cast<std::ptrdiff_t>(_caret),
                                          [](char c) { return !IsContinuation(c); }));
}

void InputField::SetCaretPosition(int characters) {
    _caret = ByteOffset(std::max(0, characters));
    CaretMoved();
}

void InputField::SetCaretBlinkRate(float rate) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(rate >= 0) || !std::isfinite(rate)) {
        PlatformLog::Error("Input field '" + Name() + "': refused the caret blink rate " + std::to_string(rate));
        return;
    }
    _blinkRate = rate;
}

void InputField::SetCaretWidth(float width) {
    if (!(width > 0) || !std::isfinite(width)) {
        PlatformLog::Error("Input field '" + Name() + "': refused the caret width " + std::to_string(width));
        return;
    }
    _caretWidth = width;
    _caretDirty = true;
}

Color InputField::CaretColor() const {
    // Without a chosen colour the caret follows the text's colour, but at full alpha, so faded
    // text still has a solid caret.
    if (_customCaretColor) return _caretColor;
    Text* text = _textComponent.Get();
    return text ? text->GetColor().WithAlpha(1) : _caretColor;
}

void InputField::SetCaretColor(Color color) {
    _caretColor = color;
    _customCaretColor = true;
}

Image* InputField::CaretImage() const {
    GameObject* o = _caretObject.Get();
    return o ? o->GetComponent<Image>() : nullptr;
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button != 0 || !IsInteractable()) return;
    // Starting to edit puts the caret at the end, and it stays there if the press cannot be
    // matched to a character below.
    ActivateInputField();
    // The caret goes to the character boundary nearest to the press.
    Text* text = _textComponent.Get();
    if (!text) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(text->GetTransform(), data.position,
                                                                               EventCameraFor(GetGameObject()));
    if (!local) return;
    const CaretLayout layout = MeasureCaret();
    // Indices into the boundaries are character positions. With boundaries 0, 10 and 20, a press
    // at 14 picks 1; a tie keeps the earlier one.
    std::size_t best = 0;
    for (std::size_t i = 1; i < layout.boundaries.size(); ++i)
        if (std::abs(layout.boundaries[i] - local->x) < std::abs(layout.boundaries[best] - local->x)) best = i;
    SetCaretPosition(static_cast<int>(best));
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnTextInput(const std::string& typed) {
    if (_focused) Insert(typed);
}

void InputField::Insert(const std::string& typed) {
    // With a limit of 5 and 3 characters present, 2 more fit, and a longer paste is cut to that.
    // -1 tells Sanitize there is no limit.
    const long room = _characterLimit > 0 ? _characterLimit - CharacterCount(_text) : -1;
    if (room == 0) return;
    const std::string accepted = Sanitize(typed, room);
    if (accepted.empty()) return;
    // The caret is at the start of a character, so the insertion cannot split one; it then moves
    // by bytes, not characters, to stand after the new text.
    _text.insert(_caret, accepted);
    _caret += accepted.size();
    Changed(true);
}

void InputField::OnKeyInput(KeyCode key) {
    if (!_focused) return;
    switch (key) {
        case KeyCode::Backspace: {
            if (_caret == 0) return;
            // Starts at the last byte before the caret and walks back to the character's first. In
            // "aé" with the caret at 3, start goes from 2 to 1 and both bytes of "é" are erased.
            std::size_t start = _caret - 1;
            while (start > 0 && IsContinuation(_text[start])) --start;
            _text.erase(start, _caret - start);
            _caret = start;
            Changed(true);
            return;
        }
        case KeyCode::Delete: {
            if (_caret >= _text.size()) return;
            // Finds the start of the following character; the caret's own offset stays valid
            // because only bytes after it go.
            std::size_t end = _caret + 1;
            while (end < _text.size() && IsContinuation(_text[end])) ++end;
            _text.erase(_caret, end - _caret);
            Changed(true);
            return;
        }
        case KeyCode::LeftArrow:
            if (_caret == 0) return;
            --_caret;
            while (_caret > 0 && IsContinuation(_text[_caret])) --_caret;
            CaretMoved();
            return;
        case KeyCode::RightArrow:
            if (_caret >= _text.size()) return;
            ++_caret;
            while (_caret < _text.size() && IsContinuation(_text[_caret])) ++_caret;
            CaretMoved();
            return;
        case KeyCode::Home:
            _caret = 0;
            CaretMoved();
            return;
        case KeyCode::End:
            _caret = _text.size();
            CaretMoved();
            return;
        case KeyCode::Return:
            // Editing ends even when a submit listener fails; its error still reaches the event system.
            try {
                _onSubmit.Invoke(_text);
            } catch (...) {
                DeactivateInputField();
                throw;
            }
            DeactivateInputField();
            return;
        case KeyCode::Escape: DeactivateInputField(); return;
        default: return;
    }
}

void InputField::Changed(bool notify) {
    // Label and caret are brought up to date first, so a listener finds the field consistent and
    // may set the text again from inside the call.
    UpdateLabel();
    CaretMoved();
    if (notify) _onValueChanged.Invoke(_text);
}

void InputField::CaretMoved() {
    // The caret shows steadily while the player types or moves it, and blinks again from there.
    _blinkStart = Now();
    // UpdateCaret compares the rectangle, size and scale but not the text or caret position, so a
    // change of those must be flagged here.
    _caretDirty = true;
    UpdateCaret();
}

void InputField::UpdateLabel() {
    if (Text* text = _textComponent.Get()) text->SetText(_text);
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

// Lays the text out with the text component's own settings and turns the glyphs into one x per
// character boundary: a text of n characters has n + 1.
InputField::CaretLayout InputField::MeasureCaret() const {
    CaretLayout out;
    Text* text = _textComponent.Get();
    if (!text) return out;
    const Rect rect = text->GetTransform().GetRect();
    const Canvas* canvas = text->GetCanvas();
    TextLayoutSettings settings;
    settings.fontSize = text->RenderedFontSize();
    settings.style = text->GetFontStyle();
    settings.pixelsPerUnit = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    settings.wrapWidth = -1;
    settings.lineSpacing = text->LineSpacing();
    // An empty line is measured as a space: the line's height without any width.
    const ParsedText parsed = RichTextParser::Parse(_text.empty() ? std::string(" ") : _text, false, nullptr);
    const TextLayout layout = TextLayout::Build(parsed, settings, nullptr);

    const std::size_t count = static_cast<std::size_t>(CharacterCount(_text));
    // An empty text counts as zero width, so the space measured in its place does not shift the
    // aligned starting point.
    const float lineWidth = layout.Lines().empty() || _text.empty() ? 0 : layout.Lines().front().width;
    const float x0 = TextLayout::LineX(text->GetAlignment(), rect, lineWidth);
    // NaN marks a character that got no glyph, since any ordinary number could be a real position.
    constexpr float none = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> left(count + 1, none), right(count + 1, none);
    if (!_text.empty()) {
        for (const PlacedGlyph& g : layout.Glyphs()) {
            if (g.element >= count) continue;
            left[g.element] = x0 + g.pen.x;
            right[g.element] = x0 + g.pen.x + g.advance;
        }
    }
    out.boundaries.resize(count + 1);
    out.boundaries[0] = std::isnan(left[0]) ? x0 : left[0];
    // Boundary k lies between characters k - 1 and k: the left edge of k if known, else the right
    // edge of k - 1, else the boundary before. Glyphs at 0 and 8 with advances 8 and 6, from x0 =
    // 100, give 100, 108 and 114. The last boundary never has a left edge.
    for (std::size_t k = 1; k <= count; ++k) {
        if (!std::isnan(left[k]))
            out.boundaries[k] = left[k];
        else if (!std::isnan(right[k - 1]))
            out.boundaries[k] = right[k - 1];
        else
            out.boundaries[k] = out.boundaries[k - 1];
    }
    out.height = layout.Size().y > 0 ? layout.Size().y : settings.fontSize;
    out.bottom = TextLayout::BlockTop(text->GetAlignment(), rect, out.height) - out.height;
    return out;
}

void InputField::EnsureCaret() {
    Text* text = _textComponent.Get();
    GameObject* existing = _caretObject.Get();
    // A caret already under the current text is kept; one under any other parent is replaced.
    if (!text || (existing && existing->Parent() == &text->GetGameObject())) return;
    DestroyCaret();
    GameObject& caret = GameObject::Create("Caret", &text->GetGameObject());
    RectTransform& t = caret.GetTransform();
    t.SetAnchors(Vector2::Zero(), Vector2::Zero());
    // With the pivot at the bottom centre, the image is centred on the boundary and grows upwards
    // from the line's bottom.
    t.SetPivot({0.5f, 0});
    auto& image = caret.AddComponent<Image>();
    image.SetRaycastTarget(false);
    // Hidden until UpdateCaret has placed it and worked out the blink.
    image.SetEnabled(false);
    _caretObject = &caret;
    _caretDirty = true;
}

void InputField::DestroyCaret() {
    if (GameObject* caret = _caretObject.Get()) Destroy(caret);
    _caretObject = nullptr;
}

void InputField::UpdateCaret() {
    Text* text = _textComponent.Get();
    if (!_focused || !text || !IsActiveAndEnabled()) {
        if (Image* caret = CaretImage()) caret->SetEnabled(false);
        return;
    }
    EnsureCaret();
    Image* caret = CaretImage();
    if (!caret) return;
    // The text's rectangle or size may change under the caret without the field being told.
    const Rect rect = text->GetTransform().GetRect();
    const float size = text->RenderedFontSize();
    const Canvas* canvas = text->GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    if (_caretDirty || rect != _measuredRect || size != _measuredSize || scale != _measuredScale) {
        _caretDirty = false;
        _measuredRect = rect;
        _measuredSize = size;
        _measuredScale = scale;
        const CaretLayout layout = MeasureCaret();
        const auto index = static_cast<std::size_t>(CaretPosition());
        const float x = index < layout.boundaries.size() ? layout.boundaries[index] : 0;
        RectTransform& t = caret->GetTransform();
        // Anchored at the text's lower-left corner, so positions are measured from there.
        t.SetAnchoredPosition({x - rect.x, layout.bottom - rect.y});
        t.SetSizeDelta({_caretWidth, layout.height});
    }
    caret->SetColor(CaretColor());
    bool shown = true;
    // A rate of 2 gives a period of 0.5 seconds, shown for the first 0.25. Zero skips the division
    // and leaves the caret shown.
    if (_blinkRate > 0) {
        const double period = 1.0 / _blinkRate;
        shown = std::fmod(Now() - _blinkStart, period) < period / 2;
    }
    caret->SetEnabled(shown);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends editing while the field's state is still whole, so disabling a focused field also
    // reports the end of editing.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnDestroy() { DestroyCaret(); }

void InputField::Update() {
    Selectable::Update();
    // A canvas group above may have stopped interaction without telling anyone.
    if (_focused && !IsInteractable()) DeactivateInputField();
    // Runs each update, since both the blink and outside changes to the text's rectangle or colour
    // are picked up here.
    UpdateCaret();
}

}  // namespace Runtime

#pragma once

#include <string>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/math/Color.h"
#include "runtime/math/Rect.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Selectable.h"

namespace Runtime {

class Graphic;
class Image;
class Text;

// A single line of editable text. A press on it (or being selected by the event system) starts
// editing: typed text goes in at the caret, Backspace and Delete remove the character before and after
// it, Left, Right, Home and End move it, Return submits and ends editing, Escape ends it without
// submitting, and losing the selection ends it too. Editing works on whole characters of the UTF-8
// text, never on parts of one, and the character limit counts characters.
//
// The text component shows the text (literally: its rich text and wrapping are turned off), the
// placeholder only while the text is empty; a thin caret image, made as a child of the text component,
// blinks at the caret while editing (in unscaled time). Main thread only.
class InputField : public Selectable, public ITextInputHandler {
public:
    const std::string& GetText() const { return _text; }
    // Held to the character limit; control characters and bytes that are not UTF-8 are dropped. The
    // listeners hear it when it changed.
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

    // Characters; 0 for no limit. Text already longer is cut.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);

    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    // After every change of the text.
    Event<const std::string&>& OnValueChanged() { return _onValueChanged; }
    // Whenever editing ends (Return, Escape, deselection, disabling).
    Event<const std::string&>& OnEndEdit() { return _onEndEdit; }
    // Return, before editing ends.
    Event<const std::string&>& OnSubmit() { return _onSubmit; }

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // In characters from the start of the text.
    int CaretPosition() const;
    // Clamped to the text.
    void SetCaretPosition(int characters);

    // Blinks per second; 0 keeps the caret shown.
    float CaretBlinkRate() const { return _blinkRate; }
    void SetCaretBlinkRate(float rate);
    float CaretWidth() const { return _caretWidth; }
    void SetCaretWidth(float width);
    // The text component's colour unless set.
    Color CaretColor() const;
    void SetCaretColor(Color color);
    // The caret's image while one was made (while or after editing with a text component).
    Image* CaretImage() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& text) override;
    void OnKeyInput(KeyCode key) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Where the caret may stand, in the text component's local space: the x of every character
    // boundary, and the line's bottom and height.
    struct CaretLayout {
        std::vector<float> boundaries;
        float bottom = 0;
        float height = 0;
    };

    void Set(const std::string& text, bool notify);
    // Typed or set text made fit: valid characters only, no control characters, at most `room`
    // characters (negative: any number).
    static std::string Sanitize(const std::string& text, long room);
    static long CharacterCount(const std::string& text);
    std::size_t ByteOffset(long characters) const;
    void Insert(const std::string& typed);
    void Changed(bool notify);
    void CaretMoved();
    void UpdateLabel();
    CaretLayout MeasureCaret() const;
    void UpdateCaret();
    void EnsureCaret();
    void DestroyCaret();

    std::string _text;
    // A byte offset into the text, always at the start of a character.
    std::size_t _caret = 0;
    int _characterLimit = 0;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    bool _focused = false;
    float _blinkRate = 0.85f;
    float _caretWidth = 2;
    bool _customCaretColor = false;
    Color _caretColor = Color::Black();
    double _blinkStart = 0;
    bool _caretDirty = true;
    // What the caret was placed for.
    Rect _measuredRect;
    float _measuredSize = 0;
    float _measuredScale = 0;
    Ref<GameObject> _caretObject;
    Event<const std::string&> _onValueChanged;
    Event<const std::string&> _onEndEdit;
    Event<const std::string&> _onSubmit;
};

}  // namespace Runtime

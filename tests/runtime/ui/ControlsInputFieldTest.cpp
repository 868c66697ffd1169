/*
 * Types into a text field through simulated taps and keys and checks its text, caret, events and
 * placeholder. A tap gives the field focus, which typing needs; Return, Escape or a tap elsewhere
 * ends the edit. The fixture writes value changes, ends of edit and submits into one list with a
 * prefix for each kind, so the tests check their order as well as their number. Positions and
 * limits count whole UTF-8 characters, not bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ControlsTestSupport.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"

namespace {

using namespace Runtime;
using ControlsTest::CenterOf;
using ControlsTest::ControlStage;

// A 600 x 100 field at the centre, with its text and placeholder inset, recording what it reports.
struct ControlsInputField : ::testing::Test {
    ControlsInputField() {
        auto& background = UiTest::Stage::MakeImage(stage.Root(), "Field", {0, 0}, {600, 100});
        field = &background.GetGameObject().AddComponent<InputField>();
        text = &MakeLabel(background.GetGameObject(), "Text");
        placeholder = &MakeLabel(background.GetGameObject(), "Placeholder");
        placeholder->SetText("Your name");
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->OnValueChanged().Subscribe(*field, [this](const std::string& s) { heard.push_back("changed " + s); });
        field->OnEndEdit().Subscribe(*field, [this](const std::string& s) { heard.push_back("end " + s); });
        field->OnSubmit().Subscribe(*field, [this](const std::string& s) { heard.push_back("submit " + s); });
        stage.loop.RunFrame();
        at = CenterOf(background.GetGameObject());
    }
    // Stretches the label over the field with an inset of 20 at the sides and 10 at top and
    // bottom, leaving 560 x 80 of the 600 x 100. It lets the pointer through, so a tap on the text
    // still lands on the field behind it.
    static Text& MakeLabel(GameObject& parent, const std::string& name) {
        auto& object = GameObject::Create(name, &parent);
        object.GetTransform().StretchToParent();
        object.GetTransform().SetOffsetMin({20, 10});
        object.GetTransform().SetOffsetMax({-20, -10});
        auto& label = object.AddComponent<Text>();
        label.SetAlignment(TextAlignment::Left);
        label.SetRaycastTarget(false);
        return label;
    }
    // The left edge of the caret. It needs an existing caret image, so check CaretShown() first.
    float CaretX() const { return field->CaretImage()->GetTransform().WorldCorners()[0].x; }
    bool CaretShown() const { return field->CaretImage() && field->CaretImage()->IsActiveAndEnabled(); }
    // Hands over the events so far and empties the list, so each check sees only what happened
    // since the previous one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;  // before the stage: the field reports its end of edit as the stage goes
    ControlStage stage;
    InputField* field = nullptr;
    Text* text = nullptr;
    Text* placeholder = nullptr;
    Vector2 at;
};

TEST_F(ControlsInputField, ATapFocusesItAndTypedTextAndEditingKeysWorkOnWholeCharacters) {
    stage.player.Type("ignored");
    EXPECT_EQ(field->GetText(), "") << "nothing is typed into a field that is not being edited";
    stage.player.Tap(at);
    EXPECT_TRUE(field->IsFocused());

    stage.player.Type("h\xC3\xA9llo");  // "héllo"
    EXPECT_EQ(field->GetText(), "h\xC3\xA9llo");
    EXPECT_EQ(text->GetText(), field->GetText());
    // Five characters in six bytes: a caret counted in bytes would be at 6.
    EXPECT_EQ(field->CaretPosition(), 5);
    stage.player.Key(KeyCode::LeftArrow);
    stage.player.Key(KeyCode::LeftArrow);
    // Two steps left put the caret at 3, between the two l's, and the X goes in there. The line
    // break is dropped and neither enters the text nor submits it.
    stage.player.Type("X\n");  // control characters are dropped
    EXPECT_EQ(field->GetText(), "h\xC3\xA9lXlo");
    stage.player.Key(KeyCode::Home);
    stage.player.Key(KeyCode::RightArrow);
    // The caret is at 1, just before the accented letter.
    stage.player.Key(KeyCode::Delete);
    EXPECT_EQ(field->GetText(), "hlXlo") << "Delete takes both bytes of the accented letter";
    stage.player.Key(KeyCode::End);
    stage.player.Type("\xF0\x9F\x98\x80");  // an emoji: four bytes
    // Five characters plus one emoji; Backspace then has to take out all four of its bytes
    // together.
    EXPECT_EQ(field->CaretPosition(), 6);
    stage.player.Key(KeyCode::Backspace);
    EXPECT_EQ(field->GetText(), "hlXlo");
    stage.player.Key(KeyCode::Home);
    // At the start there is nothing to delete and nowhere further left to go, so text and caret
    // stay and no event is sent.
    stage.player.Key(KeyCode::Backspace);
    stage.player.Key(KeyCode::LeftArrow);
    EXPECT_EQ(field->CaretPosition(), 0);
    EXPECT_EQ(field->GetText(), "hlXlo");

    EXPECT_EQ(Take(), (std::vector<std::string>{"changed h\xC3\xA9llo", "changed h\xC3\xA9lXlo", "changed hlXlo",
                                                "changed hlXlo\xF0\x9F\x98\x80", "changed hlXlo"}))
        << "one change per edit; keys that change nothing are not heard";
}

TEST_F(ControlsInputField, TheCharacterLimitCountsCharacters) {
    field->SetCharacterLimit(3);
    stage.player.Tap(at);
    // Eight bytes for four characters. Three characters, six bytes, are kept; a limit in bytes
    // would cut the second letter in half.
    stage.player.Type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // four é
    EXPECT_EQ(field->GetText(), "\xC3\xA9\xC3\xA9\xC3\xA9");
    Take();
    stage.player.Type("x");
    EXPECT_TRUE(Take().empty()) << "a full field hears nothing";
    field->SetText("abcdef");
    EXPECT_EQ(field->GetText(), "abc");
    // Lowering the limit shortens the text already there at once, without waiting for the next
    // edit.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "ab");
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    // The byte FF can't occur in UTF-8, so only the two letters remain and they just fit the limit
    // of 2.
    field->SetText("a\xFF" "b");
    EXPECT_EQ(field->GetText(), "ab") << "bytes that are not UTF-8 are dropped";
}

TEST_F(ControlsInputField, ReturnSubmitsEscapeAndDeselectionOnlyEndTheEdit) {
    stage.player.Tap(at);
    stage.player.Type("ok");
    Take();
    stage.player.Key(KeyCode::Return);
    // Submit comes before the end of the edit, and both carry the final text.
    EXPECT_EQ(Take(), (std::vector<std::string>{"submit ok", "end ok"}));
    EXPECT_FALSE(field->IsFocused());
    stage.player.Type("more");
    EXPECT_EQ(field->GetText(), "ok");

    stage.player.Tap(at);
    EXPECT_TRUE(field->IsFocused()) << "a tap on the selected field edits it again";
    // Escape ends the edit without a submit and keeps the text.
    stage.player.Key(KeyCode::Escape);
    EXPECT_EQ(Take(), (std::vector<std::string>{"end ok"}));

    stage.player.Tap(at);
    // A point near the window's corner, off the field, which covers x 120 to 420 and y 455 to 505
    // in pixels.
    stage.player.Tap({20, 20});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Take(), (std::vector<std::string>{"end ok"}));
}

TEST_F(ControlsInputField, TheCaretFollowsTheTextAndBlinksOnlyWhileEditing) {
    EXPECT_TRUE(placeholder->IsEnabled());
    EXPECT_FALSE(CaretShown());
    stage.player.Tap(at);
    ASSERT_TRUE(CaretShown());
    const float start = CaretX();
    stage.player.Type("W");
    // The first character hides the placeholder.
    EXPECT_FALSE(placeholder->IsEnabled());
    const float afterOne = CaretX();
    stage.player.Type("W");
    EXPECT_GT(afterOne, start);
    // Compares two advances of the same letter instead of fixed positions, so the check does not
    // depend on the font's measurements.
    EXPECT_NEAR(CaretX() - afterOne, afterOne - start, 0.5f) << "the same letter moves it the same way";
    stage.player.Key(KeyCode::LeftArrow);
    EXPECT_NEAR(CaretX(), afterOne, 1e-3);

    // 0.85 blinks a second: shown for about 35 frames, then hidden; a key shows it again at once.
    stage.loop.RunFrames(30);
    EXPECT_TRUE(CaretShown());
    // One blink takes 60 / 0.85, about 70 frames, and the caret shows in its first half. Thirty
    // frames after the key are inside that half, forty are past it.
    stage.loop.RunFrames(10);
    EXPECT_FALSE(CaretShown());
    stage.player.Key(KeyCode::RightArrow);
    EXPECT_TRUE(CaretShown());

    stage.player.Key(KeyCode::Return);
    EXPECT_FALSE(CaretShown());
    // Eighty frames are a little more than one full blink, so a caret that went on blinking would
    // be visible again at this point.
    stage.loop.RunFrames(80);
    EXPECT_FALSE(CaretShown());
}

}  // namespace

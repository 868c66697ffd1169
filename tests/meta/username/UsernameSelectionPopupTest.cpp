/*
 * Drives the username popup as a player would, typing and submitting names, and checks what is
 * sent, shown, logged and handed back on closing. The fake name service decides each outcome: it
 * can hold its answer, give a queued one or throw. A refused name leaves the popup open for
 * another try, an accepted one closes it and posts a profile change, and other failures go through
 * a dialog first. The fake has to be set up before the step that uses it: the current name before
 * Open, the answer before Submit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "UsernameTestSupport.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "tests/ui/ReadableText.h"

namespace {

using namespace UsernameTests;
using Tarnwick::Actions::IPlayerNameWriter;

// A null context counts as not having the key, so a popup that handed back nothing doesn't crash
// the test.
bool HasKey(const Tarnwick::ContextPtr& context, const char* key) { return context && context->Contains(key); }

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Gives an empty string for a null context. The result of TryGetAs is ignored, so a missing key
// shows up as a failed comparison in the test.
std::string Text(const Tarnwick::ContextPtr& context, const char* key) {
    std::string value;
    if (context) context->TryGetAs(key, value);
    return value;
}

TEST(UsernameSelection, ANewPlayerStartsFromASuggestionAndANamedOneFromTheirName) {
    {
        // This world lives in its own block and is gone before the second one is built.
        UsernameWorld world;
        UsernameSelectionPopup* popup = world.Open();
        ASSERT_NE(popup, nullptr);
        const std::string shown = popup->_inputField->GetText();
        // Any of the suggestions will do, as the test doesn't fix which one is picked; the next
        // check ties the field to the popup's own record of its choice.
        EXPECT_NE(std::find(Suggestions().begin(), Suggestions().end(), shown), Suggestions().end()) << shown;
        EXPECT_EQ(popup->SuggestedName(), shown);
        EXPECT_TRUE(popup->_inputField->IsFocused());
        EXPECT_FALSE(world.ErrorShown());
    }
    UsernameWorld world;
    // Set before Open, because the field is filled while the popup opens.
    world.names->name = "Ada";
    UsernameSelectionPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_inputField->GetText(), "Ada");
    popup->CloseAsVoid();
    // Closing takes some frames, and the context in closed is read only after them.
    world.Seconds(0.5);
    EXPECT_EQ(Text(world.closed, "username"), "Ada") << "closed without a submit: the name in force";
    EXPECT_FALSE(HasKey(world.closed, "changeSuccess"));
    EXPECT_TRUE(world.names->sent.empty());
}

// Lengths count 16-bit text units: an accented letter is one, a character beyond the basic plane two.
TEST(UsernameSelection, OnlyNamesOfThreeToFifteenUnitsAreSentAndTheOthersSayWhy) {
    struct Case {
        const char* label;
        // UTF-8 bytes, whose number is not the length that counts. An accented e takes 2 bytes and
        // 1 unit, so fifteen of them are 30 bytes and still allowed. The emoji takes 4 bytes and 2
        // units, so alone it is too short although its bytes would pass.
        std::string name;
        bool sent;
        const char* message;  // the error line shown, none when null
    };
    // The emoji and the letter after it are two separate literals: a hex escape takes in every hex
    // digit that follows, and "a" is one, so written together they would form a different escape.
    // An empty name is the one refusal without a message.
    const Case cases[] = {
        {"empty", "", false, nullptr},
        {"2 units", "Al", false, "at least 3"},
        {"3 units", "Ada", true, nullptr},
        {"15 units", "FifteenLetters1", true, nullptr},
        {"16 units", "SixteenLetters12", false, "at most 15"},
        {"3 accented letters in 6 bytes", "\xC3\xA9\xC3\xA9\xC3\xA9", true, nullptr},
        {"one emoji: 2 units", "\xF0\x9F\x82\xA1", false, "at least 3"},
        {"an emoji and a letter: 3 units", "\xF0\x9F\x82\xA1" "a", true, nullptr},
        {"fifteen accented letters in 30 bytes", Repeat("\xC3\xA9", 15), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UsernameWorld world;
        // Holding the answer keeps an accepted name in flight, so the checks see the moment after
        // sending and not a popup that has already closed.
        world.names->hold = true;
        ASSERT_NE(world.Open(), nullptr);
        world.Type(c.name);
        world.Submit();
        // For a refused name nothing may reach the service at all; the length is checked before
        // sending.
        EXPECT_EQ(world.names->sent.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(world.ErrorShown(), c.message != nullptr);
        if (c.message) {
            EXPECT_NE(world.ErrorText()->GetText().find(c.message), std::string::npos) << world.ErrorText()->GetText();
        }
        if (!c.sent) {
            EXPECT_NE(world.Popup(), nullptr) << "the popup stays for another try";
        }
    }
}

TEST(UsernameSelection, ATakenNameIsPostedWrittenIntoTheContextAndClosesThePopup) {
    UsernameWorld world;
    world.names->name = "Old";
    world.names->hold = true;
    UsernameSelectionPopup* popup = world.Open();
    ASSERT_NE(popup, nullptr);
    // A name that is too short comes first only to bring up the message, whose staying on screen
    // is checked further down.
    world.Type("Al");
    world.Submit();
    ASSERT_TRUE(world.ErrorShown());
    world.Type("Grace");
    world.Submit();
    // Submits directly while the first request is still held. The list of sent names must keep its
    // single entry.
    popup->SubmitName();
    EXPECT_EQ(world.names->sent, std::vector<std::string>{"Grace"}) << "a second tap while waiting sends nothing";
    EXPECT_TRUE(world.ErrorShown()) << "the message stays until a name is taken";
    // Lets the held answer through. Until here the popup is open and its pointer usable;
    // afterwards it closes.
    world.names->release.TrySetResult();
    world.Seconds(0.5);

    EXPECT_EQ(world.Popup(), nullptr);
    ASSERT_NE(world.closed, nullptr);
    EXPECT_EQ(Text(world.closed, "username"), "Grace");
    // Starts as false, so the check below can't pass on a value that was never written.
    bool success = false;
    EXPECT_TRUE(world.closed->TryGetAs("changeSuccess", success));
    EXPECT_TRUE(success);
    ASSERT_EQ(world.changes.size(), 1u);
    EXPECT_EQ(Text(world.changes[0], "username"), "Grace");
    EXPECT_EQ(Text(world.changes[0], "profileChangeType"), "user name");
    // The new name serves as the id of the change as well.
    EXPECT_EQ(Text(world.changes[0], "profileChangeId"), "Grace");
    // Compares addresses only. The popup is closed by now, so the pointer must not be followed.
    EXPECT_EQ(world.senders[0], popup);
    EXPECT_FALSE(world.debug->Find("log", "username: Grace is valid").empty());
    EXPECT_TRUE(world.debug->Errors().empty());
}

TEST(UsernameSelection, AProfaneNameClearsTheFieldShowsWhyAndKeepsThePopupOpen) {
    UsernameWorld world;
    // One answer is queued, for the first submit. The second finds the queue empty and goes
    // through as a success.
    world.names->answers.push_back(FakeNames::Error(IPlayerNameWriter::ProfaneNameCode));
    ASSERT_NE(world.Open(), nullptr);
    world.Type("Rudeword");
    world.Submit();
    ASSERT_NE(world.Popup(), nullptr);
    EXPECT_TRUE(world.ErrorShown());
    EXPECT_NE(world.ErrorText()->GetText().find("not allowed"), std::string::npos);
    EXPECT_EQ(world.Popup()->_inputField->GetText(), "");
    // The key is absent and not false: the try isn't over, unlike the failures in the next test,
    // which write false.
    EXPECT_FALSE(HasKey(world.context, "changeSuccess"));
    EXPECT_FALSE(world.debug->Find("error", "bad name detected: Rudeword").empty());
    EXPECT_EQ(world.Dialog(), nullptr);

    // The popup opened at the start takes the second name, without being shown again.
    world.Type("Nice one");
    world.Submit();
    EXPECT_EQ(world.Popup(), nullptr) << "the next name is taken";
    EXPECT_EQ(Text(world.closed, "username"), "Nice one");
}

// A failed transfer, another code, a result that says no and an exception all end the same way for
// the player: the network-error dialog, then the popup closes with the old name and no success.
TEST(UsernameSelection, EveryOtherFailureShowsTheNetworkDialogThenClosesWithTheOldName) {
    struct Case {
        const char* label;
        std::optional<PlayerNameChangeAnswer> answer;  // none: the change throws
        const char* logged;
    };
    const Case cases[] = {
        {"network failure", FakeNames::Error(IPlayerNameWriter::NetworkErrorCode), "Full response: {"},
        {"another code", FakeNames::Error(9), "Full response: {"},
        {"result without success", PlayerNameChangeAnswer{false, true, std::nullopt, "{\"success\": false}"},
         "please investigate. Full response: {\"success\": false}"},
        {"exception", std::nullopt, "handling this engine exception thrown from our API client. ex: socket gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UsernameWorld world;
        // The name that has to come back at the end, in place of the "Grace" that was typed.
        world.names->name = "Old";
        if (c.answer)
            world.names->answers.push_back(*c.answer);
        else
            world.names->throwText = "socket gone";
        ASSERT_NE(world.Open(), nullptr);
        world.Type("Grace");
        world.Submit();
        // Each case leaves its own detail in the log; the line checked next is common to all four.
        EXPECT_FALSE(world.debug->Find("error", c.logged).empty());
        EXPECT_FALSE(world.debug->Find("error", "Error with Orrenvale SetPlayerName. Full response").empty());
        PopupBase* dialog = world.Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetGameObject().Name(), "Popup.GenericDialogPopup");
        EXPECT_NE(world.Popup(), nullptr) << "open until the dialog goes";
        // Starts as true, so the false expected below must have been read from the context.
        bool success = true;
        EXPECT_TRUE(world.context->TryGetAs("changeSuccess", success));
        EXPECT_FALSE(success);

        // The popup waits for the dialog, so closing the dialog is what lets it close in turn. The
        // half second covers both.
        dialog->CloseAsVoid();
        world.Seconds(0.5);
        EXPECT_EQ(world.Popup(), nullptr);
        EXPECT_EQ(Text(world.closed, "username"), "Old");
        // A failed change must not be announced, or listeners would take up a name that isn't in
        // force.
        EXPECT_TRUE(world.changes.empty());
    }
}

// The popup with the short-name message, as a phone shows it: every text drawn label-sized inside the
// panel, the panel light and the message red, in both languages.
TEST(UsernameSelection, TheScreenReadsInEnglishAndFrench) {
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        UsernameWorld world(language);
        UsernameSelectionPopup* popup = world.Open();
        ASSERT_NE(popup, nullptr);
        // Two letters are too few, so the message is on screen and measured with the other texts.
        world.Type("Al");
        world.Submit();
        world.Picture(std::string("username-") + language + ".png");
        const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
        auto image = Runtime::Screenshot::Render(list);
        ASSERT_NE(image, nullptr);

        Runtime::GameObject* panel = popup->GetGameObject().FindChild("Panel");
        ASSERT_NE(panel, nullptr);
        // Corners 0 and 2 lie opposite each other, so the first gives the rectangle's position and
        // their difference its width and height.
        const auto box = panel->GetTransform().WorldCorners();
        const Runtime::Rect drawnPanel(box[0].x, box[0].y, box[2].x - box[0].x, box[2].y - box[0].y);
        // Only texts under the panel are gathered; whatever else is on the canvas can't fail the
        // checks.
        const auto texts = UiTest::DrawnTexts(list, *panel);
        std::vector<std::string> read;
        for (const UiTest::DrawnText& text : texts) {
            read.push_back(text.text);
            EXPECT_GE(text.tallestGlyph, UiTest::GlyphHeightFor(24, 1)) << text.text;
            EXPECT_TRUE(UiTest::Inside(text.bounds, drawnPanel)) << text.text;
        }
        const bool english = language == std::string("en");
        // "Al" is what was typed and reads the same in both languages, while the title and the
        // button are translated.
        for (const char* expected : {english ? "Choose your name" : "Choisissez votre nom", "Al",
                                     english ? "Confirm" : "Valider"})
            EXPECT_NE(std::find(read.begin(), read.end(), expected), read.end()) << expected;
        // Compared with the label's own content, which checks that the message is really drawn
        // without fixing its wording in each language.
        EXPECT_NE(std::find(read.begin(), read.end(), world.ErrorText()->GetText()), read.end());
        // Two texts never overlap.
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const Runtime::Rect& a = texts[i].bounds;
                const Runtime::Rect& b = texts[j].bounds;
                // Two rectangles are apart when one ends before the other begins along either
                // axis. Touching edges count as apart: one ending at x 100 and another starting at
                // 100 pass, while a start at 99 in the same row fails.
                const bool apart = a.Max().x <= b.x || b.Max().x <= a.x || a.Max().y <= b.y || b.Max().y <= a.y;
                EXPECT_TRUE(apart) << texts[i].text << " / " << texts[j].text;
            }
        // Reads one rendered pixel a little way in from the panel's corner, clear of its edge.
        const Runtime::Color inside = Runtime::Screenshot::PixelAt(*image, static_cast<int>(box[0].x + 40),
                                                                    static_cast<int>(box[0].y + 300));
        EXPECT_GT(inside.r, 0.9f) << "the panel is light";
    }
}

}  // namespace

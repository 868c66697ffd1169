/*
 * Feeds markup strings to the rich text parser and byte strings to the UTF-8 functions, and
 * compares the results with literal expectations. A parse result is first flattened to one
 * readable string: Describe groups neighbouring elements of equal style and asks StyleOf for that
 * style, which prints its numbers through Number. The parser tests share a fixture with a
 * two-sprite sheet, so a tag can name a sprite that exists or one that does not. Nothing is drawn
 * here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"
#include "runtime/text/RichText.h"
#include "runtime/text/TextSpriteSheet.h"
#include "runtime/text/Utf8.h"

using namespace Runtime;

namespace {

// std::to_string writes six decimals, so 40 arrives as "40.000000", loses its zeros and then the
// bare point, giving "40", while 0.5 gives "0.5". The zeros of 100 survive because the search
// stops at the point.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// The style of one element as a short string, e.g. "s=40 x0.5 c=#FF0000 v=0.5em r=45 b".
std::string StyleOf(const TextElement& e) {
    const TextSpanStyle& s = e.style;
    std::string out;
    const auto add = [&](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
    // The parts come in a fixed order and a value at its default is left out, so an unstyled
    // element gives an empty string. The absolute size and the factor stay apart: 50% inside size
    // 40 reads "s=40 x0.5", not "s=20".
    if (s.absoluteSize) add("s=" + Number(*s.absoluteSize));
    if (s.sizeFactor != 1) add("x" + Number(s.sizeFactor));
    if (s.color) add("c=" + s.color->ToHex());
    if (s.verticalOffset != 0) add("v=" + Number(s.verticalOffset) + (s.verticalOffsetInEm ? "em" : ""));
    if (s.rotation != 0) add("r=" + Number(s.rotation));
    if (s.bold) add("b");
    return out;
}

// The parsed elements as runs of one style: "a|b{c=#FF0000}|[sprite 25]".
std::string Describe(const ParsedText& parsed) {
    std::string out;
    std::string run;
    std::string runStyle;
    // Tells whether runStyle belongs to a run in progress. While it is false, runStyle is left
    // over from an earlier run and must not be compared.
    bool open = false;
    const auto flush = [&] {
        if (!open) return;
        out += (out.empty() ? "" : "|") + run + (runStyle.empty() ? "" : "{" + runStyle + "}");
        run.clear();
        open = false;
    };
    for (const TextElement& e : parsed.elements) {
        if (e.kind == TextElement::Kind::Sprite) {
            // Closing the run first keeps the text on either side of a sprite as two runs, even
            // when both have the same style.
            flush();
            out += std::string(out.empty() ? "" : "|") + "[sprite " + std::to_string(e.sprite) +
                   (e.spriteColor ? " " + e.spriteColor->ToHex() : "") + "]";
            continue;
        }
        const std::string style = StyleOf(e);
        if (open && style != runStyle) flush();
        runStyle = style;
        open = true;
        // A break joins the run like a character, style included, and is written as a backslash
        // and an n so that expectations stay on one line.
        if (e.kind == TextElement::Kind::LineBreak)
            run += "\\n";
        else
            AppendUtf8(run, e.codepoint);
    }
    // The last run has no style change or sprite after it to close it.
    flush();
    return out;
}

struct Case {
    std::string input;
    std::string runs;
    // Each error must contain its fragment, in order; as many errors as fragments.
    std::vector<std::string> errors;
};

class RichTextParsing : public ::testing::Test {
protected:
    RichTextParsing() {
        auto texture = Texture::Create("Suits", 64, 16);
        // Sprite 25 gets the cell at x = 0 and 26 the one at x = 16. Number 27 must stay unset,
        // since a case below expects it to be missing.
        for (int i : {25, 26})
            sheet.Set(i, Sprite::Create("Suit" + std::to_string(i), texture, Rect(16.0f * (i - 25), 0, 16, 16)));
    }
    TextSpriteSheet sheet{"Suits"};
};

TEST_F(RichTextParsing, TagsSetTheStyleOfWhatTheyEncloseAndBrokenTagsAreDroppedWithAReason) {
    // Nested percentages multiply: 200% around 50% gives 2 x 0.5 = 1, the default, so that x
    // prints with no style. An absolute size inside a percentage starts afresh, which is why 30px
    // inside 50% reads "s=30" without a factor.
    const std::vector<Case> cases = {
        {"plain text", "plain text", {}},
        // Nesting: each closing tag restores what the enclosing one set.
        {"a<color=#FF0000>b<color=#00FF00>c</color>d</color>e", "a|b{c=#FF0000}|c{c=#00FF00}|d{c=#FF0000}|e", {}},
        {"<color=#FF000080>x</color>", "x{c=#FF000080}", {}},
        {"<COLOR=\"#00FF00\">q", "q{c=#00FF00}", {}},
        {"<size=40>A<size=50%>B</size>C</size>D", "A{s=40}|B{s=40 x0.5}|C{s=40}|D", {}},
        {"<size=200%><size=50%>x</size>y</size>", "x|y{x2}", {}},
        {"<size=50%>a<size=30px>b</size></size>", "a{x0.5}|b{s=30}", {}},
        {"<voffset=5px>a</voffset><voffset=0.5em>b<voffset=-3>c</voffset>d</voffset>e",
         "a{v=5}|b{v=0.5em}|c{v=-3}|d{v=0.5em}|e", {}},
        {"<rotate=45>ab</rotate>c", "ab{r=45}|c", {}},
        {"<b>bold</b> <B>x</B>", "bold{b}| |x{b}", {}},
        {"<b><color=#0000FF>both</color></b>", "both{c=#0000FF b}", {}},
        // Italics are drawn upright (no italic face), but the tags are taken and nest like the others.
        {"<i>x</i>", "x", {}},
        {"<I>a<i><b>b</b></i></I>c", "a|b{b}|c", {}},
        {"</i>x<i=1>y", "xy", {"closes no <i>", "<i> takes no value"}},
        {"one<br>two<br/>three\nfour\r\nfive", "one\\ntwo\\nthree\\nfour\\nfive", {}},
        {"<sprite=25> and <sprite=26 color=#FF0000>", "[sprite 25]| and |[sprite 26 #FF0000]", {}},
        // A '<' that no letter or '/' follows is text.
        {"a < b, 3<4 <3 <", "a < b, 3<4 <3 <", {}},
        {"<foo>x</foo>", "x", {"unknown tag in '<foo>'", "unknown tag in '</foo>'"}},
        {"<color=#ZZZ>x", "x", {"'#ZZZ' is not a colour"}},
        {"<color=red>x<color=#12345>y", "xy", {"<color=red>", "<color=#12345>"}},
        {"a<size=", "a", {"unclosed tag '<size='"}},
        {"x<size=20 y<b>z", "x|z{b}", {"unclosed tag '<size=20 y'"}},
        {"<size=0>a<size=-5>b<size=abc>c<size=>d", "abcd", {"<size=0>", "<size=-5>", "<size=abc>", "needs a value"}},
        {"<voffset=3pt>a<rotate=x>b", "ab", {"<voffset=3pt>", "<rotate=x>"}},
        {"</color>x</b>", "x", {"closes no <color>", "closes no <b>"}},
        {"<b=1>x</br>", "x", {"takes no value", "no closing tag"}},
        {"a<sprite=27>b<sprite=x>c", "abc", {"sprite 27 is not in the sprite sheet in '<sprite=27>'", "<sprite=x>"}},
        {"<sprite=25 size=3><sprite=25 color=#GG0000>", "", {"unexpected 'size'", "'#GG0000' is not a colour"}},
        {"<size=40 color=#FF0000>x", "x", {"unexpected 'color'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ParsedText parsed = RichTextParser::Parse(c.input, true, &sheet);
        EXPECT_EQ(Describe(parsed), c.runs);
        // The loop below indexes both lists together, so unequal counts must stop here. ASSERT
        // leaves the whole test, so the cases after a failing count do not run.
        ASSERT_EQ(parsed.errors.size(), c.errors.size()) << (parsed.errors.empty() ? "" : parsed.errors.front());
        for (std::size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_NE(parsed.errors[i].find(c.errors[i]), std::string::npos) << parsed.errors[i];
    }
}

TEST_F(RichTextParsing, TheShownStringHasNoTagsBreaksAsNewlinesAndSpritesAsObjectReplacement) {
    const ParsedText parsed = RichTextParser::Parse("<b>Bid</b><br>4 <sprite=25><foo>!", true, &sheet);
    // The dropped <foo> leaves no gap, and the sprite counts as one character, U+FFFC, whose UTF-8
    // bytes are EF BF BC.
    EXPECT_EQ(parsed.ShownText(), "Bid\n4 \xEF\xBF\xBC!");
    EXPECT_TRUE(parsed.spriteTags);
}

TEST_F(RichTextParsing, WithoutRichTextEveryTagIsLiteral) {
    const ParsedText parsed = RichTextParser::Parse("<b>x</b> <sprite=25>", false, &sheet);
    EXPECT_EQ(parsed.ShownText(), "<b>x</b> <sprite=25>");
    EXPECT_TRUE(parsed.errors.empty());
    EXPECT_FALSE(parsed.spriteTags);
}

TEST_F(RichTextParsing, WithoutASpriteSheetASpriteTagIsDropped) {
    const ParsedText parsed = RichTextParser::Parse("a<sprite=25>", true, nullptr);
    EXPECT_EQ(parsed.ShownText(), "a");
    ASSERT_EQ(parsed.errors.size(), 1u);
}

TEST(Utf8, EveryByteThatIsNotUtf8BecomesOneReplacementCharacter) {
    struct Utf8Case {
        std::string bytes;
        std::u32string decoded;
    };
    // The split literal "a\xFF" "b" is needed because a hex escape takes in every hex digit that
    // follows, b included. In the last case the x after the cut-off sequence survives, so decoding
    // resumes at the next byte after a bad one.
    const std::vector<Utf8Case> cases = {
        {"abc", U"abc"},
        {"\xC3\xA9\xE2\x99\xA0\xF0\x9F\x82\xA1", U"\u00E9\u2660\U0001F0A1"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\x80", U"\uFFFD"},
        {"\xE2\x82", U"\uFFFD\uFFFD"},              // truncated
        {"\xC0\xAF", U"\uFFFD\uFFFD"},              // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},    // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xE2\x99x", U"\uFFFD\uFFFDx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded);
    }
    // Encoding is checked with sequences of two, three and four bytes.
    EXPECT_EQ(EncodeUtf8(U"\u00E9\u2660\U0001F0A1"), "\xC3\xA9\xE2\x99\xA0\xF0\x9F\x82\xA1");
    // The parser decodes by the same rule: the stray byte is shown as U+FFFD, which is EF BF BD in
    // UTF-8.
    EXPECT_EQ(RichTextParser::Parse("a\xFF", true, nullptr).ShownText(), "a\xEF\xBF\xBD");
}

}  // namespace

/*
 * Checks how text is broken into lines, measured, aligned, auto-sized and cut. Some tests call the
 * layout directly through Lay, which needs no stage; others put a Text on a canvas and often take
 * a Lay result for the same string as the expected size. Those comparisons hold only while the
 * font size, wrap width and line spacing given to Lay match those of the Text. Measurements are
 * read straight after a setter, whereas quads and fitted rectangles need a frame first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TextTestSupport.h"
#include "runtime/text/GlyphAtlas.h"
#include "runtime/text/TextLayout.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/ILayoutElement.h"
#include "runtime/ui/UiSystem.h"

using namespace Runtime;
using TextTest::MakeText;

namespace {

// The default wrapWidth of -1 means no wrapping. The parser gets no sprite sheet, so sprite tags
// would be dropped. The default size of 40 matches a MakeText call that names no size, which later
// comparisons rely on.
TextLayout Lay(const std::string& text, float size = 40, float wrapWidth = -1, float lineSpacing = 1) {
    TextLayoutSettings settings;
    settings.fontSize = size;
    settings.wrapWidth = wrapWidth;
    settings.lineSpacing = lineSpacing;
    return TextLayout::Build(RichTextParser::Parse(text, true, nullptr), settings, nullptr);
}

// The characters of each line, as the layout broke them.
std::vector<std::string> LineTexts(const std::string& text, const TextLayout& layout) {
    // Glyphs refer to parsed elements by index, so the string must be the very one the layout was
    // built from. The cast to char limits this to ASCII text.
    const ParsedText parsed = RichTextParser::Parse(text, true, nullptr);
    std::vector<std::string> lines;
    for (const TextLine& line : layout.Lines()) {
        std::string s;
        for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i)
            s.push_back(static_cast<char>(parsed.elements[layout.Glyphs()[i].element].codepoint));
        lines.push_back(s);
    }
    return lines;
}

TEST(TextLayout, LinesBreakAtSpacesAndAWordLongerThanALineBreaksWhereItMust) {
    const float wordWidth = Lay("three").Size().x;
    const std::string text = "one two three four five six";
    // Wide enough for "one two" but not for "one two three", so the first break must fall after
    // the second word.
    const TextLayout wrapped = Lay(text, 40, wordWidth * 2.2f);
    const auto lines = LineTexts(text, wrapped);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "one two ");
    for (const TextLine& line : wrapped.Lines()) EXPECT_LE(line.width, wordWidth * 2.2f + 0.01f);
    // Trailing spaces do not count: the first line is as wide as "one two".
    EXPECT_NEAR(wrapped.Lines()[0].width, Lay("one two").Size().x, 0.01f);

    const std::string word = "Supercalifragilistic";
    const float narrow = wordWidth;
    // The word is too long for any line, yet it first moves to a line of its own: "x " stays
    // alone, and only then is the word split.
    const TextLayout broken = Lay("x " + word, 40, narrow);
    const auto pieces = LineTexts("x " + word, broken);
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], "x ");
    std::string joined;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_FALSE(pieces[i].empty());
        EXPECT_LE(broken.Lines()[i].width, narrow + 0.01f);
        joined += pieces[i];
    }
    // Joining the pieces must give back the word, so no character is lost at a break and no hyphen
    // is added.
    EXPECT_EQ(joined, word);

    // A line narrower than one character still holds one character a line.
    EXPECT_EQ(Lay("abc", 40, 1).Lines().size(), 3u);
    // Without a wrap width the six words stay on one line. Below, two newlines in a row make an
    // empty line that counts, giving three.
    EXPECT_EQ(Lay(text).Lines().size(), 1u);
    EXPECT_EQ(Lay("a\n\nb").Lines().size(), 3u);
}

TEST(TextLayout, MetricsComeFromTheFontAndTagsScaleThem) {
    // DejaVu Sans: ascent plus descent is about 1.16 em.
    const TextLayout one = Lay("Mg", 40);
    // 40 x 1.164 is about 46.6, the height of one line at this size, which several limits further
    // down build on.
    EXPECT_NEAR(one.Size().y, 40 * 1.164f, 1.5f);
    const float m = Lay("M", 40).Size().x;
    // An absolute size replaces the 40 and doubles the width, while 50% scales it to 20 and halves
    // the width.
    EXPECT_NEAR(Lay("<size=80>M</size>", 40).Size().x, 2 * m, 2);
    EXPECT_NEAR(Lay("<size=50%>M</size>", 40).Size().x, m / 2, 1);
    EXPECT_GT(Lay("<b>M</b>", 40).Size().x, m + 1);
    // Kerning: "AV" is narrower than its letters apart.
    EXPECT_LT(Lay("AV").Size().x, Lay("A").Size().x + Lay("V").Size().x - 1);
    // A taller size on a line makes that line taller.
    EXPECT_GT(Lay("a<size=80>b</size>", 40).Size().y, one.Size().y + 30);

    const float single = Lay("a", 40).Size().y;
    const float twoLines = Lay("a<br>b", 40).Size().y;
    const float spaced = Lay("a<br>b", 40, -1, 2).Size().y;
    EXPECT_NEAR(twoLines, 2 * single, 1.5f);
    // Line spacing acts between lines, not on a single one. With a line height h, two lines take
    // 2h and at spacing 2 they take 3h, so the growth is one h.
    EXPECT_NEAR(spaced - twoLines, twoLines - single, 1.5f);
    // An empty string has no lines to measure, so even the height is zero rather than one line.
    EXPECT_EQ(Lay("").Size(), Vector2::Zero());
}

// Pairs an alignment with the share of the spare room that lies left of the block and below it.
struct AlignmentCase {
    TextAlignment alignment;
    float horizontal;  // 0 left, 0.5 centre, 1 right
    float vertical;    // 1 top, 0.5 middle, 0 bottom
};

TEST(TextLayout, EachAlignmentPlacesTheBlockInItsRectangle) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Aligned", "Hello", {600, 400});
    const std::vector<AlignmentCase> cases = {
        {TextAlignment::TopLeft, 0, 1},    {TextAlignment::Top, 0.5f, 1},    {TextAlignment::TopRight, 1, 1},
        {TextAlignment::Left, 0, 0.5f},    {TextAlignment::Center, 0.5f, 0.5f}, {TextAlignment::Right, 1, 0.5f},
        {TextAlignment::BottomLeft, 0, 0}, {TextAlignment::Bottom, 0.5f, 0}, {TextAlignment::BottomRight, 1, 0},
    };
    // Taken once before the loop, because alignment must not change the size; each case compares
    // with it again.
    const Vector2 size = text.TextBounds();
    ASSERT_GT(size.x, 0);
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text.SetAlignment(c.alignment);
        const Rect placed = text.RenderedRect();
        // The rectangle is measured from its centre, so its left edge is -300. A block 100 wide
        // aligned right starts at -300 + 500 x 1 = 200 and ends at the right edge, 300.
        EXPECT_NEAR(placed.x, -300 + (600 - size.x) * c.horizontal, 1e-3f);
        EXPECT_NEAR(placed.y, -200 + (400 - size.y) * c.vertical, 1e-3f);
        EXPECT_EQ(placed.Size(), size);
    }

    // Centred lines are centred one by one.
    text.SetText("Hi<br>Hello there");
    text.SetAlignment(TextAlignment::Center);
    stage.loop.RunFrames(1);
    const DrawList& list = UiSystem::Current().GetDrawList();
    const auto quads = TextTest::QuadsOf(list, *list.CommandsOf("Aligned").front());
    // Two quads for "Hi" and ten for "Hello there", whose space has none. Quads 0 and 1 are
    // therefore the ends of the first line, 2 and 11 those of the second.
    ASSERT_EQ(quads.size(), 12u);
    const float firstCentre = (quads[0][0].x + quads[1][2].x) / 2;
    const float secondCentre = (quads[2][0].x + quads[11][2].x) / 2;
    // Both lines must centre on 540, the middle of the screen. If the block were centred as a
    // whole with its lines flush left, the short line would fail.
    EXPECT_NEAR(firstCentre, 540, 4);
    EXPECT_NEAR(secondCentre, 540, 4);
    EXPECT_GT(quads[0][0].y, quads[2][0].y + 30);
}

TEST(TextLayout, AutoSizeChoosesTheLargestSizeThatFitsBetweenItsBounds) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Fit", "A fairly long sentence here", {300, 60}, 40);
    text.SetWordWrapping(false);
    text.SetAutoSize(true);
    text.SetFontSizeMin(10);
    text.SetFontSizeMax(80);
    // Reading the size is enough to have it worked out for the current text and rectangle; no
    // frame is run in this test.
    const float chosen = text.RenderedFontSize();
    EXPECT_GT(chosen, 10);
    EXPECT_LT(chosen, 80);
    EXPECT_LE(text.TextBounds().x, 300.01f);
    EXPECT_LE(text.TextBounds().y, 60.01f);
    // Half a unit larger would not fit.
    Text& larger = MakeText(canvas.GetGameObject(), "Larger", "A fairly long sentence here", {300, 60}, chosen + 0.5f);
    // This text has auto-size off, so it keeps its fixed size and shows that the chosen one was
    // within half a unit of the limit.
    larger.SetWordWrapping(false);
    EXPECT_GT(larger.TextBounds().x, 300);

    // Wrapped, it fits on more lines and so at a larger size.
    text.GetTransform().SetSizeDelta({300, 200});
    text.SetWordWrapping(true);
    EXPECT_GT(text.RenderedFontSize(), chosen);
    EXPECT_LE(text.TextBounds().y, 200.01f);

    // What fits at the maximum is drawn at the maximum, what fits nowhere at the minimum.
    text.SetText("Hi");
    EXPECT_FLOAT_EQ(text.RenderedFontSize(), 80);
    text.SetText("a very long sentence that will never fit in there");
    text.GetTransform().SetSizeDelta({50, 10});
    EXPECT_FLOAT_EQ(text.RenderedFontSize(), 10);
    // One line at size 10 is about 11.6 high, more than the rectangle's 10. The minimum wins over
    // fitting, and the text runs over.
    EXPECT_GT(text.TextBounds().y, 10);

    // Without a maximum the font size is the upper bound; tags' sizes shrink with the rest.
    Text& plain = MakeText(canvas.GetGameObject(), "Plain", "<size=100>X</size>", {400, 60}, 30);
    plain.SetAutoSize(true);
    // At its tagged size of 100 the X would be about 116 high, so a fit within 60 is possible only
    // if the tag's size is scaled down too.
    EXPECT_LE(plain.TextBounds().y, 60.01f);
    plain.SetText("X");
    plain.GetTransform().SetSizeDelta({400, 400});
    // There is room for far more, yet the size stays at the 30 the text was made with.
    EXPECT_FLOAT_EQ(plain.RenderedFontSize(), 30);
}

TEST(TextLayout, PreferredWidthIsUnwrappedAndPreferredHeightIsWrappedToTheWidth) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Prose", "Partners bid together and share their bags", {200, 50});
    ILayoutElement* element = text.GetGameObject().GetComponent<ILayoutElement>();
    // The lookup by interface must find the text itself, since layout code reaches it through
    // ILayoutElement.
    ASSERT_EQ(element, &text);
    const float unwrapped = Lay(text.GetText()).Size().x;
    EXPECT_NEAR(element->PreferredWidth(), unwrapped, 0.01f);
    EXPECT_GT(unwrapped, 200);
    const float wrappedHeight = Lay(text.GetText(), 40, 200).Size().y;
    EXPECT_NEAR(element->PreferredHeight(), wrappedHeight, 0.01f);
    // Two lines are about 93 high and three about 140, so more than 120 means at least three
    // lines.
    EXPECT_GT(element->PreferredHeight(), 3 * 40);
    EXPECT_EQ(text.LineCount(), static_cast<int>(Lay(text.GetText(), 40, 200).Lines().size()));

    text.GetTransform().SetSizeDelta({2000, 50});
    // At 2000 wide the sentence fits on one line, so the height falls to that of a single letter,
    // whatever the rectangle's own height of 50.
    EXPECT_NEAR(element->PreferredHeight(), Lay("a").Size().y, 0.01f);
    text.SetFontSize(20);
    EXPECT_NEAR(element->PreferredWidth(), Lay(text.GetText(), 20).Size().x, 0.01f);
}

TEST(TextLayout, AnEllipsisEndsWhatFitsWhileTheTextStaysWhole) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    const std::string prose = "Partners bid together and share their bags";
    Text& text = MakeText(canvas.GetGameObject(), "Cut", prose, {300, 50});
    text.SetOverflow(TextOverflow::Ellipsis);
    // Gives the size of a lone ellipsis quad for comparison. It must have the same font size as
    // the cut text, or the two could not match.
    MakeText(canvas.GetGameObject(), "Dots", "\xE2\x80\xA6", {300, 50}, 40, {0, 300});
    stage.loop.RunFrames(1);
    const DrawList& list = UiSystem::Current().GetDrawList();
    const auto dots = TextTest::QuadsOf(list, *list.CommandsOf("Dots").front());
    ASSERT_EQ(dots.size(), 1u);
    // Recognises the ellipsis by the width and height of the last quad. It reads the draw list, so
    // a frame must have run since the last change to the text.
    const auto endsWithEllipsis = [&] {
        const auto quads = TextTest::QuadsOf(list, *list.CommandsOf("Cut").front());
        const auto& last = quads.back();
        return std::abs((last[2].x - last[1].x) - (dots[0][2].x - dots[0][1].x)) < 1e-3f &&
               std::abs((last[1].y - last[0].y) - (dots[0][1].y - dots[0][0].y)) < 1e-3f;
    };
    // Wrapped: the lines below the rectangle go, the last one left ends with the ellipsis.
    EXPECT_EQ(text.LineCount(), 1);
    EXPECT_LE(text.TextBounds().x, 300.01f);
    EXPECT_TRUE(endsWithEllipsis());
    EXPECT_EQ(text.ShownText(), prose);
    // The preferred width ignores the cut, so a layout can still give the text the room it needs.
    EXPECT_GT(text.PreferredWidth(), 300);

    // Unwrapped: the line is cut at the right edge.
    text.SetWordWrapping(false);
    text.GetTransform().SetSizeDelta({420, 200});
    stage.loop.RunFrames(1);
    EXPECT_EQ(text.LineCount(), 1);
    EXPECT_LE(text.TextBounds().x, 420.01f);
    // Wider than the former 300, so the cut follows the new rectangle and uses the room up to 420.
    EXPECT_GT(text.TextBounds().x, 300);
    EXPECT_TRUE(endsWithEllipsis());

    // What fits is not cut.
    text.SetText("Bid");
    stage.loop.RunFrames(1);
    // Three letters make three quads, so no ellipsis was added.
    EXPECT_EQ(TextTest::QuadsOf(list, *list.CommandsOf("Cut").front()).size(), 3u);
    text.SetText(prose);
    text.SetOverflow(TextOverflow::Overflow);
    // Wrapping is still off, so in overflow mode the line runs past the 420 wide rectangle to its
    // full width.
    EXPECT_NEAR(text.TextBounds().x, text.PreferredWidth(), 0.01f);
}

TEST(TextLayout, ASizeFitterFollowsTheTextAsItChanges) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Fitted", "Short", {300, 10});
    auto& fitter = text.GetGameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The fitter changes the rectangle during a frame, so its height of 10 is replaced only after
    // this.
    stage.loop.RunFrames(1);
    const float oneLine = text.GetTransform().GetRect().height;
    EXPECT_NEAR(oneLine, Lay("Short").Size().y, 0.01f);

    text.SetText("Short at first, then long enough to need three lines");
    stage.loop.RunFrames(1);
    // The width stays at 300 because only the vertical fit is set, so wrapping at 300 gives the
    // expected height.
    EXPECT_NEAR(text.GetTransform().GetRect().height, Lay(text.GetText(), 40, 300).Size().y, 0.01f);
    EXPECT_GT(text.GetTransform().GetRect().height, 2.5f * oneLine);
}

TEST(TextLayout, OffsetsRotationGradientAndBoldShowInTheGlyphs) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Styled",
                          "<voffset=10>a</voffset>a<voffset=0.5em>a</voffset><rotate=90>I</rotate>I", {800, 200});
    text.SetVertexGradient(std::array<Color, 4>{Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)});
    stage.loop.RunFrames(1);
    const DrawList& list = UiSystem::Current().GetDrawList();
    const auto quads = TextTest::QuadsOf(list, *list.CommandsOf("Styled").front());
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_NEAR(quads[0][0].y - quads[1][0].y, 10, 1e-3f);
    // Half an em at font size 40 is 20 units, while the plain value 10 above is taken in units as
    // it stands.
    EXPECT_NEAR(quads[2][0].y - quads[1][0].y, 20, 1e-3f);
    // Takes the smallest and largest coordinates because rotation moves the corners, so a fixed
    // pair of them no longer spans the width or height.
    const auto extent = [](const std::vector<DrawVertex>& q) {
        float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
        for (const auto& v : q) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        return Vector2(x1 - x0, y1 - y0);
    };
    // A rotated "I" lies on its side.
    EXPECT_NEAR(extent(quads[3]).x, extent(quads[4]).y, 1e-3f);
    EXPECT_NEAR(extent(quads[3]).y, extent(quads[4]).x, 1e-3f);
    EXPECT_GT(extent(quads[3]).x, extent(quads[3]).y * 3);
    // The gradient's corners, on a white text.
    EXPECT_EQ(quads[1][0].color, Color(1, 0, 0).ToRgba32());
    // The gradient's colours follow the corner order of a quad: red bottom left, green top left,
    // blue top right, yellow bottom right. They apply to each glyph and not across the whole line.
    EXPECT_EQ(quads[1][1].color, Color(0, 1, 0).ToRgba32());
    EXPECT_EQ(quads[1][2].color, Color(0, 0, 1).ToRgba32());
    EXPECT_EQ(quads[1][3].color, Color(1, 1, 0).ToRgba32());
}

TEST(TextLayout, ANewCanvasScaleRasterisesForTheNewScreen) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    MakeText(canvas.GetGameObject(), "Scaled", "E", {200, 100}, 80);
    stage.loop.RunFrames(1);
    const DrawList& list = UiSystem::Current().GetDrawList();
    // Kept as a number because the draw list is refilled by the frames that follow the resize.
    const float before = list.Bounds(*list.CommandsOf("Scaled").front()).height;
    Screen::SetSize(540, 960);
    stage.loop.RunFrames(2);
    const auto quads = TextTest::QuadsOf(list, *list.CommandsOf("Scaled").front());
    ASSERT_EQ(quads.size(), 1u);
    const float after = quads[0][1].y - quads[0][0].y;
    // Halving the screen halves the canvas scale, so 80 units go from 80 to 40 pixels. The
    // tolerance is needed because the two heights come from separately rasterised bitmaps.
    EXPECT_NEAR(after, before / 2, 1.5f);
    // Drawn from a bitmap of the new size, pixel for pixel.
    EXPECT_NEAR(after, (quads[0][0].v - quads[0][1].v) * GlyphAtlas::PageSize, 1e-3f);
}

}  // namespace

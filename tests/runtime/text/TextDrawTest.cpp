/*
 * Puts Text objects on a test stage, runs frames and inspects the draw list, the rasterisation
 * count, the rebuild statistics and the log that result. The usual path is to make a canvas and a
 * text, run a frame so that the draw list is filled, then pick out the text's commands by object
 * name and compare their texture, vertices and colours. A change to the text reaches the draw list
 * only with another frame, while its measurements and shown string can be read directly. The glyph
 * atlas, the default sprite sheet and the rasterisation count are shared between texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "TextTestSupport.h"
#include "runtime/core/LogCapture.h"
#include "runtime/io/TempFolder.h"
#include "runtime/text/FontLibrary.h"
#include "runtime/text/GlyphAtlas.h"
#include "runtime/ui/UiSystem.h"

using namespace Runtime;
using TextTest::MakeText;

namespace {

// Keeps the order of the draw list, which matters to tests that take the first command as glyphs
// and the last as a sprite. An unknown name gives an empty list.
std::vector<const DrawCommand*> TextCommands(const DrawList& list, const std::string& name) {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand* c : list.CommandsOf(name))
        if (c->kind == "Text") out.push_back(c);
    return out;
}

Rect BoundsOf(const DrawList& list, const std::string& name) {
    Rect all;
    bool first = true;
    for (const DrawCommand* c : TextCommands(list, name)) {
        const Rect b = list.Bounds(*c);
        // The first command replaces the default Rect instead of being merged with it, so that
        // starting value cannot stretch the union. With no commands the default Rect is returned.
        all = first ? b
                    : Rect::MinMax({std::min(all.x, b.x), std::min(all.y, b.y)},
                                   {std::max(all.XMax(), b.XMax()), std::max(all.YMax(), b.YMax())});
        first = false;
    }
    return all;
}

std::uint32_t FirstVertexColor(const DrawList& list, const DrawCommand& c) {
    // firstIndex counts in the index array, so the vertex is reached through it and not directly.
    return list.vertices[list.indices[c.firstIndex]].color;
}

TEST(TextDrawing, ATextIsDrawnFromTheGlyphAtlasWhereItsAlignmentPutsIt) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Title", "Hearts", {600, 200}, 60);
    text.SetColor(Color(1, 0.5f, 0));
    stage.loop.RunFrames(1);

    // Held by reference and read again after later frames, so it shows the newest frame each time.
    // Commands have to be looked up again after a frame.
    const DrawList& list = UiSystem::Current().GetDrawList();
    const auto commands = TextCommands(list, "Title");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->texture, GlyphAtlas::Shared().Page(0));
    EXPECT_EQ(commands[0]->indexCount, 6u * 6u);  // six letters, one quad each
    // Top-left of a 600 x 200 rectangle centred on the 1080 x 1920 screen: x from 240, top at 1060.
    const Rect ink = BoundsOf(list, "Title");
    EXPECT_NEAR(ink.x, 240, 8);
    EXPECT_LE(ink.YMax(), 1060);
    // y grows upwards, so the ink must end between 1039 and 1060: below the top edge by less than
    // 0.35 of the font size, 21 units.
    EXPECT_GT(ink.YMax(), 1060 - 0.35f * 60);
    EXPECT_NEAR(ink.width, text.TextBounds().x, 8);
    EXPECT_EQ(FirstVertexColor(list, *commands[0]), Color(1, 0.5f, 0).ToRgba32());

    // Bottom-right: the ink ends at the rectangle's right edge and sits just above its bottom (the
    // descent of a line without descenders is left below it).
    text.SetAlignment(TextAlignment::BottomRight);
    stage.loop.RunFrames(1);
    const Rect moved = BoundsOf(list, "Title");
    // The centre is (540, 960), so the right edge is 540 + 300 = 840 and the bottom edge 960 - 100
    // = 860.
    EXPECT_NEAR(moved.XMax(), 840, 8);
    EXPECT_GT(moved.y, 860);
    EXPECT_LT(moved.y, 860 + 0.35f * 60);
    // Alignment only moves the block; an equal width shows that the glyphs were not scaled or laid
    // out differently.
    EXPECT_NEAR(moved.width, ink.width, 0.01f);
}

TEST(TextDrawing, GlyphsAreRasterisedForTheScreenSoTheyMapPixelForPixel) {
    // Half the reference resolution: 40 canvas units are 20 screen pixels, rasterised at 20.
    UiTest::Stage stage(540, 960);
    auto& canvas = stage.MakeCanvas();
    MakeText(canvas.GetGameObject(), "Small", "Hg", {400, 100}, 40);
    stage.loop.RunFrames(1);
    const DrawList& list = UiSystem::Current().GetDrawList();
    const auto commands = TextCommands(list, "Small");
    ASSERT_EQ(commands.size(), 1u);
    for (const auto& quad : TextTest::QuadsOf(list, *commands[0])) {
        // The corners run bottom left, top left, top right, bottom right. Corners 1 and 2
        // therefore give the width, 0 and 1 the height.
        const float width = quad[2].x - quad[1].x, height = quad[1].y - quad[0].y;
        const float texels = (quad[2].u - quad[1].u) * GlyphAtlas::PageSize;
        EXPECT_NEAR(width, texels, 1e-3f);
        // v grows downwards in the atlas while y grows upwards on the screen, hence the swapped
        // order of the corners compared with the height above.
        EXPECT_NEAR(height, (quad[0].v - quad[1].v) * GlyphAtlas::PageSize, 1e-3f);
        EXPECT_LT(height, 22);
    }
}

TEST(TextDrawing, AnUnchangedTextCostsNothingAndAFadeRebuildsNoMesh) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text =
        MakeText(canvas.GetGameObject(), "Score", "<color=#00FF00>Bags</color> 7 \xE2\x99\xA0 qz", {800, 200}, 52);
    stage.loop.RunFrames(1);
    // The stage holds a single text, so the count for the frame is that text's own first build.
    EXPECT_EQ(UiSystem::Current().LastStats().meshRebuilds, 1);

    // The count runs on across texts and tests, so only its difference from this point means
    // anything.
    const auto rasterized = FontLibrary::RasterizationCount();
    stage.loop.RunFrames(2);
    EXPECT_EQ(FontLibrary::RasterizationCount(), rasterized);
    EXPECT_EQ(UiSystem::Current().LastStats().meshRebuilds, 0);

    // Alpha is the draw tint: the baked colours stay, multiplied at draw time.
    text.SetAlpha(0.5f);
    stage.loop.RunFrames(1);
    EXPECT_EQ(UiSystem::Current().LastStats().meshRebuilds, 0);
    const DrawList& list = UiSystem::Current().GetDrawList();
    const auto commands = TextCommands(list, "Score");
    ASSERT_EQ(commands.size(), 1u);
    // "Bags" is green from its tag, the rest white; both at the text's alpha.
    EXPECT_EQ(FirstVertexColor(list, *commands[0]), Color(0, 1, 0, 0.5f).ToRgba32());
    const auto quads = TextTest::QuadsOf(list, *commands[0]);
    // The last quad is the z, outside the colour tag, so it shows the text's own colour.
    EXPECT_EQ(quads.back()[0].color, Color(1, 1, 1, 0.5f).ToRgba32());

    // A new RGB is baked in: one rebuild, and the tag still wins over it.
    text.SetColor(Color(1, 0, 0, 0.5f));
    stage.loop.RunFrames(1);
    EXPECT_EQ(UiSystem::Current().LastStats().meshRebuilds, 1);
    const DrawCommand& recoloured = *TextCommands(list, "Score")[0];
    // The alpha is left at 0.5, so RGB is the only thing that changed. "Bags" must keep its green
    // and the z must turn red.
    EXPECT_EQ(FirstVertexColor(list, recoloured), Color(0, 1, 0, 0.5f).ToRgba32());
    EXPECT_EQ(TextTest::QuadsOf(list, recoloured).back()[0].color, Color(1, 0, 0, 0.5f).ToRgba32());
    EXPECT_EQ(FontLibrary::RasterizationCount(), rasterized);
}

TEST(TextDrawing, GlyphsAreSharedBetweenTextsAndATweenedSizeReusesItsBucket) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    MakeText(canvas.GetGameObject(), "First", "Nil bid", {600, 100}, 61);
    stage.loop.RunFrames(1);
    const auto afterFirst = FontLibrary::RasterizationCount();
    // Same letters in another order at the same size, so every glyph it needs has been rasterised
    // for the first text.
    Text& second = MakeText(canvas.GetGameObject(), "Second", "bid Nil", {600, 100}, 61, {0, 200});
    stage.loop.RunFrames(1);
    EXPECT_EQ(FontLibrary::RasterizationCount(), afterFirst);

    // 57 to 64 pixels share the 64-pixel bucket: growing through it rasterises nothing new, while the
    // mesh follows every step.
    for (float size = 57.5f; size <= 64; size += 0.5f) {
        // Steps of 0.5 are exact in a float, so the loop reaches 64 after 14 sizes, each different
        // from the one before. One rebuild a frame also shows that the other text is left alone.
        second.SetFontSize(size);
        stage.loop.RunFrames(1);
        EXPECT_EQ(UiSystem::Current().LastStats().meshRebuilds, 1);
    }
    EXPECT_EQ(FontLibrary::RasterizationCount(), afterFirst);
    // A size of 30.4 goes to 30 and 48 stays, but 49 rises to 56 and 100 to 112, while 5000 is
    // held at the largest bucket, 256.
    EXPECT_EQ(FontLibrary::SizeBucket(30.4f), 30);
    EXPECT_EQ(FontLibrary::SizeBucket(48), 48);
    EXPECT_EQ(FontLibrary::SizeBucket(49), 56);
    EXPECT_EQ(FontLibrary::SizeBucket(100), 112);
    EXPECT_EQ(FontLibrary::SizeBucket(5000), 256);
}

TEST(TextDrawing, InlineSpritesAreDrawnTintedFromTheDefaultSheet) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    auto suits = Texture::Create("Suits", 64, 16);
    auto sheet = std::make_shared<TextSpriteSheet>("Suits");
    sheet->Set(25, Sprite::Create("Spade", suits, Rect(0, 0, 16, 16)));
    // The default sheet is shared by every text that uses it, so the test has to put it back to
    // null at its end.
    TextSpriteSheet::SetDefault(sheet);
    Text& text = MakeText(canvas.GetGameObject(), "Trick", "Led <sprite=25 color=#FF0000> high", {800, 100}, 50);
    stage.loop.RunFrames(1);

    const DrawList& list = UiSystem::Current().GetDrawList();
    const auto commands = TextCommands(list, "Trick");
    ASSERT_EQ(commands.size(), 2u);  // the atlas, then the sprite's texture
    EXPECT_EQ(commands[1]->texture, suits);
    EXPECT_EQ(FirstVertexColor(list, *commands[1]), Color(1, 0, 0).ToRgba32());
    const Rect sprite = list.Bounds(*commands[1]);
    // A 16 x 16 sprite is scaled to the font size, here 50 units on a stage where one unit is one
    // pixel.
    EXPECT_NEAR(sprite.height, 50, 0.01f);
    EXPECT_NEAR(sprite.width, 50, 0.01f);
    EXPECT_EQ(text.ShownText(), "Led \xEF\xBF\xBC high");
    // The sprite sits between the words: right of "Led", left of "high".
    const auto glyphs = TextTest::QuadsOf(list, *commands[0]);
    // L, e, d, h, i, g and h: spaces make no quads. Index 2 is therefore the d before the sprite
    // and index 3 the first h after it.
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_GT(sprite.x, glyphs[2][2].x);
    EXPECT_LT(sprite.XMax(), glyphs[3][0].x);

    // The game's sheet replaced: the text notices and draws from the new one.
    auto other = Texture::Create("Other", 16, 16);
    auto replacement = std::make_shared<TextSpriteSheet>("Other");
    replacement->Set(25, Sprite::Create("Spade", other));
    TextSpriteSheet::SetDefault(replacement);
    stage.loop.RunFrames(2);
    EXPECT_EQ(TextCommands(list, "Trick").back()->texture, other);
    // Without this, tests that run later in the same process would find this sheet as their
    // default.
    TextSpriteSheet::SetDefault(nullptr);
}

TEST(TextDrawing, ABrokenTagIsLoggedOnceNamingTheObjectAndTheTag) {
    RuntimeTest::LogCapture log;
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Bags", "<color=#ZZZ>5</color> bags", {600, 100});
    stage.loop.RunFrames(3);
    // The bad colour drops the opening tag, so </color> then closes nothing and is a second error.
    // Three frames ran, so a count of two also shows that drawing again does not log again.
    ASSERT_EQ(log.ErrorCount(), 2) << log.Dump();
    EXPECT_TRUE(log.AnyErrorContains("'Bags'"));
    EXPECT_TRUE(log.AnyErrorContains("<color=#ZZZ>"));
    EXPECT_TRUE(log.AnyErrorContains("</color>"));
    EXPECT_EQ(text.ShownText(), "5 bags");
    EXPECT_EQ(TextCommands(UiSystem::Current().GetDrawList(), "Bags").size(), 1u);

    text.SetRichText(false);
    // No frame has run since the switch: the shown string follows at once, and the former tags are
    // now plain characters that cause no further errors.
    EXPECT_EQ(text.ShownText(), "<color=#ZZZ>5</color> bags");
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(TextDrawing, AnItalicSpanIsDrawnWithNoErrorLogged) {
    RuntimeTest::LogCapture log;
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Empty", "<i>x</i>", {600, 100});
    stage.loop.RunFrames(3);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    EXPECT_EQ(text.ShownText(), "x");
    EXPECT_EQ(TextCommands(UiSystem::Current().GetDrawList(), "Empty").size(), 1u);
}

TEST(TextDrawing, TextThatIsNotUtf8IsDrawnWithReplacementCharacters) {
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Broken", "ok\xC0\xFF", {600, 100});
    stage.loop.RunFrames(1);
    EXPECT_EQ(text.ShownText(), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
    const auto commands = TextCommands(UiSystem::Current().GetDrawList(), "Broken");
    ASSERT_EQ(commands.size(), 1u);
    // Two letters and two replacement characters with six indices each: the replacement character
    // has a glyph of its own and is not skipped.
    EXPECT_EQ(commands[0]->indexCount, 4u * 6u);
}

class MissingFont : public ::testing::Test {
protected:
    RuntimeTests::TempFolder folder;
};

TEST_F(MissingFont, IsLoggedNamingTheFileAndTextsDrawNothingAndMeasureZero) {
    RuntimeTest::LogCapture log;
    // Has to be set before the first text is made, so that the fonts are looked for in the empty
    // folder.
    TextTest::ScopedEnvironment fonts("SPADES_FONT_DIR", folder.Path().string());
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    // Mixes regular and bold on purpose, so that both font files are asked for and two errors are
    // expected. The second text must add none.
    Text& text = MakeText(canvas.GetGameObject(), "Lost", "Hello <b>there</b>", {600, 100});
    MakeText(canvas.GetGameObject(), "AlsoLost", "Again", {600, 100});
    stage.loop.RunFrames(2);

    EXPECT_TRUE(TextCommands(UiSystem::Current().GetDrawList(), "Lost").empty());
    EXPECT_EQ(text.TextBounds(), Vector2::Zero());
    EXPECT_EQ(text.PreferredWidth(), 0);
    EXPECT_EQ(text.PreferredHeight(), 0);
    // One error per file, however many texts need it.
    ASSERT_EQ(log.ErrorCount(), 2) << log.Dump();
    EXPECT_TRUE(log.AnyErrorContains((folder.Path() / "DejaVuSans.ttf").string()));
    EXPECT_TRUE(log.AnyErrorContains((folder.Path() / "DejaVuSans-Bold.ttf").string()));
}

TEST_F(MissingFont, AFileThatIsNotAFontIsLoggedAsUnreadable) {
    RuntimeTest::LogCapture log;
    folder.Write("DejaVuSans.ttf", "not a font at all");
    // Needs the system's DejaVu fonts at this path; copy_file throws and fails the test when the
    // source is not there.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", folder / "DejaVuSans-Bold.ttf");
    TextTest::ScopedEnvironment fonts("SPADES_FONT_DIR", folder.Path().string());
    UiTest::Stage stage(1080, 1920);
    auto& canvas = stage.MakeCanvas();
    Text& text = MakeText(canvas.GetGameObject(), "Half", "plain <b>bold</b>", {600, 100});
    stage.loop.RunFrames(1);
    ASSERT_EQ(log.ErrorCount(), 1) << log.Dump();
    EXPECT_TRUE(log.AnyErrorContains("cannot be read as a font"));
    EXPECT_TRUE(log.AnyErrorContains((folder.Path() / "DejaVuSans.ttf").string()));
    // The bold part still draws: four letters.
    const auto commands = TextCommands(UiSystem::Current().GetDrawList(), "Half");
    ASSERT_EQ(commands.size(), 1u);
    // Only "bold" yields quads, 4 x 6 = 24 indices. The letters of "plain" are left out and do not
    // stop the rest of the text.
    EXPECT_EQ(commands[0]->indexCount, 4u * 6u);
    EXPECT_GT(text.TextBounds().x, 0);
}

}  // namespace

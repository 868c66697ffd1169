/*
 * Builds card faces through the factory and checks them in two ways: by their object tree, for
 * texts and active parts, and by the draw list of a frame, for ink colour and bounds. The
 * remaining tests hand made-up style lists to the static CardParametersCache and check which of
 * several matching entries a lookup picks. Each test makes its own CardWorld, whose constructor
 * passes the styles to the cache, so a style has to be complete before the world is made. Draw
 * list checks run a frame first, after the card has been placed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/UiSystem.h"
#include "tests/table/cards/CardTestSupport.h"

namespace CardTests {
namespace {

using Tarnwick::Spades::CardColorSchemeData;
using Tarnwick::Spades::CardSprite;
using Tarnwick::Spades::CardStyleError;
using Tarnwick::Spades::CardStyleParametres;

// Reads the first vertex the command's indices point at, which speaks for the whole command only
// while it is drawn in one colour. Red sits in the lowest byte and alpha in the highest:
// 0xFF0000FF gives red 255, green 0, blue 0 and alpha 255.
Runtime::Color VertexColor(const Runtime::DrawList& list, const Runtime::DrawCommand& command) {
    const std::uint32_t packed = list.vertices[list.indices[command.firstIndex]].color;
    return Runtime::Color::FromRgba8(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, packed >> 24);
}

// A part that does not exist and a part that is inactive, by itself or through a parent, both
// count as not shown, so a face may leave a part out or switch it off.
bool Shown(const Runtime::GameObject& face, std::string_view name) {
    auto* object = face.FindInChildren(name);
    return object && object->ActiveInHierarchy();
}

// Four suits of thirteen ranks and the Super Spade make 53 identifiers, the number the template
// cache is checked against after all of them were built.
std::vector<std::string> AllIdentifiers() {
    std::vector<std::string> ids;
    for (const char* suit : {"D", "C", "H", "S"})
        for (const char* rank : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"})
            ids.push_back(std::string(rank) + suit);
    ids.push_back("15S");
    return ids;
}

// Every face of the deck and the Super Spade, each built by the factory and drawn: both corners carry the
// rank and the suit of the card in its suit's colour; a number card has its suit large in the middle, a
// court card its piece in a frame instead.
TEST(CardFaces, EveryCardOfTheDeckAndTheSuperSpadeShowsItsRankAndSuitInBothCorners) {
    CardWorld world;
    // Indexed with the numeric value of Suit, so the order here has to follow the enum: diamond,
    // club, heart, spade.
    const std::string suitGlyph[] = {"\u2666", "\u2663", "\u2665", "\u2660"};
    for (const std::string& id : AllIdentifiers()) {
        SCOPED_TRACE(id);
        const PlayingCard card(id);
        auto& view = world.MakeCard(CardWorld::FaceUp(id));
        view.GetTransform().SetAnchoredPosition({0, 0});
        // The draw list examined further down has to come from a frame that ran after the card was
        // placed.
        world.loop.RunFrames(1);
        PlayingCardFace* face = view.ExistingFace();
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->Identifier(), id);
        const auto& root = face->GetGameObject();
        // The suit is the last letter and the rank is what stands before it: "10H" gives "10" and
        // "15S" gives "15".
        const std::string rank = id.substr(0, id.size() - 1);
        // The Super Spade has rank 15, which is not shown as a number; a star takes its place in
        // the corners.
        const std::string shownRank = rank == "15" ? "\u2605" : rank;
        const std::string& glyph = suitGlyph[static_cast<int>(card.GetSuit())];
        for (const char* corner : {"RankTop", "RankBottom"})
            EXPECT_EQ(CardWorld::TextOf(root, corner)->GetText(), shownRank);
        for (const char* corner : {"SuitTop", "SuitBottom"})
            EXPECT_EQ(CardWorld::TextOf(root, corner)->GetText(), glyph);

        const bool court = rank == "J" || rank == "Q" || rank == "K";
        EXPECT_EQ(Shown(root, "IcnMed"), !court);
        EXPECT_EQ(Shown(root, "CourtPicture"), court);
        if (court) {
            const std::string piece = rank == "J" ? "\u265E" : (rank == "Q" ? "\u265B" : "\u265A");
            EXPECT_EQ(CardWorld::TextOf(root, "CourtPicture")->GetText(), piece);
        }
        // The ornament belongs to the ace of spades alone and the frame to the Super Spade alone,
        // so for the other cards these two lines check that the part is absent.
        EXPECT_EQ(Shown(root, "AceOrnament"), id == "AS");
        EXPECT_EQ(Shown(root, "SuperSpadeFrame"), id == "15S");

        const auto& list = Runtime::UiSystem::Current().GetDrawList();
        const auto runs = list.CommandsOf("RankTop");
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs.front()->kind, "Text");
        const Runtime::Color ink = VertexColor(list, *runs.front());
        const bool red = card.GetSuit() == Suit::Heart || card.GetSuit() == Suit::Diamond;
        const Runtime::Color expected = red ? DefaultCardStyle::Red : DefaultCardStyle::Black;
        // The ink went through eight bits per channel, a step of about 0.004, so the comparison
        // allows a few steps of rounding.
        EXPECT_NEAR(ink.r, expected.r, 0.02f);
        EXPECT_NEAR(ink.g, expected.g, 0.02f);
        const Runtime::Rect bounds = list.Bounds(*runs.front());
        EXPECT_GE(bounds.height, 30.0f) << "the corner rank reads at phone size";
        // The next pass looks up "RankTop" by name and expects a single run, so this card must be
        // gone by then.
        Runtime::Destroy(view.GetGameObject());
    }
    EXPECT_EQ(world.factory->TemplateCache().size(), 53u);
}

// The comparisons are strict, so rectangles that only touch do not overlap: one ending at x = 10
// and one starting at x = 10 give false.
bool Overlap(const Runtime::Rect& a, const Runtime::Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

// The top corner's rank is at least 44 reference pixels high on every face ("10" too, narrowed rather
// than shrunk), and the corner's rank, its suit and the middle of the card never run into one another.
TEST(CardFaces, TheCornerRankIsTallAndClearOfTheSuitAndTheMiddle) {
    CardWorld world;
    for (const std::string& id : AllIdentifiers()) {
        SCOPED_TRACE(id);
        auto& view = world.MakeCard(CardWorld::FaceUp(id));
        view.GetTransform().SetAnchoredPosition({0, 0});
        world.loop.RunFrames(1);
        const auto& list = Runtime::UiSystem::Current().GetDrawList();
        // Turns reference pixels into drawn ones: on a list 540 wide the scale is 0.5 and the 44
        // required pixels become 22.
        const float scale = static_cast<float>(list.width) / 1080.0f;
        // Gives the bounds of the first run of that name, or nothing if none was drawn, so that
        // absent parts can be told from empty rectangles.
        const auto drawn = [&list](const char* name) -> std::optional<Runtime::Rect> {
            const auto runs = list.CommandsOf(name);
            if (runs.empty()) return std::nullopt;
            return list.Bounds(*runs.front());
        };
        const auto rank = drawn("RankTop");
        const auto suit = drawn("SuitTop");
        const auto card = drawn(Tarnwick::Spades::PlayingCardFace::CardBaseName);
        // The optionals are dereferenced from here on, so the test has to stop if one of the three
        // was not drawn.
        ASSERT_TRUE(rank && suit && card);
        EXPECT_GE(rank->height, 44 * scale);
        EXPECT_FALSE(Overlap(*rank, *suit));
        EXPECT_GE(rank->x, card->x);
        EXPECT_GE(suit->x, card->x);
        EXPECT_LE(rank->YMax(), card->YMax());
        // The corner shows within the left 47 % of the card: what a hand of thirteen leaves in sight.
        EXPECT_LE(rank->XMax(), card->x + 0.47f * card->width);
        // Number cards and court cards have different middles; names not drawn on this face are
        // skipped.
        for (const char* middle : {"IcnMed", "CourtPicture", "CourtFrame", "Ring"})
            if (const auto inner = drawn(middle)) {
                EXPECT_FALSE(Overlap(*inner, *rank)) << middle << " " << inner->x << "," << inner->y << " "
                                                     << inner->XMax() << "," << inner->YMax() << " rank " << rank->x
                                                     << "," << rank->y << " " << rank->XMax() << "," << rank->YMax();
                EXPECT_FALSE(Overlap(*inner, *suit)) << middle << " " << inner->x << "," << inner->y << " "
                                                     << inner->XMax() << "," << inner->YMax() << " suit " << suit->x
                                                     << "," << suit->y << " " << suit->XMax() << "," << suit->YMax();
            }
        Runtime::Destroy(view.GetGameObject());
    }
}

// Copies the first shipped style and changes only its ID, so a test starts from full data and
// replaces just the lists it is about.
CardStyleParametres Style(std::string id) {
    CardStyleParametres style = DefaultCardStyle::Styles().front();
    style.cardStyleID = std::move(id);
    return style;
}

TEST(CardFaces, TheLastStyleNamedDefaultIsTakenAndAMissingOneIsLookedForAgain) {
    CardWorld world({Style("Other")});
    // Without a style named "Default" the style itself is null, while the getter for one of its
    // values throws.
    EXPECT_EQ(CardParametersCache::CardStyleParameters(), nullptr);
    EXPECT_THROW(CardParametersCache::CardFrontTemplate(), std::logic_error);

    auto first = Style("Default");
    first.cardFrontTemplate = "First";
    auto second = Style("Default");
    second.cardFrontTemplate = "Second";
    // The empty result from before does not stick, and of two styles with the same name the later
    // one wins.
    CardParametersCache::Initialize({first, second});
    EXPECT_EQ(CardParametersCache::CardFrontTemplate(), "Second");
    CardParametersCache::Initialize({first});
    EXPECT_EQ(CardParametersCache::CardFrontTemplate(), "Second") << "a style once held stays";
}

TEST(CardFaces, LookupsPickTheirEntryOnceAndRememberIt) {
    auto style = Style("Default");
    // The duplicate entries show the direction of each search: suits and special ranks take the
    // last match, plain ranks the first.
    style.cardSuitSprites = {{"S", "first spade"}, {"S", "last spade"}};
    style.cardRankSpites = {{"10", "first ten"}, {"10", "last ten"}};
    style.specialRankSprites = {{"QS", "first queen"}, {"QS", "last queen"}};
    // A scheme is matched by the letters in its ID. Both "CS" and "S" contain 'S', and the earlier
    // one is taken although the other fits exactly; its single gradient colour tells them apart.
    style.colorCardSchemeDatas = {CardColorSchemeData{"CS", {}}, CardColorSchemeData{"S", {}}};
    style.colorCardSchemeDatas[0].cardColorScheme.gradientColors = {{"Rank", Runtime::Color::White(), {}}};
    CardWorld world({style});

    EXPECT_EQ(CardParametersCache::GetSuitSprite('S'), "last spade");
    EXPECT_EQ(CardParametersCache::GetRankSprite("10"), "first ten");
    EXPECT_EQ(CardParametersCache::GetSpecialRankSprite("QS"), "last queen");
    const auto& spades = CardParametersCache::CardColorSchemeBySuit('S');
    EXPECT_EQ(spades.gradientColors.size(), 1u) << "the first scheme listing the letter";
    // The addresses are compared, so a repeated lookup must return the same object and not an
    // equal copy.
    EXPECT_EQ(&CardParametersCache::CardColorSchemeBySuit('S'), &spades);

    // One remembered map for every kind of picture: the first lookup of a text fixes it.
    std::string picture;
    EXPECT_TRUE(CardParametersCache::CheckSprite("10", picture));
    EXPECT_EQ(picture, "first ten");
    // specialRankSprites has no entry for "10", so this answer can only come from the earlier rank
    // lookup.
    EXPECT_EQ(CardParametersCache::GetSpecialRankSprite("10"), "first ten");

    EXPECT_THROW(CardParametersCache::CardColorSchemeBySuit('H'), CardStyleError);
    EXPECT_THROW(CardParametersCache::GetRankSprite("11"), CardStyleError);
    EXPECT_FALSE(CardParametersCache::CheckSprite("11", picture)) << "a failed lookup remembers nothing";
}

TEST(CardFaces, BrokenStyleDataIsLoggedNamingTheCardAndTheRestIsStillDrawn) {
    auto style = Style("Default");
    // Taking out this one entry leaves a single lookup that fails while the king of hearts is
    // built.
    std::erase_if(style.specialRankSprites, [](const CardSprite& s) { return s.spriteID == "KH"; });
    CardWorld world({style});
    // Cleared after the world is set up and before the card is made, so the one error counted
    // below comes from building the face.
    world.ClearLog();
    auto& view = world.MakeCard(CardWorld::FaceUp("KH"));
    ASSERT_NE(view.ExistingFace(), nullptr);
    const auto errors = world.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("'KH'"), std::string::npos) << errors.front();
    EXPECT_EQ(CardWorld::TextOf(view.ExistingFace()->GetGameObject(), "RankTop")->GetText(), "K");
}

TEST(CardFaces, ATintTakesRedGreenAndBlueButEachImageKeepsItsAlpha) {
    CardWorld world;
    auto& view = world.MakeCard(CardWorld::FaceUp("7D"));
    PlayingCardFace* face = view.ExistingFace();
    ASSERT_NE(face, nullptr);
    // Half transparent beforehand, so that a kept alpha of 0.5 can be told from the tint's own
    // alpha of 1.
    face->baseImage->SetAlpha(0.5f);
    face->SetHilightColor(Runtime::Color(1, 0, 0, 1));
    const Runtime::Color base = face->baseImage->GetColor();
    EXPECT_EQ(base.r, 1);
    EXPECT_EQ(base.g, 0);
    EXPECT_FLOAT_EQ(base.a, 0.5f);
    EXPECT_EQ(face->cardOutline->GetColor().g, DefaultCardStyle::Outline.g) << "the edge is no direct child";
}

}  // namespace
}  // namespace CardTests

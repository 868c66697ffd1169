/*
 * Supplies the data of the built-in card style and builds the object tree that displays it. The
 * two halves meet through string ids: the elements SchemeOf gives colours to are the ones
 * BuildCardFront registers in the face's gradient lists, and an id without a partner stays
 * uncoloured. BuildCardFront makes a neutral front with placeholder spades and its special parts
 * hidden. PlayingCardFace::BuildCardViewByID then fills in the texts and colours and shows the
 * parts a particular card needs.
 */
#include "table/cards/DefaultCardStyle.h"

#include <string>

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "table/cards/PlayingCardFace.h"

namespace Tarnwick::Spades {

namespace {

// The same colour twice gives an even fill; two different ones give a blend from left to right.
UI::GradientColor Flat(const char* id, Runtime::Color left, Runtime::Color right) {
    return UI::GradientColor{id, left, right};
}

// Corner ranks and suits stay in plain ink for legibility at small size; the court piece and its
// frame run from ink to the deeper shade.
CardColorScheme SchemeOf(Runtime::Color ink, Runtime::Color deep) {
    return CardColorScheme{
        {Flat("Rank", ink, ink), Flat("Suit", ink, ink), Flat("Picture", ink, deep), Flat("CourtFrame", ink, deep)}};
}

Runtime::GameObject& Child(Runtime::GameObject& parent, const char* name, Runtime::Vector2 position,
                           Runtime::Vector2 size) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetSizeDelta(size);
    object.GetTransform().SetAnchoredPosition(position);
    return object;
}

Runtime::Image& SlicedImage(Runtime::GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite,
                            Runtime::Color color) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    // Decorations must not catch touches. BuildCardFront turns this on again for the card base
    // alone.
    image.SetRaycastTarget(false);
    return image;
}

Runtime::Text& Glyph(Runtime::GameObject& object, float size, const std::string& text = {}) {
    auto& glyph = object.AddComponent<Runtime::Text>();
    glyph.SetFontSize(size);
    glyph.SetFontStyle(Runtime::FontStyle::Bold);
    glyph.SetAlignment(Runtime::TextAlignment::Center);
    // With wrapping off and overflow on, "10" stays on one line even when wider than its box,
    // which leaves the narrowing to PlayingCardFace::ApplyRank.
    glyph.SetWordWrapping(false);
    glyph.SetOverflow(Runtime::TextOverflow::Overflow);
    glyph.SetRichText(false);
    glyph.SetRaycastTarget(false);
    glyph.SetText(text);
    return glyph;
}

}  // namespace

std::vector<CardStyleParametres> DefaultCardStyle::Styles() {
    CardStyleParametres style;
    style.cardStyleID = "Default";
    // ApplySuit does nothing while this is false, and every card would keep the placeholder spades
    // of the front.
    style.isOnlySuitSprite = true;
    style.cardFrontTemplate = FrontTemplateId;
    const Runtime::Color deepRed = Runtime::Color::FromRgba8(0xA3, 0x1B, 0x1B);
    const Runtime::Color deepBlack = Runtime::Color::FromRgba8(0x45, 0x4F, 0x55);
    // One entry serves both suits of a colour: the lookup searches for the letter inside the
    // string, so 'D' and 'H' both reach the red scheme.
    style.colorCardSchemeDatas = {{"DH", SchemeOf(Red, deepRed)}, {"CS", SchemeOf(Black, deepBlack)}};
    style.cardSuitSprites = {{"D", "\u2666"}, {"C", "\u2663"}, {"H", "\u2665"}, {"S", "\u2660"}};
    // A rank's picture is its own text, drawn with the card font, so id and glyph are the same
    // string here.
    for (const char* rank : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"})
        style.cardRankSpites.push_back({rank, rank});
    // The Super Spade outranks the ace; a star says so at a glance.
    style.cardRankSpites.push_back({"15", "\u2605"});
    // The key is rank then suit, as in "QH", and must match the one ApplyFaceCard puts together.
    // Three pieces for four suits make twelve entries; the piece is the same in each suit and the
    // colour tells them apart.
    for (const char* suit : {"D", "C", "H", "S"}) {
        style.specialRankSprites.push_back({std::string("J") + suit, "\u265E"});
        style.specialRankSprites.push_back({std::string("Q") + suit, "\u265B"});
        style.specialRankSprites.push_back({std::string("K") + suit, "\u265A"});
    }
    style.fontParametres.fontCard = Runtime::FontStyle::Bold;
    return {style};
}

void DefaultCardStyle::BuildCardFront(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({Width, Height});
    // The references stored on the face below are its handles on the parts; a part left out of
    // them is not updated when a card is shown.
    auto& face = root.AddComponent<PlayingCardFace>();
    face.cardOutlineColor = Outline;

    auto& base = Child(root, PlayingCardFace::CardBaseName, {0, 0}, {Width, Height});
    face.baseImage = SlicedImage(base, Runtime::ShapeTextures::RoundedRect(CornerRadius), Runtime::Color::White());
    face.baseImage->SetRaycastTarget(true);  // what a touch on a face-up card lands on
    // Under the base, so that a selection tint of the base leaves the edge as it is.
    auto& outline = Child(base, "CardOutline", {0, 0}, {Width, Height});
    face.cardOutline = SlicedImage(outline, Runtime::ShapeTextures::RoundedRect(CornerRadius, 2), Outline);
    auto& frame = Child(base, "SuperSpadeFrame", {0, 0}, {Width, Height});
    SlicedImage(frame, Runtime::ShapeTextures::RoundedRect(CornerRadius, 7), Gold);
    // Stays hidden until BuildCardViewByID meets the Super Spade.
    frame.SetActive(false);
    face.superSpadeFrame = frame;

    // The top corner is the one a fanned hand shows, so it is the larger; the bottom one mirrors it small.
    const auto addCorner = [&face, &root](const char* rankName, const char* suitName, bool top) {
        // The top rank fills the strip a fanned hand leaves in sight; "10" is narrowed to it, never shrunk.
        auto& rank = top ? Child(root, rankName, {-41, 68}, {64, 66}) : Child(root, rankName, {52, -84}, {44, 44});
        auto& rankText = Glyph(rank, top ? RankSize : SmallRankSize);
        auto& suit = top ? Child(root, suitName, {-43, 14}, {50, 44}) : Child(root, suitName, {53, -52}, {36, 32});
        auto& suitText = Glyph(suit, top ? CornerSuitSize : SmallSuitSize, "\u2660");
        // A half turn lets the bottom corner read upright when the card is seen from the other
        // side.
        if (!top) {
            rank.GetTransform().SetLocalEulerAngles({0, 0, 180});
            suit.GetTransform().SetLocalEulerAngles({0, 0, 180});
        }
        // Each text is registered twice: here for what it says, and in the gradient list for how
        // it is coloured.
        face.rankImages.push_back(rankText);
        face.suitImageObjects.push_back({suitName, true, suitText});
        face.gradientTypesetObjects.push_back({"Rank", rankText});
        face.gradientTypesetObjects.push_back({"Suit", suitText});
    };
    addCorner("RankTop", "SuitTop", true);
    addCorner("RankBottom", "SuitBottom", false);

    // ApplyFaceCard finds the centre suit by this id to hide it on a court card, so object and
    // list entry share the constant.
    auto& centre = Child(root, PlayingCardFace::MediumSuitIconId, {14, -16}, {110, 110});
    auto& centreText = Glyph(centre, CentreSuitSize, "\u2660");
    face.suitImageObjects.push_back({PlayingCardFace::MediumSuitIconId, true, centreText});
    face.gradientTypesetObjects.push_back({"Suit", centreText});

    // A court card: its piece in a frame of the suit's colour, where a number card has its suit.
    auto& court = Child(root, "CourtPicture", {10, -16}, {64, 100});
    // Has no text until ApplyFaceCard sets the piece.
    auto& courtText = Glyph(court, 64);
    auto& courtFrame = Child(court, "CourtFrame", {0, 0}, {64, 100});
    auto& courtFrameImage = SlicedImage(courtFrame, Runtime::ShapeTextures::RoundedRect(10, 4), Red);
    auto& courtGradient = courtFrame.AddComponent<UI::Gradient>();
    courtGradient.gradientDir = UI::GradientDir::Horizontal;
    courtGradient.targetGraphic = courtFrameImage;
    // The frame is a child of the court picture, so this one switch hides both, and showing the
    // picture brings the frame back with it.
    court.SetActive(false);
    face.rankGraphicImageObjects.push_back({"CourtPicture", courtText});
    face.gradientTypesetObjects.push_back({"Picture", courtText});
    // The frame is an image, not a text, so it takes its colours through a Gradient component and
    // the separate list for those.
    face.gradientObjects.push_back({"CourtFrame", courtGradient});

    // The ace of spades wears a double ring round a larger spade.
    auto& ornament = Child(root, "AceOrnament", {14, -16}, {84, 84});
    auto& ring = Child(ornament, "Ring", {0, 0}, {84, 84});
    auto& ringImage = ring.AddComponent<Runtime::Image>();
    ringImage.SetSprite(Runtime::ShapeTextures::Circle(84, 4));
    // The rings are in no gradient list, so they keep their black and gold whatever scheme is
    // applied.
    ringImage.SetColor(Black);
    ringImage.SetRaycastTarget(false);
    auto& inner = Child(ornament, "InnerRing", {0, 0}, {74, 74});
    auto& innerImage = inner.AddComponent<Runtime::Image>();
    innerImage.SetSprite(Runtime::ShapeTextures::Circle(74, 3));
    innerImage.SetColor(Gold);
    innerImage.SetRaycastTarget(false);
    // Hides both rings together; BuildCardViewByID shows them for "AS".
    ornament.SetActive(false);
    face.aceOfSpadesOrnament = ornament;
}

}  // namespace Tarnwick::Spades

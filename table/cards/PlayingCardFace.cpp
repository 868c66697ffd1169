/*
 * Turns a card identifier into what a card front shows. BuildCardViewByID splits the id, then
 * applies colours, rank, suit and face-card picture in turn, each taken from CardParametersCache
 * and written to the parts listed on the face. A style has to be loaded beforehand, otherwise the
 * face logs an error and stays as it was. The remaining methods tint or swap single parts of a
 * front that is already built.
 */
#include "table/cards/PlayingCardFace.h"

#include <algorithm>
#include <exception>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "table/cards/CardParametersCache.h"
#include "table/cards/PlayingCard.h"

namespace Tarnwick::Spades {

namespace {

void SetShown(Runtime::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void PlayingCardFace::BuildCardViewByID(const std::string& id) {
    // Kept before the checks, so the face remembers what it was asked for even when nothing is
    // drawn.
    identifier = id;
    if (id.empty()) {
        Runtime::PlatformLog::Error("A card face was asked for an empty card identifier");
        return;
    }
    if (!CardParametersCache::CardStyleParameters()) {
        Runtime::PlatformLog::Error("The card face '" + id + "' was built before the card style was loaded");
        return;
    }
    // The suit is the last character and the rank all before it: "10H" splits into 'H' and "10".
    const char suitLetter = id.back();
    const std::string rankText = id.substr(0, id.size() - 1);

    // The font goes on before ApplyRank, which measures the width of the text.
    const auto font = CardParametersCache::FontParametr().fontCard;
    for (auto& entry : rankTextObjects)
        if (entry.cardSuitText) entry.cardSuitText->SetFontStyle(font);
    for (auto& image : rankImages)
        if (image) image->SetFontStyle(font);

    // Each piece goes on alone: a style missing one picture still shows the rest of the card.
    const auto guarded = [&id](const char* piece, auto&& apply) {
        // Errors of other types pass through. The std::logic_error for a missing style cannot
        // arise here, as the check above has returned by then.
        try {
            apply();
        } catch (const CardStyleError& error) {
            Runtime::PlatformLog::Error("The card face '" + id + "' has no " + piece + ": " + error.what());
        }
    };
    guarded("colours", [&] { ApplyColors(suitLetter); });
    guarded("rank", [&] { ApplyRank(rankText); });
    guarded("suit", [&] { ApplySuit(suitLetter); });
    guarded("face-card picture", [&] { ApplyFaceCard(rankText, suitLetter); });

    SetShown(aceOfSpadesOrnament.Get(), id == "AS");
    // The identifier is made by PlayingCard itself, so it follows the same spelling. The temporary
    // card takes a unique id too, which moves the run's counter on by one.
    const bool superSpade = id == CardLibrary::PlayingCard(Card::SuperSpadeRank, Suit::Spade).Identifier();
    SetShown(superSpadeFrame.Get(), superSpade);
}

void PlayingCardFace::ApplyColors(char suitLetter) {
    // Throws before any part is touched, so a suit without a scheme leaves all colours as they
    // were.
    const CardColorScheme& scheme = CardParametersCache::CardColorSchemeBySuit(suitLetter);
    for (auto& entry : gradientObjects) {
        if (!entry.gradient) continue;
        if (const auto* color = scheme.GetGradientColorByID(entry.objectID)) entry.gradient->UpdateGradient(*color);
    }
    for (auto& entry : gradientTypesetObjects) {
        if (!entry.text) continue;
        const auto* color = scheme.GetGradientColorByID(entry.objectID);
        if (!color) continue;
        // Corners in the order bottom-left, top-left, top-right, bottom-right: a left-to-right blend.
        entry.text->SetVertexGradient(
            std::array<Runtime::Color, 4>{color->m_vertex1, color->m_vertex1, color->m_vertex2, color->m_vertex2});
    }
}

void PlayingCardFace::ApplyRank(const std::string& rankText) {
    for (auto& entry : rankTextObjects)
        if (entry.cardSuitText) entry.cardSuitText->SetText(rankText);
    // Leaving before the lookup lets a front that uses plain rank texts do without rank pictures
    // in the style.
    if (rankImages.empty()) return;
    const std::string& picture = CardParametersCache::GetRankSprite(rankText);
    for (auto& image : rankImages) {
        if (!image) continue;
        image->SetText(picture);
        // A rank wider than its corner ("10") is narrowed to fit, keeping its height.
        const float wide = image->PreferredWidth();
        const float room = image->GetTransform().GetRect().width;
        // A text 80 wide in a corner 64 wide is scaled to 0.8; one 128 wide would need 0.5 and
        // stops at 0.6. A text that fits, or a corner without width, gets 1, which also undoes an
        // earlier squeeze.
        const float squeeze = wide > room && room > 0 ? std::max(0.6f, room / wide) : 1.0f;
        image->GetTransform().SetLocalScale({squeeze, 1, 1});
    }
}

void PlayingCardFace::ApplySuit(char suitLetter) {
    if (!CardParametersCache::IsOnlySuitSprite()) return;
    const std::string& picture = CardParametersCache::GetSuitSprite(suitLetter);
    for (auto& entry : suitImageObjects)
        if (entry.cardImage) entry.cardImage->SetText(picture);
}

void PlayingCardFace::ApplyFaceCard(const std::string& rankText, char suitLetter) {
    if (rankText != "J" && rankText != "Q" && rankText != "K") return;
    // The court picture takes the place of the large centre suit; the corner suits have other ids
    // and stay.
    for (auto& entry : suitImageObjects)
        if (entry.objectID == MediumSuitIconId && entry.cardImage) SetShown(&entry.cardImage->GetGameObject(), false);
    const std::string faceId = rankText + suitLetter;
    for (auto& entry : rankGraphicImageObjects) {
        if (!entry.cardRankGraphic) continue;
        // The text sits on the court object itself, so showing it also shows the frame below it.
        SetShown(&entry.cardRankGraphic->GetGameObject(), true);
        entry.cardRankGraphic->SetText(CardParametersCache::GetSpecialRankSprite(faceId));
    }
}

// Reaches direct children with an Image and goes no deeper. On the default front that is the card
// base, so texts, outline and court frame keep their colours.
void PlayingCardFace::SetHilightColor(const Runtime::Color& color) {
    for (auto* child : GetGameObject().Children()) {
        auto* image = child->GetComponent<Runtime::Image>();
        if (!image) continue;
        // Each image keeps its own alpha, so a tint does not make a translucent part solid.
        const Runtime::Color own = image->GetColor();
        image->SetColor(Runtime::Color(color.r, color.g, color.b, own.a));
    }
}

void PlayingCardFace::SetCardOutlineColor(const Runtime::Color& newColor) {
    if (cardOutline) cardOutline->SetColor(newColor);
}

void PlayingCardFace::SetBaseImage(std::shared_ptr<const Runtime::Sprite> sprite) {
    if (baseImage) baseImage->SetSprite(sprite);
    // Also looks the base up by name, which covers a front whose baseImage was not set.
    if (auto* base = GetGameObject().FindChild(CardBaseName))
        if (auto* image = base->GetComponent<Runtime::Image>()) image->SetSprite(sprite);
}

void PlayingCardFace::PlayActiveDiscardParticle() { SetShown(revealEffects.Get(), true); }

Runtime::Task<> PlayingCardFace::Start() {
    // Puts the configured colour on the outline, in place of whatever colour its image had before.
    SetCardOutlineColor(cardOutlineColor);
    co_return;
}

}  // namespace Tarnwick::Spades

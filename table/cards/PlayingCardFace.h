#pragma once

#include <string>
#include <vector>

#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/gradients/Gradient.h"

namespace Tarnwick::Spades {

// The front of a card, laid out from the card's identifier by the card style. Pictures are glyphs
// drawn with the card font, so every picture element is a text element.
class PlayingCardFace : public Runtime::Component {
public:
    struct TextObject {
        std::string objectID;
        Runtime::Ref<Runtime::Text> cardSuitText;
    };
    struct ImageObject {
        std::string objectID;
        bool isSuit = false;
        Runtime::Ref<Runtime::Text> cardImage;
    };
    struct RankGraphicImageObject {
        std::string objectID;
        Runtime::Ref<Runtime::Text> cardRankGraphic;
    };
    struct GradientObject {
        std::string objectID;
        Runtime::Ref<UI::Gradient> gradient;
    };
    struct GradientTypesetObject {
        std::string objectID;
        Runtime::Ref<Runtime::Text> text;
    };

    // The id of the suit pictures that a face card's picture replaces.
    static constexpr const char* MediumSuitIconId = "IcnMed";
    static constexpr const char* CardBaseName = "CardBase";

    Runtime::Ref<Runtime::Image> baseImage;
    Runtime::Ref<Runtime::Image> cardOutline;
    Runtime::Color cardOutlineColor = Runtime::Color(0.62f, 0.62f, 0.62f, 1);
    std::vector<TextObject> rankTextObjects;
    std::vector<Runtime::Ref<Runtime::Text>> rankImages;
    std::vector<ImageObject> suitImageObjects;
    std::vector<RankGraphicImageObject> rankGraphicImageObjects;
    std::vector<GradientObject> gradientObjects;
    std::vector<GradientTypesetObject> gradientTypesetObjects;
    Runtime::Ref<Runtime::GameObject> revealEffects;
    // Shown only on the ace of spades and on the Super Spade card, which the style marks apart.
    Runtime::Ref<Runtime::GameObject> aceOfSpadesOrnament;
    Runtime::Ref<Runtime::GameObject> superSpadeFrame;

    // Lays the face out for "QS", "10H", "15S", ...; broken style data is logged naming the card and
    // leaves the parts it concerns as the template drew them.
    void BuildCardViewByID(const std::string& id);
    const std::string& Identifier() const { return identifier; }

    // Every direct child with an image takes the colour's red, green and blue and keeps its alpha.
    void SetHilightColor(const Runtime::Color& color);
    void SetCardOutlineColor(const Runtime::Color& newColor);
    void SetBaseImage(std::shared_ptr<const Runtime::Sprite> sprite);
    void PlayActiveDiscardParticle();

protected:
    Runtime::Task<> Start() override;

private:
    void ApplyColors(char suitLetter);
    void ApplyRank(const std::string& rankText);
    void ApplySuit(char suitLetter);
    void ApplyFaceCard(const std::string& rankText, char suitLetter);

    std::string identifier;
};

}  // namespace Tarnwick::Spades

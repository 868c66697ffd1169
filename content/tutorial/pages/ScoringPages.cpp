/*
 * Writes the current game's rules figures into the tutorial's page texts. Showing a page, starting
 * it or changing the language leads to Fill, which a page class turns into its own update; that
 * reads the rules through CurrentRules and puts the result on screen through Write. The rules are
 * read again at each fill, so no page holds figures of its own.
 */
#include "content/tutorial/pages/ScoringPages.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

namespace Tarnwick::Spades {

namespace {

// Penalties are quoted as "lose N points": the texts carry the sign in their words.
std::int64_t Magnitude(std::int32_t value) { return std::llabs(static_cast<long long>(value)); }

}  // namespace

CurrentGameConfigData RulesFigurePage::CurrentRules() {
    // Without an in-game model the page is still written, with the figures of a default
    // CurrentGameConfigData.
    const auto model = IUIHelper::Instance();
    return model ? model->currentGameConfigData() : CurrentGameConfigData{};
}

void RulesFigurePage::OnEnable() {
    // Followed only while shown: a page the navigator hides is written afresh when it comes back.
    Fill();
    if (auto* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { Fill(); });
}

void RulesFigurePage::OnDisable() { _languageChanged = Runtime::Subscription(); }

// The page builders add the component first and set its texts and keys afterwards. A fill before
// that finds no text and writes nothing, so the page is filled again here.
Runtime::Task<> RulesFigurePage::Start() {
    Fill();
    co_return;
}

void RulesFigurePage::Write(const Runtime::Ref<Runtime::Text>& text, LocalizedString& key, LocParameters args) {
    Runtime::Text* target = text.Get();
    if (!target) return;
    if (auto* texts = LocalizationManager::Instance()) {
        texts->UpdateTextWithLocalizedString(*target, key, std::move(args));
    } else {
        target->SetText(LocalizationManager::Localize(key.TableEntryReference, args));
    }
}

void RulesFigurePage::Write(const Runtime::Ref<Runtime::Text>& text, const std::string& value) {
    if (Runtime::Text* target = text.Get()) target->SetText(value);
}

LocParameters RulesFigureText::Figures(const CurrentGameConfigData& rules) {
    // The order is the contract with the localized texts: the third value is {2}, so a new figure
    // belongs at the end.
    return {Value(rules.scoreTarget),      Value(rules.scoreBottom),
            Value(rules.nilBidBonus),      Value(Magnitude(rules.nilBidPenalty)),
            Value(rules.bidMetPoints),     Value(Magnitude(rules.bidFailPenalty)),
            Value(rules.bagPenaltyTarget), Value(Magnitude(rules.bagPenaltyScore))};
}

void ScoringPage::UpdatePageDescriptions() {
    const CurrentGameConfigData rules = CurrentRules();
    const std::int32_t target = rules.scoreTarget;
    const std::int32_t bottom = rules.scoreBottom;
    if (Page1) {
        Write(pageDescriptionText, page1DescLocKey, {Value(target)});
        Write(scorePointsText, std::to_string(target) + " / " + std::to_string(target));
    } else {
        // With a floor of -200 and a target of 500 the score reads "-200 / 500".
        Write(pageDescriptionText, page2DescLocKey, {Value(bottom)});
        Write(scorePointsText, std::to_string(bottom) + " / " + std::to_string(target));
    }
}

void ScoringPagePoints::UpdatePointsAmount() {
    const std::int32_t bonus = CurrentRules().nilBidBonus;
    Write(pageDescriptionText, nilBidLocKey, {Value(bonus)});
    const std::string points = "+" + std::to_string(bonus);
    Write(pointsIncreaseText, points);
    Write(roundPointsText, points);
}

}  // namespace Tarnwick::Spades

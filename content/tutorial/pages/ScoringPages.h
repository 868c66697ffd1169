#pragma once

#include <string>

#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "table/IUIHelper.h"
#include "ui/localization/LocalizedString.h"

namespace Runtime {
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

// A page text that quotes the current game's rules figures. It is written when the page is shown and
// again on every language change while it is. Base of the scoring pages and of the plain page texts.
class RulesFigurePage : public Runtime::Component {
public:
    // The figures of the rules a page text quotes, read from the in-game UI model's copy of the rules.
    static CurrentGameConfigData CurrentRules();

protected:
    virtual void Fill() = 0;
    void OnEnable() override;
    void OnDisable() override;
    Runtime::Task<> Start() override;

    // `key` in the selected language with `args` into `text`; nothing without a text.
    static void Write(const Runtime::Ref<Runtime::Text>& text, LocalizedString& key, LocParameters args);
    static void Write(const Runtime::Ref<Runtime::Text>& text, const std::string& value);

private:
    Runtime::Subscription _languageChanged;
};

// A plain page text whose key may quote the rules' figures by number:
// {0} winning score, {1} losing floor, {2} nil bonus, {3} nil penalty (as a positive number),
// {4} points per bid trick, {5} points lost per bid trick when set (positive), {6} bags that cost a
// penalty, {7} that penalty (positive).
class RulesFigureText : public RulesFigurePage {
public:
    // --- Template values ---
    Runtime::Ref<Runtime::Text> text;
    LocalizedString textLocKey;

    static LocParameters Figures(const CurrentGameConfigData& rules);

protected:
    void Fill() override { Write(text, textLocKey, Figures(CurrentRules())); }
};

// The first (winning score) or second (losing floor) scoring page: its description with the figure and
// the score as "points / winning score".
class ScoringPage : public RulesFigurePage {
public:
    // --- Template values ---
    bool Page1 = true;
    Runtime::Ref<Runtime::Text> pageDescriptionText;
    Runtime::Ref<Runtime::Text> scorePointsText;
    LocalizedString page1DescLocKey;
    LocalizedString page2DescLocKey;

    void UpdatePageDescriptions();

protected:
    void Fill() override { UpdatePageDescriptions(); }
};

// The nil bid's page: its description with the nil bonus, and the bonus as "+N" where the round's points
// go up and in the round's points.
class ScoringPagePoints : public RulesFigurePage {
public:
    // --- Template values ---
    Runtime::Ref<Runtime::Text> pageDescriptionText;
    Runtime::Ref<Runtime::Text> pointsIncreaseText;
    Runtime::Ref<Runtime::Text> roundPointsText;
    LocalizedString nilBidLocKey;

    void UpdatePointsAmount();

protected:
    void Fill() override { UpdatePointsAmount(); }
};

}  // namespace Tarnwick::Spades

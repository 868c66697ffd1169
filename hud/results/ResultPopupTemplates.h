#pragma once

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

class GameOverPopup;
class RoundOverPopup;
class TeamScoreContextualPopup;
class TeamScoreContextualPopupV2;
class TerminologyPopup;

// The results popups' templates on the 1080 x 1920 reference canvas: the round-over table, the game-over
// panel with its banners and checkmark, and the team-score explanations. Light panels with dark text, the
// player's team blue on the left and the opponents red on the right.
class ResultPopupTemplates {
public:
    static constexpr float RoundOverWidth = 960;
    static constexpr float RoundOverTableWidth = 920;
    static constexpr float RoundOverLabelColumnWidth = 360;
    static constexpr float GameOverWidth = 960;
    static constexpr float GameOverHeight = 1180;
    static constexpr float ExplanationWidth = 920;
    static constexpr float ExplanationHeight = 1260;

    // The five popups under their catalogue ids and the game-over banners and checkmark as widgets.
    static void Register(Runtime::TemplateRegistry& registry);

    static RoundOverPopup& BuildRoundOverPopup(Runtime::GameObject& root);
    static GameOverPopup& BuildGameOverPopup(Runtime::GameObject& root);
    static TeamScoreContextualPopup& BuildTeamScoreContextualPopup(Runtime::GameObject& root);
    static TeamScoreContextualPopupV2& BuildTeamScoreContextualPopupV2(Runtime::GameObject& root);
    static TerminologyPopup& BuildTerminologyPopup(Runtime::GameObject& root);
    // A ribbon with the localized caption of `captionKey` in the colour given; the losers' ones muted.
    static void BuildBanner(Runtime::GameObject& root, const char* captionKey, bool winners, bool blue);
    static void BuildCheckmark(Runtime::GameObject& root);
};

}  // namespace Tarnwick::Spades

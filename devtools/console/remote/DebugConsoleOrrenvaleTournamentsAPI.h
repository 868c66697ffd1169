#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/Task.h"
#include "runtime/json/JsonAdapter.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/tabs/panels/TabPanel.h"

namespace Runtime {
class Button;
class InputField;
class Text;
}  // namespace Runtime

namespace OrrenvaleSDK::Services::Tournament {
class TournamentsService;
}

namespace Tarnwick::Spades::DebugConsole {

// The page that carries the tournaments panel.
class DebugConsoleTournamentsTab : public TabPanel {
public:
    void Inject(std::shared_ptr<IGameSystemsContainer> gameSystems, PopupBase* popupBase) override;
};

// Drives the back end's tournament calls by hand: each button reads the fields it needs, makes its call
// through the cloud client and shows the whole answer envelope as indented JSON. The combined state also
// fills the tournament id field with the current tournament's id, for the other buttons.
class DebugConsoleOrrenvaleTournamentsAPI : public Runtime::Component {
public:
    static constexpr const char* LoadingText = "Loading...";

    Runtime::Ref<Runtime::Button> _getCombinedStateBtn;
    Runtime::Ref<Runtime::Button> _joinBtn;
    Runtime::Ref<Runtime::Button> _leaveBtn;
    Runtime::Ref<Runtime::Button> _incrementScoreBtn;
    Runtime::Ref<Runtime::Button> _updateExtraInfoBtn;
    Runtime::Ref<Runtime::InputField> _definitionIdInputField;
    Runtime::Ref<Runtime::InputField> _tournamentIdInputField;
    Runtime::Ref<Runtime::InputField> _segmentInputField;
    Runtime::Ref<Runtime::InputField> _scoreIncrementInputField;
    Runtime::Ref<Runtime::InputField> _extraInfoInputField;
    Runtime::Ref<Runtime::Text> _outputLbl;

    std::string DefinitionId() const;
    std::string TournamentId() const;
    // 0 when the field does not hold a 32-bit integer.
    std::int32_t ScoreIncrement() const;
    // Null for an empty field; throws Runtime::JsonError for text that is not JSON.
    Runtime::OrderedJson ExtraInfoObject() const;

    Runtime::Task<> GetCombinedState();
    Runtime::Task<> Join();
    Runtime::Task<> Leave();
    Runtime::Task<> IncrementScore();
    Runtime::Task<> UpdateExtraInfo();

protected:
    void Awake() override;

private:
    static std::shared_ptr<OrrenvaleSDK::Services::Tournament::TournamentsService> Tournaments();
    void Show(const std::string& text);
    static std::string FieldText(const Runtime::Ref<Runtime::InputField>& field);
};

}  // namespace Tarnwick::Spades::DebugConsole

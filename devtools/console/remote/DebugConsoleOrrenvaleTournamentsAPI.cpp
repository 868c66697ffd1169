/*
 * Connects five buttons to tournament calls and prints the answers as indented JSON. Awake binds
 * each button to a coroutine that shows the loading text, reads its input fields, gets the service
 * and awaits the answer. The fields are the only state the calls share: GetCombinedState writes
 * the tournament id that the other four read, so it normally runs first unless an id is typed in.
 * Exceptions end in the log and do not leave the coroutines.
 */
#include "devtools/console/remote/DebugConsoleOrrenvaleTournamentsAPI.h"

#include <charconv>
#include <exception>
#include <optional>
#include <stdexcept>

#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "services/cloud/OrrenvaleSDKManager.h"
#include "services/cloud/tournaments/TournamentsService.h"

namespace Tarnwick::Spades::DebugConsole {

namespace {

using OrrenvaleSDK::APIResponse;
using OrrenvaleSDK::Services::Tournament::Json;
using OrrenvaleSDK::Services::Tournament::TournamentsService;

// Writes the whole response and not just its result, so an answer that carries an error is shown
// as well.
template <class T>
std::string Indented(const APIResponse<T>& response) {
    return Runtime::JsonSerializer::Write(response, Runtime::JsonProfile::Game, Runtime::JsonFormat::Indented);
}

}  // namespace

// Overrides the base with an empty body: this page keeps neither the game systems nor the popup.
void DebugConsoleTournamentsTab::Inject(std::shared_ptr<IGameSystemsContainer>, PopupBase*) {}

void DebugConsoleOrrenvaleTournamentsAPI::Awake() {
    // Each press starts a call of its own; one that answers later writes the output after the others.
    auto bind = [this](const Runtime::Ref<Runtime::Button>& button,
                       Runtime::Task<> (DebugConsoleOrrenvaleTournamentsAPI::*call)()) {
        if (auto* pressed = button.Get())
            pressed->OnClick().Subscribe(*this, [this, call] { (this->*call)().Forget(); });
    };
    bind(_getCombinedStateBtn, &DebugConsoleOrrenvaleTournamentsAPI::GetCombinedState);
    bind(_joinBtn, &DebugConsoleOrrenvaleTournamentsAPI::Join);
    bind(_leaveBtn, &DebugConsoleOrrenvaleTournamentsAPI::Leave);
    bind(_incrementScoreBtn, &DebugConsoleOrrenvaleTournamentsAPI::IncrementScore);
    bind(_updateExtraInfoBtn, &DebugConsoleOrrenvaleTournamentsAPI::UpdateExtraInfo);
}

std::string DebugConsoleOrrenvaleTournamentsAPI::FieldText(const Runtime::Ref<Runtime::InputField>& field) {
    // An unassigned field reads as empty text, so the callers need no null check of their own.
    return field.Get() ? field->GetText() : std::string();
}

std::string DebugConsoleOrrenvaleTournamentsAPI::DefinitionId() const { return FieldText(_definitionIdInputField); }

std::string DebugConsoleOrrenvaleTournamentsAPI::TournamentId() const { return FieldText(_tournamentIdInputField); }

std::int32_t DebugConsoleOrrenvaleTournamentsAPI::ScoreIncrement() const {
    const std::string text = FieldText(_scoreIncrementInputField);
    // A view into text, which therefore has to stay alive until parsing is done.
    std::string_view digits(text);
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    // std::from_chars accepts a minus sign but no leading plus, so the plus is removed first. "
    // +25 " is cut to "25" and gives 25.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing characters that from_chars would leave unread: "12x" gives 0
    // and not 12. "3000000000" does not fit 32 bits and gives 0 too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

Runtime::OrderedJson DebugConsoleOrrenvaleTournamentsAPI::ExtraInfoObject() const {
    const std::string text = FieldText(_extraInfoInputField);
    if (text.empty()) return nullptr;
    return Runtime::JsonSerializer::Parse(text, "the extra info field");
}

std::shared_ptr<TournamentsService> DebugConsoleOrrenvaleTournamentsAPI::Tournaments() {
    auto manager = OrrenvaleSDK::OrrenvaleSDKManager::SharedManager();
    // The manager can exist without a tournaments service, so both are checked. Throwing sends the
    // caller to its catch block before a call is made.
    if (!manager || !manager->Tournaments)
        throw std::runtime_error("The cloud client is not running: there is no back end to ask");
    return manager->Tournaments;
}

void DebugConsoleOrrenvaleTournamentsAPI::Show(const std::string& text) {
    if (auto* label = _outputLbl.Get()) label->SetText(text);
}

// A failure before the call (no cloud client, extra info that is not JSON) leaves "Loading..." in the
// output and goes to the log as an error.

Runtime::Task<> DebugConsoleOrrenvaleTournamentsAPI::GetCombinedState() {
    Show(LoadingText);
    try {
        auto service = Tournaments();
        auto calling = service->GetTournamentCombinedState(DefinitionId());
        auto response = co_await calling;
        const std::string shown = Indented(response);
        Show(shown);
        Runtime::PlatformLog::Info(shown);
        std::string currentId;
        // The error is tested before the result is read, and the current tournament is optional
        // even in a good answer.
        if (!response.Error() && response.Result().currentTournament)
            currentId = response.Result().currentTournament->id;
        // Written even when currentId is empty: after an error, or with no current tournament, the
        // old id is removed so the other buttons do not go on using it.
        if (auto* field = _tournamentIdInputField.Get()) field->SetText(currentId);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Tournaments: ") + e.what());
    }
}

Runtime::Task<> DebugConsoleOrrenvaleTournamentsAPI::Join() {
    Show(LoadingText);
    try {
        // Parsed before the service is fetched, so text that is not JSON ends the attempt without
        // a request.
        Runtime::OrderedJson extraInfo = ExtraInfoObject();
        std::string segment = FieldText(_segmentInputField);
        std::optional<std::string> segmentOrNone;
        // An empty segment field is passed as no segment at all, not as an empty string.
        if (!segment.empty()) segmentOrNone = std::move(segment);
        auto service = Tournaments();
        auto calling =
            service->JoinTournament(TournamentId(), std::move(segmentOrNone), ScoreIncrement(), std::move(extraInfo));
        auto response = co_await calling;
        Show(Indented(response));
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Tournaments: ") + e.what());
    }
}

Runtime::Task<> DebugConsoleOrrenvaleTournamentsAPI::Leave() {
    Show(LoadingText);
    try {
        auto service = Tournaments();
        // The id is passed as typed, with no check here for an empty field.
        auto calling = service->LeaveTournament(TournamentId());
        auto response = co_await calling;
        Show(Indented(response));
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Tournaments: ") + e.what());
    }
}

Runtime::Task<> DebugConsoleOrrenvaleTournamentsAPI::IncrementScore() {
    Show(LoadingText);
    try {
        auto service = Tournaments();
        // Unreadable score text does not stop the call; it is made with an increment of 0.
        auto calling = service->IncrementScore(TournamentId(), ScoreIncrement());
        auto response = co_await calling;
        Show(Indented(response));
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Tournaments: ") + e.what());
    }
}

Runtime::Task<> DebugConsoleOrrenvaleTournamentsAPI::UpdateExtraInfo() {
    Show(LoadingText);
    try {
        // An empty field gives JSON null, and the call is still made with it.
        Runtime::OrderedJson extraInfo = ExtraInfoObject();
        auto service = Tournaments();
        auto calling = service->UpdateExtraInfo(TournamentId(), extraInfo);
        auto response = co_await calling;
        Show(Indented(response));
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string("Tournaments: ") + e.what());
    }
}

}  // namespace Tarnwick::Spades::DebugConsole

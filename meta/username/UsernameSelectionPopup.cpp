/*
 * Lets the player choose a name and sends it to the name writer. Start fills the field with the
 * current or a suggested name; the button and the field's submit both lead to SubmitName, which
 * checks the length and starts RunSubmit. Success stores the name, posts a notification and
 * closes. A profane name keeps the popup open for another try, while a network failure shows a
 * dialog and then closes. _submitting guards against overlapping requests, and _loadingShown keeps
 * the shared loading widget's show and hide calls paired.
 */
#include "meta/username/UsernameSelectionPopup.h"

#include <exception>
#include <optional>
#include <utility>

#include "content/actions/league/IPlayerNameWriter.h"
#include "content/actions/league/IPlayerProfileName.h"
#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/IGameData.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "ui/loading/LoadingWidgetManager.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace Tarnwick::Spades {

namespace {

// The text is put together without escaping, which works because the error names are plain fixed
// words.
std::string ResultJson(const UsernameSelectionPopup::Result& result) {
    return std::string("{\n  \"Error\": \"") + std::string(UserNameErrorTypeName(result.Error)) +
           "\",\n  \"IsSuccess\": " + (result.IsSuccess ? "true" : "false") + "\n}";
}

}  // namespace

// Counts UTF-16 units in UTF-8 text by looking at lead bytes only; the input is not validated. For
// example "a" is 1 unit, "é" (two bytes) is 1 and an emoji of four bytes is 2, so "aé" plus that
// emoji gives 4. A stray continuation byte counts as 1.
std::size_t UsernameSelectionPopup::Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A character beyond the basic plane takes two units (a surrogate pair).
        units += length == 4 ? 2 : 1;
        // A sequence cut off at the end may carry the index past the size; the loop condition then
        // ends the count without reading further.
        i += length;
    }
    return units;
}

void UsernameSelectionPopup::Awake() {
    if (auto* button = _submitButton.Get()) button->OnClick().Subscribe(*this, [this] { SubmitName(); });
    if (auto* button = _closeButton.Get())
        button->OnClick().Subscribe(*this, [this] {
            // Closing is refused while a name is being sent, so the request can finish and report
            // its result.
            if (!_submitting) CloseAsVoid();
        });
    if (auto* field = _inputField.Get())
        field->OnSubmit().Subscribe(*this, [this](const std::string&) { SubmitName(); });
}

Runtime::Task<> UsernameSelectionPopup::Start() {
    // These come before Init, which needs _gameData for the suggestion and _debug for its warning.
    GameSystems::TryGet(_gameData);
    GameSystems::TryGet(_debug);
    Init();
    return {};
}

void UsernameSelectionPopup::Init() {
    _names = GameSystems::TryGet<Actions::IPlayerProfileName>();
    _nameWriter = GameSystems::TryGet<Actions::IPlayerNameWriter>();
    std::optional<std::string> name = _names ? _names->PlayerName() : std::nullopt;
    // Stays empty when there is no name source or no name yet; that is what makes Init offer a
    // suggestion.
    _playerName = name.value_or(std::string());
    HideError();
    Runtime::InputField* field = _inputField.Get();
    if (field == nullptr) return;
    field->SetTextWithoutNotify(_playerName.empty() ? GetSuggestedName() : _playerName);
    field->ActivateInputField();
}

std::string UsernameSelectionPopup::GetSuggestedName() {
    std::shared_ptr<const GroupedContentData> group;
    if (!_gameData || !_gameData->TryGetData<GroupedContentData>(PlayerNameSuggestionsKey, group) ||
        group->members.empty()) {
        if (_debug) _debug->LogWarning("no suggested names in " + std::string(PlayerNameSuggestionsKey), LogCategory);
        // Clearing drops an earlier suggestion, so the field starts empty when the group is
        // missing or has no members.
        _suggestedName.clear();
        return _suggestedName;
    }
    const auto count = static_cast<std::int32_t>(group->members.size());
    // The draw is used directly as an index, so it has to stay below count; the empty group was
    // ruled out above.
    _suggestedName = group->members[static_cast<std::size_t>(_random.Range(0, count))].content;
    return _suggestedName;
}

bool UsernameSelectionPopup::CheckUsernameInternal(const std::string& submittedName) {
    // An empty field is ignored without a message, unlike a name that is merely too short.
    if (submittedName.empty()) return false;
    const std::size_t units = Utf16Length(submittedName);
    // Both limits are inclusive: a name of exactly MinimumLength or MaximumLength units passes.
    if (units < MinimumLength) {
        ShowError(_shortName);
        return false;
    }
    if (units > MaximumLength) {
        ShowError(_longName);
        return false;
    }
    return true;
}

void UsernameSelectionPopup::SubmitName() {
    // One name at a time: a second tap while the first is on its way would send it twice.
    if (_submitting || IsClosing()) return;
    Runtime::InputField* field = _inputField.Get();
    std::string name = field ? field->GetText() : std::string();
    if (!CheckUsernameInternal(name)) return;
    // Set before the task starts, so a second submit arriving during the request is turned away.
    _submitting = true;
    RunSubmit(std::move(name)).Forget();
}

// The name is taken by value because the coroutine outlives the call that started it. On success
// _submitting stays true, which keeps further submits and the close button inactive while the
// popup closes.
Runtime::Task<> UsernameSelectionPopup::RunSubmit(std::string name) {
    std::string failure;
    bool accepted = false;
    try {
        SetLoadingShown(true);
        auto setting = SetUsername(name);
        Result result = co_await setting;
        // The widget goes away before the result is handled, so an error text or dialog does not
        // appear beneath it.
        SetLoadingShown(false);
        if (!result.IsSuccess) {
            // Released so that the player can submit again after a rejected name.
            _submitting = false;
            HandleRequestFailure(result, name);
            co_return;
        }
        _playerName = name;
        HideError();
        // The opener reads the outcome from the context, so this is written before the popup
        // closes.
        SetContext(ChangeSuccessKey, true);
        NotificationManager::Post(this, std::string(ChangedNotification),
                                  MakeContext({{"username", name},
                                               {"profileChangeType", std::string("user name")},
                                               {"profileChangeId", name}}));
        if (_debug)
            _debug->Log("username: " + name + " is valid, username has been set in Orrenvale", LogCategory);
        accepted = true;
    } catch (const std::exception& e) {
        failure = e.what();
        if (failure.empty()) failure = "unknown error";
    }
    if (!failure.empty()) {
        if (_debug)
            _debug->LogError("handling this engine exception thrown from our API client. ex: " + failure +
                                 ", stackTrace: ",
                             LogCategory);
        _submitting = false;
        // An exception skips the hide call in the try block; the network branch of the handler
        // takes the loading widget down instead.
        HandleRequestFailure(Result::Failure(UserNameErrorType::NetworkError), name);
        co_return;
    }
    if (!accepted) co_return;
    auto closing = Close();
    co_await closing;
}

// Maps the writer's answer to a Result. The success flag is tested first, then the two known
// codes; an unrecognised code ends as a network error, so a failure from here is either
// NetworkError or ProfaneName.
Runtime::Task<UsernameSelectionPopup::Result> UsernameSelectionPopup::SetUsername(std::string username) {
    if (!_nameWriter) {
        if (_debug) _debug->LogError("nothing can keep the player's name", LogCategory);
        co_return Result::Failure(UserNameErrorType::NetworkError);
    }
    auto sending = _nameWriter->SetPlayerName(std::move(username));
    Actions::PlayerNameChangeAnswer answer = co_await sending;
    if (answer.resultSaysSuccess) co_return Result::Success();
    if (answer.errorCode == Actions::IPlayerNameWriter::NetworkErrorCode)
        co_return Result::Failure(UserNameErrorType::NetworkError);
    if (answer.errorCode == Actions::IPlayerNameWriter::ProfaneNameCode)
        co_return Result::Failure(UserNameErrorType::ProfaneName);
    // Logged only when the answer carries a result, since that is where there is a response worth
    // printing.
    if (answer.hasResult && _debug)
        _debug->LogError(
            "Error with Orrenvale SetPlayerName, please investigate. Full response: " + answer.loggableResponse,
            LogCategory);
    co_return Result::Failure(UserNameErrorType::NetworkError);
}

void UsernameSelectionPopup::HandleRequestFailure(const Result& result, const std::string& submittedName) {
    switch (result.Error) {
        case UserNameErrorType::NetworkError:
            SetLoadingShown(false);
            if (_debug)
                _debug->LogError("Error with Orrenvale SetPlayerName. Full response: " + ResultJson(result),
                                 LogCategory);
            // Recorded before the dialog opens, because the popup closes itself once the dialog is
            // done.
            SetContext(ChangeSuccessKey, false);
            ShowNetworkError().Forget();
            break;
        case UserNameErrorType::ProfaneName:
            if (_debug) _debug->LogError("bad name detected: " + submittedName, LogCategory);
            ShowError(_badName);
            // The rejected name is cleared while the popup stays open, so the player starts from
            // an empty field.
            if (auto* field = _inputField.Get()) field->SetText(std::string());
            break;
        // The length errors are reported by CheckUsernameInternal before anything is sent, so they
        // need no handling here.
        default:
            break;
    }
}

Runtime::Task<> UsernameSelectionPopup::ShowNetworkError() {
    // Ends when the dialog has closed, and as well when it cannot show: either way this popup closes,
    // or its opener would wait for ever.
    if (PopupManager* manager = PopupManager::Resolve()) {
        auto dialog = manager->ShowPopupAndWaitForClose(PopupType::PriorityPopup, std::string(NetworkErrorPopupName),
                                                        GenericDialogPopup::ContextHelper::StandardNetworkErrorContext(),
                                                        1.0f);
        co_await dialog;
    }
    CloseAsVoid();
}

Runtime::Task<> UsernameSelectionPopup::Close() {
    // Written before the base class closes, so the opener finds the name in the context. After a
    // failed attempt this is still the earlier name, as _playerName changes only on success.
    if (ContextPtr context = CurrentContext()) context->Set(UsernameKey, _playerName);
    auto closing = PopupBase::Close();
    co_await closing;
}

void UsernameSelectionPopup::DoDestroy() {
    // A popup taken away while the name was on its way must not leave the whole screen blocked.
    SetLoadingShown(false);
}

void UsernameSelectionPopup::ShowError(const LocalizedString& message) {
    Runtime::Text* text = _errorText.Get();
    if (text == nullptr) return;
    text->SetText(message.GetLocalizedString());
    text->GetGameObject().SetActive(true);
}

void UsernameSelectionPopup::HideError() {
    if (Runtime::Text* text = _errorText.Get()) text->GetGameObject().SetActive(false);
}

void UsernameSelectionPopup::SetLoadingShown(bool shown) {
    // Repeated calls with the same state do nothing, so this popup hides the shared widget only if
    // it had shown it. That makes the call in DoDestroy harmless when no request is running.
    if (_loadingShown == shown) return;
    _loadingShown = shown;
    if (LoadingWidgetManager* loading = LoadingWidgetManager::Instance()) {
        if (shown)
            loading->Show();
        else
            loading->Hide();
    }
}

void UsernameSelectionPopup::SetContext(std::string_view key, bool value) {
    // A popup opened without a context has nowhere to report to, and the value is dropped.
    if (ContextPtr context = CurrentContext()) context->Set(key, value);
}

}  // namespace Tarnwick::Spades

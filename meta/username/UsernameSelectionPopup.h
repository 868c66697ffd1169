#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/core/BoolOperationResult.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Ref.h"
#include "runtime/util/Random.h"
#include "meta/username/UserNameErrorType.h"
#include "ui/localization/LocalizedString.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Button;
class InputField;
class Text;
}  // namespace Runtime

class IDebug;

namespace Tarnwick {
class IGameData;
}  // namespace Tarnwick

namespace Tarnwick::Actions {
class IPlayerNameWriter;
class IPlayerProfileName;
}  // namespace Tarnwick::Actions

namespace Tarnwick::Spades {

// The name the player is known by in the league and on the profile. It starts with the name in force
// (or a suggestion from the shipped list), checks the length on the device, hands the name to the
// player's name source (the back end, which may refuse it as profane, or the device when the game has
// no back end) and writes the outcome into its context: "username" (the name in force when it closes)
// and "changeSuccess" (true after a name was taken, false after a network failure).
class UsernameSelectionPopup : public PopupBase {
public:
    using Result = BoolOperationResult<UserNameErrorType>;

    static constexpr std::string_view PopupId = "Popup.UsernameSelection";
    static constexpr std::string_view PlayerNameSuggestionsKey = "playerNameSuggestions";
    static constexpr std::string_view ChangeSuccessKey = "changeSuccess";
    static constexpr std::string_view UsernameKey = "username";
    static constexpr std::string_view ChangedNotification = "UsernameChanged";
    static constexpr std::string_view LogCategory = "UsernameSelectionPopup";
    static constexpr std::string_view NetworkErrorPopupName = "Popup.GenericDialogPopup";
    // Counted in 16-bit text units, as the back end counts them.
    static constexpr std::size_t MinimumLength = 3;
    static constexpr std::size_t MaximumLength = 15;

    // Template values.
    Runtime::Ref<Runtime::Text> _errorText;
    Runtime::Ref<Runtime::InputField> _inputField;
    Runtime::Ref<Runtime::Button> _submitButton;
    Runtime::Ref<Runtime::Button> _closeButton;
    LocalizedString _badName;
    LocalizedString _shortName;
    LocalizedString _longName;

    void Init();
    std::string GetSuggestedName();
    void SubmitName();
    bool CheckUsernameInternal(const std::string& submittedName);
    Runtime::Task<Result> SetUsername(std::string username);
    void HandleRequestFailure(const Result& result, const std::string& submittedName);
    Runtime::Task<> Close() override;

    const std::string& PlayerNameInForce() const { return _playerName; }
    const std::string& SuggestedName() const { return _suggestedName; }
    bool IsSubmitting() const { return _submitting; }
    // For tests that want a known draw.
    void SeedRandom(std::uint64_t seed) { _random.Seed(seed); }

    // Text units of `text` (UTF-8) once written as UTF-16.
    static std::size_t Utf16Length(std::string_view text);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void DoDestroy() override;

private:
    Runtime::Task<> RunSubmit(std::string name);
    Runtime::Task<> ShowNetworkError();
    void ShowError(const LocalizedString& message);
    void HideError();
    void SetLoadingShown(bool shown);
    void SetContext(std::string_view key, bool value);

    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<::IDebug> _debug;
    std::shared_ptr<Actions::IPlayerProfileName> _names;
    std::shared_ptr<Actions::IPlayerNameWriter> _nameWriter;
    Runtime::Random _random;
    std::string _playerName;
    std::string _suggestedName;
    bool _submitting = false;
    bool _loadingShown = false;
};

}  // namespace Tarnwick::Spades

#include "ui/localization/LocalizationManager.h"

#include <cctype>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

std::string LocalizationManager::Localize(std::string_view locId, const LocParameters& parameters) {
    if (auto* manager = Instance()) return manager->GetTextFromLocId(locId, parameters);
    return Format(locId, parameters);
}

std::string LocalizationManager::GetTextFromLocId(std::string_view locId, const LocParameters& parameters) const {
    auto it = _entries.find(locId);
    return Format(it == _entries.end() ? locId : std::string_view(it->second), parameters);
}

std::string LocalizationManager::GetLocalizedString(LocalizedString& localizedString, LocParameters args) const {
    localizedString.Arguments = std::move(args);
    return GetTextFromLocId(localizedString.TableEntryReference, localizedString.Arguments);
}

void LocalizationManager::UpdateTextWithLocalizedString(Runtime::Text& textComponent,
                                                        LocalizedString& localizedString, LocParameters args) const {
    textComponent.SetText(GetLocalizedString(localizedString, std::move(args)));
}

void LocalizationManager::SetTable(std::string languageCode, std::map<std::string, std::string, std::less<>> entries) {
    _language = std::move(languageCode);
    _entries = std::move(entries);
    _languageChanged.Invoke();
}

std::string LocalizationManager::Format(std::string_view text, const LocParameters& parameters) {
    if (parameters.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t end = i + 1;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
            if (end > i + 1 && end < text.size() && text[end] == '}') {
                const std::size_t index = std::stoul(std::string(text.substr(i + 1, end - i - 1)));
                if (index < parameters.size()) {
                    out += parameters[index].ToString();
                    i = end;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

void LocalizationManager::Awake() {
    if (auto* live = Instance(); live != nullptr && live != this) {
        Runtime::Destroy(GetGameObject());
        return;
    }
    _instance = Runtime::Ref<LocalizationManager>(this);
    if (!GetTransform().Parent()) Runtime::DontDestroyOnLoad(GetGameObject());
}

void LocalizationManager::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

}  // namespace Tarnwick::Spades

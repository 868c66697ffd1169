#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/DataAIProfile.h"
#include "rules/data/IConfigurationProvider.h"
#include "rules/data/OrderedMap.h"
#include "rules/data/ProviderShippedTables.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Task.h"
#include "runtime/io/Resources.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick {

// The computer players' difficulty profiles: a provider for the game-data registry and the
// process-wide table that the table looks a seat's profile up in by name. The profiles ship in one
// JSON document; a later profile of a name replaces an earlier one, and nothing is ever removed.
//
// Every inline condition of a profile is evaluated against a move context, so loading makes each of
// them (at every depth) a "Card" condition, whatever the document says. Condition rows named by a
// node or a condition are game-data rows and keep their own types.
//
// The table lives on after the registry has dropped its providers, so the loaded container keeps
// itself as the static instance. Main thread only.
class SpadesAIDataContainer final : public Dovrekant::Application::Configuration::Providers::IConfigurationProvider,
                                    public std::enable_shared_from_this<SpadesAIDataContainer> {
public:
    using ProfilePtr = std::shared_ptr<const DataAIProfile>;
    using ProfileTable = OrderedMap<std::string, ProfilePtr>;

    static constexpr std::string_view inlineConditionType = "Card";

    std::vector<std::string> quickFilePaths{"GameData/AIProfiles/CoreSpadesDifficulties"};

    // Puts a new container last in the rules' list of shipped-table providers, where the game loads
    // the profiles. Start-up (and every tool that loads the shipped set) calls it once; a second call
    // changes nothing.
    static void RegisterShippedTable() {
        RegisterShippedTableProvider(typeid(DataAIProfile), [] { return std::make_shared<SpadesAIDataContainer>(); });
    }

    std::type_index ConfigurationType() const override { return typeid(DataAIProfile); }
    bool Cacheable() const override { throw std::logic_error("SpadesAIDataContainer::Cacheable is not implemented"); }
    std::shared_ptr<const DataDefinitionMap> GetConfiguration() override {
        return std::make_shared<DataDefinitionMap>(GetAll());
    }

    // Must be held by a std::shared_ptr.
    Runtime::Task<> LoadAsync() override {
        Instance() = shared_from_this();
        Runtime::Task<> load = LoadData(quickFilePaths);
        co_await load;
    }

    // Each document in order, a frame apart. A document that is not there adds nothing (tools and
    // tests run without one). One that is there but empty, or unreadable, fails the load with its
    // path, and the profiles added before it stay. Of a document cut short or damaged, the profiles
    // that stand whole before the damage are added all the same: the seats whose profile was lost
    // then fall back as for any missing profile, instead of every seat finding none.
    static Runtime::Task<> LoadData(std::vector<std::string> fileNames) {
        for (const std::string& path : fileNames) {
            if (Runtime::Resources::Find(path)) {
                const std::string text = Runtime::Resources::LoadText(path);
                if (IsBlank(text))
                    throw DataLoadError({{{}, path, 0, 0,
                                          text.empty() ? "The profile document is empty (0 bytes): it holds no profile"
                                                       : "The profile document holds nothing but white space: it "
                                                         "holds no profile"}});
                try {
                    AddProfileFromString(text, path);
                } catch (const Runtime::JsonError& error) {
                    throw DataLoadError({{{}, path, 0, 0, error.WithoutSource() + AddWholeProfilesOf(text, path)}});
                } catch (const std::exception& error) {
                    throw DataLoadError({{{}, path, 0, 0, error.what()}});
                }
            }
            co_await Runtime::NextFrame();
        }
    }

    // Adds every profile of the document under its key, in document order; an empty document or JSON
    // null adds nothing. Throws Runtime::JsonError for text that is not a profile document, and then
    // adds nothing. Profiles are written by hand: a member no profile has is logged, under `file`.
    static void AddProfileFromString(std::string_view json, std::string_view file = {}) {
        if (std::optional<DataAIRoot> root = ReadDocument(json, file)) AddProfiles(std::move(*root));
    }

    // The longest run of profiles, from the first, that a damaged document holds whole: the document
    // up to the end of such a profile, closed there, reads as a profile document. Nothing when no
    // profile stands whole before the damage. Reads only; adds nothing.
    static std::optional<DataAIRoot> WholeProfilesOf(std::string_view json, std::string_view file = {});

    // The profiles by name.
    static ProfileTable& Profiles() { return GetState().profiles; }

    // The profile stored under `name`; none, with an error in the log, when there is none.
    static ProfilePtr GetData(std::string_view name) {
        if (const auto found = Profiles().find(name); found != Profiles().end()) return found->second;
        const std::string message = "AIProfileDataContainer asked for [" + std::string(name) +
                                    "] but it didn't exist! Expect a null-ref from the requester";
        if (const auto debug = GameSystems::TryGet<IDebug>())
            debug->LogError(message);
        else
            Runtime::PlatformLog::Error(message);
        return nullptr;
    }

    // Silent: false, with `data` empty, when no row of type T is stored under `name`.
    template <class T>
    static bool TryFromName(std::string_view name, std::shared_ptr<const T>& data) {
        data.reset();
        const auto found = Profiles().find(name);
        if (found == Profiles().end()) return false;
        data = std::dynamic_pointer_cast<const T>(found->second);
        return data != nullptr;
    }

    // A new map of every profile by name, as game-data rows.
    static DataDefinitionMap GetAll() {
        DataDefinitionMap rows;
        for (const auto& [name, profile] : Profiles()) rows.insert_or_assign(name, profile);
        return rows;
    }

    // The name a stored profile is filed under; empty for a profile that is not stored.
    static std::string NameOf(const DataAIProfile* profile) {
        const auto found = NameByProfile().find(profile);
        return found == NameByProfile().end() ? std::string() : found->second;
    }

    // The container that loaded last.
    static std::shared_ptr<SpadesAIDataContainer>& Instance() { return GetState().instance; }

private:
    // The profiles are shipped data, loaded once at start-up and read by every game after it.
    struct State {
        static constexpr std::string_view Name = "SpadesAIDataContainer";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        std::shared_ptr<SpadesAIDataContainer> instance;
        ProfileTable profiles;
        std::unordered_map<const DataAIProfile*, std::string> nameByProfile;
    };
    static State& GetState() { return ProcessState::Of<State>(); }

    static bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

    // Nothing for an empty document or JSON null; Runtime::JsonError for text that is not a profile
    // document.
    static std::optional<DataAIRoot> ReadDocument(std::string_view json, std::string_view file) {
        if (IsBlank(json)) return std::nullopt;
        const Runtime::OrderedJson token = Runtime::JsonSerializer::Parse(json, file);
        if (token.is_null()) return std::nullopt;
        return Runtime::JsonSerializer::FromToken<DataAIRoot>(token, Runtime::JsonProfile::Game,
                                                              Runtime::JsonSource::Authored(file));
    }

    static void AddProfiles(DataAIRoot root) {
        for (auto& [name, profile] : root.profileByName) {
            profile.name = name;
            for (auto& [eventName, weight] : profile.weightByEvent) MakeInlineConditionsCardConditions(weight);
            auto stored = std::make_shared<const DataAIProfile>(std::move(profile));
            if (const auto previous = Profiles().find(name); previous != Profiles().end())
                NameByProfile().erase(previous->second.get());
            NameByProfile().insert_or_assign(stored.get(), name);
            Profiles().insert_or_assign(name, std::move(stored));
        }
    }

    // Adds what WholeProfilesOf finds, and says what it added, for the load's error.
    static std::string AddWholeProfilesOf(std::string_view json, std::string_view file);

    static std::unordered_map<const DataAIProfile*, std::string>& NameByProfile() { return GetState().nameByProfile; }

    static void MakeInlineConditionsCardConditions(ConditionData& condition) {
        condition.type = std::string(inlineConditionType);
        for (ConditionData& nested : condition.conditions) MakeInlineConditionsCardConditions(nested);
    }
    static void MakeInlineConditionsCardConditions(DataWeight& weight) {
        for (ConditionData& condition : weight.conditions) MakeInlineConditionsCardConditions(condition);
        if (weight.weights)
            for (DataWeight& child : *weight.weights) MakeInlineConditionsCardConditions(child);
    }
};

}  // namespace Tarnwick

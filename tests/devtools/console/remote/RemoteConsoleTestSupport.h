/*
 * Builds the world that the remote console tests run in: a scripted transport, a small table of
 * deck rows and a fixture that swaps process-wide state for its own and resets it on destruction.
 * A test makes a RemoteWorld, scripts answers on its back end, calls StartCloud, then Page to get
 * a console page with the services injected. StartCloud comes before Page where a page uses the
 * cloud services, since it registers them in the container. Requests, notification names and log
 * lines pile up as the test runs, and small helpers filter or count them.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/console/remote/RemoteConsoleTemplates.h"
#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "rules/data/CustomDeckData.h"
#include "rules/data/IGameData.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/platform/Reachability.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/UiSystem.h"
#include "services/cloud/CloudConnectionSettings.h"
#include "services/cloud/IHttpTransport.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "services/cloud/OrrenvaleSDKManager.h"
#include "tests/foundation/assets/AssetTestSupport.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "tests/runtime/io/TempFolder.h"
#include "ui/tabs/panels/TabPanel.h"

namespace RemoteConsoleTests {

using OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
using RemoteConfigService = Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;

// The back end as the cloud client's transport sees it: each path answers with the body given for it
// (the last one given stays), at once, with a status of 200 unless told (the back end refuses with a 4xx,
// which the client does not try again); every request is recorded. A path without an answer is a 404.
class ScriptedBackEnd final : public OrrenvaleSDK::APIClient::IHttpTransport {
public:
    // The path is compared with the end of the request URL, so it is given without the host.
    // Assigning through operator[] replaces an earlier answer, which lets a test change the reply
    // between two calls.
    void Answer(const std::string& path, std::string body, long status = 200) {
        _answers[path] = {std::move(body), status};
    }

    // Returns an already finished task around PostBlocking, so both ways of posting share one
    // recording and one lookup.
    Runtime::Task<OrrenvaleSDK::APIClient::HttpOutcome> Post(OrrenvaleSDK::APIClient::HttpRequest request) override {
        return Runtime::FromResult(PostBlocking(request));
    }
    OrrenvaleSDK::APIClient::HttpOutcome PostBlocking(const OrrenvaleSDK::APIClient::HttpRequest& request) override {
        using OrrenvaleSDK::APIClient::HttpOutcomeKind;
        // Recorded before the lookup, so a request that ends as a 404 is seen by BodiesTo as well.
        requests.push_back(request);
        // The map is walked in key order and the first path that ends the URL wins: with answers
        // for both "join" and "v1/tournaments/join", "join" sorts first and would reply to either.
        // The size check must come before the compare, because the unsigned subtraction would wrap
        // for a URL shorter than the path.
        for (const auto& [path, answer] : _answers)
            if (request.url.size() >= path.size() &&
                request.url.compare(request.url.size() - path.size(), path.size(), path) == 0)
                return {answer.second < 400 ? HttpOutcomeKind::Success : HttpOutcomeKind::ProtocolError, answer.second,
                        "", request.url, answer.first};
        return {HttpOutcomeKind::ProtocolError, 404, "not found", request.url, ""};
    }

    // The bodies sent to the path, in order.
    std::vector<std::string> BodiesTo(const std::string& path) const {
        // Uses the same match on the end of the URL as PostBlocking, so a path given to Answer
        // finds its requests here too.
        std::vector<std::string> bodies;
        for (const auto& request : requests)
            if (request.url.size() >= path.size() &&
                request.url.compare(request.url.size() - path.size(), path.size(), path) == 0)
                bodies.push_back(request.body);
        return bodies;
    }

    std::vector<OrrenvaleSDK::APIClient::HttpRequest> requests;

private:
    // Path to body and status. A status below 400 is reported as Success, 400 and above as
    // ProtocolError; the body is handed over in both cases.
    std::map<std::string, std::pair<std::string, long>> _answers;
};

// Custom-deck rows by name, in the order added; nothing else is served.
class DeckRows final : public Tarnwick::IGameData {
public:
    // Names are not checked for duplicates: a name added twice is listed twice, while a lookup by
    // name returns the row added first.
    void AddDeck(const std::string& name) {
        auto row = std::make_shared<Tarnwick::CustomDeckData>();
        row->name = name;
        rows.push_back(row);
    }
    // The providers are ignored and a default result is returned; rows come from AddDeck alone.
    Runtime::Task<Tarnwick::GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        co_return Tarnwick::GameDataLoadResult{};
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> GetAll() override {
        return {rows.begin(), rows.end()};
    }
    // The type filter is ignored: the answer is true whenever a deck row has the name, even if the
    // caller asked about other types.
    bool HaveDataWithName(std::string_view name, std::span<const std::type_index>) override {
        return FindDataOfType(typeid(Tarnwick::CustomDeckData), name) != nullptr;
    }

protected:
    // The middle string is ignored, and a miss gives null rather than an error.
    std::shared_ptr<const Tarnwick::DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                                  std::string_view name) override {
        return FindDataOfType(type, name);
    }
    // The type must be exactly CustomDeckData; asking by the base type DataDefinition finds
    // nothing. The name compare is case-sensitive.
    std::shared_ptr<const Tarnwick::DataDefinition> FindDataOfType(std::type_index type,
                                                                   std::string_view name) override {
        if (type != std::type_index(typeid(Tarnwick::CustomDeckData))) return nullptr;
        for (const auto& row : rows)
            if (row->name == name) return row;
        return nullptr;
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> AllOfType(std::type_index type) override {
        if (type != std::type_index(typeid(Tarnwick::CustomDeckData))) return {};
        return {rows.begin(), rows.end()};
    }

private:
    std::vector<std::shared_ptr<const Tarnwick::CustomDeckData>> rows;
};

// The value is stored as given, with no check that its JSON kind agrees with the type. Json and
// Csv variables in the samples, for example, both carry plain strings.
inline ClientConfigurationVariable Cloud(std::string name, ConfigurationVariableType type, Runtime::OrderedJson value) {
    ClientConfigurationVariable variable;
    variable.name = std::move(name);
    variable.type = type;
    variable.value = std::move(value);
    return variable;
}

// The variables an earlier run cached: one of each type.
inline std::vector<ClientConfigurationVariable> SampleVariables() {
    // The names are not in alphabetical order, so a page that lists them sorted must have sorted
    // them. The value of "weights" is a string holding JSON text, not a JSON object.
    return {
        Cloud("zeta.count", ConfigurationVariableType::Int, 3),
        Cloud("alpha.speed", ConfigurationVariableType::Float, 0.4),
        Cloud("ads.banner.disabled", ConfigurationVariableType::Bool, false),
        Cloud("greeting", ConfigurationVariableType::String, "hello"),
        Cloud("weights", ConfigurationVariableType::Json, R"({"a":1})"),
        Cloud("deck.order", ConfigurationVariableType::Csv, "1,2,3"),
    };
}

// A headless phone-sized screen in debug mode, a service container with the notification bus and a
// recording log, the real cloud client over a scripted back end and the real remote configuration
// (ready, from the cached variables of an earlier run), and the console's page area under a canvas.
// A second world over the same key-value store is the game started again.
class RemoteWorld : public AssetTests::AssetFixture {
public:
    // Passing the store of an earlier world keeps what that world wrote; without one the world
    // starts on a new store. Process-wide state is replaced here, so two worlds must not overlap
    // in time.
    explicit RemoteWorld(std::shared_ptr<Runtime::MemoryKeyValueStore> kept = nullptr)
        : store(kept ? std::move(kept) : std::make_shared<Runtime::MemoryKeyValueStore>()) {
        Runtime::Screen::SetSize(1080, 1920);
        // The store in place before is kept so that the destructor can put it back; the same is
        // done for the reachability monitor below.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        Tarnwick::DebugManager::SetForceDebug(true);
        services->AddService<IDebug>(debug);
        Tarnwick::GameSystems::SetContainer(services);
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(debug, nullptr));
        // Records each name in the order posted, repeats included, for Posted to count. The lambda
        // holds this world's address.
        Tarnwick::NotificationManager::AddObserver(
            [this](const Tarnwick::NotificationPtr& n) { posted.push_back(n->name); });
        previousReachability = Runtime::Reachability::SetCurrent(reachability);
        reachability->Report(std::string(Runtime::IReachabilityMonitor::ReachableViaWiFi));
        // The templates have to be registered before Page can instantiate one by its id.
        Tarnwick::Spades::DebugConsole::RemoteConsoleTemplates::Register(system->Templates());

        auto& canvasObject = Runtime::GameObject::Create("Canvas");
        canvasObject.AddComponent<Runtime::Canvas>();
        canvasObject.AddComponent<Runtime::CanvasScaler>();
        canvas = &canvasObject;
        // Where the console puts its pages: below its tab buttons.
        auto& area = Runtime::GameObject::Create("TabPanels", &canvasObject);
        // The area stretches with the canvas and is inset by 20 at the left, right and bottom and
        // by 280 at the top. On a canvas of 1080 by 1920 units that leaves 1040 by 1620.
        area.GetTransform().SetAnchors({0, 0}, {1, 1});
        area.GetTransform().SetOffsetMin({20, 20});
        area.GetTransform().SetOffsetMax({-20, -280});
        panels = &area;
        loop.RunFrames(1);
    }
    // The canvas goes first and a frame is run before anything else is undone, so page code that
    // runs while being torn down still finds this world's services, store and debug mode. The
    // store and reachability monitor return to their earlier values; the container is set to null
    // and forced debug to false, whatever they were before.
    ~RemoteWorld() {
        if (Runtime::GameObject* left = canvas.Get()) Runtime::Destroy(*left);
        loop.RunFrames(1);
        Tarnwick::DebugManager::SetForceDebug(false);
        Runtime::Reachability::SetCurrent(previousReachability);
        Tarnwick::GameSystems::SetContainer(nullptr);
        Runtime::KeyValueStore::SetShared(previousStore);
        Runtime::Screen::ResetForTests();
    }

    // Work on worker threads needs real time: bounded by it, never by a count of frames.
    bool RunUntilReal(const std::function<bool()>& condition) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the clock, so one that already holds returns true without
        // running a frame. False means the ten seconds ran out.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            loop.RunFrame();
            // The short sleep leaves processor time to the worker threads instead of spinning
            // through frames.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Waits for completion only; the caller reads the result itself, as StartCloud does. The task
    // is captured by reference and must outlive the call.
    template <class T>
    bool Finish(const Runtime::Task<T>& task) {
        return RunUntilReal([&task] { return task.IsCompleted(); });
    }

    // The cloud client and the remote configuration, with `variables` cached by an earlier run.
    void StartCloud(std::vector<ClientConfigurationVariable> variables = SampleVariables()) {
        // A failing ASSERT returns from this function only. The test is then marked as failed but
        // its body goes on, with manager or remote still null if they were not reached.
        OrrenvaleSDK::Services::Configuration::ClientConfigurationResponse cached;
        cached.variables = std::move(variables);
        // The file and the flag below stand for the earlier run, so both are written before the
        // client is initialized. The file is written anew on each call, so in a restarted world
        // only the key-value store carries changes over.
        RuntimeTests::TempFolder::WriteFile(
            root / "persistent" / OrrenvaleSDK::Services::Configuration::ConfigurationService::ClientConfigFilePath,
            JsonExtensions::ToJson(cached));
        store->SetInt(OrrenvaleSDK::Services::Configuration::ConfigurationService::VariablesEverLoadedKey, 1);
        OrrenvaleSDK::APIClient::CloudConnectionSettings settings;
        // Both addresses are the same, so the result does not depend on which one the client
        // picks.
        settings.baseUrlDev = "https://cloud.test/client/";
        settings.baseUrlProd = "https://cloud.test/client/";
        auto initializing = OrrenvaleSDK::OrrenvaleSDKManager::Initialize("spades", true, false, settings, backEnd);
        ASSERT_TRUE(Finish(initializing));
        manager = initializing.Result();
        // The finished task is not taken as proof that the variables are ready; the configuration
        // service is waited for on its own.
        ASSERT_TRUE(RunUntilReal([this] { return manager->ConfigurationService->IsReady(); }));
        // One object is registered under the interface and under the concrete type, so a lookup by
        // either finds the same client.
        services->AddService<OrrenvaleSDK::IOrrenvaleSDKManager>(manager);
        services->AddService<OrrenvaleSDK::OrrenvaleSDKManager>(manager);
        // Made once the client is registered and its configuration is ready, and put into the
        // container only after it reports ready itself.
        remote = std::make_shared<RemoteConfigService>();
        auto ready = remote->Initialize();
        ASSERT_TRUE(Finish(ready));
        ASSERT_TRUE(remote->IsReady());
        services->AddService<RemoteConfigService>(remote);
    }

    // A page made from its template in the page area and given the services, as the console does.
    template <class TPage>
    TPage& Page(std::string_view templateId) {
        auto& made = system->Templates().Instantiate(templateId, panels.Get());
        // The page component is looked for on the template's root object, so TPage must sit there.
        auto* page = made.GetComponent<TPage>();
        EXPECT_NE(page, nullptr) << templateId;
        // Injected before the frames are run, so whatever the page does in its first frames
        // already has its services.
        if (auto* panel = made.GetComponent<TabPanel>()) panel->Inject(services, nullptr);
        loop.RunFrames(2);
        return *page;
    }

    // Matches the whole name; each comparison adds 0 or 1.
    int Posted(const std::string& name) const {
        int count = 0;
        for (const auto& each : posted) count += each == name;
        return count;
    }
    // Lines of the platform log (every level) that contain the fragment.
    int LogLinesWith(const std::string& fragment) {
        // The lock guards the lines, which may be written from worker threads. A line holding the
        // fragment twice still counts once.
        std::lock_guard lock(mutex);
        int count = 0;
        for (const auto& [level, text] : lines) count += text.find(fragment) != std::string::npos;
        return count;
    }

    // The next frame's picture.
    void Picture(const std::string& name) {
        loop.RunFrames(1);
        // The picture is written only when the environment names a folder; otherwise just the
        // frame is run, and no check depends on the file.
        if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
            Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(out) + "/" + name);
    }

    // Shared ownership lets a test hold on to the store after this world is gone and hand it to
    // the next one.
    std::shared_ptr<Runtime::MemoryKeyValueStore> store;
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Tarnwick::ServiceLocatorContainer> services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    std::shared_ptr<TestSupport::RecordingDebug> debug = std::make_shared<TestSupport::RecordingDebug>();
    std::shared_ptr<Runtime::LocalReachabilityMonitor> reachability =
        std::make_shared<Runtime::LocalReachabilityMonitor>();
    std::shared_ptr<Runtime::IReachabilityMonitor> previousReachability;
    std::shared_ptr<ScriptedBackEnd> backEnd = std::make_shared<ScriptedBackEnd>();
    // This and remote stay null until StartCloud sets them; a world without a cloud client simply
    // skips that call.
    std::shared_ptr<OrrenvaleSDK::OrrenvaleSDKManager> manager;
    std::shared_ptr<RemoteConfigService> remote;
    std::vector<std::string> posted;
    Runtime::Ref<Runtime::GameObject> canvas;
    Runtime::Ref<Runtime::GameObject> panels;
};

}  // namespace RemoteConsoleTests

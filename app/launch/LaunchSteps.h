#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/startup/MainThreadLoadingStepBase.h"
#include "foundation/startup/ThreadPoolLoadingStepBase.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Runtime {
class TemplateRegistry;
}
namespace Tarnwick::Spades {
class ThemedLaunchScene;
}
namespace OrrenvaleSDK {
class OrrenvaleSDKManager;
}

// The named start-up steps: each initialises one service or loads one kind of the player's data. A
// failing body is logged by the step base under the step's name and the start-up goes on.
namespace Tarnwick::SceneManagement::Loading::Steps {

using LoadingSequence::MainThreadLoadingStepBase;
using LoadingSequence::ThreadPoolLoadingStepBase;

// The game's theme project.
inline constexpr const char* ProjectIdentifier = "Sallowmere";

// Installs a new service container as the one every service is fetched from.
class CreateServiceLocatorContainer final : public ThreadPoolLoadingStepBase {
protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override;
};

// Reads the shipped theme system and dresses the launch screen in its current theme, before any
// service exists.
class SetupLaunchScreen final : public MainThreadLoadingStepBase {
public:
    explicit SetupLaunchScreen(Spades::ThemedLaunchScene* launchScene) : _launchScene(launchScene) {}

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override;

private:
    Spades::ThemedLaunchScene* _launchScene;
};

// Instantiates a template in the active scene; what it makes registers itself where it is a service.
// Named after the component type the template is for.
class InstantiateTemplate final : public MainThreadLoadingStepBase {
public:
    InstantiateTemplate(const Runtime::TemplateRegistry* registry, std::string templateId, std::string typeName);
    std::string Name() const override { return "InstantiateTemplate [" + _typeName + "]"; }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override;

private:
    const Runtime::TemplateRegistry* _template;
    std::string _templateId;
    std::string _typeName;
};

// An entry of the start-up that has nothing to do in this build: it keeps its place and name in the
// sequence (and in the loading figures) and says in the log why it made nothing.
class PendingServiceStep final : public MainThreadLoadingStepBase {
public:
    explicit PendingServiceStep(std::string name, std::string why = "not part of this build yet, nothing was created")
        : _name(std::move(name)), _why(std::move(why)) {}
    std::string Name() const override { return _name; }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override;

private:
    std::string _name;
    std::string _why;
};

// Builds the analytics stream around the started cloud client's transport and registers it.
void StartAnalyticsAround(const std::shared_ptr<OrrenvaleSDK::OrrenvaleSDKManager>& manager);

// Awaits the remote configuration's start. Without a back end to deliver variables, a first start has
// nothing to wait for.
class InitializeRemoteConfigService final : public MainThreadLoadingStepBase {
public:
    explicit InitializeRemoteConfigService(bool backEndConfigured = true) : _backEndConfigured(backEndConfigured) {}

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override;

private:
    bool _backEndConfigured;
};

#define SPADES_LAUNCH_STEP(StepName)                                         \
    class StepName final : public MainThreadLoadingStepBase {                \
    protected:                                                               \
        Runtime::Task<> RunInternal(Runtime::CancellationToken) override;    \
    }

SPADES_LAUNCH_STEP(InitializeThemeService);
SPADES_LAUNCH_STEP(InitializeCardParametersCache);
SPADES_LAUNCH_STEP(InitializeDailyDealHandStorage);
SPADES_LAUNCH_STEP(InitializeNotificationManager);
SPADES_LAUNCH_STEP(InitializeDailyGoalsAnalyticsStrategy);
SPADES_LAUNCH_STEP(InitializeEngineServices);
SPADES_LAUNCH_STEP(InitializeSpadesCardTracker);
SPADES_LAUNCH_STEP(InitializeExtraObjectiveProviders);
SPADES_LAUNCH_STEP(LoadGameData);
SPADES_LAUNCH_STEP(LoadObjectives);
SPADES_LAUNCH_STEP(LoadInventory);
SPADES_LAUNCH_STEP(LoadStatistics);
SPADES_LAUNCH_STEP(LoadAnalyticsHistory);
SPADES_LAUNCH_STEP(LoadOfflineLeague);
SPADES_LAUNCH_STEP(InitializeAestheticsManagers);
SPADES_LAUNCH_STEP(PreloadAssetbankLoadingStep);
SPADES_LAUNCH_STEP(InitializeAdvancedDebugLogger);

#undef SPADES_LAUNCH_STEP

// The announcements whose assets the start-up begins to load, in that order.
std::vector<std::string> PreloadedAnnouncementIds();

}  // namespace Tarnwick::SceneManagement::Loading::Steps

/*
 * Puts a test into a known state and undoes it afterwards. The constructor points the process-wide
 * data folders, asset system and platform log at objects owned by the fixture, and the destructor
 * puts back what was there before. Tests write files under the streaming folder, add locations to
 * the system under generated keys, then call the code under test and read the captured lines back
 * through Errors() and Warnings(). Log lines sit behind a mutex, and those readers return copies.
 * An asset manager's handles need the loop to run, so tests drive it through RunFrames.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/assets/AssetManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/io/DataFolders.h"
#include "tests/runtime/io/TempFolder.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/SceneManager.h"

namespace AssetTests {

// A headless loop, a fresh asset system and manager, a streaming folder of the test's own, and the
// platform log captured.
class AssetFixture {
public:
    AssetFixture() {
        // A folder of its own: ctest runs tests in parallel processes, whose objects may share addresses.
        root = folder.Path();
        std::filesystem::create_directories(root / "streaming");
        // An empty `saved` records that no folders were set, and the destructor then clears them
        // instead of restoring a value.
        if (Runtime::DataFolders::HasCurrent()) saved = Runtime::DataFolders::Current();
        Runtime::DataFolders::SetCurrent(Runtime::DataFolders(root / "persistent", root / "streaming", root / "temp"));
        previousSystem = Runtime::AssetSystem::Install(system);
        Tarnwick::ProcessState::ResetForTests();
        // The sink captures `this`, so it has to be replaced before `lines` and `mutex` are
        // destroyed; the destructor body does that, and members go only after the body has ended.
        previousSink = Runtime::PlatformLog::SetSink([this](Runtime::LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex);
            lines.push_back({level, std::string(text)});
        });
        scene = &loop.Scenes().CreateScene("Test");
    }
    ~AssetFixture() {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::PlatformLog::SetSink(previousSink);
        Runtime::AssetSystem::Install(previousSystem);
        if (saved)
            Runtime::DataFolders::SetCurrent(*saved);
        else
            Runtime::DataFolders::ClearCurrent();
    }

    // Missing parent folders are made first, since opening a stream does not create them. The
    // temporary stream closes at the end of its statement, so the text can be read as soon as this
    // returns.
    void WriteFile(const std::string& relative, const std::string& text) {
        auto path = root / "streaming" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::vector<std::string> Errors() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& [level, text] : lines)
            if (level == Runtime::LogLevel::Error) out.push_back(text);
        return out;
    }
    std::vector<std::string> Warnings() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& [level, text] : lines)
            if (level == Runtime::LogLevel::Warning) out.push_back(text);
        return out;
    }
    // Lets a test count the lines of its next step alone.
    void ClearLog() {
        std::lock_guard lock(mutex);
        lines.clear();
    }
    // A template location under a fresh key.
    Runtime::AssetReference AddTemplate(const std::string& address, const std::string& templateId,
                                        std::vector<std::string> dependencies = {}, std::vector<std::string> labels = {}) {
        Runtime::AssetLocation location;
        // The returned reference carries this same key, which ties it to the location added to the
        // system.
        location.key = NextKey();
        location.address = address;
        location.kind = Runtime::AssetKind::Template;
        location.path = templateId;
        location.dependencies = std::move(dependencies);
        location.labels = std::move(labels);
        system->AddLocation(location);
        return Runtime::AssetReference(location.key, address);
    }
    Runtime::AssetReference AddData(const std::string& address, const std::string& path, std::vector<std::string> labels = {}) {
        Runtime::AssetLocation location;
        location.key = NextKey();
        location.address = address;
        location.kind = Runtime::AssetKind::DataAsset;
        location.path = path;
        location.labels = std::move(labels);
        system->AddLocation(location);
        return Runtime::AssetReference(location.key, address);
    }
    std::string NextKey() {
        char text[64];
        // The counter is raised first and padded to twelve digits, so the first key ends in
        // 000000000001 and the second in 000000000002. Keys are unique within one fixture, not
        // between fixtures.
        std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", ++keyCounter);
        return text;
    }

    // Declared first and therefore destroyed last, after the loop and the asset system.
    RuntimeTests::TempFolder folder;
    std::filesystem::path root;
    std::optional<Runtime::DataFolders> saved;
    std::shared_ptr<Runtime::AssetSystem> system = std::make_shared<Runtime::AssetSystem>();
    std::shared_ptr<Runtime::AssetSystem> previousSystem;
    Runtime::PlatformLog::Sink previousSink;
    std::mutex mutex;
    std::vector<std::pair<Runtime::LogLevel, std::string>> lines;
    int keyCounter = 0;
    Runtime::FrameLoop loop;
    Runtime::Scene* scene = nullptr;
};

}  // namespace AssetTests

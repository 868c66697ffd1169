/*
 * Drives a tab controller through real button clicks and frames, and checks which pages are built,
 * which one stays active, how the buttons are tinted and which button name is remembered. The
 * fixture puts a memory store and a service container into process-wide slots, and registers page
 * templates whose build callbacks count into a map. Each test makes a controller, runs a frame so
 * that it starts, and then reads the object tree, the store and the counters. The store outlives a
 * controller, and so carries a selection on to the next one.
 */
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/core/GameSystems.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/assets/SceneTemplate.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Button.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/tabs/panels/TabButton.h"
#include "ui/tabs/panels/TabPanel.h"
#include "ui/tabs/panels/TabPanelController.h"

namespace {

using Tarnwick::UI::TabButton;
using Tarnwick::UI::TabPanelController;

// Keeps the container it is given and counts the hand-overs, so a test can tell a page that is
// injected once from one that is injected again at each selection.
class CountingPage : public TabPanel {
public:
    void Inject(std::shared_ptr<Tarnwick::IGameSystemsContainer> gameSystems, Tarnwick::Spades::PopupBase*) override {
        ++injected;
        services = std::move(gameSystems);
    }
    int injected = 0;
    std::shared_ptr<Tarnwick::IGameSystemsContainer> services;
};

const Runtime::Color White{1, 1, 1, 1};
const Runtime::Color Grey{0.5f, 0.5f, 0.5f, 1};

class TabPanelControllerTest : public testing::Test {
protected:
    using NoData = std::map<std::string, std::shared_ptr<const Runtime::DataAsset>, std::less<>>;

    TabPanelControllerTest() {
        loop.Scenes().CreateScene("Test");
        // SetShared hands back the store it replaces, which the destructor needs in order to put
        // it back.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        Tarnwick::GameSystems::SetContainer(services);
        for (const char* id : {"Page.Console", "Page.Stats", "Page.Logs"}) {
            // The callback copies the pointer `id`, which stays valid because it points to a
            // string literal, and reaches the counters through `this`, so no page may be built
            // from these templates once the fixture is gone.
            registry->Register(id, [this, id](Runtime::GameObject& root) {
                root.AddComponent<CountingPage>();
                ++made[id];
            });
            pages[id] = std::make_shared<Runtime::SceneTemplate>(id, registry, NoData{});
        }
        // Adds no component, so an object made from this template has no TabPanel for the
        // controller to find.
        registry->Register("Page.Plain", [](Runtime::GameObject&) {});
        pages["Page.Plain"] = std::make_shared<Runtime::SceneTemplate>("Page.Plain", registry, NoData{});
    }
    ~TabPanelControllerTest() override {
        // Both slots are process-wide and would leak into the next test. This body runs before the
        // members are destroyed, so the slots let go while the container and the store still
        // exist.
        Tarnwick::GameSystems::SetContainer(nullptr);
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // A controller with a button per page, in order; it starts at the next frame.
    TabPanelController& MakeController(std::initializer_list<std::pair<const char*, const char*>> buttons) {
        auto& object = Runtime::GameObject::Create("Console");
        auto& controller = object.AddComponent<TabPanelController>();
        auto& row = Runtime::GameObject::Create("Buttons", &object);
        auto& panels = Runtime::GameObject::Create("Panels", &object);
        controller.tabButtons = Runtime::Ref<Runtime::GameObject>(&row);
        controller.tabPanels = Runtime::Ref<Runtime::GameObject>(&panels);
        for (const auto& [name, page] : buttons) {
            // Buttons become children of the row in list order, and ButtonOf relies on that order
            // for its index.
            auto& buttonObject = Runtime::GameObject::Create(name, &row);
            buttonObject.AddComponent<Runtime::Button>();
            auto& tab = buttonObject.AddComponent<TabButton>();
            // `at` throws for a page the fixture did not register, so a misspelt name stops the
            // test here.
            tab.tabTemplate = pages.at(page);
            tab.SetTabController(&controller);
        }
        return controller;
    }
    static Runtime::Button& ButtonOf(TabPanelController& controller, std::size_t index) {
        return *controller.tabButtons->GetChild(index)->GetComponent<Runtime::Button>();
    }
    // Reads each child's own active flag in child order. That is the order in which the objects
    // were added under the panels object, not the order of the buttons, so an object added before
    // the first page takes index 0.
    static std::vector<bool> ActivePages(TabPanelController& controller) {
        std::vector<bool> active;
        for (Runtime::GameObject* page : controller.tabPanels->Children()) active.push_back(page->ActiveSelf());
        return active;
    }
    // The stored value is the name of the button's object, such as "StatsTab", and not the id of
    // its page.
    std::string Stored() const { return store->GetString("TabPanelController.lastSelectedTabPanel"); }

    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<Tarnwick::ServiceLocatorContainer> services = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    std::shared_ptr<Runtime::TemplateRegistry> registry = std::make_shared<Runtime::TemplateRegistry>();
    std::map<std::string, std::shared_ptr<const Runtime::SceneTemplate>> pages;
    std::map<std::string, int> made;
};

TEST_F(TabPanelControllerTest, PagesAreMadeOnFirstUseOnceAndTheSelectedButtonIsAtFullColour) {
    auto& controller = MakeController({{"ConsoleTab", "Page.Console"}, {"StatsTab", "Page.Stats"}});
    // The controller starts in this frame: it picks a tab, builds that tab's page and stores the
    // button's name.
    loop.RunFrames(1);
    EXPECT_EQ(made["Page.Console"], 1) << "nothing stored: the first tab";
    EXPECT_EQ(made["Page.Stats"], 0) << "pages are made when first selected";
    auto* console = dynamic_cast<CountingPage*>(controller.CreatedPanel(pages["Page.Console"]));
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->injected, 1);
    EXPECT_EQ(console->services, services);
    EXPECT_EQ(ButtonOf(controller, 0).Colors().normalColor, White);
    EXPECT_EQ(ButtonOf(controller, 1).Colors().normalColor, Grey);
    EXPECT_EQ(Stored(), "ConsoleTab");

    // The clicks go to tabs 1, 1, 0 and 1. The second selects the tab that is already current, and
    // the last two return to pages that exist, so none of these three may build or inject again.
    ButtonOf(controller, 1).Click();
    ButtonOf(controller, 1).Click();
    ButtonOf(controller, 0).Click();
    ButtonOf(controller, 1).Click();
    EXPECT_EQ(made["Page.Stats"], 1);
    EXPECT_EQ(made["Page.Console"], 1);
    EXPECT_EQ(dynamic_cast<CountingPage*>(controller.CreatedPanel(pages["Page.Stats"]))->injected, 1);
    EXPECT_EQ(console->injected, 1);
    EXPECT_EQ(ActivePages(controller), (std::vector<bool>{false, true}));
    EXPECT_EQ(ButtonOf(controller, 0).Colors().normalColor, Grey);
    EXPECT_EQ(ButtonOf(controller, 1).Colors().normalColor, White);
    EXPECT_EQ(ButtonOf(controller, 1).Colors().pressedColor, Runtime::ColorBlock{}.pressedColor)
        << "only the normal colour changes";
    EXPECT_EQ(Stored(), "StatsTab");
}

TEST_F(TabPanelControllerTest, TheLastSelectionIsShownAgainAfterARestart) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Only the first row names a button that exists; the other two must end at the first tab.
    const Case cases[] = {{"StatsTab", "Page.Stats"},
                          {"RemovedTab", "Page.Console"},
                          {"", "Page.Console"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store->SetString("TabPanelController.lastSelectedTabPanel", c.stored);
        made.clear();
        auto& controller = MakeController({{"ConsoleTab", "Page.Console"}, {"StatsTab", "Page.Stats"}});
        loop.RunFrames(1);
        // The size is checked before the next line, because `made[...]` adds an entry for a page
        // that was never built and would change the count.
        EXPECT_EQ(made.size(), 1u);
        EXPECT_EQ(made[c.shown], 1);
        // The old controller is destroyed and a frame is run before the next row makes its own, so
        // that only the store links the rows.
        Runtime::Destroy(controller.GetGameObject());
        loop.RunFrames(1);
    }
}

TEST_F(TabPanelControllerTest, AnOtherObjectBetweenThePagesIsHiddenAndATemplateWithoutAPageIsRefused) {
    auto& controller = MakeController({{"ConsoleTab", "Page.Console"}, {"PlainTab", "Page.Plain"}});
    // Added before the first frame, so the object is already among the pages when the controller
    // starts.
    Runtime::GameObject::Create("Stray", controller.tabPanels.Get());
    loop.RunFrames(1);
    EXPECT_EQ(ActivePages(controller), (std::vector<bool>{false, true})) << "the stray object is hidden";

    RuntimeTest::LogCapture log;
    ButtonOf(controller, 1).Click();
    EXPECT_TRUE(log.AnyErrorContains("\"Page.Plain\" makes no TabPanel"));
    EXPECT_EQ(Stored(), "ConsoleTab") << "the selection stays";
    // The count is taken after another frame and must come to 2: the stray object and the console
    // page.
    loop.RunFrames(1);
    EXPECT_EQ(controller.tabPanels->ChildCount(), 2u) << "the refused page is not left behind";
}

}  // namespace

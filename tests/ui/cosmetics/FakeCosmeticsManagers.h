/*
 * Provides in-memory avatar, card back and table managers for tests. Each one answers questions
 * about its list, locks and unlocks from a FakeKind that the test fills directly, and adds the
 * current choice and an event of its own. A Set call is logged first and then ends if the name is
 * already current; otherwise the name is stored and the event is raised before the call returns.
 * Set does not check that a name is listed or unlocked, so a test can choose anything.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "meta/cosmetics/IAvatarManager.h"
#include "meta/cosmetics/ICardAestheticsManager.h"
#include "meta/cosmetics/ITableAestheticsManager.h"
#include "runtime/core/Event.h"
#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/Texture.h"

namespace CosmeticsFakes {

using DisplayDataPtr = std::shared_ptr<const Tarnwick::GenericDisplayData>;

// A picture of one colour, so that a screenshot tells the items apart.
inline std::shared_ptr<const Runtime::Sprite> Picture(const std::string& name, Runtime::Color color) {
    // The views' tests compare sprites by pointer, so a test should keep the sprite returned here,
    // or go back to the icon of the item, rather than build a second one.
    auto texture = Runtime::Texture::Create(name, 8, 8);
    texture->Fill(color);
    return Runtime::Sprite::Create(name, texture);
}

// A display asset with a picture of its own in `color`, or none.
inline DisplayDataPtr Item(const std::string& name, bool withPicture = true,
                           Runtime::Color color = Runtime::Color(0.3f, 0.5f, 0.8f, 1)) {
    // Without a picture the item is still valid display data that Find returns; only its sprite is
    // null. That differs from an unknown name, for which Find returns null itself.
    auto sprite = withPicture ? Picture(name, color) : nullptr;
    return std::make_shared<const Tarnwick::GenericDisplayData>(
        Tarnwick::GenericDisplayData{name, name + " title", "", sprite});
}

// One kind's list, lock state and unlock pool as the test sets them; the first locked name is the one a
// random unlock grants, so a test knows which.
struct FakeKind {
    // The order matters: lookups and unlocks both go from the front, so the first of two items
    // with the same name wins.
    std::vector<DisplayDataPtr> items;
    std::set<std::string> owned;
    // When this is false, everything counts as unlocked and the managers report their unlock
    // button as disabled.
    bool unlockSwitch = true;
    // Holds each name passed to a Set call, including repeats of the current one that raise no
    // event.
    std::vector<std::string> sets;
    // Counts the calls, including those that found nothing left to unlock.
    int unlocks = 0;

    DisplayDataPtr Find(const std::string& name) const {
        for (const auto& item : items)
            if (item->name == name) return item;
        return nullptr;
    }
    bool IsUnlocked(const std::string& name) const { return !unlockSwitch || owned.count(name) > 0; }
    // Counts listed items only. With three items and one of them owned the result is 2; with the
    // switch off it is 0.
    std::int32_t NumLocked() const {
        return static_cast<std::int32_t>(std::count_if(items.begin(), items.end(),
                                                       [this](const DisplayDataPtr& item) { return !IsUnlocked(item->name); }));
    }
    // With items fox, owl and bare and only fox owned, the first call grants owl, the second bare,
    // and the third returns null with the counter at 3. The current choice is not touched and no
    // event is raised.
    DisplayDataPtr UnlockOne() {
        ++unlocks;
        for (const auto& item : items)
            if (!IsUnlocked(item->name)) {
                owned.insert(item->name);
                return item;
            }
        return nullptr;
    }
};

class FakeAvatarManager final : public Tarnwick::IAvatarManager {
public:
    // A seat that was never set gets an empty entry from operator[], and the result is null unless
    // an item has that same name.
    DisplayDataPtr GetAvatar(AvatarType type) override { return kind.Find(current[type]); }
    std::vector<DisplayDataPtr> GetAllAvatars() override { return kind.items; }
    bool IsUnlocked(const std::string& name) override { return kind.IsUnlocked(name); }
    DisplayDataPtr RandomlyUnlockNewAvatar() override { return kind.UnlockOne(); }
    void SetAvatar(AvatarType type, const std::string& name) override {
        kind.sets.push_back(name);
        // The comparison is made for each seat separately, so an avatar that one seat already has
        // is still a change for another.
        if (current[type] == name) return;
        current[type] = name;
        // Find returns a temporary that lives until Invoke is done, so a handler that needs the
        // data later has to copy the pointer. An unlisted name reaches the handlers as null.
        changed.Invoke(type, kind.Find(name));
    }
    std::int32_t GetNumLocked() override { return kind.NumLocked(); }
    bool IsUnlockButtonEnabled() override { return kind.unlockSwitch; }
    Runtime::Subscription SubscribeAvatarChanged(AvatarChanged handler) override {
        return changed.Subscribe(std::move(handler));
    }
    void UnsubscribeAvatarChanged(Runtime::Subscription& subscription) override { subscription.Unsubscribe(); }

    FakeKind kind;
    std::map<AvatarType, std::string> current;
    Runtime::Event<AvatarType, const DisplayDataPtr&> changed;
};

class FakeCardManager final : public Tarnwick::ICardAestheticsManager {
public:
    DisplayDataPtr GetCard() override { return kind.Find(current); }
    std::vector<DisplayDataPtr> GetAllCards() override { return kind.items; }
    bool IsUnlocked(const std::string& name) override { return kind.IsUnlocked(name); }
    DisplayDataPtr RandomlyUnlockNewCard() override { return kind.UnlockOne(); }
    void SetCard(const std::string& name) override {
        kind.sets.push_back(name);
        if (current == name) return;
        // Stored before the event goes out, so a handler that calls GetCard already gets the new
        // back.
        current = name;
        changed.Invoke(kind.Find(name));
    }
    std::int32_t GetNumLocked() override { return kind.NumLocked(); }
    bool IsUnlockButtonEnabled() override { return kind.unlockSwitch; }
    Runtime::Subscription SubscribeCardAestheticsChanged(CurrentValueChanged handler) override {
        return changed.Subscribe(std::move(handler));
    }
    void UnsubscribeCardAestheticsChanged(Runtime::Subscription& subscription) override { subscription.Unsubscribe(); }

    FakeKind kind;
    std::string current;
    Runtime::Event<const DisplayDataPtr&> changed;
};

class FakeTableManager final : public Tarnwick::ITableAestheticsManager {
public:
    Runtime::Subscription SubscribeTableAestheticsChanged(CurrentValueChanged handler) override {
        return changed.Subscribe(std::move(handler));
    }
    void UnsubscribeTableAestheticsChanged(Runtime::Subscription& subscription) override { subscription.Unsubscribe(); }
    // The name is looked up on each call, so a change the test makes to the list shows at once.
    DisplayDataPtr GetTable() override { return kind.Find(current); }
    std::vector<DisplayDataPtr> GetAllTables() override { return kind.items; }
    bool IsUnlocked(const std::string& name) override { return kind.IsUnlocked(name); }
    DisplayDataPtr RandomlyUnlockNewTable() override { return kind.UnlockOne(); }
    void SetTable(const std::string& name) override {
        kind.sets.push_back(name);
        if (current == name) return;
        current = name;
        changed.Invoke(kind.Find(name));
    }
    std::int32_t GetNumLocked() override { return kind.NumLocked(); }
    bool IsUnlockButtonEnabled() override { return kind.unlockSwitch; }

    FakeKind kind;
    std::string current;
    Runtime::Event<const DisplayDataPtr&> changed;
};

}  // namespace CosmeticsFakes

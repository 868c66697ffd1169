#pragma once

#include <map>
#include <string>

#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

// Raises `onConditionMet` when it is created on an Android device whose API level passes `condition`
// against `targetApiLevel` (with `turnMockOn`, a mock system text stands in for the device's). Other
// platforms, and system texts without a readable "API-" level, never pass.
class AndroidVersionConditional : public Runtime::Component {
public:
    enum class AndroidCondition {
        Is = 0,
        IsNot = 1,
        IsGreaterThan = 2,
        IsNotGreaterThan = 3,
        IsLessThan = 4,
        IsNotLessThan = 5,
        IsEqualToOrGreaterThan = 6,
        IsNotEqualToOrGreaterThan = 7,
        IsEqualToOrLessThan = 8,
        IsNotEqualToOrLessThan = 9,
    };
    enum class AndroidApiLevel {
        Android8_27 = 27,
        Android9_28 = 28,
        Android10_29 = 29,
        Android11_30 = 30,
        Android12_31 = 31,
        Android12L_32 = 32,
        Android13_33 = 33,
    };

    // Not read here: what the listeners of `onConditionMet` act on.
    Runtime::Ref<Runtime::GameObject> targetSceneObject;
    AndroidCondition condition = AndroidCondition::Is;
    int targetApiLevel = 0;
    Runtime::Event<> onConditionMet;
    bool turnMockOn = false;
    AndroidApiLevel mockAndroidVersion = AndroidApiLevel::Android8_27;
    // The system text last read.
    std::string osString;
    std::map<AndroidApiLevel, std::string> mockOsStrings = DefaultMockOsStrings();

    static std::map<AndroidApiLevel, std::string> DefaultMockOsStrings();

    bool ShouldTriggerCondition();

    // The API level written after "API-" in a system text (its two characters), if there is one.
    static bool TryReadApiLevel(const std::string& osText, int& api);

protected:
    void Awake() override;
};

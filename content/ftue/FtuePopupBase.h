#pragma once

#include "runtime/core/Subscription.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizationFormat.h"
#include "ui/localization/LocalizedString.h"
#include "ui/popups/PopupBase.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// What the onboarding popups share: their texts are written when the view is made and again at every
// language change, until the view is destroyed. The flow may show them before the player has seen any
// other screen, so a language picked on the first start must reach them too.
class FtuePopupBase : public PopupBase {
public:
    // Writes every text of the view in the selected language.
    virtual void FillTexts() = 0;

protected:
    void Awake() override;
    void DoDestroy() override;

    // `string` with `arguments` into `text`; nothing when the template left either out.
    static void Write(const Runtime::Ref<Runtime::Text>& text, LocalizedString& string, LocParameters arguments = {});

private:
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades

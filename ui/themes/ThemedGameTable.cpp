/*
 * Puts a theme's five table sprites on the matching images and then has the additional style
 * objects instantiated; a theme without the table style clears the five images instead.
 */
#include "ui/themes/ThemedGameTable.h"

#include "ui/themes/ThemeAssets.h"
#include "ui/themes/ThemeScreenStyleObjects.h"

namespace Tarnwick::Spades {

using namespace ThemeSystem;

void ThemedGameTable::OnThemeChanged(const ThemePtr& targetTheme) {
    if (!ValidateProperties()) return;
    ApplyStyle<ThemeTableSO>(
        targetTheme, "ThemedGameTable: Failed to retrieve theme image.",
        [&](const ThemeTableSO& style) {
            tableVignette->SetSprite(style.tableVignette);
            tableTop->SetSprite(style.tableTopSprite);
            tableBottom->SetSprite(style.tableBottomSprite);
            tableLeft->SetSprite(style.tableLeftSprite);
            tableRight->SetSprite(style.tableRightSprite);
            // Runs inside ApplyStyle's try block, so a ThemeKeyNotFoundError let out of here would
            // also run the fallback and clear the sprites just set.
            TryInstantiateAdditionalStyleObject(targetTheme);
        },
        [&] {
            for (auto* image :
                 {tableVignette.Get(), tableTop.Get(), tableBottom.Get(), tableLeft.Get(), tableRight.Get()})
                image->SetSprite(nullptr);
        });
}

}  // namespace Tarnwick::Spades

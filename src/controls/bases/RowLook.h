#pragma once

#include "shell/theme/Builders.h"

namespace RidizuZO {

/// Greys out the icon and the label of a `SettingRow`, or restores them.
inline void SetRowLook(const SceneObject& row, bool isEnabled) {
    row.Find("Text")->Require<Text>().SetColor(isEnabled ? theme::TextColor : theme::TextDisabled);
    if (const SceneObject* icon = row.Find("Icon")) {
        icon->Require<Image>().SetColor(isEnabled ? theme::IconColor : theme::TextDisabled);
    }
}

}  // namespace RidizuZO

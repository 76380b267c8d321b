#pragma once

#include "controls/bases/PlayMenuButton.h"
#include "shell/widgets/ZorvixScrollbar.h"

namespace RidizuZO {

/// The groups of the advanced settings. Each number is the group's bit in the setting that says which are open.
enum class AdvancedSettingType { ScreenAdjust, ThreeDAdjust, ImageAdjust, PlayAdjust };

/// Opens the advanced settings, a scrolling list of groups that fold. The panel is shorter while all are folded.
class AdvancedPageManager final : public PlayMenuButton {
public:
    /// The panel's reset button acts on all the controls below `resetRoot`.
    explicit AdvancedPageManager(SceneObject& resetRoot)
        : PlayMenuButton(SettingPanelType::AdvanceSetting), _resetRoot(resetRoot) {}

    static bool IsAdvanceSettingBoxExpand(AdvancedSettingType group);
    static void SaveAdvanceSettingExpand(AdvancedSettingType group, bool isExpanded);
    static bool GetAnySettingBoxIsOn();

private:
    void Start() override;
    void OnButtonClicked() override;

    void JudgeNeedShrink();
    /// Scrolls back to the top of the group that is in view.
    void MoveContent();

    Ref<SceneObject> _resetRoot;
};

/// The header of a group, and the first child of the group's box: a column with a mask and a layout element.
class AdvanceSettingItemScript final : public SpriteButtonBehaviour {
public:
    AdvanceSettingItemScript(AdvancedSettingType type, SceneObject& arrow) : _settingtype(type), _icon(arrow) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void ExpandItem(bool expand, bool animate);

    AdvancedSettingType _settingtype;
    Ref<SceneObject> _icon;
    Tween _layoutTween;
};

class AdvancedSettingScrollbar final : public ZorvixScrollbar {
public:
    using ZorvixScrollbar::ZorvixScrollbar;

private:
    bool NeedShow() override { return AdvancedPageManager::GetAnySettingBoxIsOn() && ZorvixScrollbar::NeedShow(); }
};

/// Fills a menu with the header and the list, whose content is "AllSetting/Mask/Content".
void BuildAdvancedSetting(SceneObject& panel, SceneObject& resetRoot);

}  // namespace RidizuZO

#pragma once

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

class SpriteButton;

/// Opens and closes the settings panel, which is made when it is first wanted. It sits in the menu bar.
class GlobalSettingManager final : public SceneSingleton<GlobalSettingManager> {
public:
    /// `globalBarBlackMask` covers the bar while a prompt, a search or a selection needs the user's attention.
    GlobalSettingManager(SceneObject& openButton, SceneObject& globalBarBlackMask);

    void OpenGlobalSetting(bool show);
    bool IsOpen() const { return _panel && _panel->IsActiveSelf(); }

    void ShowGlobalBarBlackMask(bool show) { _globalBarBlackMask->SetActive(show); }

private:
    void SingletonAwake() override;

    bool OnBackButtonClick();
    void OnIsHomeInterfaceChange(bool isHome);

    Ref<SceneObject> _openButton;
    Ref<SceneObject> _globalBarBlackMask;
    Ref<SceneObject> _panel;
};

/// Adds the settings button, with the manager and its mask, to the end of the menu bar's row.
void AddGlobalSettings(SceneObject& bar);

/// The template of "GlobalSetting", which stands over the middle of the browser.
void BuildGlobalSetting(SceneObject& panel);

}  // namespace RidizuZO

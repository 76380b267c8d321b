/*
 * Adds the settings button to the menu bar and opens or closes the settings panel from it. A click
 * goes from the button to the manager, which switches the panel and raises `OnShowGlobalSetting`;
 * the button takes its selected look from that event. The manager also closes the panel on Back or
 * on leaving the home interface, and dims the bar when other parts of the shell ask for it.
 */
#include "shell/settings/GlobalSettingManager.h"

#include "foundation/ActionManager.h"
#include "foundation/helpers/SceneObjects.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace RidizuZO {
namespace {

class GlobalSettingButton final : public SpriteButtonWithTipBehaviour {
    void Awake() override {
        SpriteButtonWithTipBehaviour::Awake();
        // Following the event and not the click keeps the button right when the panel is closed by
        // Back or by leaving home.
        ActionManager::OnShowGlobalSetting.Subscribe(this, [this](bool show) { _spriteButton->SetIsSelected(show); });
    }

    void OnButtonClicked() override {
        SpriteButtonWithTipBehaviour::OnButtonClicked();
        GlobalSettingManager& manager = *GlobalSettingManager::Singleton();
        manager.OpenGlobalSetting(!manager.IsOpen());
    }
};

}  // namespace

GlobalSettingManager::GlobalSettingManager(SceneObject& openButton, SceneObject& globalBarBlackMask)
    : _openButton(openButton), _globalBarBlackMask(globalBarBlackMask) {}

void GlobalSettingManager::SingletonAwake() {
    using namespace ActionManager;
    // Qualified because this class has a method of the same name, which would hide the event here
    // despite the using directive.
    ActionManager::OnIsHomeInterfaceChange.Subscribe(this, &GlobalSettingManager::OnIsHomeInterfaceChange);
    OnTutorialShow.Subscribe(this, &GlobalSettingManager::ShowGlobalBarBlackMask);
    OnSearchBarSelect.Subscribe(this, &GlobalSettingManager::ShowGlobalBarBlackMask);
    OnFileDeleteSelecting.Subscribe(this, [this] { ShowGlobalBarBlackMask(true); });
    OnFileUnShortcutSelecting.Subscribe(this, [this] { ShowGlobalBarBlackMask(true); });
    // Ends both kinds of selection above. The mask is simply on or off and counts no requests, so
    // the latest event wins.
    OnFileNormalState.Subscribe(this, [this] { ShowGlobalBarBlackMask(false); });
}

void GlobalSettingManager::OpenGlobalSetting(bool show) {
    if (show) {
        // Back is listened to only while the panel is open, so that it does not take presses meant
        // for others.
        ActionManager::OnBackButtonDown.Subscribe(this, &GlobalSettingManager::OnBackButtonClick);
    } else {
        ActionManager::OnBackButtonDown.Unsubscribe(this);
    }
    if (!_panel) {
        _panel =
            HelperScript::CreateSceneObject({"GlobalSetting", BuildGlobalSetting}, Object().Parent(), "GlobalSetting");
        // Takes the manager's own place in the row, so that the manager and its mask come after
        // the panel.
        _panel->SetSiblingIndex(Object().SiblingIndex());
    }
    _panel->SetActive(show);
    // Raised after the switch, so that a handler asking `IsOpen` gets the new state.
    ActionManager::OnShowGlobalSetting.Raise(show);
}

bool GlobalSettingManager::OnBackButtonClick() {
    OpenGlobalSetting(false);
    return true;
}

// Without the `IsOpen` check, leaving home before the panel was ever wanted would build it just to
// hide it.
void GlobalSettingManager::OnIsHomeInterfaceChange(bool isHome) {
    _openButton->SetActive(isHome);
    if (!isHome && IsOpen()) OpenGlobalSetting(false);  // The bar goes to the play panel, and would take it along.
}

void AddGlobalSettings(SceneObject& bar) {
    auto& button = IconButton(bar, "GlobalSettingButton", theme::icons::Settings, {},
                              {.selection = Selection::Toggles, .tip = "Global Settings"_term});
    // The button looks up the manager only when clicked, so it can be added before the manager
    // exists.
    button.Object().Add<GlobalSettingButton>();

    auto& manager = Area(bar, "GlobalSettingManager", {.floats = true});
    auto& mask =
        Box(manager, "GlobalBarBlackMask", Whole, {.color = theme::Scrim, .radius = theme::Round, .isSolid = true});
    mask.Object().SetActive(false);
    manager.Add<GlobalSettingManager>(button.Object(), mask.Object());
}

}  // namespace RidizuZO

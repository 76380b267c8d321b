#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/CoroutineManager.h"
#include "platform/core/Ref.h"
#include "textentry/field/InputFieldTemplate.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

class PopupAnimation;
class SpriteButton;
class ZorVixInputField;

/// Adds a PC by its address: the panel that takes the address and a name, and the login that probes the address and
/// saves the PC once it answers. The panel is made on first use and kept. Main thread, except where said.
class QuillcastLoginManager final : public SceneSingleton<QuillcastLoginManager> {
public:
    enum class InputFieldType { Host, ServerName };

    /// How a field shows that it takes the keys: its ring shows and its icon takes the accent.
    using FieldLook = LoginFieldParts;

    struct Slots {
        Ref<ZorVixInputField> host;
        Ref<ZorVixInputField> serverName;
        FieldLook hostLook;
        FieldLook serverNameLook;
        Ref<SpriteButton> sureButton;
        Ref<SceneObject> sureText;
        Ref<SceneObject> loadingImage;
        Ref<SpriteButton> cancelButton;
    };

    explicit QuillcastLoginManager(Slots slots) : _slots(std::move(slots)) {}

    /// Opens the panel, with the host that was last confirmed typed in again, and the name of the last try unless
    /// that PC was saved.
    static void ShowQuilcastLoginUI();
    /// Closes the panel, if it is open. A login that runs goes on, and still enters the PC.
    static void HideIfShown();
    /// Any thread.
    static bool IsShown() { return _isShown; }

    /// Starts a login with what was typed: the host without any blank, the name without blanks around it.
    void LoginQuillcast(const std::string& typedHost, const std::string& typedName);

    /// The address and name that a login goes by: every blank of the host goes, and a PC without a name takes its
    /// address.
    struct Login {
        std::string ip;
        std::string hostname;
    };
    static Login Tidy(const std::string& typedHost, const std::string& typedName);

    /// Probes the address, saves the PC as added by hand once it answers, then calls `onEntered` on the main thread;
    /// `onFailed` there otherwise, after the tip.
    static Job<> LoginQuillcastCoroutine2(Login login, std::function<void()> onEntered, std::function<void()> onFailed);

    void ShowQuillcastLoginUI();
    void HideQuilcastLoginUI();
    /// Closes the panel; opened from the network channel, that also returns to its list of servers.
    void Cancel();
    void SetInputField(InputFieldType type);

private:
    void SingletonAwake() override;
    void OnDisable() override;
    void Update() override;

    void AddKeyboardEvent();
    void RemoveKeyboardEvent();
    void OnVRKeyboardButtonDown(const std::u16string& key);
    void OnBackspaceKeyClick();
    void OnEnterKeyClick();
    ZorVixInputField& Selected() const;
    void SetSureButtonStatus();
    void ShowLoadingImage(bool show);
    void StartLogin();

    static inline std::atomic<bool> _isShown = false;
    Slots _slots;
    InputFieldType _curInputFieldType = InputFieldType::Host;
    bool _isLoading = false;
    bool _isNameTaken = false;  // The name typed went to a PC that was saved.
    Handle _loginCoroutine2;
};

}  // namespace RidizuZO

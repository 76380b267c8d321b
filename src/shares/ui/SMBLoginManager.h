#pragma once

#include <array>
#include <optional>
#include <string>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/CoroutineManager.h"
#include "platform/ui/graphics/Text.h"
#include "textentry/field/InputFieldTemplate.h"

namespace RidizuZO {

class SpriteButton;
class ZorVixInputField;

/// The floating panel in which the user adds an SMB server by its address (the server form) or signs in to the server
/// being entered (the credentials form), typing on the VR keyboard or a real one. It is made on first use, and the
/// browse that follows its OK closes it or keeps it open. Main thread.
class SMBLoginManager final : public SceneSingleton<SMBLoginManager> {
public:
    enum class InputFieldType { Username, Password, Host, ServerName };

    using Field = LoginFieldParts;

    struct Slots {
        Ref<Text> title;
        std::array<Field, 4> fields;  ///< By `InputFieldType`.
        Ref<SceneObject> forms;       ///< Shows one form at a time, and slides between them.
        Ref<SceneObject> serverForm;
        Ref<SceneObject> credentialsForm;
        Ref<SpriteButton> remember;
        Ref<SpriteButton> showPassword;
        Ref<SpriteButton> sure;
        Ref<SpriteButton> cancel;
        Ref<SceneObject> sureText;
        Ref<SceneObject> loading;
    };

    explicit SMBLoginManager(Slots slots) : _slots(std::move(slots)) {}

    /// With `advanced`, the server form; else the credentials form for the server being entered.
    void ShowSMBLoginUI(bool advanced);
    /// Closes at once, without going back to the device list.
    void HideSMBLoginUI();
    /// True slides from the server form to the credentials; false back, to the device list.
    void PasswordAnimation(bool isShowPassword);
    void ShowLoadingImage(bool show);
    void LoginSMB();
    void Cancel();
    void SetInputField(InputFieldType type);

    bool IsAdvanceMode() const { return _isAdvanceMode; }
    InputFieldType SelectedField() const { return _curInputFieldType; }

    /// The host as typed, as a device id: "10.0.0.5", or "10.0.0.5:4450" off the usual port. None when it is not in
    /// a usable form. Names are resolved to their first IPv4 address, for at most 3 s. Any thread.
    static std::optional<std::string> ResolveDeviceId(const std::string& typed);

private:
    void SingletonAwake() override;
    void Update() override;
    void OnDisable() override;

    void TypeKey(const std::u16string& value);
    void Backspace();
    void Enter();
    void RefreshSure();
    void Close();
    void ShowForm(bool isServerForm, bool slides);
    void Subscribe();
    ZorVixInputField& Input(InputFieldType type) const;

    Slots _slots;
    InputFieldType _curInputFieldType = InputFieldType::Host;
    bool _isAdvanceMode = false;
    bool _isServerForm = true;
    Tween _slide;
    bool _isLoading = false;
    bool isPasswordSaved = true;
    bool isPasswordCanShow = false;
    Handle _loginCoroutine2;
};

/// Builds the panel, inactive, and shows it whenever the network interface asks. `browser` is the middle column.
void BuildSMBLoginHost(SceneObject& browser);

}  // namespace RidizuZO

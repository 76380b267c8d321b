#pragma once

#include <string>

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/graphics/Text.h"
#include "textentry/field/InputFieldTemplate.h"

namespace RidizuZO {

class PopupAnimation;
class SpriteButton;
class ZorVixInputField;

/// The floating panel that adds a WebDAV server by its address (server form: address and an optional name), or
/// takes the user name and password that a server asked for (credentials form). It follows `WebDavLoginEvents` and
/// the hub's request for the WebDAV login; the listing tells it how a login went. Main thread.
class WebDavLoginScript final : public Component {
public:
    enum class InputFieldType { Username, Password, Host, ServerName };

    struct Slots {
        Ref<ZorVixInputField> host, serverName, userName, password;
        LoginFieldParts hostField, serverNameField, userNameField, passwordField;
        Ref<Text> title;
        Ref<SpriteButton> okButton, cancelButton, rememberToggle, showPasswordToggle;
        Ref<SceneObject> spinner;
    };

    explicit WebDavLoginScript(Slots slots) : _slots(std::move(slots)) {}

    void ShowWebDavLoginUI(bool advanced);
    void HideWebDavLoginUI();
    /// True: the credentials form; false: back to the server form and the device list.
    void PasswordAnimation(bool isShowPassword);
    void ShowLoadingImage(bool show);
    void LoginWebDav();
    void OnCancel();

    /// The server address as it is entered: without blanks and trailing '/'; a user name and password written in it
    /// are taken out into `user` and `password`. Empty when it is not an http or https address.
    struct Address {
        std::string id;
        std::string user;
        std::string password;
    };
    static Address TidyAddress(const std::string& typed);

private:
    void Awake() override;
    void OnDisable() override;

    void Select(InputFieldType type);
    ZorVixInputField& Selected() const;
    void LayOut(bool serverForm);
    void RefreshOkButton();
    void OnEnter();
    void SubscribeKeyboard();

    Slots _slots;
    InputFieldType _selected = InputFieldType::Host;
    bool _isLoading = false;
};

/// Builds the panel, inactive, under the browser.
void BuildWebDavLoginPanel(SceneObject& browser);

}  // namespace RidizuZO

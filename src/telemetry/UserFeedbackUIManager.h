#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/analytics/HelpDesk.h"
#include "platform/core/Term.h"
#include "telemetry/feedback/UserFeedbackMenus.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

namespace RidizuZO {

class SpriteButton;
class PopupAnimation;
class FeedbackKeyboard;

NAMED_ENUM(SelectedFieldType, None, Menu1, Menu2, Email, Content);

/// The feedback form: the user picks a category and, for four of them, a detail, types an e-mail address and a
/// description on the form's own keyboard, and sends a ticket to the help desk, with the logs attached while the
/// attachment switch of the settings is on.
///
/// The form is the object "UserFeedBackUI", made once by `ShowForm` beside the home and play interface and shown again
/// by it. It talks to the help desk of the settings; while that address is empty there is no form to open. Whatever
/// fails ends in the tip "Tips Submit Failed" with everything that the user typed kept. Main thread.
class UserFeedbackUIManager final : public SceneSingleton<UserFeedbackUIManager> {
public:
    enum class InitialisationStatus { NotInitialised, InProgress, Initialised, Failed };

    struct Slots {
        Ref<SceneObject> panel;  ///< What appears and disappears; the rest of the object stays for the help desk.
        Ref<UserFeedbackMenu1Manager> menu1;
        Ref<SceneObject> menu2Slot;  ///< Holds the second menu, whose behaviour changes with the category.
        Ref<SpriteButton> emailButton, contentButton, sureButton;
        Ref<SceneObject> emailBorder, contentBorder;
        Ref<Image> emailIcon;
        Ref<Text> emailText, contentText;
        Ref<SceneObject> cancelPanel, submitPanel;
        Ref<FeedbackKeyboard> keyboard;
    };

    explicit UserFeedbackUIManager(Slots slots);
    ~UserFeedbackUIManager() override;

    /// Whether there is a help desk to write to, and so a form to open.
    static bool IsAvailable();
    /// Makes the form if there is none yet, and shows it.
    static void ShowForm();

    UserFeedbackMenu1 Menu1Type() const { return _menu1Type; }
    void SetMenu1Type(UserFeedbackMenu1 category);
    const Term& Menu2String() const { return _menu2String; }
    void SetMenu2String(const Term& detail);
    const std::string& EmailText() const { return _emailStr; }
    const std::string& ContentText() const { return _contentStr; }

    void OnSelectedFieldChanged(SelectedFieldType field);
    void SetEmailText(std::string text);
    void SetContentText(std::string text);
    void SetMenu2AndSureButtonStatus();
    bool CanSendEmail() const;
    static bool IsEmailFormat(std::string_view text);

    /// Checks the e-mail address, and sends the ticket.
    void SubmitFeedback();
    void OnCancelButtonClicked();
    void OnCancelPanelYesClicked();
    void OnCancelPanelNoClicked();
    void OnSubmitPanelOKClicked();
    bool OnBackButtonClick();
    void OnQuillcastVideoPlay();
    /// The end of every failure to send: the tip, and the form hidden with what the user typed still in it.
    void ShowFeedBackFaildTip();

    // What the keyboard tells.
    void OnKeyText(const std::string& text);
    void OnBackspace();
    void OnAccentChosen(const std::string& letter, const std::string& accent);
    void OnEnter();
    void OnKeyboardHidden();

    InitialisationStatus Status() const { return _status; }
    /// Whether a ticket is on its way.
    bool IsSending() const { return _isSending; }

    static constexpr std::size_t EmailLimit = 40;  ///< The e-mail takes a character while it holds at most this many.
    static constexpr std::size_t ContentLimit = 150;  ///< The same for the description.

private:
    void SingletonAwake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsShown() const;
    void Show();
    void Hide();
    void ResetForm();
    void BuildMenu2();
    IMenu2Interface* Menu2() const;
    void ShowKeyboard(bool show);
    std::string ComposeMessage() const;
    Routine WaitToConfirmCancel();

    // The help desk.
    void InitHelpDesk();
    Routine CoreInit();
    void SendRequest(const std::string& email, const std::string& userName, const std::string& message);
    Routine UploadMultipleAttachmentsForNewReq(bool withAttachment);

    Slots _slots;
    UserFeedbackMenu1 _menu1Type = UserFeedbackMenu1::SelectCategory;
    Term _menu2String;
    std::string _emailStr;
    std::string _contentStr;
    SelectedFieldType _selected = SelectedFieldType::None;

    std::unique_ptr<platform::HelpDesk> _helpDesk;
    InitialisationStatus _status = InitialisationStatus::NotInitialised;
    std::optional<platform::HelpDesk::Settings> _settings;
    std::optional<platform::HelpDesk::Ticket> _pendingTicket;
    bool _isSending = false;
};

/// The form's template.
void BuildUserFeedbackUI(SceneObject& root);

}  // namespace RidizuZO

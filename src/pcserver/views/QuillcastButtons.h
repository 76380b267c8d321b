#pragma once

#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shares/NetworkUIManager.h"
#include "shell/back/BackEventBehaviour.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"

/// The small behaviours that tie the pages of the PC channel together. None keeps state beyond its own object.
namespace RidizuZO {

/// Shows the page of the PC channel that fits: the list of PCs, the page of choices of one, or its files.
class QuillcastPages final : public Component {
public:
    /// What the page of choices shows of its PC.
    struct SelectSlots {
        Ref<Text> pcName;
        Ref<Image> desktopImage;
        Ref<SceneObject> lock;  ///< On the picture of a PC that asks for a PIN first.
        Ref<Image> loading;     ///< In place of the picture while the PC is asked.
    };
    struct Slots {
        Ref<SceneObject> list;
        Ref<SceneObject> select;
        Ref<SceneObject> files;
        SelectSlots page;
    };

    explicit QuillcastPages(Slots slots) : _slots(std::move(slots)) {}

private:
    void Awake() override;
    void Update() override;
    void Apply();
    void SetSelectPageIcon(DesktopIcon icon);
    void SetDesktopLoading(bool show);

    Slots _slots;
};

/// Opens the login panel for a PC that is not found by itself. Shown on the list of PCs only.
class AddQuillcastServerScript final : public SpriteButtonBehaviour {
    void Awake() override;
    void OnButtonClicked() override;
    void NeedShowButton();
};

/// "All files" or "Folders" of a PC, with the page that it shows.
class QuillcastFileTabButton final : public GroupSpriteButtonBehaviour<QuillcastFileTab> {
public:
    QuillcastFileTabButton(QuillcastFileTab tab, SceneObject& page)
        : GroupSpriteButtonBehaviour(tab), _currentRoot(page) {}

private:
    void Awake() override;
    void SetButtonStatus() override;
    QuillcastFileTab GetCurrentType() override;
    void SetCurrentType() override;

    Ref<SceneObject> _currentRoot;
};

/// Streams the PC's screen, after the pairing client has checked that the PC knows the headset.
class QuillcastDesktopButton final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

class QuillcastFilesButton final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

class QuillcastDisconnectButton final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

/// Back on the page of choices returns to the list of PCs.
class QuillcastSelectScript final : public BackEventBehaviour {
public:
    bool OnBackButtonClick() override;
};

/// Shows or hides how to use the PC program.
class QuillcastInfoButton final : public SpriteButtonBehaviour {
public:
    explicit QuillcastInfoButton(SceneObject& howToUseInfo) : _howToUseInfo(howToUseInfo) {}

private:
    void OnButtonClicked() override;
    void ShowInfo(bool show);

    Ref<SceneObject> _howToUseInfo;
};

/// Reads the PC folder on show again from its first page, keeping the path and the trail.
class QuillcastDirectoryRefresh final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

/// Shows how the controllers work a PC's desktop. The guide is made once, as the button wakes, and kept.
class QuillcastControllerMapScript final : public SpriteButtonBehaviour {
    void Awake() override;
    void OnButtonClicked() override;
    void OnCloseClick();

    Ref<SceneObject> _controllerMapObj;
    Ref<SpriteButton> _closeButton;
};

}  // namespace RidizuZO

#pragma once

#include "rooms/MultiPlayerManager.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"

namespace platform {
class Text;
}

namespace RidizuZO {

class SpriteButton;
class PopupAnimation;

NAMED_ENUM(CreateRoomStatus, Configuring, Creating, Closed);

/// The creation panel: a name, a scene, the privacy and who chooses the video. Confirming asks the device API for
/// the room, and the answer joins it as its owner. Main thread.
class CreateRoomScript final : public Component {
public:
    struct Slots {
        Ref<Text> nameText;
        Ref<SpriteButton> sureButton;
        Ref<SpriteButton> cancelButton;
        Ref<SceneObject> loadingImage;
    };
    explicit CreateRoomScript(Slots slots) : _slots(std::move(slots)) {}

    RoomPrivacy roomPrivacy = RoomPrivacy::Public;
    SceneModelNames roomScene = SceneModelNames::CinemaSceneModel_3Cam;
    StreamingType streamingType = StreamingType::OnlyMe;
    CreateRoomStatus createRoomStatus = CreateRoomStatus::Closed;

    void OnSubmit();
    void OnCancel();
    /// The panel's own callbacks of the creation request.
    void FinishCreateRoom(const std::string& reply);
    void FailedCreateRoom(int status);

    const std::string& RoomName() const { return _roomName; }
    void SetRoomName(std::string name);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SetCreateRoomButtonStatus(PlayerEnterRoomStatus status);
    void ShowConfiguring();
    void Close();

    Slots _slots;
    std::string _roomName;
};

/// One of the scenes that a room may have.
class CreateRoomSceneItem final : public GroupSpriteButtonBehaviour<SceneModelNames> {
public:
    CreateRoomSceneItem(SceneModelNames scene, CreateRoomScript& panel)
        : GroupSpriteButtonBehaviour(scene), _createRoomScript(panel) {}

private:
    SceneModelNames GetCurrentType() override { return _createRoomScript->roomScene; }
    void SetCurrentType() override { _createRoomScript->roomScene = _currentButtonType; }

    Ref<CreateRoomScript> _createRoomScript;
};

/// The privacy, and who chooses the video: the same kind of choice over two enumerations.
template <class T, T CreateRoomScript::* Field>
class CreateRoomChoice final : public GroupSpriteButtonBehaviour<T> {
public:
    CreateRoomChoice(T value, CreateRoomScript& panel) : GroupSpriteButtonBehaviour<T>(value), _panel(panel) {}

private:
    T GetCurrentType() override { return (*_panel).*Field; }
    void SetCurrentType() override { (*_panel).*Field = this->_currentButtonType; }

    Ref<CreateRoomScript> _panel;
};

using RoomPrivacyItem = CreateRoomChoice<RoomPrivacy, &CreateRoomScript::roomPrivacy>;
using StreamingTypeItem = CreateRoomChoice<StreamingType, &CreateRoomScript::streamingType>;

}  // namespace RidizuZO

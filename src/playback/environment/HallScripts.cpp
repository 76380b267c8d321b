/*
 * Moves the hall so that the chosen seat comes under the viewer, and shows only that row's model.
 * The offset is rebuilt from the seat on each change, then lifted, then turned and applied.
 */
#include "playback/environment/HallScripts.h"

#include "foundation/ActionManager.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "input/recenter/RecenterScript.h"

namespace RidizuZO {

HallScript::HallScript(SceneModelNames sceneModelName, const Offsets& rowOffsets, RowModels models)
    : VideoPlaySceneScript(sceneModelName), _rowOffsets(rowOffsets), _cameraPosModels(std::move(models)) {}

void HallScript::Awake() {
    ActionManager::OnSeatTypeChanged.Subscribe(this, &HallScript::OnSeatTypeChanged);
    VideoPlaySceneScript::Awake();
}

void HallScript::OnSeatTypeChanged(SeatType seat) {
    // Must come first: SetSeatHeight adds to the offset, so lifts would pile up without this
    // reset.
    _offset = _rowOffsets.at(size_t(seat));
    SetSeatHeight(PlayerPrefsSetting::GetSeatHeight());
    RotateSceneModel();
    for (size_t row = 0; row < _cameraPosModels.size(); ++row) _cameraPosModels[row]->SetActive(row == size_t(seat));
}

void HallScript::SetSeatHeight(int level) {
    // Level 2 is neutral; level 0 lifts by 0.5 and level 3 lowers by 0.25.
    const float lift = float(2 - level) * 0.25f;
    _offset.y += lift;
    RecenterScript::Singleton()->SetSceneRootHeight(lift);
}

// The hall turns about the viewer as the screen does, and not about its own root.
void HallScript::RotateSceneModel() {
    VideoPlaySceneScript::RotateSceneModel();
    Object().SetPosition(Euler(0, RecenterScript::Singleton()->GetSceneRootYRotation(), 0) * _offset);
}

}  // namespace RidizuZO

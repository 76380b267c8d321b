/*
 * Shows a picture of one environment on a card and loads that environment when the card is chosen.
 * OnEnable sets the greying afresh, as the user may have joined or left a room since, and starts
 * TakePicture while there is no picture. SceneManager both carries out the choice and tells which
 * scene is current.
 */
#include "playback/environment/menu/CinemaSceneItem.h"

#include "playback/environment/SceneManager.h"
#include "playback/environment/places/PlacePicture.h"
#include "playback/screen/VideoTextureManager.h"
#include "rooms/MultiPlayerManager.h"
#include "shell/theme/Theme.h"

namespace RidizuZO {
namespace {

void SetAlpha(Graphic& graphic, float alpha) {
    graphic.SetColor(graphic.GetColor().WithAlpha(alpha));
}

}  // namespace

CinemaSceneItem::CinemaSceneItem(SceneModelNames scene, Image& sceneImage, Text& sceneText)
    : GroupSpriteButtonBehaviour(scene), _sceneImage(sceneImage), _sceneText(sceneText) {}

void CinemaSceneItem::OnEnable() {
    GroupSpriteButtonBehaviour::OnEnable();
    const bool isInRoom = MultiPlayerManager::Singleton()->IsInRoom();
    _spriteButton->SetDisabled(isInRoom);
    SetAlpha(*_sceneText, isInRoom ? 30.0f / 255 : 1);
    SetAlpha(*_sceneImage, isInRoom ? 50.0f / 255 : 1);
    if (!_sceneImage->HasSprite()) StartRoutine(TakePicture());
}

// Each item takes a frame of its own, since a picture means building the place.
Routine CinemaSceneItem::TakePicture() {
    // The first card, at index 0, waits one frame, and the fourth, at index 3, waits four.
    for (int turn = Object().SiblingIndex(); turn >= 0; --turn) co_await NextFrame();
    _sceneImage->SetTexture(TakePictureOf(_currentButtonType, theme::GridThumbnail));
}

SceneModelNames CinemaSceneItem::GetCurrentType() {
    return SceneManager::Singleton()->ActiveScene();
}

void CinemaSceneItem::SetCurrentType() {
    // The null record leaves what is playing alone. The mesh's height depends on the scene, so it
    // is set in the callback, after the switch.
    SceneManager::Singleton()->LoadScene(_currentButtonType, nullptr, true, true,
                                         [] { VideoTextureManager::Singleton()->SetPlaneTextureMeshHeightByScene(); });
}

}  // namespace RidizuZO

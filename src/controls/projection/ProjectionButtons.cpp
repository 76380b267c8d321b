/*
 * Offers the projection, angle, stereo layout and aspect ratio as groups of buttons, each button
 * standing for one value. SetCurrentType passes that value to the screen, and the screen's events
 * bring the buttons up to date through SetButtonStatus. The three layout groups also raise
 * OnUserChangeTextureType to mark the choice as the user's; the ratio is stored in the record
 * instead.
 */
#include "controls/projection/ProjectionButtons.h"

#include "controls/CurrentMedia.h"
#include "foundation/ActionManager.h"
#include "playback/screen/VideoTextureManager.h"
#include "playback/subtitles/SubtitleUpdateScript.h"

namespace RidizuZO {
namespace {

VideoTextureManager& Screen() {
    return *VideoTextureManager::Singleton();
}

bool IsCubemap() {
    return Screen().CurTextureCategory() == TextureCategory::Eac;
}

}  // namespace

void TextureCategoryScript::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnTextureCategoryChanged.Subscribe(this, &TextureCategoryScript::SetButtonStatus);
}

TextureCategory TextureCategoryScript::GetCurrentType() {
    return Screen().CurTextureCategory();
}

void TextureCategoryScript::SetCurrentType() {
    Screen().SetCurTextureCategory(Value());
    // Raised after the screen has the new value, so a listener that reads the screen finds the
    // user's choice.
    ActionManager::OnUserChangeTextureType.Raise();
}

void TextureAngleTypeScript::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    // The category decides which angles are usable, so the button must follow it even when the
    // angle stays the same.
    ActionManager::OnTextureCategoryChanged.Subscribe(this, &TextureAngleTypeScript::SetButtonStatus);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &TextureAngleTypeScript::SetButtonStatus);
}

void TextureAngleTypeScript::SetButtonStatus() {
    GroupSpriteButtonBehaviour::SetButtonStatus();
    // With a cubemap every angle but 360 is disabled. Other categories leave them all enabled.
    _spriteButton->SetDisabled(IsCubemap() && Value() != TextureAngleType::Angle360);
}

TextureAngleType TextureAngleTypeScript::GetCurrentType() {
    return Screen().CurTextureAngleType();
}

void TextureAngleTypeScript::SetCurrentType() {
    Screen().SetCurTextureAngleType(Value());
    ActionManager::OnUserChangeTextureType.Raise();
}

void TextureDirectionScript::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnTextureCategoryChanged.Subscribe(this, &TextureDirectionScript::SetButtonStatus);
    ActionManager::OnTextureDirectionChanged.Subscribe(this, &TextureDirectionScript::SetButtonStatus);
}

void TextureDirectionScript::SetButtonStatus() {
    GroupSpriteButtonBehaviour::SetButtonStatus();
    // A cubemap rules out this one direction and leaves the others enabled.
    _spriteButton->SetDisabled(IsCubemap() && Value() == TextureDirection::TopBottom);
}

TextureDirection TextureDirectionScript::GetCurrentType() {
    return Screen().CurTextureDirection();
}

void TextureDirectionScript::SetCurrentType() {
    Screen().SetCurTextureDirection(Value());
    ActionManager::OnUserChangeTextureType.Raise();
}

void SetVideoRatio::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnVideoRatioChanged.Subscribe(this, &SetVideoRatio::SetButtonStatus);
    // A change of projection enables or disables the ratio buttons although the ratio itself stays
    // the same.
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &SetVideoRatio::SetButtonStatus);
}

void SetVideoRatio::SetButtonStatus() {
    GroupSpriteButtonBehaviour::SetButtonStatus();
    _spriteButton->SetDisabled(!CurrentMedia::IsFlat());
}

VideoRatio SetVideoRatio::GetCurrentType() {
    return Screen().CurVideoRatio();
}

void SetVideoRatio::SetCurrentType() {
    // The record keeps the enumerator's number, so renumbering VideoRatio would change the meaning
    // of stored records.
    CurrentMedia::Store(&MediaFields::AspectRatio, DBMediaTableColumn::AspectRatio, int(Value()));
    Screen().SetCurVideoRatio(Value());
    // The ratio changes the shape of the screen, so the subtitles are scaled again with the curve
    // as it is.
    SubtitleUpdateScript::Singleton()->CalculateSubtitleScale(Screen().IsCurveScreen());
}

void SetVideoRatio::Reset() {
    // A reset may reach every button of the group, but the one for the default alone acts on it.
    if (Value() == VideoRatio::Default) ChangeCurrentType();
}

void ResetTextureType::OnButtonClicked() {
    // Between these calls the screen has a mixture of the old and the new layout. The user's event
    // therefore comes once, at the end, when the picture is flat and has a single image.
    Screen().SetCurTextureCategory(TextureCategory::Normal);
    Screen().SetCurTextureDirection(TextureDirection::Same);
    Screen().SetCurTextureAngleType(TextureAngleType::NoVR);
    ActionManager::OnUserChangeTextureType.Raise();
}

}  // namespace RidizuZO

/*
 * Hands the choice of layout to the classifier. A click predicts from the frame on show, writes
 * the result to the record and the library, and applies what the record then yields. Changes of
 * the layout and each enabling of the button decide anew whether it is disabled.
 */
#include "controls/projection/AutoTextureType.h"

#include "controls/CurrentMedia.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/RecordLists.h"
#include "library/DataBaseManager.h"
#include "media/pictures/ImageTool.h"
#include "playback/screen/VideoTextureManager.h"

namespace RidizuZO {

void AutoTextureType::Awake() {
    SpriteButtonBehaviour::Awake();
    ActionManager::OnTextureCategoryChanged.Subscribe(this, &AutoTextureType::CheckRcgType);
    ActionManager::OnTextureAngleTypeChanged.Subscribe(this, &AutoTextureType::CheckRcgType);
    ActionManager::OnTextureDirectionChanged.Subscribe(this, &AutoTextureType::CheckRcgType);
    // The screen, which woke first, has stored the choice by then.
    ActionManager::OnUserChangeTextureType.Subscribe(this, &AutoTextureType::CheckRcgType);
}

void AutoTextureType::CheckRcgType() {
    const MediaPtr& media = CurrentMedia::Record();
    // Another choice by the user makes the two types differ, which enables the button again.
    // Without a record it is enabled too, but a click has no effect.
    _spriteButton->SetDisabled(media && media->RcgPriority >= RecognitionPriority::MultiplePictures &&
                               media->AutoRcgType == HelperScript::GetVideoRecognitionResult(*media));
}

void AutoTextureType::AutoPredict() {
    const MediaPtr& media = CurrentMedia::Record();
    if (!media) return;
    const int layout = PredictByCurrentTexture();
    LogHelper::Info("MnnAutoPredictByTexture url : {}, type : {}", media->PathOrUrl, layout);

    // -1 stands for no choice by the user. It is set before the result is asked for below, so that
    // the old choice cannot decide it.
    media->UserSetType = -1;
    media->RcgTypeMultiplePic = layout;
    DataBaseManager& library = *DataBaseManager::Singleton();
    // A medium that the library does not hold keeps the prediction in its record alone.
    if (library.HasMedia(*media)) library.UpdateMediaPredict(*media);
    // Takes the overall result of the record, since the prediction itself may be -1.
    VideoTextureManager::Singleton()->SetCurTextureTypeByIndex(HelperScript::GetVideoRecognitionResult(*media));
    LogHelper::Info("auto predict test res:{}", layout);
}

int AutoTextureType::PredictByCurrentTexture() {
    ImageTool::ImageToolStart();
    // The snapshot already has the gamma and the row order of a thumbnail, which is what the classifier has learnt.
    return ImageTool::ImageToolPredict(VideoTextureManager::GetCurrentTexture());
}

}  // namespace RidizuZO

#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"

/// The templates of the prompts that only tell something. Each ends with `MainTutorialManager::FinishTutorial`.
namespace RidizuZO {

struct RemoteSubLanguageInfo;

void BuildStartUpTutorial(SceneObject& panel);

/// The release notes.
void BuildNewFeature(SceneObject& panel);

void ShowRemoteMsg(SceneObject& panel, const RemoteSubLanguageInfo& notice);

}  // namespace RidizuZO

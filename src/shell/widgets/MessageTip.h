#pragma once

#include "foundation/Prelude.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/text/Caption.h"

namespace platform {
class Text;
}

namespace RidizuZO {

/// A message without buttons that can call back after a time: the app's last words when it cannot start.
class MessageTip final : public Component {
public:
    explicit MessageTip(Text& text);

    void Bind(const Caption& message, Action callback = {});
    /// Calls back once, after so many seconds.
    void StartCallBack(float time);

private:
    Routine CallBackAfter(float seconds);

    Ref<Text> _text;
    Action _callback;
};

void BuildMessageTip(SceneObject& tip);

}  // namespace RidizuZO

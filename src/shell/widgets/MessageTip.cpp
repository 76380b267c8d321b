/*
 * Shows a message and, when a wait begun by `StartCallBack` is over, runs the bound callback.
 * `Bind` has to come first, since no wait starts without a callback.
 */
#include "shell/widgets/MessageTip.h"

#include "shell/theme/Builders.h"

namespace RidizuZO {

MessageTip::MessageTip(Text& text) : _text(text) {}

void MessageTip::Bind(const Caption& message, Action callback) {
    _text->SetText(message);
    // Binding again without a callback changes the text and keeps the earlier callback.
    if (callback) _callback = std::move(callback);
}

void MessageTip::StartCallBack(float time) {
    if (_callback) StartRoutine(CallBackAfter(time));
}

Routine MessageTip::CallBackAfter(float seconds) {
    co_await Delay(seconds);
    // Taken out before it runs, so a second wait finds nothing left to call.
    if (const Action callback = std::exchange(_callback, nullptr)) callback();
}

void BuildMessageTip(SceneObject& tip) {
    Locate(tip, {.size = {theme::DialogWidth, Fit}});
    AsRow(AsPanel(tip, PanelKind::Floating), {.gap = theme::GapLarge, .padding = theme::PanelPadding});
    Icon(tip, "Icon", "error"_icon, {.size = {theme::IconLarge}}, theme::Warning);
    tip.Add<MessageTip>(Label(tip, "Text", {}, {.size = {Fill}}, {.style = theme::Strong, .lines = AnyLines}));
}

}  // namespace RidizuZO

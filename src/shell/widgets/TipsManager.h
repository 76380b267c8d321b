#pragma once

#include <optional>
#include <string>

#include "foundation/SceneSingleton.h"
#include "platform/native/usb/UsbDriveStatus.h"
#include "platform/scene/Tween.h"
#include "platform/ui/text/Caption.h"

namespace platform {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform

namespace RidizuZO {

/// The toast: one short message with an icon, which fades in, holds and fades out. Main thread; others go through
/// `UIThread`.
///
///     TipsManager::Singleton()->ShowTips("Tips File Not Exist"_term, TipLevel::Error);
class TipsManager final : public SceneSingleton<TipsManager> {
public:
    /// Picks the icon.
    enum class TipLevel { Normal, Warning, Error, Succeed, ExceedVolumeAdd, ExceedVolumeSub };

    /// Replaces any toast that shows.
    void ShowTips(const Caption& text, TipLevel level, const std::optional<std::string>& errorCode = std::nullopt,
                  float showTime = 2);
    /// Does nothing while a toast shows, or fades.
    void ShowTipsWithNoKillSeq(const Caption& text, TipLevel level, float showTime = 2);

    bool IsShowing() const { return _seq.IsActive(); }
    /// Of the latest toast.
    const std::string& ShownText() const;

private:
    void SingletonAwake() override;

    void ReportUsbStatus(UsbDriveStatus status);

    Ref<Image> _iconImage;
    Ref<Text> _tipText;
    Ref<CanvasGroup> _tipCanvasGroup;
    Tween _seq;
};

using TipLevel = TipsManager::TipLevel;

/// The template of "TipsRoot", under the player canvas: the toast and the hover label of `TipsScript`.
void BuildTipsRoot(SceneObject& root);

}  // namespace RidizuZO

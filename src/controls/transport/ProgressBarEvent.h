#pragma once

#include <cstdint>
#include <string>

#include "foundation/SceneSingleton.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace RidizuZO {

class ZorvixSlider;

/// The seek bar: it shows and sets the position, shows what is buffered and the time under the pointer, and keeps the
/// A-B loop. It is null until the play panel has been made.
///
/// A drag pauses the video, seeks twice a second and resumes at the end. While a loop runs, all of it is confined to
/// the loop.
class ProgressBarEvent final : public SceneSingleton<ProgressBarEvent> {
public:
    /// These follow the native player's own three steps, so nothing else may call `VideoPlayerCtrl::ABLoop`.
    enum class ABLoopStatus { WaitA, WaitB, Looping };

    struct Slots {
        Ref<ZorvixSlider> slider;  ///< From 0 to 1, on the same object.
        Ref<Text> currentTimeText;
        Ref<Image> background;  ///< The track, centred on the bar. The rest are anchored at its left end.
        Ref<RectTransform> fill;
        Ref<RectTransform> bufferStrip;
        Ref<RectTransform> abLoopHandleA;
        Ref<RectTransform> abLoopHandleB;
    };

    explicit ProgressBarEvent(Slots slots) : _slots(std::move(slots)) {}

    bool IsProgressBarDragging() const { return _isDragging; }

    void UpdateBufferStripRect();
    void ResetBufferStripRect();

    /// The first two mark the present position.
    void UpdateABLoopButtonA();
    void UpdateABLoopButtonB();
    void UpdateABLoopButtonClear();
    ABLoopStatus CurABLoopStatus() const { return _curABLoopStatus; }

    /// The nearest time within the loop, if one runs.
    std::int64_t ClampValueByABLoop(std::int64_t seconds) const;

private:
    void SingletonAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnValueChanged(float value);
    void OnSliderBeginDrag();
    void OnSliderDrag(float value);
    void OnSliderEndDrag();
    void OnSliderEnter();
    void OnSliderExit();
    Routine SeekCoroutine();
    void SeekToValue();
    void StopDrag();
    void OnCurrentMediaFileChanged();

    /// The reticle, in the bar's space and as a share of the duration.
    Vector3 PointerOnBar() const;
    float PointerFraction() const;
    /// The same to two decimal places.
    float GetCurrentPointTime() const;
    std::pair<std::string, Vector3> GetTipsTimeAndPosition() const;
    bool IsPointerOutsideLoop() const;
    float ClampToLoop(float value) const;
    float OffsetOf(double seconds) const;
    void ShowPosition();

    Slots _slots;
    bool _isPointerEnter = false;
    bool _isDragging = false;
    bool _needPlayAfterDragging = false;
    RoutineHandle _seekCoroutine;
    float _seekValue = 0;
    float _soughtValue = 0;  // What the player was last given.
    double _seekTime = 0;
    double _minRepeatTime = -1;
    double _maxRepeatTime = -1;
    ABLoopStatus _curABLoopStatus = ABLoopStatus::WaitA;
};

/// Adds the bar, with the position before it and the length after it, to a row.
void AddSeekBar(SceneObject& row);

}  // namespace RidizuZO

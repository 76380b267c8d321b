#pragma once

#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace platform {

/// Shows which part of something long is in view, and moves it. The handle is dragged from where it was grabbed, and
/// a press beside it brings it there. Main thread.
class Scrollbar : public Component, public IPointerDownHandler, public IDragHandler {
public:
    struct Parts {
        Ref<RectTransform> handle;  ///< Travels the length of its parent.
        Axis axis = Vertical;
    };

    explicit Scrollbar(Parts parts) : _parts(std::move(parts)) {}

    /// 0 at the bottom or the left, 1 at the other end.
    float Value() const { return _value; }
    /// Raises `OnValueChanged` if that changes it.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    /// The share of the whole that is in view. The handle never gets too short to grab.
    float Size() const { return _size; }
    void SetSize(float size);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    bool DragsAtOnce() const override { return true; }

    Event<float> OnValueChanged;

protected:
    void OnAdded() override { PlaceHandle(); }

private:
    float HandleLength() const;
    void PlaceHandle();

    Parts _parts;
    float _value = 1;
    float _size = 1;
    float _grip = 0;  // From the handle's low end to where it is held, as a share of the track.
};

}  // namespace platform

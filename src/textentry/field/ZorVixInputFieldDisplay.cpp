/*
 * Runs the field's focus and draws what follows from it: the caret, the selection bands and the
 * scrolled text. Asking for focus only sets a flag; LateUpdate carries it out, and from the next
 * frame on hands input to the focused field. Changes to positions come together in Redraw, which
 * settles them, moves the text so that the active end is visible, and places the quads. After the
 * focus is lost a selection may stay on show, and the end of editing is announced only when it is
 * released. Pointer presses and drags set the positions, while the wheel and the scrollbar move
 * the text itself.
 */
#include "textentry/field/ZorVixInputField.h"

#include "foundation/LogHelper.h"
#include "platform/core/Clock.h"
#include "platform/core/Utf8.h"
#include "platform/headset/Headset.h"
#include "platform/render/Camera.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Scrollbar.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/PointerDispatcher.h"

// Focus, the caret and the selection as they are drawn, and the text's place in its viewport.

namespace RidizuZO {
namespace {

// Shared by the fields, so at most one is the focused one. A field clears it only while it still
// points to that field, so one that closes late cannot take the focus from its successor.
ZorVixInputField* focusedField = nullptr;

/// Puts a rectangle at a place of the text, from its top left corner, y up.
void PlaceQuad(Image& quad, float x, float top, float width, float height) {
    // With anchors and pivot at the parent's top left corner, places from the layout can be used
    // as they are: the first line has its top near 0, and lower lines have negative ones.
    RectTransform& rect = RectOf(quad);
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSize({width, height});
    rect.SetAnchoredPosition({x, top});
}

/// Tells a desktop input method where the caret is, so that its candidates open beside it rather than at a corner.
void PlaceTextInput(const Image& quad) {
    platform::Camera* camera = platform::Camera::Main();
    if (!camera || !platform::Headset::IsPresent()) return;
    const Rect local = RectOf(quad).LocalRect();
    const Vector3 low = camera->WorldToViewportPoint(quad.Object().TransformPoint({local.x, local.y, 0}));
    const Vector3 high =
        camera->WorldToViewportPoint(quad.Object().TransformPoint({local.x + local.width, local.y + local.height, 0}));
    // A corner behind the camera has no meaningful place in the view, so the area last told is
    // kept.
    if (low.z <= 0 || high.z <= 0) return;
    // On a field turned away from the viewer the corners can swap sides: x values of 0.6 and 0.5
    // still have to give an area from 0.5 to 0.6.
    platform::Headset::Current().SetTextInputArea(
        Rect::Between(glm::min(Vector2(low), Vector2(high)), glm::max(Vector2(low), Vector2(high))));
}

/// Whether an object is this one or lies inside it.
bool IsWithin(const SceneObject* object, const SceneObject& ancestor) {
    for (; object; object = object->Parent()) {
        if (object == &ancestor) return true;
    }
    return false;
}

}  // namespace

ZorVixInputField* ZorVixInputField::Focused() {
    return focusedField;
}

// The label needs a parent, since the caret's object becomes its sibling. Without a label no caret
// is made, and Redraw then does nothing.
void ZorVixInputField::Awake() {
    platform::Text* label = _parts.textComponent.Get();
    if (!label) return;
    // The caret and the selection sit on an object of their own, behind the text and in step with it.
    SceneObject& parent = *label->Object().Parent();
    SceneObject& caretObject = parent.AddChild("Caret");
    caretObject.SetSiblingIndex(label->Object().SiblingIndex());
    RectOf(caretObject);
    _caret = caretObject.AddChild("CaretQuad").Add<Image>(BoxShape{});
    _caret->SetEnabled(false);
}

void ZorVixInputField::OnEnable() {
    if (isActiveInputFiledWhenOnEnable && OnInputFiledEnabled.HasSubscribers()) OnInputFiledEnabled.Raise();
    // LayOut compares just the shown string, so a size or font changed while the field was off
    // would go unnoticed without this.
    _layoutStale = true;
    UpdateLabel();
    UpdateSelectionState(true);
}

void ZorVixInputField::OnDisable() {
    // Stopped here because CaretBlink also goes on for a selection that outlives the focus.
    _blinkCoroutine = {};
    _isPointerDown = _isPointerInside = false;
    DeactivateInputField(false);
}

void ZorVixInputField::OnDestroy() {
    // Otherwise Focused() would go on returning a field that no longer exists.
    if (focusedField == this) {
        focusedField = nullptr;
        if (platform::Headset::IsPresent()) platform::Headset::Current().SetTextFieldFocused(false);
    }
}

// Focus.

void ZorVixInputField::ActivateInputField() {
    if (!_parts.textComponent || !IsActiveAndEnabled()) return;
    // Only a request: _allowInput changes in LateUpdate, so a caller does not find the field
    // focused on return. Several requests in one frame make one activation, and on a focused field
    // the request is dropped.
    _shouldActivateNextUpdate = true;
    UpdateSelectionState();
}

void ZorVixInputField::ActivateInputFieldInternal() {
    // An object inside the field may hold the selection already, and then keeps it.
    if (!IsWithin(platform::PointerDispatcher::Selected(), Object())) platform::PointerDispatcher::Select(&Object());
    if (focusedField != this) {
        // Set before the event, so that a handler asking Focused() gets this field. The event is
        // not raised when the field already had the focus.
        focusedField = this;
        onSelect.Raise(text());
    }
    if (platform::Headset::IsPresent()) {
        platform::Headset& headset = platform::Headset::Current();
        // The presses are taken and dropped, so keys pressed before the focus came are not typed
        // into the field.
        headset.TakeKeyPresses();
        headset.SetTextFieldFocused(true);
    }
    if (_onFocusSelectAll) SelectAll();
    _allowInput = true;
    _shouldUpdateIMEWindowPosition = true;
    // The text to go back to if editing is cancelled; DeactivateInputField compares against it.
    _originalText = _text;
    _wasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
    UpdateSelectionState();
}

void ZorVixInputField::DeactivateInputField(bool clearSelection) {
    // A focus asked for in this frame and taken away in it never comes: a panel that closed at once would otherwise
    // hand it to this field when it opens again, wherever the panel then puts the focus.
    _shouldActivateNextUpdate = false;
    // Reads and clears the flag in one step, so a second call, even from a handler raised below,
    // stops at the check that follows.
    const bool wasFocused = std::exchange(_allowInput, false);
    _hasDoneFocusTransition = false;
    UpdateSelectionState();
    if (!wasFocused) return;
    // An input method's composition that was not typed goes with the focus.
    if (!_composition.empty()) {
        _composition.clear();
        UpdateLabel();
    }
    if (focusedField == this) {
        focusedField = nullptr;
        if (platform::Headset::IsPresent()) platform::Headset::Current().SetTextFieldFocused(false);
    }
    if (_parts.placeholder) _parts.placeholder->SetEnabled(_text.empty());
    if (_parts.textComponent) {
        // The old text has to be back before ReleaseSelection, which passes the current text to
        // onEndEdit.
        if (_wasCanceled && _restoreOriginalTextOnEscape && _originalText != _text) {
            SetText(utf8::FromUtf16(_originalText), true);
        }
        // Set first, and cleared again by ReleaseSelection if the selection goes at once.
        // Otherwise the bands stay, and onEndEdit waits until LateUpdate finds a reason to release
        // them.
        _selectionStillActive = true;
        // With a scrollbar the selection stays, for the user may be scrolling to see it.
        if ((clearSelection || _resetOnDeActivation || _releaseSelection) && !_verticalScrollbar) ReleaseSelection();
    }
    Redraw();
}

// Ends what the loss of focus left on show. The flag is cleared before Redraw so that the bands
// disappear, while the positions are kept and reported with the event. _isSelected makes sure that
// a selection's end is told once.
void ZorVixInputField::ReleaseSelection() {
    _selectionStillActive = false;
    _releaseSelection = false;
    _previouslySelectedObject = nullptr;
    Redraw();
    onEndEdit.Raise(text());
    if (_isSelected) {
        onEndTextSelection.Raise(text(), StringPositionInternal(), StringSelectPositionInternal());
        _isSelected = false;
    }
}

void ZorVixInputField::OnDeselect() {
    // Pointing at a key of a VR keyboard takes the selection away; the field goes on editing all the same.
    if (LogHelper::IsWanted(LogLevel::Debug)) LogHelper::Log("ZorvixInputFiled OnDeselect Ignore", LogLevel::Debug);
}

void ZorVixInputField::LateUpdate() {
    if (_shouldActivateNextUpdate) {
        _shouldActivateNextUpdate = false;
        if (!_allowInput) {
            ActivateInputFieldInternal();
            // Input is first read in the next frame, after the activation is complete.
            return;
        }
    }
    if (!_allowInput) {
        if (_selectionStillActive && ReleasesShownSelection()) ReleaseSelection();
        return;
    }
    if (focusedField == this) OnUpdateSelected();
    // Handling the input may have ended the focus, so it is checked again.
    if (!_allowInput) return;
    OnDeselect();
}

// Asked each frame while an unfocused field still shows a selection; true means let it go.
bool ZorVixInputField::ReleasesShownSelection() {
    SceneObject* selected = platform::PointerDispatcher::Selected();
    if (!selected) return _resetOnDeActivation;
    if (!IsWithin(selected, Object())) {
        // A newly selected object is judged once. While it stays selected the answer is no, even
        // if the first one came from the exception for the scrollbar.
        if (selected == _previouslySelectedObject.Get()) return false;
        _previouslySelectedObject = selected;
        if (_verticalScrollbar && IsWithin(selected, _verticalScrollbar->Object())) return false;
        // Two fields never both show a selection, whatever the field's own rule for leaving one.
        return _resetOnDeActivation || selected->GetInParent<ZorVixInputField>();
    }
    // The field itself is selected: a double press on it lets the selection go.
    const std::uint64_t presses = platform::PointerDispatcher::PressCount();
    // The count tells a new press from the same one seen again in a later frame.
    if (presses == _lastPressSeen) return false;
    _lastPressSeen = presses;
    const double now = platform::Clock::FrameTime();
    // A negative time means that no press came before. With a delay of 0.5, presses at 2.0 and 2.3
    // let the selection go, while presses at 2.0 and 2.6 do not.
    const bool isDouble = _keyDownStartTime >= 0 && now - _keyDownStartTime < _doubleClickDelay;
    _keyDownStartTime = now;
    return isDouble;
}

// The caret.

void ZorVixInputField::SetCaretVisible() {
    if (!_allowInput) return;
    _caretVisible = true;
    // Restarts the blink at its visible half, so the caret can be seen right after whatever called
    // this.
    _blinkStartTime = platform::Clock::FrameTime();
    SetCaretActive();
}

void ZorVixInputField::SetCaretActive() {
    if (!_allowInput) return;
    // A rate of zero or less means a steady caret. Otherwise the routine is started only if none
    // runs, for two would both be switching the same flag.
    if (_caretBlinkRate <= 0) {
        _caretVisible = true;
        Redraw();
    } else if (!_blinkCoroutine.IsRunning()) {
        _blinkCoroutine = StartRoutine(CaretBlink());
    }
}

platform::Routine ZorVixInputField::CaretBlink() {
    _caretVisible = true;
    Redraw();
    co_await platform::NextFrame();
    while ((_allowInput || _selectionStillActive) && _caretBlinkRate > 0) {
        const double period = 1.0 / _caretBlinkRate;
        // The first half of each period is the visible one. At a rate of 2 the period is 0.5:
        // after 0.3 the caret is off, after 0.6 it is on again.
        const bool visible = std::fmod(platform::Clock::FrameTime() - _blinkStartTime, period) < period / 2;
        if (visible != _caretVisible) {
            _caretVisible = visible;
            // A selection hides the caret, so just the flag is kept up. A redraw would also raise
            // onTextSelection at each blink.
            if (!HasSelection()) Redraw();
        }
        co_await platform::NextFrame();
    }
}

// Also false in the dark half of a blink, since Redraw disables the quad then.
bool ZorVixInputField::IsCaretShown() const {
    return _caret && _caret->IsEnabled() && _caret->Object().IsActive();
}

// Drawing.

void ZorVixInputField::SetTextPlace() {
    platform::Text* label = _parts.textComponent.Get();
    RectTransform* viewport = _parts.textViewport.Get();
    if (!label || !viewport) return;
    RectTransform& rect = RectOf(*label);
    // The anchored position holds how far the text is scrolled, so it is read before the anchors
    // and pivot change and put back at the end.
    const Vector2 position = rect.AnchoredPosition();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    const Vector2 view = viewport->Size();
    if (multiLine()) {
        // The width goes in first because the preferred height depends on where the lines wrap.
        // The second call then lets the text grow beyond the viewport, but not shrink below it.
        rect.SetSize({view.x, view.y});
        rect.SetSize({view.x, std::max(view.y, label->PreferredHeight())});
    } else {
        // Leaves room for the caret after the last character: a text 300 wide with a caret of 2
        // gets 303 in a viewport of 200.
        rect.SetSize({std::max(view.x, label->PreferredWidth() + float(_caretWidth) + 1), view.y});
    }
    rect.SetAnchoredPosition(position);
}

float ZorVixInputField::TextOffset() const {
    return _parts.textComponent ? RectOf(*_parts.textComponent).AnchoredPosition().x : 0;
}

float ZorVixInputField::ScrollPosition() const {
    if (!_parts.textComponent || !_parts.textViewport) return 0;
    const float range = ScrollRange();
    // A text no taller than its viewport has nowhere to scroll to.
    if (range <= 0) return 0;
    const float position = RectOf(*_parts.textComponent).AnchoredPosition().y / range;
    // Rounded to thousandths, so 0.33349 becomes 0.333. A text moved up by 50 in a range of 200
    // gives 0.25.
    return std::floor(std::clamp(position, 0.f, 1.f) * 1000 + 0.5f) / 1000;
}

// Neither clamps nor looks for a label, so the caller must have one. The caret's object follows at
// the next Redraw.
void ZorVixInputField::SlideTo(float x) {
    RectTransform& rect = RectOf(*_parts.textComponent);
    rect.SetAnchoredX(x);
}

// Moves the text as little as needed to bring a place of it into the viewport. The caller copies
// the new position to the caret's object afterwards.
void ZorVixInputField::KeepInView(float x, float top, float height, bool isVisible) {
    RectTransform* viewport = _parts.textViewport.Get();
    if (!viewport || !_parts.textComponent) return;
    RectTransform& rect = RectOf(*_parts.textComponent);
    const float width = viewport->Width();
    float offset = rect.AnchoredPosition().x;
    // In a viewport 200 wide, an unscrolled text with a caret of 2 at x 230 gives 200 - 232 = -32,
    // and the text moves left by 32.
    const float overRight = width - (offset + x + float(_caretWidth));
    if (overRight < 0 && (!multiLine() || isVisible)) offset += overRight;
    // Comes after the right edge, so in a viewport too narrow for both the left edge wins.
    if (offset + x < 0) offset = -x;
    if (multiLine()) {
        float offsetY = rect.AnchoredPosition().y;
        const float viewHeight = viewport->Height();
        // Tops are negative going down. A top of -60 with the text moved up by 100 is 40 above the
        // viewport, so the offset becomes 60.
        if (offsetY + top > 0.0001f) offsetY = -top;
        if (offsetY + top - height < -viewHeight) offsetY = -viewHeight - (top - height);
        rect.SetAnchoredY(std::max(0.f, offsetY));
    }
    rect.SetAnchoredX(std::min(0.f, offset));
    if (_isLastKeyBackspace) PullBackAfterRemoval();
    _forceRectTransformAdjustment = false;
}

// After a removal a text scrolled left may end short of the right edge, and this slides it back to
// fill the gap. With offset -50, end 220, caret 2 and width 200, the gap is 28 and the offset
// becomes -22. It stops at 0, and the flag is cleared first so that one removal is handled once.
void ZorVixInputField::PullBackAfterRemoval() {
    _isLastKeyBackspace = false;
    RectTransform& rect = RectOf(*_parts.textComponent);
    const float offset = rect.AnchoredPosition().x;
    if (offset < -0.0001f && !_characters.empty()) {
        const float end = offset + _characters.back().advance + float(_caretWidth);
        const float gap = _parts.textViewport->Width() - end;
        if (gap > 0) rect.SetAnchoredX(std::min(0.f, offset + gap));
    }
}

// Draws the state as it stands and can be called after each change. It also raises the selection
// events, so it is more than painting.
void ZorVixInputField::Redraw() {
    if (!_caret || !_parts.textComponent) return;
    SceneObject& caretObject = *_caret->Object().Parent();
    const RectTransform& textRect = RectOf(*_parts.textComponent);
    RectTransform& caretRect = RectOf(caretObject);
    // The caret's object copies the label's rectangle, so that quads placed in the text's
    // coordinates fall on the characters.
    caretRect.SetAnchors(textRect.AnchorMin(), textRect.AnchorMax());
    caretRect.SetPivot(textRect.Pivot());
    caretRect.SetSizeDelta(textRect.SizeDelta());
    caretRect.SetAnchoredPosition(textRect.AnchoredPosition());

    const bool shows = _allowInput || _selectionStillActive;
    // Everything is switched off first and the quads in use are enabled again below, so bands left
    // from a longer selection do not stay.
    for (auto& highlight : _highlights) {
        if (highlight) highlight->SetEnabled(false);
    }
    _caret->SetEnabled(false);
    // A field that shows nothing stops before the positions are settled; the dirty flags stay set
    // until they are needed.
    if (!shows) return;
    ResolveDirtyPositions();
    LayOut();

    if (!HasSelection()) {
        // The selection has just been given up, which is told once.
        if (_isSelected) {
            onEndTextSelection.Raise(text(), StringPositionInternal(), StringSelectPositionInternal());
            _isSelected = false;
        }
        const int caret = CaretSelectPositionInternal();
        const LaidOutCharacter& at = _characters[caret];
        // While an input method composes, the caret stands after what it composes, where the next character begins.
        const bool startsLine = caret == 0 || _characters[caret - 1].line != at.line || !_composition.empty();
        // Within a line the caret stands at the right edge of the character before it; at the
        // start of a line it has none there and uses its own left edge.
        const LaidOutCharacter& reference = startsLine ? at : _characters[caret - 1];
        const float x = startsLine ? at.origin : reference.advance;
        const float height = reference.top - reference.bottom;
        const Vector2 start{x, reference.top};
        // The view follows only when the caret has moved or an adjustment is asked for. Redrawing
        // for a blink therefore does not undo what the user has scrolled to.
        if (_allowInput &&
            (glm::distance(start, _lastPosition) > 1e-5f || _forceRectTransformAdjustment || _isLastKeyBackspace)) {
            KeepInView(x, reference.top, height, reference.isVisible);
            // KeepInView may have moved the text since the rectangle was copied above.
            caretRect.SetAnchoredPosition(textRect.AnchoredPosition());
        }
        _lastPosition = start;
        if (!_allowInput) return;
        PlaceQuad(*_caret, x, reference.top, float(_caretWidth), height);
        _caret->SetColor(_caretColor);
        _caret->SetEnabled(_caretVisible && !_readOnly);
        // The input method is told again when the caret changes lines or on request, not for each
        // step along a line.
        if (_shouldUpdateIMEWindowPosition || reference.line != _previousIMEInsertionLine) {
            PlaceTextInput(*_caret);
            _shouldUpdateIMEWindowPosition = false;
            _previousIMEInsertionLine = reference.line;
        }
        return;
    }

    // One band for each line of the selection.
    const int low = CaretFromString(std::min(StringPositionInternal(), StringSelectPositionInternal()));
    const int high = CaretFromString(std::max(StringPositionInternal(), StringSelectPositionInternal()));
    const LaidOutCharacter& focus = _characters[CaretSelectPositionInternal()];
    // The end record is no character of the selection, so the moving end is then taken at the
    // right edge of the last real one.
    const bool focusAtEnd = CaretSelectPositionInternal() == CharacterCount() - 1 && CaretSelectPositionInternal() > 0;
    const float focusX = focusAtEnd ? _characters[CaretSelectPositionInternal() - 1].advance : focus.origin;
    if (_allowInput) {
        KeepInView(focusX, focus.top, focus.top - focus.bottom, focus.isVisible);
        caretRect.SetAnchoredPosition(textRect.AnchoredPosition());
    }
    int band = 0;
    // The high end is not included. A selection from 2 to 7 with a new line starting at 5 gives
    // one band for 2 to 4 and one for 5 to 6.
    for (int first = low; first < high;) {
        const int line = _characters[first].line;
        int last = first;
        while (last + 1 < high && _characters[last + 1].line == line) ++last;
        // Bands are kept and used again, and one is added only when a selection covers more lines
        // than before. Index 0 puts it before the caret quad among the children.
        if (band == std::ssize(_highlights)) {
            auto& image = caretObject.AddChild("Selection").Add<Image>(BoxShape{});
            image.Object().SetSiblingIndex(0);
            _highlights.emplace_back(&image);
        }
        Image& quad = *_highlights[band++];
        const LaidOutCharacter& from = _characters[first];
        // At least 1 wide, so a selected line with nothing but a character of no width still
        // shows.
        PlaceQuad(quad, from.origin, from.top, std::max(1.f, _characters[last].advance - from.origin),
                  from.top - from.bottom);
        quad.SetColor(_selectionColor);
        quad.SetEnabled(true);
        first = last + 1;
    }
    _isSelected = true;
    // Raised at each redraw with a selection, not just when it changes, so handlers must expect
    // the same values again.
    onTextSelection.Raise(text(), StringPositionInternal(), StringSelectPositionInternal());
}

// The pointer.

bool ZorVixInputField::MayTakePointer(const PointerEvent&) const {
    return IsActiveAndEnabled() && _parts.textComponent;
}

void ZorVixInputField::OnPointerDown(const PointerEvent& event) {
    if (!MayTakePointer(event)) return;
    _isPointerDown = true;
    UpdateSelectionState();
    _wasFocusedAtPress = _allowInput;
    const double now = platform::Clock::FrameTime();
    const bool isDoubleClick = _pointerDownClickStartTime >= 0 && now - _pointerDownClickStartTime < _doubleClickDelay;
    _pointerDownClickStartTime = now;
    // The activation will select the whole text, so placing the caret here would be wasted.
    if (!_wasFocusedAtPress && _onFocusSelectAll) {
        ActivateInputField();
        return;
    }
    int caret = 0;
    Side side = Side::None;
    if (!HitCharacter(event, caret, side)) return;
    if (isDoubleClick) {
        int first = 0, last = 0;
        // The last character is included in the word, so the caret goes one further: a word of
        // characters 4 to 6 gives caret places 4 and 7.
        if (WordAt(caret, first, last) >= 0) {
            _caretPosition = first;
            _caretSelectPosition = last + 1;
            _stringPosition = StringFromCaret(first);
            _stringSelectPosition = EndOf(last);
        } else if (caret < CharacterCount() - 1) {
            // Where there is no word, as on a space, the one character is selected; the end record
            // is left out.
            _caretPosition = caret;
            _caretSelectPosition = caret + 1;
            _stringPosition = StringFromCaret(caret);
            _stringSelectPosition = EndOf(caret);
        }
        // Forgets the press, so a third quick one places the caret and does not count as another
        // double.
        _pointerDownClickStartTime = -1;
    } else if (platform::Headset::IsPresent() && platform::Headset::Current().IsShiftHeld()) {
        // Shift and a press extend the selection to there, from where it was anchored.
        _stringSelectPosition = PointerStringIndex(caret, side);
        // The anchor in the text stays, and both caret places are worked out again from the string
        // positions.
        _caretPosition = CaretFromString(_stringPosition);
        _caretSelectPosition = CaretFromString(_stringSelectPosition);
    } else {
        _stringPosition = _stringSelectPosition = PointerStringIndex(caret, side);
        _caretPosition = _caretSelectPosition = CaretFromString(_stringPosition);
    }
    // Both pairs have just been settled together. A flag left from an earlier setter would
    // overwrite one of them at the next resolve.
    _isCaretPositionDirty = _isStringPositionDirty = false;
    _isSelectAll = false;
    if (!_allowInput) ActivateInputField();
    UpdateLabel();
}

void ZorVixInputField::OnPointerClick(const PointerEvent&) {
    // On a field that the press has already focused this has no further effect, as LateUpdate
    // drops the request.
    ActivateInputField();
}

void ZorVixInputField::OnDragPossible(const PointerEvent&) {}

void ZorVixInputField::OnBeginDrag(const PointerEvent& event) {
    if (MayTakePointer(event)) _updateDrag = true;
}

void ZorVixInputField::OnDrag(const PointerEvent& event) {
    if (!MayTakePointer(event) || !_allowInput) return;
    int caret = 0;
    Side side = Side::None;
    if (HitCharacter(event, caret, side)) {
        // Moves one end only; the anchor is where the press put it.
        _stringSelectPosition = PointerStringIndex(caret, side);
        _caretSelectPosition = CaretFromString(_stringSelectPosition);
        _isSelectAll = false;
    }
    Redraw();
    if (_parts.textViewport) {
        const std::optional<Vector2> local = PointOnPlane(_parts.textViewport->Object(), event.ray);
        const Rect rect = _parts.textViewport->LocalRect();
        // A ray that misses the viewport's plane counts as not out of bounds, which lets a running
        // routine end.
        _dragPoint = local.value_or(Vector2{});
        _dragPositionOutOfBounds = local && (local->x < rect.x || local->x > rect.x + rect.width || local->y < rect.y ||
                                             local->y > rect.y + rect.height);
        if (_dragPositionOutOfBounds && !_dragCoroutine.IsRunning())
            _dragCoroutine = StartRoutine(MouseDragOutsideRect());
    }
}

void ZorVixInputField::OnEndDrag(const PointerEvent&) {
    // The routine sees this after its present delay and stops.
    _updateDrag = false;
}

// Goes on selecting while the pointer is held still outside the viewport, when no drag events need
// arrive. OnDrag supplies the point and both flags are checked at each step. It goes a line each
// 0.1 seconds, or a character each 0.05 in a one-line field.
platform::Routine ZorVixInputField::MouseDragOutsideRect() {
    while (_updateDrag && _dragPositionOutOfBounds && _parts.textViewport) {
        const Rect rect = _parts.textViewport->LocalRect();
        if (multiLine()) {
            if (_dragPoint.y > rect.y + rect.height) MoveUp(true);
            if (_dragPoint.y < rect.y) MoveDown(true);
        } else {
            if (_dragPoint.x < rect.x) MoveLeft(true, false);
            if (_dragPoint.x > rect.x + rect.width) MoveRight(true, false);
        }
        UpdateLabel();
        co_await platform::Delay(multiLine() ? 0.1 : 0.05);
    }
}

void ZorVixInputField::OnScroll(const PointerEvent& event) {
    if (!multiLine()) {
        // A one-line field has nothing to scroll, and lets the list that holds it scroll instead.
        SceneObject* parent = Object().Parent();
        if (auto* view = parent ? parent->GetInParent<platform::ScrollRect>() : nullptr) view->OnScroll(event);
        return;
    }
    if (!_parts.textComponent || !_parts.textViewport || ScrollRange() <= 0) return;
    LayOut();
    const float lines = std::max<float>(1, static_cast<float>(_lines.size()));
    // One notch moves by a share of the lines. With 20 lines, a sensitivity of 2 and a delta of
    // -1, the position grows by 0.1 towards the end.
    const float position = std::clamp(ScrollPosition() + _scrollSensitivity * (-event.scrollDelta.y / lines), 0.f, 1.f);
    AdjustTextPositionRelativeToViewport(position);
    _scrollPosition = position;
    // Set without notice, or the bar would call back and move the text a second time.
    if (_verticalScrollbar) _verticalScrollbar->SetValueWithoutNotify(1 - position);
}

// Zero or negative when the text fits, so callers check it or clamp it before use.
float ZorVixInputField::ScrollRange() const {
    if (!_parts.textComponent || !_parts.textViewport) return 0;
    return RectOf(*_parts.textComponent).Height() - _parts.textViewport->Height();
}

void ZorVixInputField::AdjustTextPositionRelativeToViewport(float position) {
    if (!_parts.textComponent || !_parts.textViewport) return;
    // The text hangs from the viewport's top, so 0 shows its first line and 1 its last.
    RectOf(*_parts.textComponent).SetAnchoredY(std::clamp(position, 0.f, 1.f) * std::max(0.f, ScrollRange()));
    Redraw();
}

void ZorVixInputField::SetVerticalScrollbar(platform::Scrollbar* scrollbar) {
    // The old bar would otherwise go on moving this text. Passing null just removes the bar.
    if (_verticalScrollbar) _verticalScrollbar->OnValueChanged.Unsubscribe(this);
    _verticalScrollbar = scrollbar;
    if (scrollbar) scrollbar->OnValueChanged.Subscribe(this, &ZorVixInputField::OnScrollbarValueChange);
    _layoutStale = true;
    UpdateLabel();
}

void ZorVixInputField::OnScrollbarValueChange(float value) {
    // The bar runs from the bottom up, and the text from its top down.
    const float position = 1 - value;
    // A value outside the bar's range is ignored, and the text stays where it is.
    if (position < 0 || position > 1) return;
    AdjustTextPositionRelativeToViewport(position);
    _scrollPosition = position;
}

void ZorVixInputField::UpdateScrollbar() {
    if (!_verticalScrollbar || !_parts.textComponent || !_parts.textViewport) return;
    const float textHeight = RectOf(*_parts.textComponent).Height();
    // The handle covers the share of the text that is in view: 100 of 400 gives 0.25. A text
    // without height gets a full handle and avoids a division by zero.
    _verticalScrollbar->SetSize(textHeight > 0 ? _parts.textViewport->Height() / textHeight : 1);
    _verticalScrollbar->SetValueWithoutNotify(1 - ScrollPosition());
}

}  // namespace RidizuZO

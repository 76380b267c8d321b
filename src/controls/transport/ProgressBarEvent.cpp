/*
 * Runs the seek bar: it shows the position, turns clicks and drags into seeks, and keeps the A-B
 * loop. Slider values are fractions from 0 to 1, while the loop's ends and the player work in
 * seconds; FractionOf and Duration convert between them. A click seeks at once, whereas a drag
 * only updates _seekValue and leaves the seeking to a coroutine. The loop status gates almost
 * everything, since hovering, clicking and dragging outside a running loop are refused. The bar is
 * moved with SetValueWithoutNotify, so that showing the position does not count as a seek.
 */
#include "controls/transport/ProgressBarEvent.h"

#include "controls/CurrentMedia.h"
#include "controls/transport/GuestRefusal.h"
#include "controls/transport/TransportButtons.h"
#include "foundation/ActionManager.h"
#include "foundation/helpers/Formatting.h"
#include "input/pointer/ZorvixPointer.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/TipsScript.h"

namespace RidizuZO {
namespace {

// A drag seeks at this pace, in seconds, so that the player is not flooded with a seek for each
// movement.
constexpr double SeekInterval = 0.5;
constexpr double SeekThreshold = 0.2;
constexpr Color RestingColor = Color::Grey(55 / 255.0f);
constexpr Color HoverColor = Color::Grey(85 / 255.0f);

VideoPlayerCtrl& Player() {
    return *VideoPlayerCtrl::Singleton();
}

double Duration() {
    return CurrentMedia::Record() ? double(Player().Duration()) : 0;
}

double Position() {
    return CurrentMedia::Record() ? Player().CurrentPosition() : 0;
}

float FractionOf(double seconds) {
    // Without a medium or a known length the result is 0, which avoids a division by zero.
    return Duration() > 0 ? Clamp01(float(seconds) / float(Duration())) : 0;
}

std::string TimeText(double seconds) {
    return HelperScript::GetFormatSecond(std::int64_t(seconds), true);
}

/// A bracket that opens to the right.
RectTransform& AddLoopMarker(SceneObject& track, std::string name) {
    auto& marker = Area(track, std::move(name), {.size = {20, 28}, .anchor = Anchor::Left});
    // A centred pivot keeps the marker on its spot when it is turned by 180 degrees.
    RectOf(marker).SetPivot({0.5f, 0.5f});
    const BoxLook look{.color = theme::Warning, .radius = 2};
    Box(marker, "Stem", {.size = {4, Fill}}, look);
    Box(marker, "Top", {.size = {12, 4}, .anchor = Anchor::TopRight}, look);
    Box(marker, "Bottom", {.size = {12, 4}, .anchor = Anchor::BottomRight}, look);
    marker.SetActive(false);
    return RectOf(marker);
}

}  // namespace

void ProgressBarEvent::SingletonAwake() {
    ZorvixSlider& slider = *_slots.slider;
    slider.OnValueChanged.Subscribe(this, &ProgressBarEvent::OnValueChanged);
    slider.OnSliderBeginDrag.Subscribe(this, &ProgressBarEvent::OnSliderBeginDrag);
    slider.OnSliderDrag.Subscribe(this, &ProgressBarEvent::OnSliderDrag);
    slider.OnSliderEndDrag.Subscribe(this, &ProgressBarEvent::OnSliderEndDrag);
    slider.OnSliderEnter.Subscribe(this, &ProgressBarEvent::OnSliderEnter);
    slider.OnSliderExit.Subscribe(this, &ProgressBarEvent::OnSliderExit);
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &ProgressBarEvent::OnCurrentMediaFileChanged);
}

void ProgressBarEvent::OnEnable() {
    _slots.slider->SetInteractable(!CurrentMedia::IsRoomGuest());
    ShowPosition();
}

void ProgressBarEvent::OnDisable() {
    // A bar that is disabled in mid-drag may get no end event, so the drag is finished here.
    // Otherwise the player would stay paused.
    OnSliderEndDrag();
    if (_isPointerEnter) OnSliderExit();
}

void ProgressBarEvent::OnCurrentMediaFileChanged() {
    // What is left of a drag was meant for the medium before.
    StopDrag();
    _slots.slider->SetValueWithoutNotify(0);
    ResetBufferStripRect();
}

void ProgressBarEvent::Update() {
    if (!CurrentMedia::Record()) return;
    if (_isPointerEnter) {
        const auto [text, position] = GetTipsTimeAndPosition();
        TipsScript::Singleton()->UpdateTimeTips(text, position);
    }
    ShowPosition();
}

void ProgressBarEvent::ShowPosition() {
    // In READY the position is shown as 0, whatever the player still reports.
    const double position = Player().CurrentState() == VideoplayerState::READY ? 0 : Position();
    // During a drag the handle belongs to the user. The time text still follows the player.
    if (!_isDragging) _slots.slider->SetValueWithoutNotify(FractionOf(position));
    _slots.currentTimeText->SetText(TimeText(position));
}

// ---- Hover ----

Vector3 ProgressBarEvent::PointerOnBar() const {
    return Object().InverseTransformPoint(ZorvixPointer::Singleton()->Position());
}

float ProgressBarEvent::PointerFraction() const {
    // The local x runs from the middle of the bar, hence the half: on a bar 800 wide, x = 200
    // gives 200 / 800 + 0.5 = 0.75.
    return Clamp01(PointerOnBar().x / RectOf(*_slots.background).Width() + 0.5f);
}

float ProgressBarEvent::GetCurrentPointTime() const {
    // Rounded to whole percent, so 0.376 becomes 0.38, and on a medium of 600 seconds the tip
    // shows the time for 228 seconds.
    return float(RoundToInt(PointerFraction() * 100)) / 100;
}

std::pair<std::string, Vector3> ProgressBarEvent::GetTipsTimeAndPosition() const {
    Vector3 point = PointerOnBar();
    // The tip follows the pointer sideways but keeps a fixed height, 12 units above the bar's top
    // edge.
    point.y = RectOf(*this).LocalRect().Max().y + 12;
    return {TimeText(GetCurrentPointTime() * float(Duration())), Object().TransformPoint(point)};
}

void ProgressBarEvent::OnSliderEnter() {
    // _isPointerEnter stays false here, so Update does not move a tip that was never shown.
    if (IsPointerOutsideLoop()) return;
    _slots.background->SetColor(HoverColor);
    _isPointerEnter = true;
    const auto [text, position] = GetTipsTimeAndPosition();
    TipsScript::Singleton()->ShowTimeTips(text, position, Object().Rotation());
}

void ProgressBarEvent::OnSliderExit() {
    _slots.background->SetColor(RestingColor);
    _isPointerEnter = false;
    // OnDisable can lead here as well, at a time when the tips may no longer exist.
    if (TipsScript* tips = TipsScript::Singleton()) tips->HideTips();
}

// ---- Click and drag ----

void ProgressBarEvent::OnValueChanged(float value) {
    if (IsPointerOutsideLoop()) return;
    _seekValue = ClampToLoop(value);
    // In a drag the value is only noted; SeekCoroutine picks it up in its next round.
    if (!_slots.slider->IsDragging()) SeekToValue();
}

void ProgressBarEvent::SeekToValue() {
    // Remembers what was last asked of the player, so that OnSliderEndDrag can tell whether the
    // final value still has to be sent.
    _soughtValue = _seekValue;
    if (Duration() > 0) Player().Seek(_seekValue * Duration());
}

void ProgressBarEvent::OnSliderBeginDrag() {
    if (CurrentMedia::IsRoomGuest() || IsPointerOutsideLoop()) return;
    _isDragging = true;
    // Read before the pause below. PlayPause is a toggle, so a player that was already paused must
    // not be touched now or at the end.
    _needPlayAfterDragging = Player().CurrentState() == VideoplayerState::PLAYING;
    if (_needPlayAfterDragging) Player().PlayPause();
    // Set before the coroutine starts, as its first round seeks to it immediately.
    _seekValue = ClampToLoop(PointerFraction());
    _seekCoroutine = StartRoutine(SeekCoroutine());
}

Routine ProgressBarEvent::SeekCoroutine() {
    while (true) {
        SeekToValue();
        // Within a loop the rounds take twice as long, one second instead of half a second.
        if (_curABLoopStatus == ABLoopStatus::Looping) co_await Delay(SeekInterval);
        _seekTime = Clock::Now();
        co_await Delay(SeekInterval);
    }
}

void ProgressBarEvent::OnSliderDrag(float value) {
    if (!_isDragging) return;
    // Outside the loop the handle goes back to the playing position, and inside it stays between
    // the two marks.
    _slots.slider->SetValueWithoutNotify(IsPointerOutsideLoop() ? FractionOf(Position()) : ClampToLoop(value));
}

void ProgressBarEvent::OnSliderEndDrag() {
    // OnDisable calls this without knowing whether a drag is under way, so without one it must do
    // nothing, least of all toggle playback.
    if (!_isDragging) return;
    StopDrag();
    // If the value was sent 0.1 seconds ago and has not changed, no further seek is made. If it
    // differs, or more than 0.2 seconds have passed, the player is sent to it once more before it
    // resumes.
    const bool isPlayerBehind = _seekValue != _soughtValue || Clock::Now() - _seekTime > SeekThreshold;
    if (isPlayerBehind && !IsPointerOutsideLoop()) SeekToValue();
    if (_needPlayAfterDragging) Player().PlayPause();
}

// Ends the drag without a seek and without resuming playback. A change of medium relies on that,
// as neither should reach the new one.
void ProgressBarEvent::StopDrag() {
    _seekCoroutine.Stop();
    _isDragging = false;
}

// ---- The buffered strip and the loop ----

float ProgressBarEvent::OffsetOf(double seconds) const {
    return RectOf(*_slots.background).Width() * FractionOf(seconds);
}

void ProgressBarEvent::UpdateBufferStripRect() {
    // The strip reaches as far as the cache does: at 120 seconds with 30 cached, on a medium of
    // 600, it covers 150 / 600, a quarter of the bar. FractionOf keeps it from passing the end.
    _slots.bufferStrip->SetWidth(OffsetOf(Player().CacheDuration() + Player().CurrentPositionDouble()));
}

void ProgressBarEvent::ResetBufferStripRect() {
    _slots.bufferStrip->SetWidth(0);
}

// The first mark. Each step of the loop is passed on with one Player().ABLoop() call, so the calls
// and _curABLoopStatus have to advance together.
void ProgressBarEvent::UpdateABLoopButtonA() {
    if (_curABLoopStatus != ABLoopStatus::WaitA) return;
    Player().ABLoop();
    _curABLoopStatus = ABLoopStatus::WaitB;
    _minRepeatTime = Position();

    _slots.abLoopHandleA->SetAnchoredX(OffsetOf(_minRepeatTime));
    _slots.abLoopHandleA->Object().SetLocalRotation({});
    _slots.abLoopHandleA->Object().SetActive(true);
}

void ProgressBarEvent::UpdateABLoopButtonB() {
    if (_curABLoopStatus != ABLoopStatus::WaitB) return;
    Player().ABLoop();
    _curABLoopStatus = ABLoopStatus::Looping;
    _maxRepeatTime = Position();
    _slots.abLoopHandleB->SetAnchoredX(OffsetOf(_maxRepeatTime));
    _slots.abLoopHandleB->Object().SetActive(true);

    // Whichever marker is at the loop's end faces the other way.
    const bool isReversed = _maxRepeatTime < _minRepeatTime;
    // B may lie before A. With A at 90 and B at 40 seconds, the times are swapped to 40 and 90
    // while the markers stay where they were set, so the clamping below can rely on the minimum
    // coming first.
    if (isReversed) std::swap(_minRepeatTime, _maxRepeatTime);
    _slots.abLoopHandleA->Object().SetLocalEulerAngles({0, 0, isReversed ? 180 : 0});
    _slots.abLoopHandleB->Object().SetLocalEulerAngles({0, 0, isReversed ? 0 : 180});
    // The filled part now begins at the loop's start instead of the bar's left end.
    _slots.fill->SetOffsetMin({OffsetOf(_minRepeatTime), _slots.fill->OffsetMin().y});
}

void ProgressBarEvent::UpdateABLoopButtonClear() {
    // A full round is three ABLoop() calls. From WaitB one has been made, so two follow here; from
    // Looping two have been made, so one follows. In WaitA there is nothing to undo, and Reset may
    // call this at any time.
    if (_curABLoopStatus == ABLoopStatus::WaitB) Player().ABLoop();
    if (_curABLoopStatus != ABLoopStatus::WaitA) Player().ABLoop();
    _curABLoopStatus = ABLoopStatus::WaitA;
    _minRepeatTime = _maxRepeatTime = -1;

    _slots.abLoopHandleA->Object().SetActive(false);
    _slots.abLoopHandleB->Object().SetActive(false);
    _slots.fill->SetOffsetMin({0, _slots.fill->OffsetMin().y});
}

// Fractions go in and come out. The marks are kept in seconds and converted on each call; without
// a complete loop the value passes unchanged.
float ProgressBarEvent::ClampToLoop(float value) const {
    if (_curABLoopStatus != ABLoopStatus::Looping) return value;
    return std::clamp(value, FractionOf(_minRepeatTime), FractionOf(_maxRepeatTime));
}

bool ProgressBarEvent::IsPointerOutsideLoop() const {
    // A point is outside if clamping would move it. In a loop from 0.25 to 0.50, a pointer at 0.20
    // is moved to 0.25 and is outside, while 0.30 stays and is inside.
    return _curABLoopStatus == ABLoopStatus::Looping && ClampToLoop(GetCurrentPointTime()) != GetCurrentPointTime();
}

// The same limit in whole seconds, for the steps of PlayControlTip. The fraction is cut off, so a
// loop that ends at 20.7 holds a target of 23 at 20.
std::int64_t ProgressBarEvent::ClampValueByABLoop(std::int64_t seconds) const {
    if (_curABLoopStatus != ABLoopStatus::Looping) return seconds;
    return std::int64_t(std::clamp(double(seconds), _minRepeatTime, _maxRepeatTime));
}

void AddSeekBar(SceneObject& row) {
    const Place timePlace{.size = {120, theme::TargetSmall}};
    // Fixed width and tabular figures keep the bar from shifting as the digits change.
    const LabelLook timeLook{.style = theme::Small, .align = TextAlign::Center, .tabularFigures = true};
    auto& time = Label(row, "CurrentTime", {}, timePlace, timeLook);

    ZorvixSlider& slider = SliderBar(row, "SeekBar", {.size = {Fill}});
    SceneObject& bar = slider.Object();
    // The parts are looked up by the names that SliderBar gives them, so a rename there has to be
    // repeated here.
    auto& background = bar.Find("Background")->Require<Image>();
    background.SetColor(RestingColor);
    auto& bufferStrip = Box(background, "BufferStrip", {.size = {0, Fill}, .anchor = Anchor::Left},
                            {.color = theme::TextDisabled, .radius = theme::Round});
    SceneObject& track = *bar.Find("Handle Slide Area");
    bar.Add<ProgressBarEvent>(ProgressBarEvent::Slots{.slider = slider,
                                                      .currentTimeText = time,
                                                      .background = background,
                                                      .fill = RectOf(*bar.Find("Fill Area/Fill")),
                                                      .bufferStrip = RectOf(bufferStrip),
                                                      .abLoopHandleA = AddLoopMarker(track, "LoopMarkerA"),
                                                      .abLoopHandleB = AddLoopMarker(track, "LoopMarkerB")});
    // On the same object as the slider, which OnEnable makes unresponsive for a room guest, so
    // that the guest's click still gets an answer.
    bar.Add<GuestRefusal>();

    auto& length = Label(row, "VideoLength", {}, timePlace, timeLook);
    length.Object().Add<SpriteButton>(theme::QuietInkColors);
    length.Object().Add<VideoLengthTextScript>();
}

}  // namespace RidizuZO

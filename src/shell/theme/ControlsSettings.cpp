/*
 * Builds setting rows and the controls that go in them: switches, pop-down menus and sliders. They
 * are nested objects whose inner parts are sized from the constants below, so that a handle stays
 * within its track at both ends. Looks spread from one `SpriteButton` to the other graphics
 * through `Follow`, and on a slider `HandleHighlight` brings the pointer events to the handle.
 * Values and clicks are left to the caller, who gets references to the finished parts; only the
 * switch wires up its own fade.
 */
#include "shell/theme/Controls.h"

#include "platform/ui/graphics/Overlay.h"
#include "shell/widgets/UIAnimations.h"

namespace RidizuZO {
namespace {

const Vector2 SwitchSize{80, 44};
constexpr float SwitchKnob = 34;
constexpr float TrackThickness = 8;
constexpr float HandleSize = 28;
constexpr float RowSliderLength = 280;
constexpr float RowValueWidth = 80;

constexpr Color Lighter = Color::Hex(0x5E6577);
constexpr SpriteButtonColorConfig SwitchColors{{theme::Track, Lighter, theme::Hover, theme::Control}};
constexpr SpriteButtonColorConfig HandleColors{{theme::TextColor, theme::TextBright, theme::AccentLight, theme::Track}};

Image& Pill(Node parent, std::string name, const Place& place, Color color) {
    return Box(parent, std::move(name), place, {.color = color, .radius = theme::Round});
}

/// Gives a slider's handle its hover and pressed looks, and its sounds, from wherever on the slider the pointer is.
class HandleHighlight final : public Component,
                              public IPointerEnterHandler,
                              public IPointerExitHandler,
                              public IPointerDownHandler,
                              public IPointerUpHandler {
public:
    explicit HandleHighlight(SpriteButton& handle) : _handle(handle) {}

    void OnPointerEnter(const PointerEvent& event) override { Pass(&SpriteButton::OnPointerEnter, event); }
    void OnPointerExit(const PointerEvent& event) override { Pass(&SpriteButton::OnPointerExit, event); }
    void OnPointerDown(const PointerEvent& event) override { Pass(&SpriteButton::OnPointerDown, event); }

    // Once the release has been passed on, a handle that still counts as hovered is put back into
    // its hover look. The hovering is that of the whole slider, since enter and exit are forwarded
    // from there too.
    void OnPointerUp(const PointerEvent& event) override {
        Pass(&SpriteButton::OnPointerUp, event);
        if (_handle->IsActiveAndEnabled() && _handle->IsHovering()) _handle->ChangeToHover(true);
    }

private:
    // Calls the given `SpriteButton` handler on the handle, but drops the event while the handle
    // is inactive or disabled, so that it keeps its disabled look.
    void Pass(void (SpriteButton::*hook)(const PointerEvent&), const PointerEvent& event) {
        if (_handle->IsActiveAndEnabled()) (*_handle.*hook)(event);
    }

    Ref<SpriteButton> _handle;
};

}  // namespace

SceneObject& SettingRow(Node parent, std::string name, std::optional<IconName> icon, Caption caption,
                        const Place& place) {
    SceneObject& row = AsRow(AddPlaced(parent, std::move(name), place, {Fill, theme::RowHeight}));
    if (icon) Icon(row, "Icon", *icon);
    // Takes all the width left over, which is what pushes later children to the right end.
    Label(row, "Text", std::move(caption), {.size = {Fill, Fill}}, {.lines = 2});
    return row;
}

SpriteButton& Switch(Node parent, std::string name, const Place& place) {
    SceneObject& object = AddPlaced(parent, std::move(name), place, SwitchSize);
    object.Add<Image>(BoxShape{.radius = theme::Round}).SetHitMargin(theme::GapSmall);
    auto& button = object.Add<SpriteButton>(SwitchColors);

    SceneObject& slider = Area(object, "Slider");
    SceneObject& fillArea = Area(slider, "Fill Area");
    Follow(button, Pill(fillArea, "Fill", Whole, theme::Accent), theme::PrimaryColors);
    // The margin of 22 at each end lets the centre of the handle travel from 22 to 58 on a switch
    // of 80. With a knob of 34 that leaves 5 units to the edge at either end, the same as above
    // and below it.
    SceneObject& slideArea = Area(slider, "Handle Slide Area", {.margin = {SwitchSize.y / 2, 0}});
    Image& handle = Pill(slideArea, "Handle", {.size = {SwitchKnob, SwitchKnob}}, theme::IconColor);

    // The accent colour fades in over the whole track as the handle crosses it.
    auto& fade = fillArea.Add<CanvasGroup>(0.0f);
    // The slider gets no fill part: its value goes straight to the alpha, so 0 hides the accent
    // pill and 1 shows it in full. Only changes are reported, hence the explicit alpha of 0 to
    // begin with.
    slider.Add<Slider>(Slider::Parts{.handle = RectOf(handle)}).OnValueChanged.Subscribe(&fade, &CanvasGroup::SetAlpha);
    return button;
}

SpriteButton& Popdown(Node parent, std::string name, const Place& place, bool opensUpwards) {
    // The holder's name is made before `name` is moved into the button. The list hangs from the
    // holder, beside the button and not inside it.
    SceneObject& holder = AddPlaced(parent, name + "Menu", place, {theme::PopdownWidth, theme::Target});
    Image& background = Box(holder, std::move(name));
    auto& button = background.Object().Add<SpriteButton>(theme::FilledColors);
    SceneObject& face = Row(button, "Button", Whole, {.gap = theme::GapSmall, .padding = {theme::Gap, 0}});
    Follow(button, Label(face, "Text", {}, {.size = {Fill}}, {.shrinks = true}));
    Follow(button, Icon(face, "Icon", opensUpwards ? "expand_less"_icon : theme::icons::Expand), theme::QuietInkColors);

    // An outline around the button, inactive at first.
    SceneObject& marker = Area(button, "Arrow");
    marker.Add<Image>(BoxShape{.radius = theme::Radius, .border = 3, .isHollow = true}).SetColor(theme::AccentHover);
    marker.SetActive(false);

    SceneObject& list = Panel(holder, "ItemMenu",
                              {.size = {Fill, Fit},
                               .anchor = opensUpwards ? Anchor::Top : Anchor::Bottom,
                               .offset = {0, opensUpwards ? theme::GapSmall : -theme::GapSmall}},
                              PanelKind::Floating);
    list.SetActive(false);
    // The list hangs from the holder by its nearer edge, so it grows away from the button as items
    // are added: by its top edge when it opens downwards, by its bottom edge when upwards.
    RectOf(list).SetPivot({0.5f, opensUpwards ? 0 : 1});
    AsColumn(list, {.gap = 0, .padding = theme::GapSmall});
    list.Add<Overlay>();
    list.Add<UIAnimations>();
    return button;
}

ZorvixSlider& SliderBar(Node parent, std::string name, const Place& place, Axis axis) {
    const bool isFlat = axis == Horizontal;
    // This and `insets` take sizes along and across the slider and swap them for an upright one,
    // so the rest is written once for both axes.
    const auto extent = [isFlat](Length along, Length across) {
        return isFlat ? Extent(along, across) : Extent(across, along);
    };
    const auto insets = [isFlat](float along, float across) {
        return isFlat ? Insets(along, across) : Insets(across, along);
    };

    SceneObject& object = AddPlaced(parent, std::move(name), place, extent(Fill, theme::TargetSmall));
    // Half a handle is kept free at each end. On a slider 280 long the track is 252, and the
    // handle's centre runs from 14 to 266, so its edge just reaches the end of the object.
    const Place track{.size = extent(Fill, TrackThickness), .margin = insets(HandleSize / 2, 0)};
    Image& background = Pill(object, "Background", track, theme::Track);
    background.SetRaycastTarget(true);
    // Widens the area that takes the pointer from the thin track to the whole object: 14 more at
    // each end, and across it 8 plus twice the margin, which makes `theme::TargetSmall`.
    background.SetHitMargin(insets(HandleSize / 2, (theme::TargetSmall - TrackThickness) / 2));
    Image& fill = Pill(Area(object, "Fill Area", track), "Fill", Whole, theme::AccentHover);

    Image& handle = Pill(Area(object, "Handle Slide Area", track), "Handle", {.size = {HandleSize, HandleSize}}, {});
    // The handle does not take the pointer, so that presses go to the slider; its looks come
    // through the `HandleHighlight` added below.
    auto& handleButton = handle.Object().Add<SpriteButton>(
        HandleColors, SpriteButtonOptions{.scaleValue = 1.25f, .takesPointer = false});
    // The same colour for three of the states, so the fill changes only when the slider is
    // disabled.
    Follow(handleButton, fill, {{theme::AccentHover, theme::AccentHover, theme::AccentHover, theme::TextDisabled}});
    object.Add<HandleHighlight>(handleButton);
    return object.Add<ZorvixSlider>(Slider::Parts{.fill = RectOf(fill), .handle = RectOf(handle), .axis = axis});
}

SliderRowParts SliderRow(Node parent, std::string name, std::optional<IconName> icon, Caption caption,
                         const Place& place) {
    SceneObject& row = SettingRow(parent, std::move(name), icon, std::move(caption), place);
    // The negative margin makes both boxes reach `theme::Gap` beyond the row at either side. They
    // float so that the row does not line them up with its children.
    const Place behind{.margin = {-theme::Gap, 0}, .floats = true};
    Image& border = Box(row, "Border", behind, {.color = theme::Hover});
    border.SetSprite(BoxShape{.radius = theme::Radius, .border = theme::Hairline, .isHollow = true});
    // Each is moved to the very back in turn, so "Background" ends up at index 0 and "Border" at
    // 1: the border is drawn over the background, and both lie behind the icon and the text.
    for (const Image* image : {&border, &Box(row, "Background", behind)}) {
        image->Object().SetSiblingIndex(0);
        image->Object().SetActive(false);
    }

    const Place step{.size = {theme::TargetSmall}};
    const ButtonLook stepLook{.style = ButtonStyle::Filled, .repeats = true};
    SpriteButton& sub = IconButton(row, "Sub", theme::icons::Subtract, step, stepLook);
    ZorvixSlider& slider = SliderBar(row, "Slider", {.size = {RowSliderLength}});
    slider.SetWholeNumbers(true);
    SpriteButton& add = IconButton(row, "Add", theme::icons::Add, step, stepLook);
    // The fixed width keeps the slider and the buttons in place while the number of digits
    // changes.
    Text& value = Label(row, "Value", {}, {.size = {RowValueWidth}},
                        {.style = theme::Strong, .align = TextAlign::Right, .shrinks = true});
    return {row, slider, sub, add, value};
}

}  // namespace RidizuZO

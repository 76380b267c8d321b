/*
 * Builds the two prompts for recentring: the countdown ring and the advice shown when the picture
 * is out of view. Both hang a panel at canvas distance ahead of a pivot and put the script on the
 * pivot, so that turning the pivot swings the panel round the user. The widgets come first, since
 * each script is constructed with references to them.
 */
#include "input/recenter/RecenterRoot.h"
#include "input/recenter/RecenterScript.h"
#include "platform/ui/graphics/Canvas.h"
#include "shell/theme/Builders.h"

namespace RidizuZO {
namespace {

constexpr int SortingOrder = 100;
constexpr float RingDiameter = 160;

/// A panel straight ahead of an object that turns with the head.
SceneObject& Prompt(SceneObject& pivot, std::string name) {
    auto& canvas = pivot.AddChild("Canvas");
    canvas.Add<Canvas>(Canvas::Options{.sortingOrder = SortingOrder});
    canvas.SetLocalPosition({0, 0, theme::CanvasDistance});
    canvas.SetLocalScale(theme::CanvasScale);

    auto& panel = Panel(canvas, std::move(name), {.size = {520, Fit}});
    return AsColumn(panel, {.gap = theme::GapLarge, .padding = theme::PanelPadding, .align = Anchor::Top});
}

void Advice(SceneObject& prompt, const Term& text) {
    Label(prompt, "Advice", text, {.size = {Fill}}, {.align = TextAlign::Center, .lines = AnyLines});
}

Image& Ring(Node parent, std::string name, const Place& place, Color color) {
    auto& ring = Box(parent, std::move(name), place, {.color = color});
    ring.SetSprite(BoxShape{.radius = theme::Round, .border = 10, .isHollow = true});
    return ring;
}

}  // namespace

void BuildRecenterRing(SceneObject& ring, SceneObject& interfaceRoot) {
    auto& prompt = Prompt(ring, "Countdown");
    auto& track = Ring(prompt, "Track", {.size = Vector2(RingDiameter)}, theme::Track);
    // Covers the whole track as its child, and shows as much of itself as RecenterScript fills.
    auto& process = Ring(track, "Process", Whole, theme::AccentLight);
    process.SetFillMethod(FillMethod::Clockwise);
    Icon(track, "Icon", theme::icons::Recenter, {.size = {theme::IconLarge}});
    Advice(prompt, "Recenter Countdown"_term);

    ring.Add<RecenterScript>(process, interfaceRoot);
}

void BuildRecenterRoot(SceneObject& root) {
    auto& prompt = Prompt(root, "Text");
    Icon(prompt, "Icon", theme::icons::Recenter, {.size = {theme::IconLarge}});
    Advice(prompt, "Recenter Out Of View"_term);

    // The script gets the prompt to hide, and not the root, so its Update keeps running while the
    // text is hidden.
    root.Add<RecenterRoot>(prompt);
}

}  // namespace RidizuZO

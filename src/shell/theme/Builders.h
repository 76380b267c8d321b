#pragma once

#include <string>

#include "platform/ui/graphics/CanvasGroup.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "shell/theme/Place.h"
#include "shell/theme/Theme.h"

/// What templates are made of. Each builder adds one named child to its parent and returns it. After the name come
/// what it shows, its place and its options; Controls.h has the things that can be pressed.
///
///     void BuildAbout(SceneObject& root) {
///         Locate(root, {.size = {640, Fit}});
///         AsPanel(root);
///         AsColumn(root, {.padding = theme::PanelPadding});
///
///         auto& header = Row(root, "Header");
///         Icon(header, "Icon", "info"_icon);
///         Label(header, "Title", "About Title"_term, {.size = {Fill}}, {.style = theme::Title});
///         IconButton(header, "AboutClose", theme::icons::Close).Object().Add<CloseButton>();
///         Label(root, "Text", "About Text"_term, {.size = {Fill}}, {.lines = AnyLines});
///     }
namespace RidizuZO {

/// Gives the root of a template a fixed size.
void Size(Node node, Vector2 size);

/// An empty rectangle. Natural size: the whole parent.
SceneObject& Area(Node parent, std::string name, const Place& place = {});

struct Flow {
    float gap = theme::Gap;
    Insets padding;
    /// Where the children gather when room is left. Natural: `Left` in a row, `TopLeft` in a column.
    std::optional<Anchor> align;
};

/// These line their children up. Natural size: as wide as the parent, as tall as the children.
SceneObject& Row(Node parent, std::string name, const Place& place = {}, const Flow& flow = {});
SceneObject& Column(Node parent, std::string name, const Place& place = {}, const Flow& flow = {});

/// These make a row or a column of an object that exists, such as a panel or a box.
SceneObject& AsRow(Node node, const Flow& flow = {});
SceneObject& AsColumn(Node node, const Flow& flow = {});

/// In a row or a column: takes the room that is left, and so pushes what follows to the far end.
void Spacer(Node parent);

/// A thin line across a column, or an upright one in a row.
Image& Divider(Node parent, Axis along = Horizontal);

struct BoxLook {
    Color color = theme::Raised;
    float radius = theme::Radius;
    /// Cuts its children to its shape.
    bool clips = false;
    /// Stops the pointer.
    bool isSolid = false;
};

/// A rounded box. Natural size: the whole parent.
Image& Box(Node parent, std::string name, const Place& place = {}, const BoxLook& look = {});

enum class PanelKind {
    Main,      ///< Stands in the room by itself.
    Floating,  ///< A menu or a pop-over in front of another panel: lighter, and with a shadow.
};

/// The dark, rounded ground of an interface, which stops the pointer. Natural size: the whole parent.
SceneObject& Panel(Node parent, std::string name, const Place& place = {}, PanelKind kind = PanelKind::Main);
SceneObject& AsPanel(Node node, PanelKind kind = PanelKind::Main);

inline constexpr int AnyLines = 0;

struct LabelLook {
    theme::TextStyle style = theme::Body;
    TextAlign align = TextAlign::Left;
    /// What is too long for them ends in "…".
    int lines = 1;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    /// Whether it first gets smaller. Natural: a term does, since translations vary, and any other text does not.
    std::optional<bool> shrinks;
    /// For a number that keeps changing.
    bool tabularFigures = false;
    bool markup = false;
};

/// A text. Natural size: that of the text, so give it a width (`Fill` will do) wherever it may be long.
Text& Label(Node parent, std::string name, Caption caption = {}, const Place& place = {}, const LabelLook& look = {});

/// Natural size: `theme::IconSize`. A width alone makes it square.
Image& Icon(Node parent, std::string name, IconName icon, const Place& place = {}, Color color = theme::IconColor);

/// An image that shows nothing until it is given a texture. Natural size: the whole parent.
Image& Picture(Node parent, std::string name, const Place& place = {}, ImageFit fit = ImageFit::Contain);

/// A short text on a dark plate that fits it, as on a thumbnail. The plate is the text's parent, and has the name.
Text& Badge(Node parent, std::string name, const Place& place = {}, Color color = theme::Scrim);

/// Three quarters of a ring, for its owner to turn. Natural size: `theme::IconLarge`.
Image& Spinner(Node parent, std::string name, const Place& place = {});

/// A thin bar that fills from the left: set the fill amount of the image returned, which is the child of the track.
Image& ProgressBar(Node parent, std::string name, const Place& place = {});

}  // namespace RidizuZO

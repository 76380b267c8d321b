/*
 * Builds the feedback form's scene tree, hands its parts to the form's manager and connects the
 * buttons. The dimmed form, the keyboard and the two dialogs are siblings under the root, so each
 * can be shown or hidden by itself; the keyboard and the dialogs start inactive. The manager is
 * added once the parts exist, because its slots refer to them, and the click handlers follow
 * because they call the manager. The first menu is complete here, while the second is an empty
 * slot, since its contents depend on the category.
 */
#include "platform/ui/graphics/CanvasGroup.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/PopupAnimation.h"
#include "telemetry/UserFeedbackUIManager.h"
#include "telemetry/feedback/FeedbackKeyboard.h"

namespace RidizuZO {
namespace {

constexpr float FormWidth = 900;
// The width left inside the card: a padding of 30, for example, would give 900 - 60 = 840.
constexpr float FieldWidth = FormWidth - 2 * theme::PanelPadding;
constexpr float ContentFieldHeight = 190;
constexpr float SheetSide = 6000;

// References into the scene tree, without ownership: they are valid while the box that they come
// from exists.
struct Field {
    SpriteButton& button;
    SceneObject& border;
    Text& text;
};

/// A box that selects itself when clicked, with an accent ring while it is the one being typed into.
Field FieldBox(SceneObject& parent, std::string name, float height, int lines, VerticalAlign align) {
    Image& box = Box(parent, std::move(name), {.size = {FieldWidth, height}}, {.color = theme::Sunken});
    auto& button = box.Object().Add<SpriteButton>(theme::FilledColors);
    SceneObject& face = Row(button, "Face", Whole, {.gap = theme::Gap, .padding = {theme::Gap, theme::GapSmall}});
    Text& text = Label(face, "Text", {}, {.size = {Fill, Fill}},
                       {.style = theme::Body, .lines = lines, .verticalAlign = align, .shrinks = false});
    // The ring belongs to the button and not to the face's row, so switching it on or off does not
    // shift the text.
    SceneObject& border = Area(button, "Border");
    border.Add<Image>(BoxShape{.radius = theme::Radius, .border = 3, .isHollow = true}).SetColor(theme::Accent);
    border.SetActive(false);
    return {button, border, text};
}

// The dialog is left inactive and without buttons; the caller adds those to its "Card/Buttons"
// row.
void BuildConfirmation(SceneObject& root, Caption title, Caption message) {
    const DialogParts dialog = AsDialog(root, std::move(title));
    Paragraph(dialog.body, "Message", std::move(message));
    root.SetActive(false);
}

}  // namespace

void BuildUserFeedbackUI(SceneObject& root) {
    Locate(root, Whole);
    // What appears and disappears: the form, over a sheet that dims the panels behind and keeps the pointer off them.
    SceneObject& panel = Area(root, "Panel");
    panel.SetLocalPosition({Vector2(panel.LocalPosition()), theme::DialogOpenZ});
    panel.GetOrAdd<CanvasGroup>();
    panel.Add<PopupAnimation>();
    // The blur follows the side of the sheet: 6000 / 4 = 1500.
    Box(panel, "Sheet", {.size = {SheetSide, SheetSide}}, {.color = theme::Scrim, .isSolid = true})
        .SetSprite(BoxShape{.radius = theme::Round, .blur = SheetSide / 4});
    SceneObject& card = Panel(panel, "Card", {.size = {FormWidth, Fit}, .offset = {0, 250}});
    AsColumn(card, {.gap = theme::Gap, .padding = theme::PanelPadding});

    SceneObject& header = Row(card, "Header", {}, {.gap = theme::Gap});
    Icon(header, "Icon", "feedback"_icon);
    Label(header, "Title", "UserFeedback Title"_term, {.size = {Fill}}, {.style = theme::Title});
    Paragraph(card, "Intro", "UserFeedback Intro"_term, theme::Detail);

    // Each menu has its name above it: the second shows "--" until a detail is chosen, which says nothing alone.
    SceneObject& menus = Row(card, "Menus", {}, {.gap = theme::Gap, .align = Anchor::Top});
    // Two columns and the gap between them fill a field's width exactly: with 840 and a gap of 20,
    // each gets (840 - 20) / 2 = 410.
    const float menuWidth = (FieldWidth - theme::Gap) / 2;
    const auto menuColumn = [&](std::string name, Term title) -> SceneObject& {
        SceneObject& column = Column(menus, std::move(name), {.size = {menuWidth, Fit}}, {.gap = theme::GapSmall});
        Label(column, "Label", std::move(title), {.size = {Fill}}, {.style = theme::Detail});
        return column;
    };
    SceneObject& topic = menuColumn("Topic", "UserFeedback Menu1 Label"_term);
    SpriteButton& menu1 = Popdown(topic, "UserfeedbackMenu1Button", {.size = {menuWidth, theme::Target}});
    auto& menu1Manager = menu1.Object().Add<UserFeedbackMenu1Manager>();
    SceneObject& details = menuColumn("Details", "UserFeedback Menu2 Label"_term);
    // The slot has the first menu's size from the start, so the column keeps its place while no
    // second menu is in it.
    SceneObject& menu2Slot = Area(details, "Menu2Slot", {.size = {menuWidth, theme::Target}});

    SceneObject& emailRow = Row(card, "EmailRow", {}, {.gap = theme::Gap});
    const Field email =
        FieldBox(emailRow, "UserfeedbackEmailButton", theme::Target + theme::GapSmall, 1, VerticalAlign::Middle);
    Image& emailIcon = Icon(*email.button.Object().Find("Face"), "Icon", "mail"_icon);
    // `FieldBox` has already put the text into the face, so the icon would follow it in the row;
    // index 0 moves it in front.
    emailIcon.Object().SetSiblingIndex(0);
    const Field content = FieldBox(card, "UserfeedbackContentButton", ContentFieldHeight, AnyLines, VerticalAlign::Top);

    SceneObject& buttons = Row(card, "Buttons", {}, {.gap = theme::Gap, .align = Anchor::Right});
    SpriteButton& cancel = TextButton(buttons, "UserfeedbackCancelButton", "Cancel"_term);
    SpriteButton& sure =
        TextButton(buttons, "UserfeedbackSureButton", "UserFeedback Submit"_term, {}, {.style = ButtonStyle::Primary});

    // A child of the root and not of the panel, so deactivating the panel after a sent ticket does
    // not by itself hide the keyboard.
    SceneObject& keyboard = root.AddChild("Keyboard", BuildFeedbackKeyboard);
    RectOf(keyboard).SetAnchoredPosition({0, -230});
    keyboard.SetLocalPosition({Vector2(keyboard.LocalPosition()), theme::DialogOpenZ - 40});
    keyboard.SetActive(false);

    SceneObject& cancelPanel = root.AddChild("UserfeedbackCancelPanel", [](SceneObject& dialog) {
        BuildConfirmation(dialog, "UserFeedback Discard Title"_term, "UserFeedback Discard Text"_term);
    });
    // The result is dereferenced at once, so this path must stay in step with the names that
    // `AsDialog` gives its parts.
    SceneObject& cancelButtons = *cancelPanel.Find("Card/Buttons");
    SpriteButton& no = TextButton(cancelButtons, "UserfeedbackCancelPanelNoButton", "UserFeedback Keep Editing"_term);
    SpriteButton& yes = TextButton(cancelButtons, "UserfeedbackCancelPanelYesButton", "UserFeedback Discard"_term, {},
                                   {.style = ButtonStyle::Danger});
    SceneObject& submitPanel = root.AddChild("UserfeedbackSubmitPanel", [](SceneObject& dialog) {
        BuildConfirmation(dialog, "UserFeedback Sent Title"_term, "UserFeedback Sent Text"_term);
    });
    SpriteButton& ok = TextButton(*submitPanel.Find("Card/Buttons"), "UserfeedbackSubmitPanelOKButton", "OK"_term, {},
                                  {.style = ButtonStyle::Primary});

    auto& form = root.Add<UserFeedbackUIManager>(UserFeedbackUIManager::Slots{
        .panel = panel,
        .menu1 = menu1Manager,
        .menu2Slot = menu2Slot,
        .emailButton = email.button,
        .contentButton = content.button,
        .sureButton = sure,
        .emailBorder = email.border,
        .contentBorder = content.border,
        .emailIcon = emailIcon,
        .emailText = email.text,
        .contentText = content.text,
        .cancelPanel = cancelPanel,
        .submitPanel = submitPanel,
        .keyboard = keyboard.Require<FeedbackKeyboard>(),
    });
    // `form` refers to the component itself, not to a local copy, so the captures stay valid after
    // this function returns, for as long as the component on the root lives.
    OnClick(cancel, [&form] { form.OnCancelButtonClicked(); });
    OnClick(sure, [&form] { form.SubmitFeedback(); });
    OnClick(no, [&form] { form.OnCancelPanelNoClicked(); });
    OnClick(yes, [&form] { form.OnCancelPanelYesClicked(); });
    OnClick(ok, [&form] { form.OnSubmitPanelOKClicked(); });
    // The two boxes report to the same method that the menus call from their own
    // `OnButtonClicked`, so a change of the selected field goes through one place, whichever of
    // the four is clicked.
    OnClick(email.button, [&form] { form.OnSelectedFieldChanged(SelectedFieldType::Email); });
    OnClick(content.button, [&form] { form.OnSelectedFieldChanged(SelectedFieldType::Content); });
}

}  // namespace RidizuZO

#include "platform/core/Utf8.h"
#include "platform/headset/Headset.h"
#include "platform/system/Clipboard.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Scrollbar.h"
#include "platform/ui/graphics/Text.h"
#include "shell/theme/Controls.h"
#include "shell/theme/Theme.h"
#include "support/CanvasStage.h"
#include "textentry/field/InputFieldTemplate.h"

namespace RidizuZO {
namespace {

using Field = ZorVixInputField;
using platform::Key;

class InputField : public test::CanvasStage {
protected:
    Field& Make(const InputFieldLook& look = {}, float width = 400) {
        Field& made = RidizuZO::InputField(canvas, "Field", {.size = {width, 56}}, look);
        made.onValueChanged.Subscribe(&_listener, [this](const std::string& text) {
            changes.push_back(text);
            field->ForceLabelUpdate();
        });
        made.onSubmit.Subscribe(&_listener, [this](const std::string& text) { submits.push_back(text); });
        made.onEndEdit.Subscribe(&_listener, [this](const std::string& text) { endEdits.push_back(text); });
        field = &made;
        return made;
    }

    void Focus() {
        field->ActivateInputField();
        stage.Step();
        ASSERT_TRUE(field->isFocused());
    }

    /// As the panels type what a VR keyboard sends: one UTF-16 unit at a time.
    void Type(std::u16string_view units) {
        for (const char16_t unit : units) field->ProcessEvent({.character = unit});
    }
    void Press(Key key, bool control = false) { field->ProcessEvent({.key = key, .control = control}); }

    /// What the text component shows, without the space after the text.
    std::string Shown() const {
        const auto& text = field->Object().Find("TextArea/Text")->Require<platform::Text>().GetText();
        return text;
    }

    Field* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> submits;
    std::vector<std::string> endEdits;

private:
    Subscriber _listener;
};

TEST_F(InputField, TypesAtTheCaretAndRaisesEachChange) {
    Make();
    Focus();
    Type(u"a");
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(field->stringPosition(), 1);
    EXPECT_EQ(field->caretPosition(), 1);
    EXPECT_EQ(changes, std::vector<std::string>{"a"});

    Press(Key::Backspace);
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "");
    // Backspace in an empty field still reports the empty text, so the panels refresh what they show.
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "", ""}));
}

TEST_F(InputField, AnEmojiComesAsTwoUnitsAndGoesWithOneBackspace) {
    Make();
    Focus();
    Type(u"\U0001F600");
    EXPECT_EQ(field->stringPosition(), 2);
    EXPECT_EQ(field->caretPosition(), 1);
    EXPECT_EQ(field->text(), "\U0001F600");
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->stringPosition(), 0);
}

TEST_F(InputField, APasswordShowsAsterisksAndCopiesNothing) {
    Make({.contentType = Field::ContentType::Password});
    Focus();
    Type(u"\U0001F600");
    EXPECT_EQ(Shown(), "**");
    platform::clipboard::Set("before");
    Press(Key::A, true);
    Press(Key::C, true);
    EXPECT_EQ(platform::clipboard::Get(), "");
    Press(Key::X, true);
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputField, PastesThePrintableUnitsOfTheClipboardAtTheCaret) {
    Make();
    field->SetText("ad");
    Focus();
    field->SetStringPosition(1);
    platform::clipboard::Set("b\u0007c");
    Press(Key::V, true);
    EXPECT_EQ(field->text(), "abcd");
    EXPECT_EQ(field->stringPosition(), 3);
    // With Shift as well it is no shortcut: it types a "v".
    field->ProcessEvent({.key = Key::V, .character = u'v', .shift = true, .control = true});
    EXPECT_EQ(field->text(), "abcvd");
}

TEST_F(InputField, KeepsToItsLimitAndReplacesASelection) {
    Make({.characterLimit = 5});
    Focus();
    Type(u"abcde");
    changes.clear();
    Type(u"f");
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_TRUE(changes.empty());
    field->SelectAll();
    Type(u"z");
    EXPECT_EQ(field->text(), "z");
}

TEST_F(InputField, ASingleLineTakesNoLineBreaks) {
    Make();
    Focus();
    Type(u"a\tb\nc\r");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputField, ValidatesEachCharacter) {
    using enum Field::ContentType;
    struct Case {
        Field::ContentType type;
        std::string start;
        int at;
        std::u16string typed;
        std::string expected;
    };
    const Case cases[] = {
        {IntegerNumber, "12", 0, u"-", "-12"},  {IntegerNumber, "-12", 0, u"-5", "-12"},
        {IntegerNumber, "", 0, u"4a2", "42"},   {EmailAddress, "a@b", 3, u"@.", "a@b."},
        {EmailAddress, "a.", 2, u".x", "a.x"},  {Name, "", 0, u"john", "John"},
        {Name, "", 0, u"a b", "A B"},           {Name, "", 0, u"a  b", "A B"},
        {Alphanumeric, "", 0, u"a-1_Z", "a1Z"}, {Pin, "", 0, u"1a2", "12"},
    };
    for (const Case& test : cases) {
        Make({.contentType = test.type});
        field->SetText(test.start);
        Focus();
        field->SetStringPosition(test.at);
        Type(test.typed);
        EXPECT_EQ(field->text(), test.expected) << test.start << " + " << utf8::FromUtf16(test.typed);
        field->Object().Destroy();
        stage.Step();
    }
}

TEST_F(InputField, ContentTypesAndLineTypesFixEachOther) {
    Make({.lineType = Field::LineType::MultiLineNewline});
    field->SetContentType(Field::ContentType::IntegerNumber);
    EXPECT_FALSE(field->multiLine());
    field->SetLineType(Field::LineType::MultiLineNewline);
    EXPECT_EQ(field->contentType(), Field::ContentType::Custom);
    EXPECT_EQ(field->characterValidation(), Field::CharacterValidation::Integer);
    field->SetLineType(Field::LineType::SingleLine);
    field->SetLineLimit(4);
    EXPECT_EQ(field->lineLimit(), 1);
}

TEST_F(InputField, SettingTheSameTextRaisesNothingAndPositionsStayInside) {
    Make();
    field->SetText("hello");
    Focus();
    field->SetStringPosition(5);
    changes.clear();
    field->SetText("hello");
    EXPECT_TRUE(changes.empty());
    // A shorter text pulls positions back into it; every read is clamped.
    field->SetText("hi");
    EXPECT_EQ(field->stringPosition(), 2);
    EXPECT_EQ(field->caretPosition(), 2);
    field->SetCaretPosition(99);
    EXPECT_EQ(field->caretPosition(), 2);
    field->SetCaretPosition(0);
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "hi");
}

TEST_F(InputField, KeepsTheCaretInViewAndComesBackWhenDeleted) {
    Make();
    Focus();
    Type(std::u16string(200, u'w'));
    stage.Step();
    EXPECT_LT(field->TextOffset(), -1000);
    // The caret sits inside the viewport.
    const float viewportWidth = RectOf(*field->Object().Find("TextArea")).Width();
    EXPECT_TRUE(field->IsCaretShown());
    const auto& caret = RectOf(*field->Object().FindBelow("CaretQuad"));
    const float caretX = field->TextOffset() + caret.AnchoredPosition().x;
    EXPECT_GE(caretX, 0);
    EXPECT_LE(caretX, viewportWidth);
    for (int i = 0; i < 200; ++i) Press(Key::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(field->TextOffset(), 0);
}

TEST_F(InputField, AMultiLineTextScrollsOnlyWhenItIsTallerThanItsViewport) {
    Make({.lineType = Field::LineType::MultiLineNewline}, 400);
    Focus();
    Type(u"short");
    // Text and viewport of one height: no division by nothing.
    Point({0, 0}, FramePressState::NotChanged, {0, -3});
    EXPECT_EQ(field->ScrollPosition(), 0);
    for (int i = 0; i < 6; ++i) Press(Key::Return);
    Type(u"last");
    stage.Step();
    // The caret went down with the text, which slid up to keep it in view.
    EXPECT_GT(RectOf(*field->Object().Find("TextArea/Text")).AnchoredPosition().y, 0);
    EXPECT_GT(field->ScrollPosition(), 0.9f);
    Point({0, 0}, FramePressState::NotChanged, {0, 30});
    EXPECT_EQ(field->ScrollPosition(), 0);

    // A page is more than the viewport's height: from the last line, past the line above, which is still in view.
    const int lineAbove = static_cast<int>(field->Text16().size()) - 5;
    Press(Key::PageUp);
    const int afterPage = field->stringPosition();
    EXPECT_GT(afterPage, 0);
    EXPECT_LT(afterPage, lineAbove);
    Press(Key::PageUp);
    EXPECT_LT(field->stringPosition(), afterPage);
    Press(Key::PageDown);
    EXPECT_EQ(field->stringPosition(), afterPage);
}

TEST_F(InputField, ALineLimitCutsWhatGoesOnPastItsLastLine) {
    Make({.lineType = Field::LineType::MultiLineNewline});
    field->SetLineLimit(2);
    Focus();
    Type(u"one\ntwo\nthree");
    // The third line break goes; what follows stays on the last line.
    EXPECT_EQ(field->text(), "one\ntwothree");
}

TEST_F(InputField, DraggingPastTheRightEdgeKeepsExtendingTheSelection) {
    Make();
    field->SetText(std::string(80, 'm'));
    Focus();
    field->SetStringPosition(0);
    stage.Step();
    CanvasStage::Press({-150, 0});
    const int anchor = field->selectionStringAnchorPosition();
    for (float x = -150; x <= 260; x += 20) Point({x, 0});
    const int atEdge = field->selectionStringFocusPosition();
    stage.Advance(0.5);
    // About one character every 0.05 s while the pointer stays outside.
    const int later = field->selectionStringFocusPosition();
    EXPECT_GE(later - atEdge, 8);
    EXPECT_LE(later - atEdge, 12);
    Release({260, 0});
    const int released = field->selectionStringFocusPosition();
    stage.Advance(0.3);
    EXPECT_EQ(field->selectionStringFocusPosition(), released) << later;
    EXPECT_EQ(field->selectionStringAnchorPosition(), anchor);
}

/// The frame answers the pointer as a button does. Once pressed, it shows selected while the field is typed into,
/// wherever the pointer goes, as it does on the headset while the keys are pointed at; it rests once editing ends.
TEST_F(InputField, APressedFieldShowsSelectedUntilItIsDeactivated) {
    using State = Field::SelectionState;
    Make();
    stage.Step();
    const auto border = [this] {
        return std::get<BoxShape>(field->Object().Require<platform::Image>().GetSprite()).borderColor;
    };
    EXPECT_EQ(field->currentSelectionState(), State::Normal);
    EXPECT_EQ(border(), theme::Outline);
    Point({0, 0});
    EXPECT_EQ(field->currentSelectionState(), State::Highlighted);
    CanvasStage::Press({0, 0});
    EXPECT_EQ(field->currentSelectionState(), State::Pressed);
    EXPECT_EQ(border(), theme::AccentPressed);
    stage.SavePicture(testing::TempDir() + "textentry-field-pressed.png");
    Release({0, 0});
    stage.Step();
    ASSERT_TRUE(field->isFocused());
    for (const Vector2& away : {Vector2{0, 200}, Vector2{0, 0}, Vector2{300, 0}}) {
        Point(away);
        EXPECT_EQ(field->currentSelectionState(), State::Selected);
    }
    EXPECT_EQ(border(), theme::Accent);
    stage.SavePicture(testing::TempDir() + "textentry-field-selected.png");
    field->DeactivateInputField();
    EXPECT_EQ(field->currentSelectionState(), State::Normal);
    Point({0, 0});
    EXPECT_EQ(field->currentSelectionState(), State::Highlighted);
}

/// A panel that gives a field the focus and closes in the same frame, as a login that fails at once does, must not
/// have that field take the focus when the panel opens again and focuses another.
TEST_F(InputField, AFocusAskedForAndTakenAwayInOneFrameNeverComes) {
    Field& first = Make();
    Field& second = Make();
    stage.Step();
    second.ActivateInputField();
    second.Object().Parent()->SetActive(false);
    stage.Step();
    second.Object().Parent()->SetActive(true);
    first.ActivateInputField();
    second.DeactivateInputField(false);
    stage.Step();
    stage.Step();
    EXPECT_TRUE(first.isFocused());
    EXPECT_FALSE(second.isFocused());
}

/// A field asks the layout for its text's size with its viewport's margins, and for no share of the room left: in a
/// row that fits its children, it is as wide as its text.
TEST_F(InputField, ItAsksTheLayoutForItsTextsSize) {
    platform::SceneObject& row = Row(canvas, "Row", {.size = {Fit, Fit}});
    Field& fitted = RidizuZO::InputField(row, "Fitted", {.size = {Fit, Fit}});
    const auto& text = fitted.Object().Find("TextArea/Text")->Require<platform::Text>();
    for (const char* typed : {"", "hello", "a much longer line of text"}) {
        fitted.SetText(typed);
        fitted.ForceLabelUpdate();
        EXPECT_FLOAT_EQ(fitted.preferredWidth(), text.ContentSize(platform::Horizontal) + 2 * theme::Gap) << typed;
        EXPECT_FLOAT_EQ(fitted.preferredHeight(), text.ContentSize(platform::Vertical) + 2 * theme::GapSmall) << typed;
        EXPECT_FLOAT_EQ(RectOf(fitted).Width(), fitted.preferredWidth()) << typed;
        EXPECT_FLOAT_EQ(RectOf(fitted).Height(), fitted.preferredHeight()) << typed;
    }
    EXPECT_EQ(std::tuple(fitted.minWidth(), fitted.minHeight(), fitted.flexibleWidth(), fitted.flexibleHeight(),
                         fitted.layoutPriority()),
              std::tuple(0.0f, 0.0f, -1.0f, -1.0f, 1));
}

TEST_F(InputField, ADoubleClickSelectsAWord) {
    Make();
    field->SetText("foo bar");
    Focus();
    const Vector2 onBar{-200 + 16 + 70, 0};  // Past "foo " in body text, in canvas units from the centre.
    Click(onBar);
    stage.Advance(0.1);
    Click(onBar);
    EXPECT_EQ(utf8::FromUtf16(field->GetSelectedString()), "bar");
}

TEST_F(InputField, EscapeFromARealKeyboardRestoresTheTextWithoutSubmitting) {
    Make();
    field->SetText("start");
    Focus();
    auto& headset = platform::Headset::Current();
    for (const char16_t unit : std::u16string_view(u"xyz")) headset.PushKeyPress({.character = unit});
    stage.Step();
    EXPECT_EQ(field->text(), "xyz");
    headset.PushKeyPress({.key = Key::Escape});
    stage.Step();
    EXPECT_EQ(field->text(), "start");
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(submits.empty());

    Focus();
    headset.PushKeyPress({.character = u'q'});
    headset.PushKeyPress({.key = Key::Return});
    stage.Step();
    EXPECT_EQ(submits, std::vector<std::string>{"q"});
}

TEST_F(InputField, ADesktopInputMethodsCompositionShowsAtTheCaretUntilItIsTyped) {
    Make();
    field->SetText("ab");
    Focus();
    auto& headset = platform::Headset::Current();
    headset.PushKeyPress({.key = Key::End});
    headset.PushKeyPress({.key = Key::Left});
    stage.Step();
    changes.clear();
    const auto& caret = RectOf(*field->Object().FindBelow("CaretQuad"));
    const float before = caret.AnchoredPosition().x;

    headset.SetComposition(u"にほん");
    stage.Step();
    EXPECT_EQ(Shown(), "aにほんb");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(field->stringPosition(), 1);
    EXPECT_GT(caret.AnchoredPosition().x, before);  // After what is composed.

    // The input method types its choice; the Enter that chose it is its own and submits nothing.
    headset.SetComposition({});
    for (const char16_t unit : std::u16string_view(u"日本")) headset.PushKeyPress({.character = unit});
    headset.PushKeyPress({.key = Key::Return});
    stage.Step();
    EXPECT_EQ(field->text(), "a日本b");
    EXPECT_EQ(Shown(), "a日本b");
    EXPECT_TRUE(submits.empty());
    EXPECT_TRUE(field->isFocused());

    // A composition that is left when the field loses the focus is dropped.
    headset.SetComposition(u"x");
    stage.Step();
    field->DeactivateInputField(false);
    EXPECT_EQ(Shown(), "a日本b");
}

TEST_F(InputField, AMultiLineFieldsScrollbarShowsAndMovesThePartInView) {
    Make({.lineType = Field::LineType::MultiLineNewline, .verticalScrollbar = true}, 400);
    platform::Scrollbar& bar = *field->verticalScrollbar();
    Focus();
    Type(u"short");
    EXPECT_EQ(bar.Size(), 1) << "all of the text is in view";
    for (int i = 0; i < 7; ++i) Press(Key::Return);
    Type(u"last");
    stage.Step();
    // The caret's line is at the bottom of the view, and the bar's handle with it.
    EXPECT_LT(bar.Size(), 0.4f);
    EXPECT_NEAR(bar.Value(), 1 - field->ScrollPosition(), 0.001f);
    EXPECT_GT(field->ScrollPosition(), 0.9f);

    // A press at the top of the bar brings the text's first lines into view.
    const auto& track = RectOf(*field->Object().FindBelow("Sliding Area"));
    const Vector2 barTop{200 - theme::ScrollbarWidth / 2, track.Height() / 2 - 2};
    Click(barTop);
    EXPECT_GT(bar.Value(), 0.9f);
    EXPECT_LT(field->ScrollPosition(), 0.1f);
    EXPECT_LT(RectOf(*field->Object().Find("TextArea/Text")).AnchoredPosition().y, 0.1f * 200);

    // The wheel moves the text, and the bar follows it.
    Point({0, 0}, FramePressState::NotChanged, {0, -2});
    EXPECT_GT(field->ScrollPosition(), 0.1f);
    EXPECT_NEAR(bar.Value(), 1 - field->ScrollPosition(), 0.001f);
}

TEST_F(InputField, WithAScrollbarTheSelectionOutlivesTheEditingUntilSomethingElseIsPressed) {
    Make({.lineType = Field::LineType::MultiLineNewline, .verticalScrollbar = true}, 400);
    AddBox(canvas, "Elsewhere", {100, 100}, {0, -200});
    field->SetText("one\ntwo\nthree\nfour");
    Focus();
    field->SelectAll();
    stage.Step();
    field->DeactivateInputField(true);
    stage.Step();
    EXPECT_TRUE(endEdits.empty()) << "the user may still scroll to see the selection";
    const auto& selection = field->Object().FindBelow("Selection")->Require<platform::Image>();
    EXPECT_TRUE(selection.IsEnabled());

    Click({0, -200});
    EXPECT_EQ(endEdits, std::vector<std::string>{"one\ntwo\nthree\nfour"});
    EXPECT_FALSE(selection.IsEnabled());

    // Without a scrollbar the same ends the editing at once.
    endEdits.clear();
    Make();
    field->SetText("plain");
    Focus();
    field->DeactivateInputField(true);
    EXPECT_EQ(endEdits, std::vector<std::string>{"plain"});
}

TEST_F(InputField, APressWithShiftHeldExtendsTheSelectionFromItsAnchor) {
    Make();
    field->SetText("foo bar");
    Focus();
    const Vector2 start{-200 + 16, 0};
    const Vector2 onBar{-200 + 16 + 70, 0};
    Click(start);
    stage.Advance(1);
    auto& headset = platform::Headset::Current();
    headset.SetShiftHeld(true);
    Click(onBar);
    headset.SetShiftHeld(false);
    EXPECT_EQ(field->selectionStringAnchorPosition(), 0);
    const std::string selected = utf8::FromUtf16(field->GetSelectedString());
    EXPECT_TRUE(selected.starts_with("foo b")) << selected;
}

TEST_F(InputField, ADesktopInputMethodIsToldWhereTheCaretIs) {
    Make({}, 600);
    auto& headset = platform::Headset::Current();
    headset.SetTextInputArea({});
    Focus();
    stage.Step();
    const platform::Rect atStart = headset.TextInputArea();
    // The field's left edge is 300 units left of the centre of a canvas 5 m away at a scale of 1 cm.
    EXPECT_GT(atStart.height, 0);
    EXPECT_GT(atStart.x, 0.05f);
    EXPECT_LT(atStart.x, 0.5f);
    EXPECT_NEAR(atStart.y + atStart.height / 2, 0.5f, 0.05f);

    Type(u"wwwwwwwwwwww");
    headset.SetComposition(u"k");
    stage.Step();
    EXPECT_GT(headset.TextInputArea().x, atStart.x + 0.02f) << "a composition begins beside the text typed so far";
}

TEST_F(InputField, TheWheelOverAOneLineFieldScrollsTheListThatHoldsIt) {
    SceneObject& column = ScrollColumn(canvas, "List", {.size = {420, 200}});
    field = &RidizuZO::InputField(column, "Field", {.size = {400, 56}});
    for (int i = 0; i < 8; ++i) AddRect(column, fmt::format("Row{}", i), {400, 80});
    auto& list = column.Parent()->Require<platform::ScrollRect>();
    stage.Step();
    const float before = list.NormalizedPosition();
    const Vector2 onField{-10, 100 - 28};
    ASSERT_EQ(HitAt(onField), "Field");
    Point(onField, FramePressState::NotChanged, {0, -3});
    stage.Advance(0.5);
    EXPECT_NE(list.NormalizedPosition(), before);
}

}  // namespace
}  // namespace RidizuZO

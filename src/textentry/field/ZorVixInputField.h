#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Prelude.h"
#include "platform/headset/KeyPress.h"
#include "platform/scene/Routine.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace platform {
class Graphic;
class Image;
class RectTransform;
class Scrollbar;
class Text;
}  // namespace platform

namespace RidizuZO {

/// The text field of the app's panels: login forms, the search bar and the pop-up panels that take one line.
///
/// It holds its text as UTF-16, since the keyboards send one unit at a time: an emoji arrives as two keys. Positions
/// are of two kinds. String positions count units of the text; caret positions count the characters laid out, and the
/// last of those is a zero-width space after the text, so the place after the last real character is a caret position
/// like any other. Every position that is read goes through one clamp into the text and the layout as they are now.
///
/// Deselection never ends editing: the field stays focused while the user points at a VR keyboard, and leaves editing
/// only by `DeactivateInputField`, by being disabled, or by Return and Escape from a real keyboard.
///
/// The template hands it its parts before it wakes (`Parts`). Main thread.
class ZorVixInputField final : public Component,
                               public platform::LayoutContent,
                               public IPointerEnterHandler,
                               public IPointerExitHandler,
                               public IPointerDownHandler,
                               public IPointerUpHandler,
                               public IPointerClickHandler,
                               public IDragHandler,
                               public IBeginDragHandler,
                               public IEndDragHandler,
                               public IScrollHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    enum class InputType { Standard, AutoCorrect, Password };
    enum class CharacterValidation {
        None,
        Digit,
        Integer,
        Decimal,
        Alphanumeric,
        Name,
        Regex,
        EmailAddress,
        CustomValidator
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
    enum class EditState { Continue, Finish };
    /// The looks of the field's frame, as of a button.
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    /// A key from a keyboard: either one UTF-16 unit or a key that edits.
    using KeyEvent = platform::KeyPress;
    /// The character to insert for one typed at `charIndex` of `text`, or 0 to refuse it.
    using OnValidateInput = std::function<char16_t(const std::u16string& text, int charIndex, char16_t addedChar)>;
    /// May rewrite the text and the position, and returns the character to insert or 0.
    using CustomValidator = std::function<char16_t(std::u16string& text, int& pos, char16_t ch)>;

    struct Parts {
        /// Clips the text, which slides inside it.
        Ref<platform::RectTransform> textViewport;
        Ref<platform::Text> textComponent;
        Ref<platform::Graphic> placeholder;
    };

    explicit ZorVixInputField(const Parts& parts);

    // Content.

    /// UTF-8; a half-typed surrogate pair reads as U+FFFD until its second half comes.
    std::string text() const;
    const std::u16string& Text16() const { return _text; }
    void SetText(std::string_view value, bool sendCallback = true);
    void SetTextWithoutNotify(std::string_view value) { SetText(value, false); }

    ContentType contentType() const { return _contentType; }
    void SetContentType(ContentType type);
    LineType lineType() const { return _lineType; }
    void SetLineType(LineType type);
    InputType inputType() const { return _inputType; }
    void SetInputType(InputType type);
    CharacterValidation characterValidation() const { return _characterValidation; }
    void SetCharacterValidation(CharacterValidation validation);
    void SetInputValidator(CustomValidator validator);
    void SetRegexValue(std::string pattern) { _regexValue = std::move(pattern); }
    void SetOnValidateInput(OnValidateInput validate) { _onValidateInput = std::move(validate); }
    bool multiLine() const { return _lineType != LineType::SingleLine; }

    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);
    int lineLimit() const { return _lineLimit; }
    void SetLineLimit(int limit);
    bool readOnly() const { return _readOnly; }
    void SetReadOnly(bool value) { _readOnly = value; }
    /// Off for login fields and for any name that comes from a server.
    bool richText() const { return _richText; }
    void SetRichText(bool value);
    void SetRichTextEditingAllowed(bool value) { _isRichTextEditingAllowed = value; }
    char16_t asteriskChar() const { return _asteriskChar; }
    void SetAsteriskChar(char16_t value);
    void SetOnFocusSelectAll(bool value) { _onFocusSelectAll = value; }
    void SetResetOnDeActivation(bool value) { _resetOnDeActivation = value; }
    void SetRestoreOriginalTextOnEscape(bool value) { _restoreOriginalTextOnEscape = value; }
    float caretBlinkRate() const { return _caretBlinkRate; }
    void SetCaretBlinkRate(float rate);
    void SetCaretWidth(int width);
    void SetCaretColor(Color color);
    void SetSelectionColor(Color color);
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }
    /// An optional bar beside a multi-line field, which shows the part of the text in view and moves it. While one is
    /// attached, ending the editing keeps the selection shown, so that the user can scroll to it.
    platform::Scrollbar* verticalScrollbar() const { return _verticalScrollbar.Get(); }
    void SetVerticalScrollbar(platform::Scrollbar* scrollbar);
    /// Raises `OnInputFiledEnabled` each time it is enabled.
    bool isActiveInputFiledWhenOnEnable = false;

    // Editing.

    void ProcessEvent(const KeyEvent& event) {
        KeyPressed(event);
        UpdateLabel();
    }
    EditState KeyPressed(const KeyEvent& event);
    void ForceLabelUpdate() { UpdateLabel(); }
    void Append(std::u16string_view input);
    void Append(char16_t input);
    char16_t Validate(const std::u16string& text, int pos, char16_t ch);
    std::u16string GetSelectedString() const;

    // Focus, caret and selection.

    void ActivateInputField();
    void DeactivateInputField(bool clearSelection = false);
    bool isFocused() const { return _allowInput; }
    bool wasCanceled() const { return _wasCanceled; }
    void SelectAll();
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);

    int caretPosition() const { return CaretSelectPositionInternal(); }
    void SetCaretPosition(int value);
    int stringPosition() const { return StringSelectPositionInternal(); }
    void SetStringPosition(int value);
    int selectionAnchorPosition() const { return CaretPositionInternal(); }
    int selectionFocusPosition() const { return CaretSelectPositionInternal(); }
    int selectionStringAnchorPosition() const { return StringPositionInternal(); }
    int selectionStringFocusPosition() const { return StringSelectPositionInternal(); }
    /// Where the text sits in its viewport: 0 at rest, negative once it has slid left to keep the caret in view.
    float TextOffset() const;
    /// Of multi-line text, from 0 at the top to 1 at the bottom.
    float ScrollPosition() const;
    /// Whether the caret is in its visible phase, and drawn.
    bool IsCaretShown() const;

    /// What the text component shows: the text, or as many asterisks as it has units.
    std::string ShownText() const;

    /// The field that has the focus, which a real keyboard types into; null when none has.
    static ZorVixInputField* Focused();

    // Look and size.

    /// What the frame shows now. Once a press has shown it pressed during a focus, it shows selected, whatever the
    /// pointer does, until the field is deactivated.
    SelectionState currentSelectionState() const { return _shownState; }
    /// The size that the text asks for, with the margins of its viewport and the padding of a layout group on the
    /// field: what the layout takes as the field's content (`ContentSize`). Zero without a text component.
    float preferredWidth() const;
    float preferredHeight() const;
    float minWidth() const { return 0; }
    float minHeight() const { return 0; }
    /// Negative: the field takes no share of the room left.
    float flexibleWidth() const { return -1; }
    float flexibleHeight() const { return -1; }
    int layoutPriority() const { return 1; }
    float ContentSize(platform::Axis axis) const override;

    Event<std::string> onValueChanged;
    Event<std::string> onSubmit;
    Event<std::string> onEndEdit;
    Event<std::string> onSelect;
    Event<std::string, int, int> onTextSelection;
    Event<std::string, int, int> onEndTextSelection;
    Event<> OnInputFiledEnabled;

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDragPossible(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(const PointerEvent& event) override;
    /// The event system's submit action.
    void OnSubmit();

private:
    /// One character as laid out, with the span of the text that it shows.
    struct LaidOutCharacter {
        int stringIndex = 0;
        int stringLength = 0;
        int line = 0;
        float origin = 0;   ///< Left edge, in the text's own units from its left.
        float advance = 0;  ///< Right edge.
        float top = 0;      ///< Of its line, from the text's top, y up.
        float bottom = 0;
        bool isVisible = true;
        /// Its first character in the text component's layout; -1 for the space after the text.
        int engineIndex = -1;
    };
    struct LaidOutLine {
        int first = 0;
        int last = 0;
        float top = 0;
        float baseline = 0;
        float bottom = 0;
    };
    enum class Side { None, Left, Right };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Content (ZorVixInputField.cpp).
    void ApplyContentType();
    void Insert(char16_t c);
    void Delete();
    void Backspace();
    void DeleteKey();
    void SendOnValueChanged();
    void UpdateLabel();
    bool InPlaceEditing() const { return true; }
    bool IsValidChar(char16_t c) const { return c != 0 && c != 0x7F; }
    void RemoveSpanOfCarets(int& start, int& end);
    void OnUpdateSelected();

    // Layout and positions (ZorVixInputFieldCaret.cpp).
    void LayOut() const;
    int CharacterCount() const;
    const LaidOutCharacter& CharacterAt(int caret) const;
    int StringPositionInternal() const;
    int StringSelectPositionInternal() const;
    int CaretPositionInternal() const;
    int CaretSelectPositionInternal() const;
    int ClampString(int position) const;
    int ClampCaret(int position) const;
    int CaretFromString(int stringIndex) const;
    int StringFromCaret(int caret) const;
    int EndOf(int caret) const;
    bool HasSelection() const { return StringPositionInternal() != StringSelectPositionInternal(); }
    void ResolveDirtyPositions();
    void MoveLeft(bool shift, bool word);
    void MoveRight(bool shift, bool word);
    /// Puts the selection's moving end there, and with it the other end unless `shift` holds.
    void MoveCaretTo(int position, bool shift);
    void MoveUp(bool shift, bool page = false);
    void MoveDown(bool shift, bool page = false);
    void MoveToLineEdge(bool end, bool shift, bool wholeText);
    int LineUpDown(int caret, bool up, bool page) const;
    int PreviousWordBegin(int focus) const;
    int NextWordBegin(int focus) const;
    bool HitCharacter(const PointerEvent& event, int& caret, Side& side) const;
    int PointerStringIndex(int caret, Side side) const;
    int WordAt(int caret, int& first, int& last) const;
    int FieldIndexOf(int engineIndex) const;

    // Focus and drawing (ZorVixInputFieldDisplay.cpp).
    void ActivateInputFieldInternal();
    void ReleaseSelection();
    void OnDeselect();
    void SetCaretVisible();
    void SetCaretActive();
    platform::Routine CaretBlink();
    platform::Routine MouseDragOutsideRect();
    void Redraw();
    void KeepInView(float x, float y, float height, bool isVisible);
    void PullBackAfterRemoval();
    void SlideTo(float x);
    float ScrollRange() const;
    void AdjustTextPositionRelativeToViewport(float position);
    void OnScrollbarValueChange(float value);
    void UpdateScrollbar();
    bool ReleasesShownSelection();
    bool MayTakePointer(const PointerEvent& event) const;
    void SetTextPlace();

    // Look (ZorVixInputFieldLook.cpp).
    void UpdateSelectionState(bool instant = false);
    void DoStateTransition(SelectionState state, bool instant);

    Parts _parts;
    Ref<platform::Scrollbar> _verticalScrollbar;
    Ref<platform::Image> _caret;
    std::vector<Ref<platform::Image>> _highlights;

    std::u16string _text;
    std::u16string _originalText;
    ContentType _contentType = ContentType::Standard;
    InputType _inputType = InputType::Standard;
    LineType _lineType = LineType::SingleLine;
    CharacterValidation _characterValidation = CharacterValidation::None;
    CustomValidator _inputValidator;
    OnValidateInput _onValidateInput;
    std::string _regexValue;
    int _characterLimit = 0;
    int _lineLimit = 0;
    bool _readOnly = false;
    bool _richText = true;
    bool _isRichTextEditingAllowed = false;
    char16_t _asteriskChar = u'*';
    bool _onFocusSelectAll = true;
    bool _resetOnDeActivation = true;
    bool _restoreOriginalTextOnEscape = true;
    float _caretBlinkRate = 0.85f;
    int _caretWidth = 2;
    Color _caretColor = Color::White();
    Color _selectionColor{168 / 255.f, 206 / 255.f, 1, 192 / 255.f};
    float _scrollSensitivity = 1;
    double _doubleClickDelay = 0.5;

    int _stringPosition = 0;
    int _stringSelectPosition = 0;
    int _caretPosition = 0;
    int _caretSelectPosition = 0;
    bool _allowInput = false;
    bool _wasCanceled = false;
    bool _releaseSelection = false;
    bool _isSelectAll = false;
    bool _isLastKeyBackspace = false;
    bool _forceRectTransformAdjustment = false;
    bool _preventCallback = false;
    bool _isStringPositionDirty = false;
    bool _isCaretPositionDirty = false;

    bool _shouldActivateNextUpdate = false;
    bool _selectionStillActive = false;
    bool _isSelected = false;
    bool _caretVisible = false;
    double _blinkStartTime = 0;
    double _pointerDownClickStartTime = -1;
    bool _wasFocusedAtPress = false;
    bool _isPointerInside = false;
    bool _isPointerDown = false;
    bool _hasDoneFocusTransition = false;
    SelectionState _shownState = SelectionState::Normal;
    bool _updateDrag = false;
    bool _dragPositionOutOfBounds = false;
    Vector2 _dragPoint;
    platform::RoutineHandle _blinkCoroutine;
    platform::RoutineHandle _dragCoroutine;
    float _scrollPosition = 0;
    Vector2 _lastPosition{-1e9f, -1e9f};
    bool _shouldUpdateIMEWindowPosition = false;
    int _previousIMEInsertionLine = -1;
    // The object last seen selected while the selection is still shown, and the press that the field last looked at.
    Ref<SceneObject> _previouslySelectedObject;
    std::uint64_t _lastPressSeen = 0;
    double _keyDownStartTime = -1;

    // What the text component shows, laid out again only when it changes.
    mutable std::vector<LaidOutCharacter> _characters;
    mutable std::vector<LaidOutLine> _lines;
    mutable std::u16string _laidOutFor;
    mutable bool _layoutStale = true;
    std::u16string _composition;  // Of the desktop's input method, shown at the caret while it composes.
};

}  // namespace RidizuZO

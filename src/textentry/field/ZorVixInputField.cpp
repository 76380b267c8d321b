/*
 * Edits the field's UTF-16 text and keeps the label in step with it. Keys from a real keyboard
 * enter through OnUpdateSelected and go to KeyPressed, which edits, moves the caret or passes a
 * character to Append; Append asks the validators, and Insert puts the character in place of the
 * selection. Each edit changes _text and the string positions and marks the layout stale, and
 * UpdateLabel then lays out, cuts text beyond the line limit and takes the caret positions from
 * the string positions. Code that measures a selection by characters needs both kinds of position
 * to agree, so key edits call ResolveDirtyPositions first.
 */
#include "textentry/field/ZorVixInputField.h"

#include <unicode/uchar.h>

#include "platform/core/Pattern.h"
#include "platform/core/Utf8.h"
#include "platform/headset/Headset.h"
#include "platform/system/Clipboard.h"
#include "platform/ui/graphics/Text.h"
#include "textentry/ZorVixKeyboardManager.h"

namespace RidizuZO {
namespace {

// Accepted at any place in an address; letters, digits, the at sign and the dot have their own
// rules in Validate.
constexpr std::u16string_view EmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";

// A character beyond U+FFFF takes two units: U+1F600 is D83D, the high half, followed by DE00, the
// low half.
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Validation uses 0 to mean a refused character, so text set from outside is stored without any.
std::u16string WithoutNulls(std::string_view value) {
    std::u16string text = utf8::ToUtf16(value);
    std::erase(text, u'\0');
    return text;
}

// Returns the character to insert, perhaps in the other case, or 0 to refuse it. The index pos is
// where it would go, so cur is the character it would push right. Indices are clamped: at the end
// of the text cur and next are both the last character, and at the start prev is the first one.
char16_t NameCharacter(const std::u16string& text, int pos, char16_t ch) {
    const int length = static_cast<int>(text.size());
    const auto at = [&](int index) { return text[std::clamp(index, 0, length - 1)]; };
    const char16_t prev = length == 0 ? u' ' : at(pos - 1);
    const char16_t cur = length == 0 ? u' ' : at(pos);
    const char16_t next = length == 0 ? u'\n' : at(pos + 1);
    if (u_isalpha(ch)) {
        // Typing "john smith" gives "John Smith": the j stands at 0 and the s follows a space.
        if (u_islower(ch) && pos == 0) return static_cast<char16_t>(u_toupper(ch));
        if (u_islower(ch) && (prev == u' ' || prev == u'-')) return static_cast<char16_t>(u_toupper(ch));
        // A capital after another capital is lowered, so "JO" becomes "Jo", while one after a
        // small letter stays, as the D of "McD" does.
        if (u_isupper(ch) && pos > 0 && prev != u' ' && prev != u'\'' && prev != u'-' && !u_islower(prev)) {
            return static_cast<char16_t>(u_tolower(ch));
        }
        if (u_isupper(ch) && u_isupper(cur)) return 0;
        return ch;
    }
    // One apostrophe in the whole text. After "O" at the end, cur and next are both the O, so it
    // passes; in an empty text cur counts as a space, so it is refused.
    if (ch == u'\'' && cur != u' ' && cur != u'\'' && next != u'\'' && text.find(u'\'') == std::u16string::npos) {
        return ch;
    }
    if (ch == u'-' && u_isalpha(prev) && cur != u'-') return ch;
    const auto isMark = [](char16_t c) { return c == u' ' || c == u'\'' || c == u'-'; };
    // After "Ann" all three neighbours read as n and a space passes; a second space finds the
    // first one as prev and is refused.
    if ((ch == u' ' || ch == u'-') && pos > 0 && !isMark(prev) && !isMark(cur) && !isMark(next)) return ch;
    return 0;
}

}  // namespace

ZorVixInputField::ZorVixInputField(const Parts& parts) : _parts(parts) {}

std::string ZorVixInputField::text() const {
    return utf8::FromUtf16(_text);
}

// Masking by unit rather than by character keeps an index into the shown text equal to the index
// into _text.
std::string ZorVixInputField::ShownText() const {
    if (_inputType == InputType::Password) return utf8::FromUtf16(std::u16string(_text.size(), _asteriskChar));
    return text();
}

// Replaces the text without asking the validators or the character limit, which apply to typed and
// pasted input.
void ZorVixInputField::SetText(std::string_view value, bool sendCallback) {
    std::u16string text = WithoutNulls(value);
    // Setting the text it already has raises nothing, so a handler of onValueChanged may write the
    // same text back without looping.
    if (text == _text) return;
    _text = std::move(text);
    const int length = static_cast<int>(_text.size());
    // Positions move only when the new text is too short for them. With 3 units left, an anchor at
    // 5 takes both ends to 3, while an anchor at 1 with the other end at 5 keeps the anchor and
    // moves the end to 3.
    if (length < _stringPosition) {
        _stringPosition = _stringSelectPosition = length;
    } else if (length < _stringSelectPosition) {
        _stringSelectPosition = length;
    }
    _isCaretPositionDirty = true;
    _forceRectTransformAdjustment = true;
    _layoutStale = true;
    UpdateLabel();
    if (sendCallback) SendOnValueChanged();
}

void ZorVixInputField::SetContentType(ContentType type) {
    if (type == _contentType) return;
    _contentType = type;
    ApplyContentType();
}

// Sets line type, input type and validation together from the content type. Standard and
// Autocorrected keep the line type as it is, and Custom keeps all three. Text already in the field
// is not checked against the new validation.
void ZorVixInputField::ApplyContentType() {
    using enum ContentType;
    const auto preset = [&](LineType line, InputType input, CharacterValidation validation) {
        _lineType = line;
        _inputType = input;
        _characterValidation = validation;
    };
    switch (_contentType) {
        case Standard: preset(_lineType, InputType::Standard, CharacterValidation::None); break;
        case Autocorrected: preset(_lineType, InputType::AutoCorrect, CharacterValidation::None); break;
        case IntegerNumber: preset(LineType::SingleLine, InputType::Standard, CharacterValidation::Integer); break;
        case DecimalNumber: preset(LineType::SingleLine, InputType::Standard, CharacterValidation::Decimal); break;
        case Alphanumeric: preset(LineType::SingleLine, InputType::Standard, CharacterValidation::Alphanumeric); break;
        case Name: preset(LineType::SingleLine, InputType::Standard, CharacterValidation::Name); break;
        case EmailAddress: preset(LineType::SingleLine, InputType::Standard, CharacterValidation::EmailAddress); break;
        case Password: preset(LineType::SingleLine, InputType::Password, CharacterValidation::None); break;
        case Pin: preset(LineType::SingleLine, InputType::Password, CharacterValidation::Digit); break;
        case Custom: break;
    }
    // A limit of 0, which means none, stays 0, while 5 becomes 1.
    if (_lineType == LineType::SingleLine) _lineLimit = std::min(_lineLimit, 1);
    SetTextPlace();
    _layoutStale = true;
    UpdateLabel();
}

void ZorVixInputField::SetLineType(LineType type) {
    if (type == _lineType) return;
    _lineType = type;
    // The other presets fix a single line, so a changed line type no longer matches them; Standard
    // and Autocorrected leave it free.
    if (_contentType != ContentType::Standard && _contentType != ContentType::Autocorrected) {
        _contentType = ContentType::Custom;
    }
    if (type == LineType::SingleLine) _lineLimit = 1;
    SetTextPlace();
    _layoutStale = true;
    UpdateLabel();
}

void ZorVixInputField::SetInputType(InputType type) {
    if (type == _inputType) return;
    _inputType = type;
    // Without the change to Custom, asking for the former preset again would return early in
    // SetContentType and leave the input type set here.
    _contentType = ContentType::Custom;
    _layoutStale = true;
    UpdateLabel();
}

void ZorVixInputField::SetCharacterValidation(CharacterValidation validation) {
    if (validation == _characterValidation) return;
    _characterValidation = validation;
    _contentType = ContentType::Custom;
}

// Stores the function without switching it on: Validate calls it while the character validation is
// CustomValidator, which SetCharacterValidation sets.
void ZorVixInputField::SetInputValidator(CustomValidator validator) {
    _inputValidator = std::move(validator);
    _contentType = ContentType::Custom;
}

// Counts UTF-16 units, so an emoji such as U+1F600 uses two. Zero or less means no limit. Text
// that is already longer is kept; Insert just refuses more.
void ZorVixInputField::SetCharacterLimit(int limit) {
    _characterLimit = std::max(0, limit);
    UpdateLabel();
}

// The line type must be set first: a limit of 3 given to a single-line field is stored as 1 and
// stays 1 when the field later becomes multi-line.
void ZorVixInputField::SetLineLimit(int limit) {
    _lineLimit = multiLine() ? std::max(0, limit) : 1;
}

void ZorVixInputField::SetRichText(bool value) {
    _richText = value;
    _layoutStale = true;
    UpdateLabel();
}

void ZorVixInputField::SetAsteriskChar(char16_t value) {
    if (value == _asteriskChar) return;
    _asteriskChar = value;
    _layoutStale = true;
    UpdateLabel();
}

void ZorVixInputField::SetCaretBlinkRate(float rate) {
    if (rate == _caretBlinkRate) return;
    _caretBlinkRate = rate;
    if (_allowInput) SetCaretActive();
}

void ZorVixInputField::SetCaretWidth(int width) {
    _caretWidth = width;
    Redraw();
}

void ZorVixInputField::SetCaretColor(Color color) {
    _caretColor = color;
    Redraw();
}

void ZorVixInputField::SetSelectionColor(Color color) {
    _selectionColor = color;
    Redraw();
}

// The anchor may lie after the moving end, so the two are sorted. Both getters clamp into the
// current text, which keeps substr within its range.
std::u16string ZorVixInputField::GetSelectedString() const {
    const int start = std::min(StringPositionInternal(), StringSelectPositionInternal());
    const int end = std::max(StringPositionInternal(), StringSelectPositionInternal());
    return _text.substr(start, end - start);
}

void ZorVixInputField::SendOnValueChanged() {
    onValueChanged.Raise(text());
}

// Keys.

ZorVixInputField::EditState ZorVixInputField::KeyPressed(const KeyEvent& event) {
    using platform::Key;
    // AltGr arrives as Control with Alt on many desktop layouts; such a key must fall through to
    // the character it types.
    const bool controlOnly = event.control && !event.shift && !event.alt;
    const auto copy = [&] {
        // In a password field the selected text itself is not handed to the clipboard.
        platform::clipboard::Set(_inputType == InputType::Password ? "" : utf8::FromUtf16(GetSelectedString()));
    };
    switch (event.key) {
        case Key::Backspace: Backspace(); return EditState::Continue;
        case Key::Delete: DeleteKey(); return EditState::Continue;
        case Key::Home: MoveToLineEdge(false, event.shift, event.control); return EditState::Continue;
        case Key::End: MoveToLineEdge(true, event.shift, event.control); return EditState::Continue;
        case Key::Left: MoveLeft(event.shift, event.control); return EditState::Continue;
        case Key::Right: MoveRight(event.shift, event.control); return EditState::Continue;
        case Key::Up: MoveUp(event.shift); return EditState::Continue;
        case Key::PageUp: MoveUp(event.shift, true); return EditState::Continue;
        case Key::Down: MoveDown(event.shift); return EditState::Continue;
        case Key::PageDown: MoveDown(event.shift, true); return EditState::Continue;
        case Key::Return:
        case Key::KeypadEnter:
            // A single-line or submitting field ends its editing here; a newline field goes on
            // below and inserts the break.
            if (_lineType != LineType::MultiLineNewline) {
                _releaseSelection = true;
                return EditState::Finish;
            }
            break;
        case Key::Escape:
            _releaseSelection = true;
            // Tells OnUpdateSelected to end the editing without raising onSubmit.
            _wasCanceled = true;
            return EditState::Finish;
        case Key::A:
            if (controlOnly) {
                SelectAll();
                return EditState::Continue;
            }
            break;
        case Key::C:
            if (controlOnly) {
                copy();
                return EditState::Continue;
            }
            break;
        case Key::V:
            if (controlOnly) {
                // Pasted text goes through the same validation and limit as typed text. The view
                // refers to a temporary string, which lives until this call has returned.
                Append(std::u16string_view(utf8::ToUtf16(platform::clipboard::Get())));
                return EditState::Continue;
            }
            break;
        case Key::X:
            if (controlOnly) {
                copy();
                Delete();
                UpdateLabel();
                SendOnValueChanged();
                return EditState::Continue;
            }
            break;
        case Key::None: break;
    }

    char16_t c = event.character;
    // The two Return keys give a line feed whatever character the event carries.
    if (event.key == Key::Return || event.key == Key::KeypadEnter) c = u'\n';
    if (!multiLine() && (c == u'\t' || c == u'\r' || c == u'\n')) return EditState::Continue;
    if (c == u'\r' || c == 3) c = u'\n';
    // Shift with Return inserts a vertical tab. It goes straight to the single-character Append,
    // since the overload for strings drops that character.
    if (event.shift && c == u'\n') c = u'\v';
    // A key without a character carries 0 and ends here with no edit.
    if (IsValidChar(c)) Append(c);
    return EditState::Continue;
}

// Drops control characters other than tab and line breaks, then adds the rest unit by unit, so a
// long paste fills the field up to its limit and raises onValueChanged for each unit inserted.
void ZorVixInputField::Append(std::u16string_view input) {
    if (_readOnly || !InPlaceEditing()) return;
    for (const char16_t c : input) {
        if (c >= u' ' || c == u'\t' || c == u'\r' || c == u'\n') Append(c);
    }
}

// Turns the selected characters into a span of string units. The end is that of the last selected
// character, not the start of the one after, so markup lying between those two stays in the text.
// With both carets at 0 the span ends at its start and is empty.
void ZorVixInputField::RemoveSpanOfCarets(int& start, int& end) {
    const int low = std::min(CaretPositionInternal(), CaretSelectPositionInternal());
    const int high = std::max(CaretPositionInternal(), CaretSelectPositionInternal());
    start = StringFromCaret(low);
    end = high > 0 ? EndOf(high - 1) : 0;
    end = std::max(start, end);
}

void ZorVixInputField::Append(char16_t input) {
    if (_readOnly || !InPlaceEditing()) return;
    ResolveDirtyPositions();
    const int p = std::min(StringPositionInternal(), StringSelectPositionInternal());
    // The validators judge the text as it would be without the selection. This copy loses it now;
    // _text keeps it until Insert, so a refused character leaves the selection alone.
    std::u16string t = _text;
    if (_isRichTextEditingAllowed || _isSelectAll) {
        const int end = std::max(StringPositionInternal(), StringSelectPositionInternal());
        t.erase(p, end - p);
    } else if (CaretPositionInternal() != CaretSelectPositionInternal()) {
        int start = 0, end = 0;
        RemoveSpanOfCarets(start, end);
        // The string positions are set to the very span cut from the copy, keeping the direction
        // of the selection, so that Insert removes the same units.
        const bool anchorIsLow = CaretPositionInternal() < CaretSelectPositionInternal();
        _stringPosition = anchorIsLow ? start : end;
        _stringSelectPosition = anchorIsLow ? end : start;
        t.erase(start, end - start);
    }

    // A function set by SetOnValidateInput replaces the built-in rules: with one present, the
    // character validation is not consulted.
    if (_onValidateInput) {
        input = _onValidateInput(t, p, input);
    } else if (_characterValidation == CharacterValidation::CustomValidator) {
        // Validate has by now stored the text and position that the custom validator left, so its
        // result serves as a yes or no and is not inserted.
        if (Validate(t, p, input) == 0) return;
        SendOnValueChanged();
        UpdateLabel();
        return;
    } else if (_characterValidation != CharacterValidation::None) {
        input = Validate(t, p, input);
    }
    if (input != 0) Insert(input);
}

// Leaves the label as it was. ProcessEvent and OnUpdateSelected update it after the key; after a
// direct Append, ForceLabelUpdate does.
void ZorVixInputField::Insert(char16_t c) {
    if (_readOnly) return;
    // The selection goes before the limit is checked, so a full field can still be typed over:
    // with a limit of 5 and two units of "hello" selected, 3 remain and the new one fits.
    Delete();
    if (_characterLimit > 0 && static_cast<int>(_text.size()) >= _characterLimit) return;
    const int at = ClampString(_stringPosition);
    _text.insert(_text.begin() + at, c);
    _layoutStale = true;
    // A high surrogate lays out as nothing yet: the caret waits for the low half, which comes as the next key.
    if (!IsHighSurrogate(c)) {
        _caretPosition += 1;
        _caretSelectPosition = _caretPosition;
    }
    // An emoji typed at the end of "ab" moves the string position to 3 and leaves the caret at 2;
    // its low half then makes them 4 and 3.
    _stringPosition = _stringSelectPosition = at + 1;
    _isCaretPositionDirty = false;
    SendOnValueChanged();
}

// Removes the selection, or does nothing when there is none. Raising onValueChanged and updating
// the label are left to the caller.
void ZorVixInputField::Delete() {
    if (_readOnly || StringPositionInternal() == StringSelectPositionInternal()) return;
    if (_isRichTextEditingAllowed || _isSelectAll) {
        const int start = std::min(StringPositionInternal(), StringSelectPositionInternal());
        const int end = std::max(StringPositionInternal(), StringSelectPositionInternal());
        _text.erase(start, end - start);
        _stringPosition = _stringSelectPosition = start;
        if (_isSelectAll) {
            _caretPosition = _caretSelectPosition = 0;
            _isSelectAll = false;
        } else {
            // Units were cut without counting the characters they showed, so the caret has to be
            // worked out again from the string position.
            _isCaretPositionDirty = true;
        }
    } else {
        int start = 0, end = 0;
        RemoveSpanOfCarets(start, end);
        const int low = std::min(CaretPositionInternal(), CaretSelectPositionInternal());
        _text.erase(start, end - start);
        _stringPosition = _stringSelectPosition = start;
        _caretPosition = _caretSelectPosition = low;
    }
    _layoutStale = true;
}

void ZorVixInputField::Backspace() {
    if (_readOnly) return;
    ResolveDirtyPositions();
    if (HasSelection()) {
        _isLastKeyBackspace = true;
        Delete();
    } else if (_isRichTextEditingAllowed) {
        const int position = StringPositionInternal();
        if (position == 0) return;
        // A surrogate pair goes as a whole: after "a" and an emoji the position is 3, two units
        // are erased and it becomes 1.
        const int count = position >= 2 && IsLowSurrogate(_text[position - 1]) ? 2 : 1;
        _text.erase(position - count, count);
        _stringPosition = _stringSelectPosition = ClampString(position - count);
        _caretPosition = _caretSelectPosition = std::max(0, _caretPosition - 1);
        _isLastKeyBackspace = true;
    } else {
        const int caret = CaretPositionInternal();
        if (caret >= 1) {
            // This refers into the layout, and its index is still read after the erase, so nothing
            // may lay out the text again before then. The layout is marked stale at the end for
            // that reason.
            const LaidOutCharacter& before = CharacterAt(caret - 1);
            _text.erase(before.stringIndex, before.stringLength);
            _stringPosition = _stringSelectPosition = before.stringIndex;
            _caretPosition = _caretSelectPosition = caret - 1;
        }
        _isLastKeyBackspace = true;
    }
    _layoutStale = true;
    UpdateLabel();
    SendOnValueChanged();
}

void ZorVixInputField::DeleteKey() {
    if (_readOnly) return;
    ResolveDirtyPositions();
    bool removed = false;
    if (HasSelection()) {
        _isLastKeyBackspace = true;
        Delete();
        removed = true;
    } else if (_isRichTextEditingAllowed) {
        const int position = StringPositionInternal();
        if (position >= static_cast<int>(_text.size())) return;
        // What follows moves up to the caret, so the positions stay as they are.
        _text.erase(position, IsHighSurrogate(_text[position]) && position + 1 < std::ssize(_text) ? 2 : 1);
        _isLastKeyBackspace = removed = true;
    } else {
        const int caret = CaretPositionInternal();
        // The last character laid out is the space after the text, which is not part of it: "ab"
        // has three, and at caret 2 there is nothing to delete.
        if (caret >= CharacterCount() - 1) return;
        const LaidOutCharacter& at = CharacterAt(caret);
        _text.erase(at.stringIndex, at.stringLength);
        _isLastKeyBackspace = removed = true;
    }
    if (!removed) return;
    _layoutStale = true;
    UpdateLabel();
    SendOnValueChanged();
}

// Returns the character to insert, which may differ from the one typed, or 0 to refuse it. Append
// passes the text without the selection. A disabled field lets every character through.
char16_t ZorVixInputField::Validate(const std::u16string& text, int pos, char16_t ch) {
    using enum CharacterValidation;
    if (_characterValidation == None || !IsEnabled()) return ch;
    const int length = static_cast<int>(text.size());
    switch (_characterValidation) {
        case Digit: return IsDigit(ch) ? ch : 0;
        case Integer:
        case Decimal: {
            // Nothing may go before a leading minus: in "-5" a digit or a second minus at 0 is
            // refused.
            if (pos == 0 && length > 0 && text[0] == u'-') return 0;
            if (IsDigit(ch)) return ch;
            if (ch == u'-' && (pos == 0 || StringPositionInternal() == 0 || StringSelectPositionInternal() == 0)) {
                return ch;
            }
            // The dot is the decimal sign in every locale, and one is allowed.
            if (_characterValidation == Decimal && ch == u'.' && text.find(u'.') == std::u16string::npos) return ch;
            return 0;
        }
        case Alphanumeric: return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
        case Name: return NameCharacter(text, pos, ch);
        case Regex: {
            // The pattern sees the typed character alone, not the text around it: [0-9] admits
            // digits, while a pattern that demands four digits refuses everything.
            const platform::Pattern pattern(_regexValue);
            return pattern.IsMatch(utf8::FromUtf16(std::u16string(1, ch))) ? ch : 0;
        }
        case EmailAddress: {
            if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
            if (ch == u'@') return text.find(u'@') == std::u16string::npos ? ch : 0;
            if (EmailSpecialCharacters.find(ch) != std::u16string_view::npos) return ch;
            if (ch == u'.') {
                if (length == 0) return ch;
                // Past the end both indices clamp to the last character, so a dot after "ab"
                // passes and another after "ab." is refused.
                const char16_t at = text[std::clamp(pos, 0, length - 1)];
                const char16_t after = text[std::clamp(pos + 1, 0, length - 1)];
                return at != u'.' && after != u'.' ? ch : 0;
            }
            return 0;
        }
        case CustomValidator: {
            if (!_inputValidator) return 0;
            // The validator edits a copy that then becomes the field's text. It may leave the
            // position anywhere, so that is clamped, and the carets are found again in the new
            // layout.
            std::u16string edited = _text;
            int position = pos;
            const char16_t result = _inputValidator(edited, position, ch);
            _text = std::move(edited);
            _stringPosition = _stringSelectPosition = std::clamp(position, 0, static_cast<int>(_text.size()));
            _isCaretPositionDirty = true;
            _layoutStale = true;
            return result;
        }
        case None: break;
    }
    return ch;
}

// The label.

void ZorVixInputField::UpdateLabel() {
    platform::Text* label = _parts.textComponent.Get();
    // The flag keeps an update from starting inside another one, as when a change made below calls
    // back into the field.
    if (!label || _preventCallback) return;
    _preventCallback = true;

    if (_parts.placeholder) _parts.placeholder->SetEnabled(_text.empty());
    if (!_text.empty() && !_readOnly) SetCaretVisible();

    const std::u16string laidOutBefore = _laidOutFor;
    LayOut();
    if (_lineLimit > 0 && multiLine() && std::ssize(_lines) > _lineLimit) {
        // With a limit of 2, "a", "b" and "c" on three lines are cut after the break that follows
        // b, and the break is then dropped, leaving "a" and "b". The cut is copied before SetText,
        // because that lays out again and replaces the characters referred to here.
        const LaidOutCharacter& last = _characters[_lines[_lineLimit - 1].last];
        int end = std::min(static_cast<int>(_text.size()), last.stringIndex + last.stringLength);
        // The line break that ends the last line allowed would open one more.
        if (end > 0 && (_text[end - 1] == u'\n' || _text[end - 1] == u'\r')) --end;
        const std::u16string cut = _text.substr(0, end);
        // SetText needs its own label update to run, so the guard is opened around it. It raises
        // onValueChanged, which tells listeners about the shortened text.
        _preventCallback = false;
        SetText(utf8::FromUtf16(cut), true);
        _preventCallback = true;
        LayOut();
    }
    if (_isCaretPositionDirty) ResolveDirtyPositions();
    // Without an edit that placed them, the carets follow the string positions into the new layout.
    _caretPosition = ClampCaret(CaretFromString(_stringPosition));
    _caretSelectPosition = ClampCaret(CaretFromString(_stringSelectPosition));
    Redraw();
    UpdateScrollbar();
    // The field asks the layout for its text's size.
    if (_laidOutFor != laidOutBefore) RectOf(*this).MarkLayoutStale();
    _preventCallback = false;
}

// A real keyboard.

void ZorVixInputField::OnUpdateSelected() {
    if (!_allowInput || !platform::Headset::IsPresent()) return;
    platform::Headset& headset = platform::Headset::Current();
    // Read before _composition is replaced, so the key loop can tell that a composition ended in
    // this very update.
    const bool wasComposing = !_composition.empty();
    bool handled = false;
    if (headset.Composition() != _composition) {
        // A composition that begins takes the place of the selection, as typing would.
        if (!wasComposing && !_readOnly) Delete();
        // The input method's candidates open where its composition begins.
        if (!wasComposing) _shouldUpdateIMEWindowPosition = true;
        _composition = headset.Composition();
        handled = true;
    }
    for (const KeyEvent& event : headset.TakeKeyPresses()) {
        handled = true;
        // The key that ended a composition, such as the Enter that took it, was the input method's.
        const bool hasModifiers = event.shift || event.control || event.alt;
        if (wasComposing && _composition.empty() && event.character == 0 && !hasModifiers) continue;
        const bool isReturn = event.key == platform::Key::Return || event.key == platform::Key::KeypadEnter;
        if (isReturn && _lineType != LineType::MultiLineNewline) {
            // One Return submits what the VR keyboard's input method still composes, as the keyboard's own does: it
            // is typed here first.
            if (ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton()) keyboards->CommitComposition();
        }
        if (KeyPressed(event) == EditState::Finish) {
            // Raised before the field is deactivated, with the text as the user left it; Escape
            // skips it.
            if (!_wasCanceled) onSubmit.Raise(text());
            DeactivateInputField(false);
            continue;
        }
        // Updated after each key, because the next one may move or delete by the characters laid
        // out.
        UpdateLabel();
    }
    // A changed composition has to be shown even when no key came with it.
    if (handled) UpdateLabel();
}

// Submits the present text whether or not the field is being edited, and then starts editing if it
// was not.
void ZorVixInputField::OnSubmit() {
    if (!IsActiveAndEnabled()) return;
    onSubmit.Raise(text());
    if (!_allowInput) ActivateInputField();
}

}  // namespace RidizuZO

/*
 * Keeps two views of the text in step: positions in UTF-16 units, and caret places that index the
 * characters as laid out. LayOut builds the second view from the first and caches it, and the
 * conversions between the two read that cache. The plain positions are the anchor of a selection,
 * the "select" ones its moving end; equal ones mean a bare caret. Key movement first settles
 * whichever pair is out of date, works out a target, writes both pairs and refreshes the label.
 * Pointer hits come back as the label's character indices and are turned into the same two kinds
 * of position.
 */
#include "textentry/field/ZorVixInputField.h"

#include "platform/core/Utf8.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/text/TextLayout.h"

// Positions, the layout that they refer to, and what moves them: keys and the pointer.

namespace RidizuZO {
namespace {

// Used by the word jumps alone; a double press takes its words from the label's layout instead.
constexpr std::u16string_view Separators = u" .,\t\r\n";

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

// Rebuilds the cached characters and lines, and is const because readers call it on demand. On
// return there is at least one record, the one for the end of the text, so the code below can
// index without checking for an empty list. The label's text, format and size are pushed from here
// too.
void ZorVixInputField::LayOut() const {
    platform::Text* label = _parts.textComponent.Get();
    // A masked text has one mask per UTF-16 unit, so an index into what is shown is also an index
    // into the text.
    std::u16string shown = _inputType == InputType::Password ? std::u16string(_text.size(), _asteriskChar) : _text;
    // What a desktop input method composes shows where it will be typed. It is no part of the text: its characters
    // are no places for the caret, which stands after them.
    const bool composes = !_composition.empty() && !_readOnly && _inputType != InputType::Password;
    // The position may be older than the text, so it is clamped before it is used to insert. With
    // nothing composed both numbers are 0 and textIndex returns its argument as it is.
    const int composedAt = composes ? std::clamp(_stringPosition, 0, static_cast<int>(_text.size())) : 0;
    const int composedLength = composes ? static_cast<int>(_composition.size()) : 0;
    if (composes) shown.insert(composedAt, _composition);
    // Takes an index in the shown string back to the text. With 3 composed units at 2, shown index
    // 1 stays 1, index 3 becomes 2, and index 6 becomes 3.
    const auto textIndex = [&](int shownIndex) {
        return shownIndex < composedAt ? shownIndex : std::max(composedAt, shownIndex - composedLength);
    };
    // The comparison covers the shown string alone. A change of size, format or anything else that
    // moves characters has to set _layoutStale, or the old places stay in use.
    if (!_layoutStale && shown == _laidOutFor) return;
    _layoutStale = false;
    _laidOutFor = shown;
    _characters.clear();
    _lines.clear();

    // The shown text in UTF-8, and for each of its bytes the unit of the text that it comes from.
    std::string utf8Text;
    std::vector<int> unitOfByte;
    for (int i = 0; i < std::ssize(shown);) {
        char32_t code = shown[i];
        int units = 1;
        if (IsHighSurrogate(shown[i]) && i + 1 < std::ssize(shown) && IsLowSurrogate(shown[i + 1])) {
            // Joins the pair into one code point: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((char32_t(shown[i]) - 0xD800) << 10) + (char32_t(shown[i + 1]) - 0xDC00);
            units = 2;
        } else if (IsHighSurrogate(shown[i]) || IsLowSurrogate(shown[i])) {
            // Half a pair has no UTF-8 form, so the label gets the replacement character while
            // _text keeps the unit.
            code = U'\uFFFD';
        }
        const std::string bytes = utf8::Encode(code);
        utf8Text += bytes;
        // Each byte remembers the unit its character starts at. A two-byte character followed by a
        // one-byte one gives 0, 0, 1, and the entry added after the loop makes it 0, 0, 1, 2.
        unitOfByte.insert(unitOfByte.end(), bytes.size(), i);
        i += units;
    }
    // One entry past the last byte, so that a character's end offset equal to the byte count still
    // finds a unit.
    unitOfByte.push_back(static_cast<int>(shown.size()));

    // Without a label there is nothing to measure, but one line and the end record are still made
    // for the code that indexes them.
    if (!label) {
        _lines.push_back({});
        _characters.push_back({.stringIndex = static_cast<int>(_text.size())});
        return;
    }
    auto& mutableLabel = const_cast<platform::Text&>(*label);
    platform::TextFormat format = label->Format();
    // Masked text is not read as markup, whatever character serves as the mask.
    format.markup = _richText && _inputType != InputType::Password;
    format.wraps = multiLine();
    format.ellipsis = false;
    format.maxLines = 0;
    if (!(format == label->Format())) mutableLabel.SetFormat(format);
    // The order matters: SetTextPlace measures the label, so the new text and format must be in it
    // already, and the layout is read only after the rectangle has its size.
    mutableLabel.SetText(utf8Text);
    const_cast<ZorVixInputField*>(this)->SetTextPlace();

    const platform::TextLayout& layout = label->Layout();
    for (const auto& character : layout.characters) {
        // The label speaks in byte offsets; they are clamped to the text and then turned into
        // units through the table built above.
        const int shownFirst = unitOfByte[std::clamp(character.offset, 0, static_cast<int>(utf8Text.size()))];
        if (composes && shownFirst >= composedAt && shownFirst < composedAt + composedLength) continue;
        const int first = textIndex(shownFirst);
        const int end = textIndex(
            unitOfByte[std::clamp(character.offset + character.length, 0, static_cast<int>(utf8Text.size()))]);
        const auto& line = layout.lines[character.line];
        // The length is at least 1 so that stepping to a character's end moves on, even where both
        // of its offsets fall on the same unit.
        _characters.push_back({.stringIndex = first,
                               .stringLength = std::max(1, end - first),
                               .line = character.line,
                               .origin = character.left,
                               .advance = character.right,
                               .top = line.top,
                               .bottom = line.bottom,
                               .isVisible = true,
                               .engineIndex = static_cast<int>(_characters.size())});
    }
    // A masked surrogate pair shows two asterisks, one for each unit, but is one character: the caret never stands
    // between them, and a Backspace takes both.
    if (_inputType == InputType::Password) {
        // A pair at units 4 and 5 becomes one record with index 4 and length 2, reaching to the
        // right edge of the second mask. The record keeps its own engineIndex and the erased one
        // leaves a gap, which FieldIndexOf bridges.
        for (int i = 1; i < std::ssize(_characters); ++i) {
            LaidOutCharacter& before = _characters[i - 1];
            const int at = _characters[i].stringIndex;
            if (at == before.stringIndex + 1 && IsHighSurrogate(_text[before.stringIndex]) &&
                IsLowSurrogate(_text[at])) {
                before.stringLength = 2;
                before.advance = _characters[i].advance;
                _characters.erase(_characters.begin() + i);
            }
        }
    }
    // The zero-width space after the text, where the caret stands at the end.
    const auto& lastLine = layout.lines.back();
    float endX = _characters.empty() ? 0 : _characters.back().advance;
    // After a final line break the caret belongs at the start of the line below, not to the right
    // of the break.
    if (!_characters.empty() && shown.back() == u'\n') endX = 0;
    if (_characters.empty() && !layout.lines.empty()) {
        endX = format.align == platform::TextAlign::Left ? 0 : RectOf(*label).Width() / 2;
    }
    // The composed characters have no records here, so the place after them is taken from the
    // label's own layout.
    if (composes && composedAt == static_cast<int>(_text.size()) && !layout.characters.empty()) {
        endX = layout.characters.back().right;
    }
    // This record makes one more caret place than there are characters: "abc" has places 0 to 3,
    // and place 3 is string position 3.
    _characters.push_back({.stringIndex = static_cast<int>(_text.size()),
                           .stringLength = 1,
                           .line = static_cast<int>(layout.lines.size()) - 1,
                           .origin = endX,
                           .advance = endX,
                           .top = lastLine.top,
                           .bottom = lastLine.bottom});
    for (int i = 0; i < std::ssize(layout.lines); ++i) {
        const auto& line = layout.lines[i];
        const int first = line.firstCharacter;
        // A line without characters still gets a last that is not before its first, so loops from
        // first to last run once.
        const int last = std::max(first, line.firstCharacter + line.characterCount - 1);
        _lines.push_back(
            {.first = first, .last = last, .top = line.top, .baseline = line.baseline, .bottom = line.bottom});
    }
    // The end record belongs to the last line: one whose characters are 3 and 4 now runs from 3 to
    // 5.
    _lines.back().last = static_cast<int>(_characters.size()) - 1;
}

// Counts the end record, so the result is at least 1 and the last caret place is one less than it.
int ZorVixInputField::CharacterCount() const {
    LayOut();
    return static_cast<int>(_characters.size());
}

// The reference points into the cache, so it holds only until a later LayOut rebuilds the list.
const ZorVixInputField::LaidOutCharacter& ZorVixInputField::CharacterAt(int caret) const {
    LayOut();
    return _characters[ClampCaret(caret)];
}

// Every position is read through these, so none can point outside the text or the layout as they are now, whatever
// changed since it was set.

int ZorVixInputField::ClampString(int position) const {
    return std::clamp(position, 0, static_cast<int>(_text.size()));
}

int ZorVixInputField::ClampCaret(int position) const {
    return std::clamp(position, 0, std::max(0, CharacterCount() - 1));
}

int ZorVixInputField::StringPositionInternal() const {
    return ClampString(_stringPosition);
}

int ZorVixInputField::StringSelectPositionInternal() const {
    return ClampString(_stringSelectPosition);
}

int ZorVixInputField::CaretPositionInternal() const {
    return ClampCaret(_caretPosition);
}

int ZorVixInputField::CaretSelectPositionInternal() const {
    return ClampCaret(_caretSelectPosition);
}

// Finds the first character that starts at or after the unit, relying on the records being in text
// order. A position inside a pair at units 0 and 1 therefore goes to the character after it, and
// one beyond the last start goes to the end record.
int ZorVixInputField::CaretFromString(int stringIndex) const {
    LayOut();
    for (int i = 0; i < std::ssize(_characters); ++i) {
        if (_characters[i].stringIndex >= stringIndex) return i;
    }
    return static_cast<int>(_characters.size()) - 1;
}

int ZorVixInputField::StringFromCaret(int caret) const {
    return ClampString(CharacterAt(caret).stringIndex);
}

// The unit just after a character. It can lie before the next character's start when units between
// them have no character of their own. For the end record the clamp brings the sum back to the
// text's length.
int ZorVixInputField::EndOf(int caret) const {
    const LaidOutCharacter& character = CharacterAt(caret);
    return ClampString(character.stringIndex + character.stringLength);
}

// Each flag names the pair that is out of date; the other pair is then the source. Code that reads
// both pairs calls this first, since a setter changes just one of them.
void ZorVixInputField::ResolveDirtyPositions() {
    if (_isStringPositionDirty) {
        _stringPosition = StringFromCaret(_caretPosition);
        _stringSelectPosition = StringFromCaret(_caretSelectPosition);
        _isStringPositionDirty = false;
    }
    if (_isCaretPositionDirty) {
        _caretPosition = CaretFromString(StringPositionInternal());
        _caretSelectPosition = CaretFromString(StringSelectPositionInternal());
        _isCaretPositionDirty = false;
    }
}

// Drops a selection by moving both ends together. The string positions follow later, at the next
// ResolveDirtyPositions.
void ZorVixInputField::SetCaretPosition(int value) {
    _caretPosition = _caretSelectPosition = ClampCaret(value);
    _isStringPositionDirty = true;
    Redraw();
}

void ZorVixInputField::SetStringPosition(int value) {
    _stringPosition = _stringSelectPosition = ClampString(value);
    _isCaretPositionDirty = true;
    Redraw();
}

// Movement.

int ZorVixInputField::PreviousWordBegin(int focus) const {
    // Without this the subtraction would go negative and, as an unsigned index, start the search
    // at the end of the text.
    if (focus - 2 < 0) return 0;
    // Starting two units back skips a separator right before the caret. In "ab cd", 5 goes to 3,
    // and 3 goes to 0.
    const auto at = _text.find_last_of(Separators, focus - 2);
    return at == std::u16string::npos ? 0 : static_cast<int>(at) + 1;
}

int ZorVixInputField::NextWordBegin(int focus) const {
    if (focus + 1 >= std::ssize(_text)) return static_cast<int>(_text.size());
    // Stops after the first separator found and does not skip a run of them: in "a, b" the jump
    // from 0 ends at 2, before the space.
    const auto at = _text.find_first_of(Separators, focus + 1);
    return at == std::u16string::npos ? static_cast<int>(_text.size()) : static_cast<int>(at) + 1;
}

void ZorVixInputField::MoveLeft(bool shift, bool word) {
    ResolveDirtyPositions();
    const int focus = StringSelectPositionInternal();
    // With a selection, a plain arrow key just closes it at the edge on that side: a selection
    // from 2 to 6 leaves the caret at 2.
    if (HasSelection() && !shift) return MoveCaretTo(std::min(StringPositionInternal(), focus), false);
    if (word) return MoveCaretTo(PreviousWordBegin(focus), shift);
    if (_isRichTextEditingAllowed) {
        // When tags may be edited, the step goes through the units of the text, tags included, and
        // takes a surrogate pair whole. At the start this gives -1, which MoveCaretTo clamps to 0.
        return MoveCaretTo(focus - (focus >= 2 && IsLowSurrogate(_text[focus - 1]) ? 2 : 1), shift);
    }
    MoveCaretTo(StringFromCaret(std::max(0, CaretSelectPositionInternal() - 1)), shift);
}

void ZorVixInputField::MoveRight(bool shift, bool word) {
    ResolveDirtyPositions();
    const int focus = StringSelectPositionInternal();
    if (HasSelection() && !shift) return MoveCaretTo(std::max(StringPositionInternal(), focus), false);
    if (word) return MoveCaretTo(NextWordBegin(focus), shift);
    if (_isRichTextEditingAllowed) {
        return MoveCaretTo(focus + (focus < std::ssize(_text) && IsHighSurrogate(_text[focus]) ? 2 : 1), shift);
    }
    const int caret = CaretSelectPositionInternal();
    // Moves to the end of the present character and not to the next one's start, so units without
    // a character of their own stay ahead of the caret. On the end record there is nothing to
    // pass.
    MoveCaretTo(caret >= CharacterCount() - 1 ? focus : EndOf(caret), shift);
}

// With shift the anchor stays and only the moving end goes to the target. The dirty flags are left
// alone, so callers settle them first; a pending one would later overwrite what is set here.
void ZorVixInputField::MoveCaretTo(int position, bool shift) {
    const int target = ClampString(position);
    _stringSelectPosition = target;
    if (shift) {
        _caretSelectPosition = CaretFromString(target);
    } else {
        _stringPosition = target;
        _caretPosition = _caretSelectPosition = CaretFromString(target);
    }
    _isSelectAll = false;
    UpdateLabel();
}

// Returns the caret place on another line that lies nearest in x. The x is that of the present
// place and is not remembered between calls, so passing through a short line can change the
// column.
int ZorVixInputField::LineUpDown(int caret, bool up, bool page) const {
    LayOut();
    const int count = CharacterCount();
    if (!up && caret >= count) return count - 1;
    const LaidOutCharacter& origin = CharacterAt(caret);
    int targetLine = origin.line + (up ? -1 : 1);
    if (page && targetLine >= 0 && targetLine < std::ssize(_lines)) {
        // The first line, going that way, that lies more than the viewport's height away; else the first or last.
        const float height = _parts.textViewport ? _parts.textViewport->Height() : 0;
        const float baseline = _lines[origin.line].baseline;
        const int last = static_cast<int>(_lines.size()) - 1;
        int found = up ? 0 : last;
        for (int line = targetLine; up ? line >= 1 : line < last; line += up ? -1 : 1) {
            if (std::abs(_lines[line].baseline - baseline) > height) {
                found = line;
                break;
            }
        }
        targetLine = found;
    }
    // Going beyond the first or last line leads to the start or the end of the text.
    if (targetLine < 0 || targetLine >= std::ssize(_lines)) return up ? 0 : count - 1;
    const LaidOutLine& line = _lines[targetLine];
    float best = 32767;
    int bestIndex = line.last;
    for (int i = line.first; i <= line.last; ++i) {
        const float d = std::abs(origin.origin - _characters[i].origin);
        // A tie goes to the earlier character: from x 15, origins 10 and 20 are equally near and
        // 10 wins.
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

void ZorVixInputField::MoveUp(bool shift, bool page) {
    ResolveDirtyPositions();
    if (HasSelection() && !shift) {
        // The caret leaves from the upper edge of the selection. The string positions can wait, as
        // they are rewritten below from the target.
        _caretPosition = _caretSelectPosition = std::min(CaretPositionInternal(), CaretSelectPositionInternal());
    }
    const int target = multiLine() ? LineUpDown(CaretSelectPositionInternal(), true, page) : 0;
    _caretSelectPosition = target;
    if (!shift) _caretPosition = target;
    _stringSelectPosition = StringFromCaret(target);
    if (!shift) _stringPosition = _stringSelectPosition;
    _isSelectAll = false;
    UpdateLabel();
}

void ZorVixInputField::MoveDown(bool shift, bool page) {
    ResolveDirtyPositions();
    if (HasSelection() && !shift) {
        _caretPosition = _caretSelectPosition = std::max(CaretPositionInternal(), CaretSelectPositionInternal());
    }
    // In a one-line field, down means the end of the text, just as up means its start.
    const int target = multiLine() ? LineUpDown(CaretSelectPositionInternal(), false, page) : CharacterCount() - 1;
    _caretSelectPosition = target;
    if (!shift) _caretPosition = target;
    _stringSelectPosition = StringFromCaret(target);
    if (!shift) _stringPosition = _stringSelectPosition;
    _isSelectAll = false;
    UpdateLabel();
}

void ZorVixInputField::MoveToLineEdge(bool end, bool shift, bool wholeText) {
    ResolveDirtyPositions();
    const LaidOutLine& line =
        _lines[std::clamp(CharacterAt(CaretPositionInternal()).line, 0, static_cast<int>(_lines.size()) - 1)];
    // The end of a line is the place before its last character, which keeps the caret on that
    // line; on the last line it is the end record.
    const int target = end ? (wholeText ? CharacterCount() - 1 : line.last) : (wholeText ? 0 : line.first);
    // The start of a line is taken as the end of the character before it, and the start of the
    // text as 0, so that leading units without a character fall behind the caret.
    const int stringTarget = end ? StringFromCaret(target) : (target == 0 ? 0 : EndOf(target - 1));
    _stringSelectPosition = stringTarget;
    if (!shift) {
        _stringPosition = stringTarget;
        _caretPosition = target;
    }
    _caretSelectPosition = target;
    _isSelectAll = false;
    UpdateLabel();
}

void ZorVixInputField::MoveTextStart(bool shift) {
    MoveToLineEdge(false, shift, true);
}

void ZorVixInputField::MoveTextEnd(bool shift) {
    MoveToLineEdge(true, shift, true);
}

// The anchor goes to the end and the moving end to 0, so a redraw that follows the moving end
// shows the start of the text. On an empty text both are 0 and nothing is selected.
void ZorVixInputField::SelectAll() {
    _isSelectAll = true;
    _stringPosition = static_cast<int>(_text.size());
    _stringSelectPosition = 0;
    _isCaretPositionDirty = true;
    Redraw();
}

// The pointer.

bool ZorVixInputField::HitCharacter(const PointerEvent& event, int& caret, Side& side) const {
    platform::Text* label = _parts.textComponent.Get();
    if (!label) return false;
    const std::optional<Vector2> local = PointOnPlane(label->Object(), event.ray);
    if (!local) return false;
    LayOut();
    const Rect rect = RectOf(*label).LocalRect();
    // The layout measures from the label's top left corner with y up. In a rectangle from (-50,
    // -20), 100 by 40, the point (-40, 15) becomes (10, -5).
    const platform::TextLayout::Hit hit =
        label->Layout().CharacterAt({local->x - rect.x, local->y - (rect.y + rect.height)});
    // An empty text has only the space after it.
    if (hit.character < 0) {
        caret = CharacterCount() - 1;
        side = Side::Left;
        return true;
    }
    caret = FieldIndexOf(hit.character);
    side = hit.side == platform::TextLayout::Side::Left ? Side::Left : Side::Right;
    return true;
}

// Takes the last record at or before the label's index. For a masked pair joined from 4 and 5, a
// hit on either mask finds the record with 4.
int ZorVixInputField::FieldIndexOf(int engineIndex) const {
    LayOut();
    int found = 0;
    for (int i = 0; i < std::ssize(_characters); ++i) {
        if (_characters[i].engineIndex >= 0 && _characters[i].engineIndex <= engineIndex) found = i;
    }
    return found;
}

// The right half of a character means the place after it, the left half the place before it. That
// place is the previous character's end, unless tags may be edited, when it is the character's own
// start.
int ZorVixInputField::PointerStringIndex(int caret, Side side) const {
    const LaidOutCharacter& character = CharacterAt(caret);
    if (side == Side::Right) return EndOf(caret);
    if (_isRichTextEditingAllowed) return character.stringIndex;
    return caret == 0 ? character.stringIndex : EndOf(caret - 1);
}

// Gives the first and last character of the word, both included. It returns -1 and leaves both
// untouched where no word covers the character, as at the end of the text.
int ZorVixInputField::WordAt(int caret, int& first, int& last) const {
    const int engineIndex = CharacterAt(caret).engineIndex;
    if (engineIndex < 0 || !_parts.textComponent) return -1;
    for (const auto& [wordFirst, wordLast] : _parts.textComponent->Layout().Words()) {
        if (engineIndex < wordFirst || engineIndex > wordLast) continue;
        first = FieldIndexOf(wordFirst);
        last = FieldIndexOf(wordLast);
        return first;
    }
    return -1;
}

}  // namespace RidizuZO

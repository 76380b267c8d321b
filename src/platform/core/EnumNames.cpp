/*
 * Builds a table of names and values from the source text of an enumeration's member list, then
 * translates in both directions by linear search. Splitting at commas is shared by the reading of
 * declarations and of flag text. Names are views into the declaration, so its text must outlive
 * the table.
 */
#include "platform/core/EnumNames.h"

#include <algorithm>

#include "platform/core/Strings.h"

namespace platform {
namespace {

/// Takes the text before the first comma off the list.
std::string_view TakeItem(std::string_view& list) {
    const std::string_view item = list.substr(0, list.find(','));
    // The last item has no comma after it, so the step past the comma is capped at the list's
    // length.
    list.remove_prefix(std::min(item.size() + 1, list.size()));
    return strings::Trim(item);
}

}  // namespace

EnumTable::EnumTable(EnumDeclaration declaration) : _isFlags(declaration.isFlags) {
    // Counts as the language does: "Front, Middle, Back = 9" gives 0, 1 and 9, and a member after
    // that would get 10.
    for (std::int64_t value = 0; !declaration.members.empty(); ++value) {
        const std::string_view member = TakeItem(declaration.members);
        const std::size_t equals = member.find('=');
        if (equals != std::string_view::npos) value = std::stoll(std::string(member.substr(equals + 1)), nullptr, 0);
        _members.push_back({strings::Trim(member.substr(0, equals)), value});
    }
}

const EnumTable::Member* EnumTable::Find(std::int64_t value) const {
    const auto member = std::ranges::find(_members, value, &Member::value);
    return member == _members.end() ? nullptr : &*member;
}

std::string EnumTable::Name(std::int64_t value) const {
    // An exact match comes first, so named combinations and a named zero keep their names. Among
    // equal values the first declared wins.
    if (const Member* member = Find(value)) return std::string(member->name);
    if (!_isFlags || value <= 0) return std::to_string(value);

    std::vector<std::string_view> names;
    for (std::int64_t bit = 1; bit <= value; bit *= 2) {
        if ((value & bit) == 0) continue;
        const Member* member = Find(bit);
        // One unnamed bit turns the whole value into a number, so no bit is lost from the text.
        if (!member) return std::to_string(value);
        names.push_back(member->name);
    }
    return fmt::to_string(fmt::join(names, ", "));
}

std::optional<std::int64_t> EnumTable::Parse(std::string_view text) const {
    if (const auto number = strings::Parse<std::int64_t>(text)) return number;
    // TakeItem would swallow a trailing comma and leave nothing to show that an item is missing.
    if (text.ends_with(',')) return std::nullopt;

    std::int64_t value = 0;
    do {
        const auto member = std::ranges::find(_members, TakeItem(text), &Member::name);
        if (member == _members.end()) return std::nullopt;
        value |= member->value;
    } while (_isFlags && !text.empty());
    // Without flags only one item is read, so a second name is refused here.
    if (!text.empty()) return std::nullopt;
    return value;
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

/// Declares a scoped enumeration, at namespace scope, together with the names of its members:
///
///     NAMED_ENUM(Seat, Front, Middle, Back = 9);
///
///     EnumName(Seat::Back)      // "Back", and so does fmt::format("{}", Seat::Back)
///     ParseEnum<Seat>("Front")  // Seat::Front
///
/// A value, where one is given, is a decimal or hexadecimal literal.
#define NAMED_ENUM(Name, ...) NAMED_ENUM_OF(Name, std::int32_t, __VA_ARGS__)

/// The same with another underlying type.
#define NAMED_ENUM_OF(Name, Underlying, ...)                                \
    enum class Name : Underlying { __VA_ARGS__ };                           \
    [[maybe_unused]] constexpr ::platform::EnumDeclaration Describe(Name) { \
        return {#__VA_ARGS__, false};                                       \
    }                                                                       \
    static_assert(true)

/// The same for a bit set, which also gets `|`, `&`, `^`, `~` and `HasFlag`. Its text is "First, Second".
#define NAMED_FLAGS(Name, ...)                                              \
    enum class Name : std::int32_t { __VA_ARGS__ };                         \
    [[maybe_unused]] constexpr ::platform::EnumDeclaration Describe(Name) { \
        return {#__VA_ARGS__, true};                                        \
    }                                                                       \
    using ::platform::operator|, ::platform::operator&, ::platform::operator^, ::platform::operator~

namespace platform {

struct EnumDeclaration {
    std::string_view members;  ///< As written in the source.
    bool isFlags;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { Describe(value); };

template <class E>
concept NamedFlags = NamedEnum<E> && Describe(E{}).isFlags;

/// The members of one enumeration, read from its declaration. The functions below are its typed face.
class EnumTable {
public:
    struct Member {
        std::string_view name;
        std::int64_t value;
    };

    template <NamedEnum E>
    static const EnumTable& Of() {
        static const EnumTable table(Describe(E{}));
        return table;
    }

    const std::vector<Member>& Members() const { return _members; }
    const Member* Find(std::int64_t value) const;
    std::string Name(std::int64_t value) const;
    std::optional<std::int64_t> Parse(std::string_view text) const;

private:
    explicit EnumTable(EnumDeclaration declaration);

    std::vector<Member> _members;
    bool _isFlags;
};

/// The member's name, or the decimal number of a value that has none.
template <NamedEnum E>
std::string EnumName(E value) {
    return EnumTable::Of<E>().Name(static_cast<std::int64_t>(value));
}

/// Reads whatever `EnumName` writes. Letter case matters.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    const auto value = EnumTable::Of<E>().Parse(text);
    if (!value || !std::in_range<std::underlying_type_t<E>>(*value)) return std::nullopt;
    return static_cast<E>(*value);
}

template <NamedEnum E>
bool IsEnumMember(E value) {
    return EnumTable::Of<E>().Find(static_cast<std::int64_t>(value)) != nullptr;
}

/// In the order of their declaration.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& member : EnumTable::Of<E>().Members()) values.push_back(static_cast<E>(member.value));
    return values;
}

template <NamedFlags E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(fmt::underlying(a) | fmt::underlying(b));
}

template <NamedFlags E>
constexpr E operator&(E a, E b) {
    return static_cast<E>(fmt::underlying(a) & fmt::underlying(b));
}

template <NamedFlags E>
constexpr E operator^(E a, E b) {
    return static_cast<E>(fmt::underlying(a) ^ fmt::underlying(b));
}

template <NamedFlags E>
constexpr E operator~(E set) {
    return static_cast<E>(~fmt::underlying(set));
}

template <NamedFlags E>
constexpr bool HasFlag(E set, E flag) {
    return (set & flag) == flag;
}

}  // namespace platform

template <platform::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    auto format(E value, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(platform::EnumName(value), context);
    }
};

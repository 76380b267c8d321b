#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/EnumNames.h"

namespace RidizuZO {

/// A value on its way into a statement, where it is always bound and never spliced into the text.
/// It only views a text or bytes, so it lives no longer than the call that it is passed to.
class SqlValue {
public:
    using Bytes = std::span<const uint8_t>;
    using Variant = std::variant<std::monostate, int64_t, double, std::string_view, std::string, Bytes>;

    /// NULL.
    SqlValue() = default;
    /// A flag is stored as 1 or 0.
    template <std::integral Integer>
    SqlValue(Integer value) : _value(static_cast<int64_t>(value)) {}
    template <std::floating_point Real>
    SqlValue(Real value) : _value(static_cast<double>(value)) {}
    /// An enumeration is stored by name.
    template <platform::NamedEnum Enum>
    SqlValue(Enum value) : _value(platform::EnumName(value)) {}
    template <std::convertible_to<std::string_view> Text>
    SqlValue(const Text& text) : _value(std::string_view(text)) {}
    SqlValue(const std::optional<std::string>& text) {
        if (text) _value = std::string_view(*text);
    }
    SqlValue(Bytes bytes) : _value(bytes) {}

    const Variant& Get() const { return _value; }

private:
    Variant _value;
};

/// What a column selected by an enumeration can be set to or compared with: a flag, a number or an enumeration that is
/// stored by name. It refuses texts, so that "True" cannot be stored in the place of `true`.
class ColumnValue : public SqlValue {
public:
    template <class Value>
        requires std::is_arithmetic_v<Value> || platform::NamedEnum<Value>
    ColumnValue(Value value) : SqlValue(value) {}
};

}  // namespace RidizuZO

#pragma once

#include <string>
#include <string_view>

#include "platform/core/EnumNames.h"
#include "platform/core/Strings.h"
#include "platform/system/Preferences.h"

/// What PlayerPrefsSetting.h is made of: the ways in which a value is stored, and accessors over them.
namespace RidizuZO::PlayerPrefsSetting {

/// An integer, or an enumeration by its number. Whatever number is stored comes back, member or not.
template <class T>
struct Number {
    using Value = T;
    static T Read(std::string_view key, T fallback) {
        return static_cast<T>(platform::preferences::GetInt(key, static_cast<int>(fallback)));
    }
    static void Write(std::string_view key, T value) { platform::preferences::SetInt(key, static_cast<int>(value)); }
};
using Int = Number<int>;

struct Float {
    using Value = float;
    static constexpr auto& Read = platform::preferences::GetFloat;
    static constexpr auto& Write = platform::preferences::SetFloat;
};

struct String {
    using Value = std::string_view;
    static constexpr auto& Read = platform::preferences::GetString;
    static constexpr auto& Write = platform::preferences::SetString;
};

/// An enumeration by its name. A text that names no member reads as the value 0.
template <platform::NamedEnum E>
struct Name {
    using Value = E;
    static E Read(std::string_view key, E fallback) {
        return platform::ParseEnum<E>(String::Read(key, platform::EnumName(fallback))).value_or(E{});
    }
    static void Write(std::string_view key, E value) { String::Write(key, platform::EnumName(value)); }
};

/// True is 1 and nothing else.
template <int Off>
struct NumberSwitch {
    using Value = bool;
    static bool Read(std::string_view key, bool fallback) { return Int::Read(key, fallback ? 1 : Off) == 1; }
    static void Write(std::string_view key, bool value) { Int::Write(key, value ? 1 : Off); }
};
using Switch = NumberSwitch<0>;
using SignedSwitch = NumberSwitch<-1>;

/// "True" or "False".
struct TextSwitch {
    using Value = bool;
    static bool Read(std::string_view key, bool fallback) {
        return platform::strings::EqualsIgnoreCase(String::Read(key, fallback ? "True" : "False"), "True");
    }
    static void Write(std::string_view key, bool value) { String::Write(key, value ? "True" : "False"); }
};

template <class Encoding>
struct Getter {
    std::string_view key;
    typename Encoding::Value fallback{};

    auto operator()() const { return Encoding::Read(key, fallback); }
};

template <class Encoding>
class Setter {
public:
    constexpr explicit Setter(std::string_view key) : _key(key) {}
    constexpr explicit Setter(const Getter<Encoding>& getter) : _key(getter.key) {}

    void operator()(typename Encoding::Value value) const { Encoding::Write(_key, value); }

    /// For the getters that do more than read, such as working out their default.
    auto Stored(typename Encoding::Value fallback) const { return Encoding::Read(_key, fallback); }

private:
    std::string_view _key;
};

/// The setter of something that happens once: it takes no value and stores 1.
class Marker {
public:
    template <class Encoding>
    constexpr explicit Marker(const Getter<Encoding>& getter) : _key(getter.key) {}

    void operator()() const { Int::Write(_key, 1); }

private:
    std::string_view _key;
};

}  // namespace RidizuZO::PlayerPrefsSetting

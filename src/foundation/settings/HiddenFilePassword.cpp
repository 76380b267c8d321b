/*
 * Keeps the PIN as one preference string that holds a salted PBKDF2 hash and the parameters needed
 * to repeat it. Checking a PIN derives a key from the candidate with the stored salt and compares
 * the two keys. Each read goes through StoredPin, which may also write, since it converts a PIN
 * kept in the clear.
 */
#include <optional>

#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Crypto.h"

namespace RidizuZO::PlayerPrefsSetting {
namespace {

constexpr std::string_view PinKey = "HidenFilePassword";
constexpr std::string_view Algorithm = "pbkdf2-sha256";
constexpr int Iterations = 100'000;
constexpr std::size_t SaltSize = 16;
constexpr std::size_t KeySize = 32;

/// Stored as "pbkdf2-sha256$ITERATIONS$SALT$KEY".
struct ProtectedPin {
    int iterations;
    std::string salt;
    std::string key;
};

// Rejects anything but a complete record: "1234" has one field instead of four, so StoredPin takes
// it for a clear PIN. A count that does not parse becomes 0 and fails the range check.
std::optional<ProtectedPin> ParsePin(std::string_view stored) {
    const auto fields = strings::Split(stored, "$");
    if (fields.size() != 4 || fields[0] != Algorithm) return std::nullopt;
    const int iterations = strings::Parse<int>(fields[1]).value_or(0);
    const auto salt = crypto::FromBase64(fields[2]);
    const auto key = crypto::FromBase64(fields[3]);
    if (iterations < 1 || !salt || !key) return std::nullopt;
    return ProtectedPin{iterations, *salt, *key};
}

/// Older versions kept the PIN in the clear. Such a value is protected when it is first met.
std::optional<ProtectedPin> StoredPin() {
    const std::string stored = preferences::GetString(PinKey);
    if (auto pin = ParsePin(stored); pin || stored.empty()) return pin;
    SetHiddenFilePassword(stored);
    return ParsePin(preferences::GetString(PinKey));
}

}  // namespace

void SetHiddenFilePassword(std::string_view pin) {
    if (pin.empty()) return preferences::SetString(PinKey, "");
    const std::string salt = crypto::RandomBytes(SaltSize);
    const std::string key = crypto::Pbkdf2Sha256(pin, salt, Iterations, KeySize);
    preferences::SetString(
        PinKey, fmt::format("{}${}${}${}", Algorithm, Iterations, crypto::ToBase64(salt), crypto::ToBase64(key)));
}

bool HasHiddenFilePassword() {
    return StoredPin().has_value();
}

bool VerifyHiddenFilePassword(std::string_view candidate) {
    const auto pin = StoredPin();
    // Uses the record's own iteration count, so raising Iterations leaves old PINs valid; KeySize
    // is not recorded, so changing it would make them fail. With no PIN stored, every candidate is
    // refused.
    return pin &&
           crypto::ConstantTimeEquals(crypto::Pbkdf2Sha256(candidate, pin->salt, pin->iterations, KeySize), pin->key);
}

}  // namespace RidizuZO::PlayerPrefsSetting

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Digests, key derivation, secure randomness and the text forms of their results. Bytes travel in strings. Any thread.
namespace platform::crypto {

std::string Md5(std::string_view bytes);
std::string Sha256(std::string_view bytes);
std::string Pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations, std::size_t length);

/// Takes the same time wherever the two differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

std::string RandomBytes(std::size_t count);

/// A random UUID, in lower case with hyphens.
std::string NewUuid();

/// Two lower-case digits for each byte.
std::string ToHex(std::string_view bytes, std::string_view separator = {});

/// The standard alphabet, padded. Decoding refuses anything else.
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace platform::crypto

#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Seals secrets for storage, with AES-256-GCM under a random key. The key is made on first use and kept in the
/// private folder, in a file that only its owner can read. Any thread, after `folders::Open`.
namespace platform::keystore {

/// Base64 of nonce, cipher text and tag, different at each call. Throws when the key cannot be read or stored.
std::string Seal(std::string_view secret);

/// Absent when the text is not what `Seal` made with this key.
std::optional<std::string> Unseal(std::string_view sealed);

}  // namespace platform::keystore

/*
 * Wraps OpenSSL's digests, key derivation, random source and Base64 in functions on strings. Small
 * helpers convert pointers and lengths, and one check turns a failed digest, derivation or random
 * draw into an exception. Results are raw bytes until a caller asks for hex or Base64; the UUID is
 * built from the random and hex functions here.
 */
#include "platform/core/Crypto.h"

#include <span>
#include <stdexcept>

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace platform::crypto {
namespace {

const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Out(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

int Size(std::string_view bytes) {
    return static_cast<int>(bytes.size());
}

// OpenSSL reports success as exactly 1; zero and negative results both count as failure.
void Require(int result, const char* operation) {
    if (result != 1) throw std::runtime_error(fmt::format("{} failed", operation));
}

// The algorithm sets the length: 16 raw bytes for MD5, 32 for SHA-256.
std::string Digest(std::string_view bytes, const EVP_MD* algorithm) {
    std::string digest(EVP_MD_get_size(algorithm), '\0');
    Require(EVP_Digest(bytes.data(), bytes.size(), Out(digest), nullptr, algorithm, nullptr), "A digest");
    return digest;
}

}  // namespace

std::string Md5(std::string_view bytes) {
    return Digest(bytes, EVP_md5());
}

std::string Sha256(std::string_view bytes) {
    return Digest(bytes, EVP_sha256());
}

std::string Pbkdf2Sha256(std::string_view password, std::string_view salt, int iterations, std::size_t length) {
    std::string key(length, '\0');
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the length is given too.
    Require(PKCS5_PBKDF2_HMAC(password.data(), Size(password), In(salt), Size(salt), iterations, EVP_sha256(),
                              Size(key), Out(key)),
            "Deriving a key");
    return key;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp needs equal lengths. Differing lengths return at once, so the timing does
    // reveal those.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    Require(RAND_bytes(Out(bytes), Size(bytes)), "Drawing random bytes");
    return bytes;
}

std::string NewUuid() {
    std::string bytes = RandomBytes(16);
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);  // Version 4.
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);  // The standard variant.
    std::string text = ToHex(bytes);
    // Ascending order matters, because each position counts the hyphens already inserted; 32
    // digits become 36 characters.
    for (const std::size_t hyphen : {8, 13, 18, 23}) text.insert(hyphen, 1, '-');
    return text;
}

std::string ToHex(std::string_view bytes, std::string_view separator) {
    // Reading the bytes as unsigned keeps 0xFF as "ff"; a signed char would print as a negative
    // number.
    return fmt::format("{:02x}", fmt::join(std::span(In(bytes), bytes.size()), separator));
}

std::string ToBase64(std::string_view bytes) {
    // Each started group of three bytes takes four characters: 1 to 3 bytes give 4, and 4 bytes
    // give 8. The terminating zero that OpenSSL adds lands on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(Out(text), In(bytes), Size(bytes));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Text that is empty or all '=' finds npos, and adding 1 wraps it to 0, so there are no
    // digits. Empty text then decodes to an empty string, while "====" fails on its padding.
    const std::string_view digits = text.substr(0, text.find_last_not_of('=') + 1);
    const std::size_t padding = text.size() - digits.size();
    if (text.size() % 4 != 0 || padding > 2 || digits.find_first_not_of(Alphabet) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    EVP_DecodeBlock(Out(bytes), In(text), Size(text));
    // OpenSSL decodes padding as zero bytes, which are cut here: "TQ==" yields three bytes, of
    // which one stays.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace platform::crypto

/*
 * Turns secrets into Base64 text and back, under one key file in the private folder. `Seal` makes
 * the key when there is none, while `Unseal` only reads it, since a new key could open nothing.
 * Both fetch the key from the file at each call and pass it to `RunCipher`.
 */
#include "platform/system/KeyStore.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include <openssl/evp.h>

#include "platform/core/Crypto.h"
#include "platform/core/FileIo.h"
#include "platform/system/Folders.h"

namespace platform::keystore {
namespace {

constexpr std::size_t KeySize = 32;
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;

std::filesystem::path KeyFile() {
    return folders::Private() / "keystore.key";
}

std::optional<std::string> ReadKey() {
    auto key = files::Read(KeyFile());
    // A file of another length counts as no key: the cipher would read 32 bytes from it
    // regardless.
    return key && key->size() == KeySize ? key : std::nullopt;
}

std::string ReadOrMakeKey() {
    // Two first calls at once must agree on one key. Otherwise the second file would replace the
    // first, and what was sealed under the first could not be opened.
    static std::mutex lock;
    std::scoped_lock guard(lock);
    if (const auto key = ReadKey()) return *key;

    // What is here could not be read as a key. It is moved away rather than overwritten, and texts
    // sealed under another key no longer open.
    if (std::filesystem::exists(KeyFile())) files::SetAside(KeyFile());
    std::string key = crypto::RandomBytes(KeySize);
    files::Replace(KeyFile(), key);
    return key;
}

enum class Direction { Decrypt, Encrypt };

/// Turns `text` into its other form in place. Encrypting fills `tag`, and decrypting checks it.
bool RunCipher(Direction direction, std::string key, std::string nonce, std::string& text, std::string& tag) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    const auto bytes = [](std::string& buffer) { return reinterpret_cast<unsigned char*>(buffer.data()); };
    const auto passTag = [&](int way) { return EVP_CIPHER_CTX_ctrl(context.get(), way, TagSize, tag.data()) == 1; };
    const bool encrypts = direction == Direction::Encrypt;
    int length = 0;
    // The tag to check must be set before the final step, and a new tag exists only after it. When
    // decrypting fails, `text` may already hold unverified output, so the caller must drop it.
    return EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce), encrypts) == 1 &&
           EVP_CipherUpdate(context.get(), bytes(text), &length, bytes(text), static_cast<int>(text.size())) == 1 &&
           (encrypts || passTag(EVP_CTRL_GCM_SET_TAG)) &&
           EVP_CipherFinal_ex(context.get(), bytes(text) + length, &length) == 1 &&
           (!encrypts || passTag(EVP_CTRL_GCM_GET_TAG));
}

}  // namespace

std::string Seal(std::string_view secret) {
    const std::string nonce = crypto::RandomBytes(NonceSize);
    std::string text(secret);
    std::string tag(TagSize, '\0');
    if (!RunCipher(Direction::Encrypt, ReadOrMakeKey(), nonce, text, tag)) {
        throw std::runtime_error("Sealing a secret failed");
    }
    return crypto::ToBase64(nonce + text + tag);
}

std::optional<std::string> Unseal(std::string_view sealed) {
    const auto key = ReadKey();
    const auto bytes = crypto::FromBase64(sealed);
    if (!key || !bytes || bytes->size() < NonceSize + TagSize) return std::nullopt;

    // A secret of 5 bytes was sealed as 12 + 5 + 16 = 33, so the text is 33 - 12 - 16 = 5 bytes
    // from offset 12. An empty secret gives 28, the least that passes above.
    std::string text = bytes->substr(NonceSize, bytes->size() - NonceSize - TagSize);
    std::string tag = bytes->substr(bytes->size() - TagSize);
    if (!RunCipher(Direction::Decrypt, *key, bytes->substr(0, NonceSize), text, tag)) return std::nullopt;
    return text;
}

}  // namespace platform::keystore

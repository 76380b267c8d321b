#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// The byte form of everything that the room framework sends: numbers little-endian at their own width, a text or a
/// byte array as a 32-bit length and its bytes, a list as a 32-bit count and its elements. A record of ours writes
/// its fields in order through two members:
///
///     struct SyncVideoInfo {
///         std::string videoUrl, videoName;
///         void Write(NetWriter& out) const { out.Put(videoUrl); out.Put(videoName); }
///         void Read(NetReader& in) { in.Get(videoUrl); in.Get(videoName); }
///     };
///
/// Reading checks every length against the bytes that are left, so a short, long or lying message is a `WireError`
/// and never a read past the end or a huge allocation. Any thread; a writer or reader is used by one at a time.
namespace platform::net {

/// A message that does not read as its schema says.
class WireError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<std::uint8_t>;

class NetWriter;
class NetReader;

template <class T>
concept WireRecord = requires(const T& value, T& target, NetWriter& out, NetReader& in) {
    value.Write(out);
    target.Read(in);
};

template <class T>
concept WireNumber = std::is_arithmetic_v<T> || std::is_enum_v<T>;

class NetWriter {
public:
    template <WireNumber T>
    void Put(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            _bytes.push_back(value ? 1 : 0);
        } else {
            static_assert(std::endian::native == std::endian::little);
            const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
            _bytes.insert(_bytes.end(), raw, raw + sizeof(T));
        }
    }
    void Put(std::string_view text) { PutSized(text.data(), text.size()); }
    void Put(const std::string& text) { Put(std::string_view(text)); }
    void Put(const char* text) { Put(std::string_view(text)); }
    void Put(const Bytes& bytes) { PutSized(bytes.data(), bytes.size()); }
    template <WireRecord T>
    void Put(const T& record) {
        record.Write(*this);
    }
    template <class T>
        requires(!std::is_same_v<T, std::uint8_t>)
    void Put(const std::vector<T>& list) {
        Put(static_cast<std::uint32_t>(list.size()));
        for (const T& element : list) Put(element);
    }

    /// Bytes as they are, with no length: for a message's parts that a reader takes to its end.
    void PutRaw(std::span<const std::uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }

    const Bytes& Data() const { return _bytes; }
    Bytes Take() { return std::move(_bytes); }
    std::size_t Size() const { return _bytes.size(); }

private:
    void PutSized(const void* data, std::size_t size) {
        if (size > UINT32_MAX) throw WireError("too long to send");
        Put(static_cast<std::uint32_t>(size));
        const auto* raw = static_cast<const std::uint8_t*>(data);
        _bytes.insert(_bytes.end(), raw, raw + size);
    }

    Bytes _bytes;
};

class NetReader {
public:
    explicit NetReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    template <WireNumber T>
    void Get(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            const std::uint8_t byte = Take(1)[0];
            if (byte > 1) throw WireError("a flag that is neither 0 nor 1");
            value = byte == 1;
        } else {
            std::memcpy(&value, Take(sizeof(T)).data(), sizeof(T));
        }
    }
    void Get(std::string& text) {
        const auto bytes = TakeSized();
        text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void Get(Bytes& bytes) {
        const auto taken = TakeSized();
        bytes.assign(taken.begin(), taken.end());
    }
    template <WireRecord T>
    void Get(T& record) {
        record.Read(*this);
    }
    template <class T>
        requires(!std::is_same_v<T, std::uint8_t>)
    void Get(std::vector<T>& list) {
        std::uint32_t count = 0;
        Get(count);
        // Each element takes a byte at least, so a count beyond what is left is a lie and allocates nothing.
        if (count > Remaining()) throw WireError("a list longer than its message");
        list.clear();
        list.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) Get(list.emplace_back());
    }

    template <class T>
    T Read() {
        T value{};
        Get(value);
        return value;
    }

    /// What is left, as it is.
    std::span<const std::uint8_t> Rest() {
        auto rest = _bytes.subspan(_offset);
        _offset = _bytes.size();
        return rest;
    }
    std::size_t Remaining() const { return _bytes.size() - _offset; }
    /// A message must be read to its last byte: more means that the two ends disagree on its schema.
    void ExpectEnd() const {
        if (Remaining() != 0) throw WireError("bytes after the end of a message");
    }

private:
    std::span<const std::uint8_t> Take(std::size_t size) {
        if (size > Remaining()) throw WireError("a message shorter than its schema");
        const auto taken = _bytes.subspan(_offset, size);
        _offset += size;
        return taken;
    }
    std::span<const std::uint8_t> TakeSized() {
        std::uint32_t size = 0;
        Get(size);
        return Take(size);
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _offset = 0;
};

/// A message is a record with a name, which gives it its identity on the wire:
///
///     struct AuthRequestMessage {
///         static constexpr std::string_view Name = "AuthRequestMessage";
///         std::string authToken;
///         void Write(NetWriter& out) const { out.Put(authToken); }
///         void Read(NetReader& in) { in.Get(authToken); }
///     };
template <class T>
concept NetMessage = WireRecord<T> && std::default_initializable<T> && requires {
    { T::Name } -> std::convertible_to<std::string_view>;
};

/// A 16-bit FNV-1a digest of the name, the first two bytes of every message.
constexpr std::uint16_t MessageId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
}

template <NetMessage T>
inline constexpr std::uint16_t MessageIdOf = MessageId(T::Name);

template <NetMessage T>
Bytes Pack(const T& message) {
    NetWriter out;
    out.Put(MessageIdOf<T>);
    message.Write(out);
    return out.Take();
}

}  // namespace platform::net

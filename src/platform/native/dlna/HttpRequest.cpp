/*
 * Reads an HTTP/1.x request from bytes that arrive in pieces, and can write it out again in a
 * simpler form. Feed gathers the bytes, ReadHead parses the head once it is whole, and ReadBody
 * then collects a body of known length or in chunks. The state stays More until it ends in Done or
 * Bad, and Bad comes with an HTTP status for the refusal. Judge is a separate test of a finished
 * request, which ties its callback URLs to the host that sent it.
 */
#include "platform/native/dlna/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/net/PeerAddress.h"

namespace platform::dlna::http {
namespace {

constexpr int BadRequest = 400;
constexpr int PreconditionFailed = 412;
constexpr int TooLarge = 413;
constexpr int UnknownCoding = 501;
constexpr std::size_t MostHeaders = 64;

// The argument is unsigned because isalnum is undefined for negative values, which a plain char
// above 0x7f may have.
bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

bool SameWord(std::string_view a, std::string_view b) {
    // Ranges of different lengths are unequal, so "close" does not match a longer word that begins
    // with it.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

/// The next line of `text` from `at`, without its CRLF or LF; none until the line is whole.
std::optional<std::string_view> LineAt(std::string_view text, std::size_t& at) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Moved only past a whole line, so a caller that got none can try from the same place when
    // more bytes have come.
    at = end + 1;
    return line;
}

std::optional<std::size_t> Number(std::string_view text, int base) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be digits. "12a", "+5", an empty text and a value too large for size_t
    // all give none, and so does "0x10" in base 16, where parsing stops at the x.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// The views point into `headers` and hold only while those stay unchanged. Repeated headers are
// returned one by one, in the order of arrival.
std::vector<std::string_view> Request::Values(std::string_view name) const {
    std::vector<std::string_view> values;
    for (const auto& [key, value] : headers) {
        if (SameWord(key, name)) values.emplace_back(value);
    }
    return values;
}

std::string Request::Serialized() const {
    std::string text = method + " " + target + " " + version + "\r\n";
    bool hadLength = false;
    for (const auto& [name, value] : headers) {
        // The body is held here without its chunks, so the old framing no longer fits it. A
        // chunked "hello" goes out with Content-Length: 5.
        const bool framing = SameWord(name, "content-length") || SameWord(name, "transfer-encoding");
        hadLength = hadLength || framing;
        if (framing || SameWord(name, "connection") || SameWord(name, "keep-alive") || SameWord(name, "expect")) {
            continue;
        }
        text.append(name).append(": ").append(value).append("\r\n");
    }
    // A request that declared a length of 0 keeps saying so, while one that had neither a length
    // nor a body gets no such header.
    if (hadLength || !body.empty()) text.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
    text.append("Connection: close\r\n\r\n").append(body);
    return text;
}

// Ends the reading for good and gives the buffer's memory back. Views into _bytes dangle
// afterwards, so callers return at once.
RequestReader::State RequestReader::Fail(int status) {
    _refusal = status;
    _bytes.clear();
    _bytes.shrink_to_fit();
    return _state = State::Bad;
}

// True while the head is read, a body is due and not one byte of it has come, which is when a
// client that sent "Expect: 100-continue" is holding it back. HTTP/1.0 has no such interim answer.
bool RequestReader::AwaitsContinue() const {
    const auto expectations = _request.Values("expect");
    return _state == State::More && _headEnd != 0 && _bytes.size() == _headEnd && (_chunked || _length > 0) &&
           _request.version == "HTTP/1.1" &&
           std::ranges::any_of(expectations, [](std::string_view value) { return SameWord(value, "100-continue"); });
}

RequestReader::State RequestReader::Feed(std::string_view bytes) {
    // Done and Bad are final; bytes fed after them are ignored.
    if (_state != State::More) return _state;
    _bytes.append(bytes);
    if (_headEnd == 0) {
        // ReadHead returns More both for a partial head and for a whole one. _headEnd tells them
        // apart, as it stays 0 until the head has been accepted.
        if (ReadHead() != State::More || _headEnd == 0) return _state;
    }
    return ReadBody();
}

// Starts again from the first byte at each call while the head is incomplete. _request is left
// alone until the head is whole, so no header is added twice.
RequestReader::State RequestReader::ReadHead() {
    const std::string_view text = _bytes;
    // Empty lines before the request line are passed over, as HTTP allows; only a whole head is read, so that
    // nothing of it is judged before the rest is there.
    std::size_t at = 0;
    std::vector<std::string_view> lines;
    bool isWhole = false;
    for (std::optional<std::string_view> next; (next = LineAt(text, at));) {
        if (next->empty() && lines.empty()) {
            // Four empty CRLF lines make 8 bytes and pass; a fifth brings `at` to 10 and is
            // refused.
            if (at > 8) return Fail(BadRequest);
            continue;
        }
        if (next->empty()) {
            isWhole = true;
            break;
        }
        lines.push_back(*next);
        // One more than the headers, for the request line.
        if (lines.size() > MostHeaders + 1) return Fail(TooLarge);
    }
    if (at > MostHead || (!isWhole && text.size() > MostHead)) return Fail(TooLarge);
    if (!isWhole) return State::More;
    const std::size_t end = at;
    // Not empty here: a blank line ends the head only after at least one other line.
    const std::optional<std::string_view> line = lines.front();
    lines.erase(lines.begin());

    const std::string_view first = *line;
    const auto space = first.find(' ');
    const auto second = space == std::string_view::npos ? space : first.find(' ', space + 1);
    // Exactly two spaces must part the line into three. "GET /a b HTTP/1.1" has three and is
    // refused rather than guessed at.
    if (second == std::string_view::npos || first.find(' ', second + 1) != std::string_view::npos) {
        return Fail(BadRequest);
    }
    _request.method = first.substr(0, space);
    _request.target = first.substr(space + 1, second - space - 1);
    _request.version = first.substr(second + 1);
    if (!IsToken(_request.method) || _request.target.empty() ||
        !(_request.version == "HTTP/1.1" || _request.version == "HTTP/1.0") ||
        std::ranges::any_of(_request.target, [](unsigned char c) { return c <= ' ' || c == 0x7f; })) {
        return Fail(BadRequest);
    }
    for (const std::string_view header : lines) {
        // A line that begins with a space or a tab continues the one before it: refused, since readers differ on it.
        const auto colon = header.find(':');
        // The name must be a token right up to the colon, so "Host : x" fails because of the
        // space, and so does a line that begins with one.
        if (colon == std::string_view::npos || !IsToken(header.substr(0, colon))) return Fail(BadRequest);
        const std::string_view value = Trimmed(header.substr(colon + 1));
        if (std::ranges::any_of(value, [](unsigned char c) { return (c < ' ' && c != '\t') || c == 0x7f; })) {
            return Fail(BadRequest);
        }
        _request.headers.emplace_back(header.substr(0, colon), value);
    }
    _headEnd = end;

    const auto lengths = _request.Values("content-length");
    const auto codings = _request.Values("transfer-encoding");
    if (!codings.empty()) {
        // A length next to a coding gives two answers to where the body ends, on which readers
        // could differ: 400. A coding other than plain "chunked", such as "gzip, chunked", gives
        // 501.
        if (!lengths.empty() || codings.size() != 1 || !SameWord(codings.front(), "chunked")) {
            return Fail(lengths.empty() ? UnknownCoding : BadRequest);
        }
        _chunked = true;
    } else if (!lengths.empty()) {
        const auto length = Number(lengths.front(), 10);
        // Repeated lengths pass only when their texts are the same: 5 and 5 give 5, while 5 and 05
        // are refused.
        if (!length || std::ranges::any_of(lengths, [&](std::string_view other) { return other != lengths.front(); })) {
            return Fail(BadRequest);
        }
        if (*length > MostBody) return Fail(TooLarge);
        _length = *length;
    }
    return State::More;
}

RequestReader::State RequestReader::ReadBody() {
    const std::string_view text = std::string_view(_bytes).substr(_headEnd);
    if (!_chunked) {
        // Without any framing _length is 0, so the request is done as soon as its head is.
        if (text.size() < _length) return State::More;
        // Copied out before the buffer is cleared. Bytes beyond the length are dropped with it, so
        // one reader serves one request.
        _request.body = text.substr(0, _length);
        _bytes.clear();
        return _state = State::Done;
    }
    // Chunks are decoded from the start of the body at each call into a local string, so running
    // out of bytes midway leaves nothing half done.
    std::string body;
    std::size_t at = 0;
    while (true) {
        const auto line = LineAt(text, at);
        // The allowance above MostBody leaves room for the size lines, and the limit stops a line
        // that does not end.
        if (!line) return text.size() > MostBody + 4096 ? Fail(TooLarge) : State::More;
        // An extension after a semicolon is ignored: "5;x=1" is a chunk of 5 bytes.
        const std::string_view size = Trimmed(line->substr(0, line->find(';')));
        // Eight hex digits are at most 0xffffffff, so the sum with the body's size below cannot
        // wrap in a 64-bit size_t.
        const auto length = size.size() <= 8 ? Number(size, 16) : std::nullopt;
        if (!length) return Fail(BadRequest);
        if (body.size() + *length > MostBody) return Fail(TooLarge);
        if (*length == 0) break;
        // The 1 is for the LF that must at least follow the data; when a CR has come without its
        // LF, the LineAt below finds no line and waits.
        if (text.size() < at + *length + 1) return State::More;
        body.append(text.substr(at, *length));
        at += *length;
        const auto rest = LineAt(text, at);
        if (!rest) return State::More;
        // Anything between the data and its line end means that the stated size was wrong.
        if (!rest->empty()) return Fail(BadRequest);
    }
    // Trailers, up to the empty line that ends them, are read and dropped.
    for (std::optional<std::string_view> trailer; (trailer = LineAt(text, at));) {
        if (trailer->empty()) {
            _request.body = std::move(body);
            _bytes.clear();
            return _state = State::Done;
        }
    }
    return text.size() > MostBody + MostHead ? Fail(TooLarge) : State::More;
}

// Returns none when the request may pass, or else the status to refuse it with. A request without
// a callback header passes.
std::optional<int> Judge(const Request& request, std::string_view sender) {
    const auto callbacks = request.Values("callback");
    if (callbacks.size() > 1) return PreconditionFailed;
    for (const std::string_view value : callbacks) {
        if (value.size() > MostCallback) return PreconditionFailed;
        // "<http://host:port/path>" one or more times, nothing else.
        std::string_view rest = value;
        bool any = false;
        // Takes one bracketed URL off the front in each round. Trimming first allows blanks
        // between them and at the end.
        while (!(rest = Trimmed(rest)).empty()) {
            const auto close = rest.find('>');
            if (!rest.starts_with('<') || close == std::string_view::npos) return PreconditionFailed;
            const std::string_view url = rest.substr(1, close - 1);
            const auto host = peer::HostOf(url);
            // A "<" inside the brackets means that an earlier one was not closed. Each URL must
            // name the sender's own host, so one foreign URL among several refuses them all.
            if (!url.starts_with("http://") || url.find_first_of("< \t") != std::string_view::npos || !host ||
                !peer::IsSender(*host, sender)) {
                return PreconditionFailed;
            }
            any = true;
            rest.remove_prefix(close + 1);
        }
        // A callback header that is there but blank names nowhere to send to.
        if (!any) return PreconditionFailed;
    }
    return std::nullopt;
}

}  // namespace platform::dlna::http

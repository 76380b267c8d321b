/*
 * Wraps PCRE2 so that a pattern is compiled once and then searched with match data that each call
 * makes for itself. The compiled code is shared by the pattern and its matches, so a match can
 * look up group names after the pattern is gone. Find does the searching; IsMatch and FindAll
 * build on it, and Replace on FindAll.
 */
#include "platform/core/Pattern.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

// Must precede pcre2.h, which uses it to map the plain names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/core/Utf8.h"

namespace platform {
namespace {

/// PCRE2 takes no null pointer, even for no bytes.
PCRE2_SPTR Bytes(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data());
}

}  // namespace

struct Pattern::Code {
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> compiled{nullptr, pcre2_code_free};
};

Pattern::Pattern(std::string_view expression, Case letterCase) {
    // ALT_BSUX is for \uXXXX. DOLLAR_ENDONLY keeps an anchored expression from accepting a line break at the end.
    uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY;
    if (letterCase == Case::Ignore) options |= PCRE2_CASELESS;

    int error = 0;
    PCRE2_SIZE offset = 0;
    auto code = std::make_shared<Code>();
    code->compiled.reset(pcre2_compile(Bytes(expression), expression.size(), options, &error, &offset, nullptr));
    if (!code->compiled) {
        std::array<char, 256> reason{};
        pcre2_get_error_message(error, reinterpret_cast<PCRE2_UCHAR*>(reason.data()), reason.size());
        throw std::invalid_argument(fmt::format("{} at offset {} of {}", reason.data(), offset, expression));
    }
    _code = std::move(code);
}

const std::string& Pattern::Match::operator[](std::string_view name) const {
    // PCRE2 reads the name up to a null byte, which a string_view need not have.
    const std::string terminated(name);
    const int group = pcre2_substring_number_from_name(_code->compiled.get(), Bytes(terminated));
    if (group < 0) throw std::out_of_range("The pattern has no group " + terminated);
    return _groups[group];
}

bool Pattern::IsMatch(std::string_view subject) const {
    return Find(subject).has_value();
}

std::optional<Pattern::Match> Pattern::Find(std::string_view subject, std::size_t from) const {
    const pcre2_code* code = _code->compiled.get();
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code, nullptr), pcre2_match_data_free);
    // Passing `from` rather than cutting the subject lets `^` and lookbehind see what comes
    // before. A negative result means no match or an error, such as a match limit reached; both
    // read as absent.
    if (pcre2_match(code, Bytes(subject), subject.size(), from, 0, data.get(), nullptr) < 0) return std::nullopt;

    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data.get());
    Match match;
    match._code = _code;
    match._begin = offsets[0];
    // There is a slot for the whole occurrence and one for each group in the pattern, so a number
    // found by name is in range.
    match._groups.resize(pcre2_get_ovector_count(data.get()));
    for (std::string& group : match._groups) {
        if (offsets[0] != PCRE2_UNSET) group = subject.substr(offsets[0], offsets[1] - offsets[0]);
        offsets += 2;
    }
    return match;
}

std::vector<Pattern::Match> Pattern::FindAll(std::string_view subject) const {
    std::vector<Match> matches;
    for (std::size_t from = 0; auto match = Find(subject, from);) {
        from = match->End();
        const bool isEmpty = match->Begin() == from;
        matches.push_back(std::move(*match));
        // An empty match leaves `from` where it was and would be found for ever. So `a*` in "baa"
        // matches empty at 0, steps to 1, finds "aa", and ends on an empty match at 3.
        if (!isEmpty) continue;
        if (from == subject.size()) break;
        utf8::Next(subject, from);
    }
    return matches;
}

std::string Pattern::Replace(std::string_view subject, std::string_view replacement) const {
    std::string replaced;
    std::size_t copied = 0;
    for (const Match& match : FindAll(subject)) {
        // Only the text between occurrences is copied: replacing `a*` by "-" turns "baa" into
        // "-b--".
        replaced.append(subject.substr(copied, match.Begin() - copied)).append(replacement);
        copied = match.End();
    }
    replaced.append(subject.substr(copied));
    return replaced;
}

std::string Pattern::Escape(std::string_view text) {
    constexpr std::string_view Special = R"(\^$.|?*+()[]{}-#)";
    std::string escaped;
    for (const char c : text) {
        if (Special.find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A compiled regular expression in Perl's syntax, with named groups and `\uXXXX`, matched by character. Compile it
/// once (`static const Pattern`); any number of threads may then use it. Stray bytes in a subject match nothing.
class Pattern {
    struct Code;

public:
    enum class Case { Sensitive, Ignore };

    /// One occurrence. It keeps its own copy of what was captured.
    class Match {
    public:
        /// Group 0 is the whole occurrence. A group that took no part reads as empty.
        const std::string& operator[](std::size_t group) const { return _groups.at(group); }
        const std::string& operator[](std::string_view name) const;

        /// Byte offsets in the subject.
        std::size_t Begin() const { return _begin; }
        std::size_t End() const { return _begin + _groups.front().size(); }

    private:
        friend Pattern;

        std::shared_ptr<const Code> _code;
        std::vector<std::string> _groups;
        std::size_t _begin = 0;
    };

    /// Throws std::invalid_argument when the expression is malformed.
    explicit Pattern(std::string_view expression, Case letterCase = Case::Sensitive);

    /// These search the whole subject: anchor the expression to match all of it.
    bool IsMatch(std::string_view subject) const;
    std::optional<Match> Find(std::string_view subject, std::size_t from = 0) const;
    std::vector<Match> FindAll(std::string_view subject) const;

    /// Puts `replacement`, as it stands, in the place of every occurrence.
    std::string Replace(std::string_view subject, std::string_view replacement) const;

    /// An expression that matches exactly this text.
    static std::string Escape(std::string_view text);

private:
    std::shared_ptr<const Code> _code;
};

}  // namespace platform

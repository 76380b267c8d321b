// Checks the terms and the icon names that are written in src/ against the translations and the icon font.

#include <regex>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/system/Folders.h"
#include "platform/ui/text/Fonts.h"
#include "support/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::string>;

/// The texts of all literals with a suffix, outside comments, each with a file that uses it.
Table LiteralsWith(const std::string& suffix) {
    // Group 1 is a string literal with its quotes, group 2 the suffix right behind it. The
    // alternatives for comments and character literals have no groups: they use up their text, so
    // that a quote inside them does not start a literal.
    const std::regex literal(R"(("(?:[^"\\]|\\.)*")(\w*)|//.*|'(?:[^'\\]|\\.)')");
    Table found;
    for (const auto& entry : fs::recursive_directory_iterator(ZORVIX_SOURCES)) {
        if (!entry.is_regular_file()) continue;
        std::istringstream source(test::ReadFile(entry));
        for (std::string line; std::getline(source, line);) {
            // A cheap test that spares most lines the slow regular expression.
            if (line.find('"' + suffix) == line.npos) continue;
            for (std::sregex_iterator match(line.begin(), line.end(), literal), end; match != end; ++match) {
                // A length of two means just the quotes: an empty literal, as in the definition of
                // the operator for the suffix, names nothing.
                if ((*match)[2] != suffix || match->length(1) == 2) continue;
                // Reading the literal as JSON resolves its escapes. emplace keeps the first file
                // found for a text that is used in several.
                found.emplace(nlohmann::json::parse(match->str(1)), entry.path().filename());
            }
        }
    }
    return found;
}

Table ReadTable(const fs::path& file) {
    return nlohmann::json::parse(test::ReadFile(file));
}

// Returns a set, so a translation may reorder or repeat placeholders: "{0} of {1}" and "Von {1}
// genau {0}" give the same one.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{[^}]*\})");
    return {std::sregex_token_iterator(text.begin(), text.end(), placeholder), {}};
}

TEST(Terms, EveryLanguageHasJustTheTermsInUseWithTheSamePlaceholders) {
    const Table terms = LiteralsWith("_term");
    // If the scan found nothing, the checks below would have little to compare and could pass.
    ASSERT_GT(terms.size(), 10u);
    // Not const, because operator[] is used for the lookups: a term without a translation gives an
    // empty text, which is then reported as missing.
    Table english = ReadTable(folders::Assets() / "text/en.json");
    for (const char* language : {"en", "zh-Hans", "zh-Hant", "ko", "ja", "de", "fr", "es", "ru"}) {
        SCOPED_TRACE(language);
        Table texts = ReadTable(folders::Assets() / "text" / fmt::format("{}.json", language));
        for (const auto& [term, text] : texts) EXPECT_TRUE(terms.contains(term)) << "No code uses \"" << term << '"';
        for (const auto& [term, user] : terms) {
            const std::string where = fmt::format("\"{}\" of {}", term, user);
            EXPECT_FALSE(texts[term].empty()) << "Missing: " << where;
            // Skipped for an empty text, so that a missing translation is reported once.
            if (!texts[term].empty()) EXPECT_EQ(Placeholders(texts[term]), Placeholders(english[term])) << where;
        }
    }
}

TEST(Icons, TheFontHasEveryIconThatIsNamed) {
    const Table icons = LiteralsWith("_icon");
    ASSERT_GT(icons.size(), 10u);
    for (const auto& [name, user] : icons) EXPECT_TRUE(fonts::FindIcon(name)) << name << " of " << user;
    // Shows that the lookup can fail at all, without which the loop would prove nothing.
    EXPECT_FALSE(fonts::FindIcon("no_such_icon"));
}

}  // namespace
}  // namespace platform

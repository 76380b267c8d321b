#pragma once

#include <optional>
#include <string>
#include <vector>

namespace RidizuZO {

/// What the input method is composing, after each key. The JSON names are the fields' own.
struct RimeComposition {
    int length = 0;
    int cursorPos = 0;
    int selStart = 0;
    int selEnd = 0;
    /// The keys as composed so far, such as "zhong guo" or "gks rmf".
    std::string preedit;
};

struct CandidateListItem {
    std::string comment;
    std::string text;
};

struct RimeMenu {
    int pageSize = 0;
    int pageNo = 0;
    bool isLastPage = true;
    int highlightedCandidateIndex = 0;
    int numCandidates = 0;
    /// Those of the page shown.
    std::vector<CandidateListItem> candidates;
};

struct RimeContext {
    RimeComposition composition;
    RimeMenu menu;
    /// What Return or a space would commit now; not empty while something is being composed.
    std::string commitTextPreview;
    std::vector<std::string> selectLabels;
};

/// Reads a context from its JSON text; absent or mistyped members read as empty.
std::optional<RimeContext> ParseRimeContext(const std::string& json);
std::string ToJson(const RimeContext& context);

}  // namespace RidizuZO

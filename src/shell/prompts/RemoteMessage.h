#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RidizuZO {

struct RemoteMsgSubInfo {
    std::string subTitle;
    std::string subContent;
};

/// A notice in one language.
struct RemoteSubLanguageInfo {
    std::string title;
    std::vector<RemoteMsgSubInfo> content;
};

/// What the notice server has to say to this version of the app.
struct RemoteNotice {
    int id = -1;
    /// In the interface's language. Absent when the notice has been shown, has yet to start or cannot be read.
    std::optional<RemoteSubLanguageInfo> text;

    /// The JSON of a request, {"methods": method, "Id": key}.
    static std::string RequestBody(const std::string& method, const std::string& key);
    static RemoteNotice Read(std::string_view reply);
};

}  // namespace RidizuZO

/*
 * Writes the request for a notice and reads the reply. Read takes the id first, and goes on to the
 * date and the text only if the notice is newer than the last one shown. A failure in the JSON or
 * the date is thrown, caught in Read and logged, which leaves the text absent.
 */
#include "shell/prompts/RemoteMessage.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "foundation/LogHelper.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/Ticks.h"

namespace RidizuZO {
namespace {

using Json = nlohmann::ordered_json;

/// The server's name of each `Language`.
constexpr std::array LanguageKeys{"English", "Chinese", "FChinese", "Korean", "Japanese",
                                  "German",  "French",  "Spanish",  "Russian"};

/// Year, month and day, and any of hour, minute and second, with whatever between them.
Ticks ParseDate(const std::string& text) {
    CivilTime time;
    // The skipped separators are not counted, so "2030-05-01" gives 3 fields and "2030-05-01
    // 08:30" gives 5. Parts that are missing keep the defaults of CivilTime.
    const int fields = std::sscanf(text.c_str(), "%4d%*c%2d%*c%2d%*c%2d:%2d:%2d", &time.year, &time.month, &time.day,
                                   &time.hour, &time.minute, &time.second);
    const auto date = fields >= 3 ? ticks::FromCivil(time) : std::nullopt;
    if (!date) throw std::invalid_argument("Not a date: " + text);
    return *date;
}

RemoteSubLanguageInfo ReadBlock(const Json& languages) {
    const auto language = static_cast<size_t>(PlayerPrefsSetting::GetApplicationLanguage());
    // The language is an index into LanguageKeys, so the two must keep the same order. A value
    // beyond the table falls back to English.
    const Json& block = languages.at(LanguageKeys[language < LanguageKeys.size() ? language : 0]);
    RemoteSubLanguageInfo text{.title = block.value("title", "")};
    // A missing "content" throws and drops the whole notice, while a missing subtitle or text just
    // becomes empty.
    for (const Json& section : block.at("content")) {
        text.content.push_back({section.value("subTitle", ""), section.value("subContent", "")});
    }
    return text;
}

}  // namespace

std::string RemoteNotice::RequestBody(const std::string& method, const std::string& key) {
    return Json{{"methods", method}, {"Id", key}}.dump();
}

RemoteNotice RemoteNotice::Read(std::string_view reply) {
    RemoteNotice notice;
    try {
        const Json item = Json::parse(reply).value("Item", Json::object());
        if (!item.contains("msgId")) return notice;

        const std::string id = item.at("msgId");
        // The whole string has to be a number: "42" gives 42, but "42a" and an empty string give
        // 0. A number too large for an int leaves the id at -1.
        if (std::from_chars(id.data(), id.data() + id.size(), notice.id).ptr != id.data() + id.size() || id.empty())
            notice.id = 0;
        const bool isNew = notice.id > PlayerPrefsSetting::GetRemoteMsgVersionId();
        if (isNew && ticks::LocalNow() >= ParseDate(item.at("startDate"))) notice.text = ReadBlock(item.at("main"));
    } catch (const std::exception& error) {
        LogHelper::Warning("RemoteMessageManager show Message UI Error , ex : {}", error.what());
    }
    return notice;
}

}  // namespace RidizuZO

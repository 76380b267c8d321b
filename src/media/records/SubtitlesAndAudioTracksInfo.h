#pragma once

#include "media/records/BaseFileInfo.h"

namespace RidizuZO {

/// One line of the tracks panel.
class SubtitlesAndAudioTracksInfo final : public RecordOf<SubtitlesAndAudioTracksInfo, BaseFileInfo> {
public:
    SubtitlesAndAudioTracksInfo(int id, std::string type, std::string title)
        : Id(id), Type(std::move(type)), Title(std::move(title)) {}

    void Set(const BaseFileInfo& source) override {
        BaseFileInfo::Set(source);
        using Self = SubtitlesAndAudioTracksInfo;
        TakeFields(*this, source, &Self::Id, &Self::Type, &Self::Title);
    }

    int Id;            ///< The player's track id; -1 is the subtitle entry "Off".
    std::string Type;  ///< "sub" or "audio".
    std::string Title;
};

}  // namespace RidizuZO

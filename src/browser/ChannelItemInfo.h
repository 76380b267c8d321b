#pragma once

#include "media/records/BaseFileInfo.h"

namespace RidizuZO {

/// An entry of the channel list; its address is the channel's name.
/// The library also reports a deleted row as an entry of `Home` that carries the row's address.
class ChannelItemInfo final : public RecordOf<ChannelItemInfo, BaseFileInfo> {
public:
    explicit ChannelItemInfo(ChannelType type) : Type(type) { PathOrUrl = EnumName(type); }

    /// The same channel, whatever the address.
    bool IsSameAs(const BaseFileInfo& other) const override {
        const auto* channel = other.As<ChannelItemInfo>();
        return channel && channel->Type == Type;
    }

    void Set(const BaseFileInfo& source) override {
        BaseFileInfo::Set(source);
        TakeFields(*this, source, &ChannelItemInfo::Type, &ChannelItemInfo::ShortCutMap);
    }

    ChannelType Type;
    OptionalText ShortCutMap;
};

}  // namespace RidizuZO

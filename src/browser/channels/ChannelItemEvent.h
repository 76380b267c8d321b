#pragma once

#include "shell/widgets/SpriteButtonBehaviour.h"

namespace RidizuZO {

/// The button of one channel. Its parent is its row, which is what folds.
class ChannelItemEvent final : public SpriteButtonBehaviour {
public:
    explicit ChannelItemEvent(ChannelType channel) : _channel(channel) {}

    ChannelType CurrentChannelType() const { return _channel; }

private:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnButtonClicked() override;
    void SetButtonStatus();

    ChannelType _channel;
};

}  // namespace RidizuZO

#pragma once

#include "playback/environment/VideoPlaySceneScript.h"

namespace RidizuZO {

/// The script of an environment with seats. The viewer stays where they are, and the hall moves to bring the chosen
/// seat under them.
class HallScript : public VideoPlaySceneScript {
public:
    /// Where the hall's root is, as the viewer faces the screen, by seat: front, middle, back.
    using Offsets = std::array<Vector3, 3>;

    void RotateSceneModel() override;

protected:
    HallScript(SceneModelNames sceneModelName, const Offsets& rowOffsets);

    virtual void OnSeatTypeChanged(SeatType seat);

private:
    void Awake() override;
    void SetSeatHeight(int level);

    const Offsets _rowOffsets;
    Vector3 _offset;
};

class CinemaSceneModelScript final : public HallScript {
public:
    static constexpr Offsets RowOffsets{{{0, 1.382f, -4.496f}, {0, 0.03f, 0}, {0, -1.32f, 4.498f}}};

    /// By seat, what is shown only while the user sits there.
    using RowModels = std::array<Ref<SceneObject>, 3>;

    explicit CinemaSceneModelScript(RowModels models);

private:
    void OnSeatTypeChanged(SeatType seat) override;

    const RowModels _cameraPosModels;
};

class IMAXSceneModelScript final : public HallScript {
public:
    static constexpr Offsets RowOffsets{{{0, 2.4f, -8}, {0, 0, -0.8f}, {0, -2.4f, 6.4f}}};

    IMAXSceneModelScript() : HallScript(SceneModelNames::IMAXCinemaScene, RowOffsets) {}
};

}  // namespace RidizuZO

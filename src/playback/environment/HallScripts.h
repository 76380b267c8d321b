#pragma once

#include "playback/environment/VideoPlaySceneScript.h"

namespace RidizuZO {

/// The script of an environment with seats. The viewer stays where they are, and the hall moves to bring the chosen
/// seat under them.
class HallScript : public VideoPlaySceneScript {
public:
    // These two go by seat: front, middle, back.

    /// Where the hall's root is, as the viewer faces the screen.
    using Offsets = std::array<Vector3, 3>;
    /// What is shown only while the user sits there.
    using RowModels = std::array<Ref<SceneObject>, 3>;

    void RotateSceneModel() override;

protected:
    HallScript(SceneModelNames sceneModelName, const Offsets& rowOffsets, RowModels models);

private:
    void Awake() override;
    void OnSeatTypeChanged(SeatType seat);
    void SetSeatHeight(int level);

    const Offsets _rowOffsets;
    const RowModels _cameraPosModels;
    Vector3 _offset;
};

class CinemaSceneModelScript final : public HallScript {
public:
    static constexpr Offsets RowOffsets{{{0, 1.382f, -4.496f}, {0, 0.03f, 0}, {0, -1.32f, 4.498f}}};

    explicit CinemaSceneModelScript(RowModels models)
        : HallScript(SceneModelNames::CinemaSceneModel_3Cam, RowOffsets, std::move(models)) {}
};

class IMAXSceneModelScript final : public HallScript {
public:
    static constexpr Offsets RowOffsets{{{0, 2.4f, -8}, {0, 0, -0.8f}, {0, -2.4f, 6.4f}}};

    explicit IMAXSceneModelScript(RowModels models)
        : HallScript(SceneModelNames::IMAXCinemaScene, RowOffsets, std::move(models)) {}
};

}  // namespace RidizuZO

#include "input/devices/FlexLaserVisual.h"

#include "input/module/SourceInputManager.h"
#include "platform/render/LineRenderer.h"
#include "playback/screen/VideoTextureManager.h"

namespace RidizuZO {
namespace {

constexpr int InfluenceCount = 101;
constexpr float SelectionLerpSpeed = 2;

Vector3 GrabPoint(const SceneObject& selected, Vector3 localOffset) {
    if (!SourceInputManager::Singleton()->IsDraggingScreen()) return selected.WorldPose() * localOffset;

    // The stick can scale a held screen, and the offset was measured before that.
    VideoTextureManager& screen = *VideoTextureManager::Singleton();
    const float scale = screen.CinemaMeshScale();
    screen.SetMeshScaleWithoutAnim(screen.OriScale);
    const Vector3 point = selected.WorldPose() * localOffset;
    screen.SetMeshScaleWithoutAnim(scale);
    return point;
}

}  // namespace

FlexLaserVisual::FlexLaserVisual(LineRenderer& line) : _line(line) {}

void FlexLaserVisual::UpdateVisual(const SceneObject* selected, Vector3 localOffset) {
    _timeSinceLastSelectionChange += Clock::DeltaTime();
    if (std::exchange(_hadSelection, selected != nullptr) != (selected != nullptr)) _timeSinceLastSelectionChange = 0;

    const float share = Clamp01(SelectionLerpSpeed * _timeSinceLastSelectionChange);
    _targetPosition = selected ? Lerp(_targetPosition, GrabPoint(*selected, localOffset), share) : _controlEndPoint;

    const Vector3 start = Object().Position();
    // A beam that stands still keeps its points: the same ends give the same curve.
    const std::array ends{start, _controlEndPoint, _targetPosition};
    if (ends != _curveEnds || _line->points.size() != InfluenceCount) {
        _curveEnds = ends;
        _line->points.resize(InfluenceCount);
        for (int i = 0; i < InfluenceCount; ++i) {
            const float t = float(i) / InfluenceCount;
            _line->points[i] = Lerp(Lerp(start, _controlEndPoint, t), Lerp(start, _targetPosition, t), t);
        }
    }

    // A beam that holds something keeps its width in the view, and is seen all the way.
    _line->endWidth = std::max(_line->startWidth, glm::distance(start, _targetPosition) * 0.003f);
    _line->endColor.a = selected ? 0.6f * share : 0;
}

void BuildLaser(SceneObject& laser) {
    auto& line = laser.Add<LineRenderer>();
    line.startWidth = 0.003f;
    line.startColor = Color::White().WithAlpha(0.8f);
    line.material->state.queue = queue::Overlay;
    laser.Add<FlexLaserVisual>(line);
}

}  // namespace RidizuZO

/*
 * Draws an eye's picture together with the layers that belong to no runtime. With no underlay of
 * that kind, the camera renders straight into the viewport. With one, the scene first goes to a
 * texture of its own, then the underlays are drawn into the viewport and the scene is blended over
 * them. Overlays come last in either case. Both eyes share the scene texture, which works because
 * each `Render` call has finished with it before it returns.
 */
#include "platform/headset/LayerCompositor.h"

#include "platform/render/GlContext.h"
#include "platform/render/MeshBuilder.h"

namespace platform {
namespace {

constexpr RenderState Blended{
    .blend = BlendMode::Premultiplied, .cull = CullMode::Off, .depthTest = false, .depthWrite = false};

/// Covers the square from -1 to 1. The layer's shader bends it by its texture coordinates.
MeshData Grid(int columns, int rows) {
    return shapes::Surface({columns, rows}, [](Vertex& vertex) { vertex.position = {vertex.uv * 2.0f - 1.0f, 0}; });
}

/// Layers have no depth, so nothing is too far.
View ViewOfTrackingSpace(const Camera& camera, Eye eye) {
    const auto& [left, right, down, up] = camera.fieldOfView;
    // With clip z = 0.5z - 1.5n and w = z, where n is the near distance, depth is 0.5 - 1.5n/z.
    // That gives -1 at the near plane, 0 at z = 3n, and approaches 0.5 at infinity, so there is no
    // far plane to clip a distant layer.
    const Matrix4 clipFromEye({2 / (right - left), 0, 0, 0}, {0, 2 / (up - down), 0, 0},
                              {(right + left) / (left - right), (up + down) / (down - up), 0.5f, 1},
                              {0, 0, -1.5f * camera.nearClip, 0});
    const Pose trackingFromEye{camera.Object().LocalPosition(), camera.Object().LocalRotation()};
    return {eye, trackingFromEye.position, clipFromEye * trackingFromEye.Inverse().Matrix()};
}

bool IsOurs(const CompositorLayer& layer, bool underlay) {
    return layer.underlay == underlay && layer.HasPicture() && !layer.images->BelongsToRuntime();
}

Vector4 AsVector(const Rect& rect) {
    return {rect.Min(), rect.Size()};
}

}  // namespace

// The grids are indexed by the number of `layer.shape`, so their order must match that enum. The
// first, a single cell, also carries the scene's picture in `Render`.
LayerCompositor::LayerCompositor()
    : _grids{Mesh(Grid(1, 1)), Mesh(Grid(64, 1)), Mesh(Grid(128, 64))},
      _layerMaterial("CompositorLayer", Blended),
      _sceneMaterial("Unlit", Blended) {
    _sceneMaterial.SetMatrix("u_ClipFromLocal", Matrix4());  // It covers the view, wherever that looks.
}

void LayerCompositor::Render(const Headset& headset, Camera& camera, const Viewport& viewport, Eye eye) {
    const std::span<const CompositorLayer> layers = headset.SubmittedLayers();
    const auto anyOfOurs = [&](bool underlay) {
        return std::ranges::any_of(layers, [&](const CompositorLayer& layer) { return IsOurs(layer, underlay); });
    };
    const View view = ViewOfTrackingSpace(camera, eye);
    const Color background = camera.background;
    // This asks about every underlay, a runtime's included, because those too must show through
    // the scene. The real background is put back further down, and goes to the context that draws
    // our own underlays.
    if (std::ranges::any_of(layers, &CompositorLayer::underlay)) camera.background = Color::Clear();

    if (anyOfOurs(true)) {
        const int samples = GlContext::Current()->IsSoftware() ? 1 : headset.Settings().multisampling;
        RenderScene(camera, viewport.size, samples, eye);
        DrawContext context(viewport, view, background);
        DrawLayers(context, headset, true);
        // The scene goes over the underlays by premultiplied blending, so they show wherever its
        // alpha is below 1.
        context.Draw(_grids.front().OnGpu(), _sceneMaterial, Matrix4());
    } else {
        // The scene texture is given up once no underlay needs it, and the material must stop
        // pointing to it as well.
        _scene.reset();
        _sceneMaterial.SetTexture("_MainTex", nullptr);
        camera.Render(viewport, eye);
    }
    camera.background = background;

    if (anyOfOurs(false)) {
        DrawContext context(viewport, view, std::nullopt);
        DrawLayers(context, headset, false);
    }
}

void LayerCompositor::RenderScene(const Camera& camera, Vector2Int size, int samples, Eye eye) {
    // A changed size or sample count needs a new target, whose texture the material must then be
    // given. If the two eyes' viewports differ in size, this happens for each eye.
    if (!_scene || _scene->Size() != size || _samples != samples) {
        _samples = samples;
        _scene.emplace(size, RenderTarget::Options{
                                 .texture = {.filter = TextureFilter::Nearest}, .depth = true, .samples = samples});
        _sceneMaterial.SetTexture("_MainTex", _scene->GetTexture());
    }
    camera.Render(_scene->GetViewport(), eye);
    // The samples have to be resolved before the texture is drawn from.
    _scene->Resolve();
}

void LayerCompositor::DrawLayers(DrawContext& context, const Headset& headset, bool underlays) {
    // Depth testing is off, so the order of submission alone decides what covers what: a later
    // layer lands on top.
    for (const CompositorLayer& layer : headset.SubmittedLayers()) {
        if (!IsOurs(layer, underlays)) continue;
        const auto [source, destination] = layer.RegionsFor(context.GetView().eye);
        _layerMaterial.SetTexture("_MainTex", layer.images->Stages()[size_t(layer.images->Latest())]);
        _layerMaterial.SetFloat("_Shape", float(layer.shape));
        _layerMaterial.SetFloat("_IsOpaque", underlays);
        _layerMaterial.SetVector("_Size", layer.size);
        _layerMaterial.SetVector("_Source", AsVector(source));
        _layerMaterial.SetVector("_Destination", AsVector(destination));
        _layerMaterial.SetVector("_ColorScale", layer.colorScale);

        // A head-locked pose is relative to the head, so it is carried into tracking space here;
        // the others are there already.
        const Pose pose = layer.headLocked ? headset.Input().head * layer.pose : layer.pose;
        context.Draw(_grids[size_t(layer.shape)].OnGpu(), _layerMaterial, pose.Matrix());
    }
    // The material outlives the frame, so it should not go on naming the last layer's image.
    _layerMaterial.SetTexture("_MainTex", nullptr);
}

}  // namespace platform

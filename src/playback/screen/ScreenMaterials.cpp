/*
 * Keeps a pair of materials each for the plane, the sphere and the dome, and sets which part of
 * the frame each eye samples. A layout enters through SetShaderProperty, which hands it to the
 * setter for its shape, while the frame's texture goes to all of them. On the plane and the sphere
 * the left material is told its part by split flags and the right one by a scale and offset; the
 * domes use the texture's tiling alone. Tiling outlasts a change of layout, so
 * ResetTilingAndOffset belongs before SetShaderProperty.
 */
#include "playback/screen/ScreenMaterials.h"

namespace RidizuZO {
namespace {

constexpr std::string_view MainTex = "_MainTex";

using enum TextureDirection;

void SetTiling(Material& material, Vector2 scale = Vector2(1), Vector2 offset = {}) {
    material.SetTextureScale(MainTex, scale);
    material.SetTextureOffset(MainTex, offset);
}

/// A left material takes the first half along an axis on which the frame is split.
void SetSplit(Material& material, bool alongX, bool alongY) {
    material.SetFloat("_TexXDirection", alongX ? 1 : 2);
    material.SetFloat("_TexYDirection", alongY ? 1 : 2);
}

/// A right material takes any part.
void SetPart(Material& material, Vector2 scale, Vector2 offset) {
    material.SetFloat("_TexXScale", scale.x);
    material.SetFloat("_TexXOffset", offset.x);
    material.SetFloat("_TexYScale", scale.y);
    material.SetFloat("_TexYOffset", offset.y);
}

void SetVerticalRange(Material& material, float min, float max) {
    material.SetFloat("_TexYMinAngle", min);
    material.SetFloat("_TexYMaxAngle", max);
}

/// Where the right eye's part begins, from the top left of the frame.
Vector2 SecondEye(TextureDirection direction) {
    // Side by side gives (0.5, 0), stacked (0, 0.5) and `Same` (0, 0). One minus this is the size
    // of an eye's part, for instance (0.5, 1) side by side.
    return {direction == SideBySide ? 0.5f : 0, direction == TopBottom ? 0.5f : 0};
}

ScreenMaterials::Pair CreatePair(const std::string& shader) {
    Material whole(shader, ScreenMaterials::State);
    // Both copies start with the whole frame in both schemes. Later only the left one's split and
    // the right one's part change, so the scheme that a material does not use stays neutral.
    SetSplit(whole, false, false);
    SetPart(whole, Vector2(1), {});
    // Each eye gets a copy of its own, so that setting one leaves the other alone.
    return {std::make_shared<Material>(whole), std::make_shared<Material>(whole)};
}

}  // namespace

ScreenMaterials::ScreenMaterials()
    : _plane(CreatePair("ScreenPlane")), _sphere(CreatePair("ScreenSphere")), _dome(CreatePair("ScreenDome")) {
    // CreatePair leaves the sphere's angle, cubemap flag and vertical range unset; this fills them
    // in before a first layout arrives.
    SetSphere({TextureCategory::Normal, TextureAngleType::Angle360, Same});
}

const ScreenMaterials::Pair& ScreenMaterials::For(TextureCategory category, TextureAngleType angleType) const {
    if (category == TextureCategory::Fisheye) return _dome;
    // A cubemap takes the sphere's materials whatever its angle type, so the two share their
    // settings.
    return category == TextureCategory::Normal && angleType == TextureAngleType::NoVR ? _plane : _sphere;
}

void ScreenMaterials::SetTexture(const std::shared_ptr<Texture>& frame) {
    for (const Pair* pair : {&_plane, &_sphere, &_dome}) {
        for (const auto& material : pair->Both()) material->SetTexture(MainTex, frame);
    }
}

void ScreenMaterials::ResetTilingAndOffset(bool isFullScreenSbs) {
    for (const Pair* pair : {&_plane, &_sphere, &_dome}) {
        for (const auto& material : pair->Both()) SetTiling(*material);
    }
    if (!isFullScreenSbs) return;
    // Only the flat screen is cropped, to the middle half of the frame's height, from 0.25 to
    // 0.75.
    for (const auto& material : _plane.Both()) SetTiling(*material, {1, 0.5f}, {0, 0.25f});
}

void ScreenMaterials::SetShaderProperty(const ConstValue::TextureType& type) {
    using enum TextureAngleType;
    switch (type.category) {
        case TextureCategory::Normal:
            if (type.angle == NoVR) SetPlane(type.direction);
            if (type.angle == Angle180 || type.angle == Angle360) SetSphere(type);
            break;
        case TextureCategory::Fisheye: SetDomeTiling(type.direction); break;
        case TextureCategory::Eac:
            if (type.direction != TopBottom) SetSphere(type);
            break;
    }
}

void ScreenMaterials::SetPlane(TextureDirection direction) {
    // `Same` leaves the tiling as it stands, so the crop of ResetTilingAndOffset survives here,
    // whereas a packed layout overwrites it.
    if (direction != Same) {
        for (const auto& material : _plane.Both())
            SetTiling(*material, Vector2(1), {0, direction == TopBottom ? 1 : 0});
    }
    SetSplit(*_plane.left, direction == SideBySide, direction == TopBottom);
    SetPart(*_plane.right, 1.0f - SecondEye(direction), SecondEye(direction));
}

void ScreenMaterials::SetSphere(const ConstValue::TextureType& type) {
    const bool isEac = type.category == TextureCategory::Eac;
    const bool isStacked = type.direction == TopBottom;
    for (const auto& material : _sphere.Both()) {
        material->SetFloat("_TexXAngle", !isEac && type.angle == TextureAngleType::Angle180 ? 0.5f : 1);
        material->SetFloat("_IsEAC", isEac);
        // Undoes the scale of -1 that a stacked layout leaves on the left material.
        if (isEac) material->SetTextureScale(MainTex, Vector2(1));
        // The sphere's v runs downward and the cubemap's upward, hence the opposite ranges. A
        // stacked sphere takes the cubemap's order, because its pictures are turned over by a
        // negative scale instead.
        if (isEac || isStacked) {
            SetVerticalRange(*material, 0, 1);
        } else {
            SetVerticalRange(*material, 1, 0);
        }
    }
    const Vector2 second = SecondEye(type.direction);
    SetSplit(*_sphere.left, type.direction == SideBySide, false);
    // When stacked, the right eye gets scale (1, -0.5) and offset (0, 0.5).
    SetPart(*_sphere.right, {1 - second.x, isStacked ? -0.5f : 1}, second);
    if (isStacked) {
        // The left picture, turned upright by the tiling, is the upper half of a range of twice its height.
        SetTiling(*_sphere.left, {1, -1}, {0, 1});
        // Has to follow the loop above, which gives both eyes the range 0 to 1.
        SetVerticalRange(*_sphere.left, -1, 1);
    }
}

void ScreenMaterials::SetDomeTiling(TextureDirection direction) {
    const Vector2 second = SecondEye(direction);
    // Stacked, the left eye's offset is (0, 0.5) and the right eye's (0, 0); side by side they are
    // (0, 0) and (0.5, 0). With `Same` both take the whole frame.
    SetTiling(*_dome.left, 1.0f - second, {0, second.y});
    SetTiling(*_dome.right, 1.0f - second, {second.x, 0});
}

void ScreenMaterials::SetHorizontalOffset(float share) {
    // The signs are opposite, so a share of 0.01 moves the two pictures 0.02 apart.
    _plane.left->SetFloat("_HorizontalOffset", share);
    _plane.right->SetFloat("_HorizontalOffset", -share);
}

}  // namespace RidizuZO

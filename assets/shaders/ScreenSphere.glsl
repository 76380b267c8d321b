// The equirectangular sphere and the equi-angular cubemap, whose meshes hold the projections.

#include "ScreenFrame.glsl"

uniform float _TexXAngle;  // The share of a full turn that the picture covers.
uniform float _TexYMinAngle;  // The mesh's v at the bottom of the frame,
uniform float _TexYMaxAngle;  // and at its top.
uniform bool _IsEAC;

#ifdef VERTEX
vec2 InFrame(vec2 point) {
    point = point * _MainTex_ST.xy + _MainTex_ST.zw;
    return EyePart(vec2(point.x, (point.y - _TexYMinAngle) / (_TexYMaxAngle - _TexYMinAngle)));
}

void main() {
    // Each half of a stereo cubemap lies turned a quarter counter-clockwise.
    bool isTurned = _IsEAC && _TexXDirection * _TexXScale < 2.0;
    vec2 point = isTurned ? vec2(1.0 - a_Uv.y, a_Uv.x) : vec2(a_Uv.x / _TexXAngle, a_Uv.y);
    Emit(InFrame(point), InFrame(vec2(0.0)), InFrame(vec2(1.0)));
}
#endif

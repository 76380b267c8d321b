// The flat and the curved screen. Here the parts of the frame count from its top left.

#include "ScreenFrame.glsl"

uniform float _HorizontalOffset;

#ifdef VERTEX
vec2 Flip(vec2 point) {
    return vec2(point.x, 1.0 - point.y);
}

// An offset by whole frames comes round to the same place.
vec2 InFrame(vec2 point) {
    return Flip(EyePart(Flip(point * _MainTex_ST.xy + fract(_MainTex_ST.zw))));
}

void main() {
    Emit(InFrame(a_Uv) + vec2(_HorizontalOffset, 0.0), InFrame(vec2(0.0)), InFrame(vec2(1.0)));
}
#endif

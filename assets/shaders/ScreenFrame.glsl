// What the screen's shaders share: showing one eye's part of the frame, and black beyond it.

#include "MeshVertex.glsl"

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

// A left eye's material has a direction of 1 along an axis on which the frame is split, and else 2.
uniform float _TexXDirection;
uniform float _TexYDirection;

// A right eye's material names its part outright.
uniform float _TexXScale;
uniform float _TexXOffset;
uniform float _TexYScale;
uniform float _TexYOffset;

varying vec2 v_Uv;
flat varying vec4 v_Part;  // Its lower left and upper right corners.

#ifdef VERTEX
vec2 EyePart(vec2 point) {
    return point * vec2(_TexXDirection * _TexXScale, _TexYDirection * _TexYScale) / 2.0 + vec2(_TexXOffset, _TexYOffset);
}

// All three are texture coordinates: the vertex's, and those of two opposite corners of the eye's part.
void Emit(vec2 uv, vec2 corner, vec2 opposite) {
    v_Uv = uv;
    v_Part = vec4(min(corner, opposite), max(corner, opposite));
    gl_Position = u_ClipFromLocal * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
    // Staying half a texel inside keeps the filter off the other eye's picture.
    vec2 margin = 0.5 / vec2(textureSize(_MainTex, 0));
    vec3 light = texture(_MainTex, clamp(v_Uv, v_Part.xy + margin, v_Part.zw - margin)).rgb;
    bool isBeyond = v_Uv.x < v_Part.x - 0.002 || v_Uv.x > v_Part.z + 0.002;
    o_Color = vec4(isBeyond ? vec3(0.0) : light, 1.0);
}
#endif

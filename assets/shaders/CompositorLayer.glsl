// A region of a compositor layer's picture on a region of its shape, with premultiplied alpha.

#include "MeshVertex.glsl"

uniform sampler2D _MainTex;
uniform int _Shape;  // 0 is a quad, 1 a cylinder, 2 a sphere.
uniform bool _IsOpaque;
uniform vec3 _Size;
uniform vec4 _Source;  // Each region is its corner and its size.
uniform vec4 _Destination;
uniform vec4 _ColorScale;

varying vec2 v_Uv;

#ifdef VERTEX
const float Pi = 3.14159265;

// `place` runs from -0.5 to 0.5.
vec3 OnShape(vec2 place) {
    if (_Shape == 0) return vec3(place * _Size.xy, 0.0);
    if (_Shape == 1) {
        float angle = place.x * _Size.x / _Size.z;
        return vec3(sin(angle) * _Size.z, place.y * _Size.y, cos(angle) * _Size.z);
    }
    vec2 angles = place * vec2(2.0 * Pi, Pi);
    return vec3(sin(angles.x) * cos(angles.y), sin(angles.y), cos(angles.x) * cos(angles.y)) * _Size.x;
}

void main() {
    v_Uv = _Source.xy + a_Uv * _Source.zw;
    gl_Position = u_ClipFromLocal * vec4(OnShape(_Destination.xy + a_Uv * _Destination.zw - 0.5), 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
    // Staying half a texel inside the region keeps the filter off the picture beside it, such as the other eye's.
    vec2 margin = min(0.5 / vec2(textureSize(_MainTex, 0)), _Source.zw / 2.0);
    vec4 color = texture(_MainTex, clamp(v_Uv, _Source.xy + margin, _Source.xy + _Source.zw - margin)) * _ColorScale;
    o_Color = vec4(color.rgb, 1.0) * (_IsOpaque ? 1.0 : color.a);
}
#endif

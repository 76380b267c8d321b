// A dark, translucent hand with a light edge.

#include "MeshVertex.glsl"

uniform float _HandOpacity;
uniform float _OutlineOpacity;

varying vec3 v_Normal;
varying vec3 v_ToEye;

#ifdef VERTEX
void main() {
    v_Normal = WorldNormal();
    v_ToEye = u_EyePosition - (u_WorldFromLocal * vec4(a_Position, 1.0)).xyz;
    gl_Position = u_ClipFromLocal * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
    vec3 normal = normalize(v_Normal);
    float edge = smoothstep(0.5, 1.0, 1.0 - abs(dot(normal, normalize(v_ToEye))));
    vec3 skin = vec3(0.05, 0.055, 0.07) * (1.5 + normal.y);
    o_Color = vec4(mix(skin, vec3(0.7), edge), _HandOpacity + _OutlineOpacity * edge);
}
#endif

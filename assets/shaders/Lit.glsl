// A colour times the vertex colour, under ambient light and one soft, distant light. It is lit at the vertices.

#include "MeshVertex.glsl"

uniform vec4 _Color;
uniform float _AmbientIntensity;
uniform float _LightIntensity;
uniform vec3 _LightDirection;  // Towards the light.

varying vec4 v_Color;

#ifdef VERTEX
void main() {
    // The light wraps round to the far side, so that shapes keep their form there.
    float facing = dot(WorldNormal(), normalize(_LightDirection)) * 0.5 + 0.5;
    v_Color = a_Color * _Color;
    v_Color.rgb *= _AmbientIntensity + _LightIntensity * facing * facing;
    gl_Position = u_ClipFromLocal * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
    o_Color = v_Color;
}
#endif

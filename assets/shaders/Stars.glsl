// A soft point of light on each quad, added to the sky.

#include "Backdrop.glsl"

uniform float _StarsIntensity;
uniform float _NominalIntensity;

varying vec2 v_Offset;
varying vec3 v_Light;

#ifdef VERTEX
void main() {
    v_Offset = a_Uv * 2.0 - 1.0;
    v_Light = a_Color.rgb * _StarsIntensity / _NominalIntensity;
    gl_Position = BackdropPosition();
}
#endif

#ifdef FRAGMENT
void main() {
    float falloff = max(1.0 - dot(v_Offset, v_Offset), 0.0);
    o_Color = vec4(v_Light * falloff * falloff * falloff, 0.0);
}
#endif

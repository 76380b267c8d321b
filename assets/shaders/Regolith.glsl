// Scenery with the grain of lunar dust, which a tiling texture gives at two sizes.

#include "SceneryLight.glsl"

uniform sampler2D _MainTex;

varying vec2 v_Map;

#ifdef VERTEX
void main() {
    LightVertex();
    v_Map = a_Position.xz;
}
#endif

#ifdef FRAGMENT
void main() {
    float grain = texture(_MainTex, v_Map * 0.31).r * texture(_MainTex, v_Map * 0.023).r * 4.0;
    o_Color = vec4(v_Light * grain, 1.0);
}
#endif

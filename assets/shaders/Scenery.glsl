// The walls, seats and floors of the places. All light is worked out at the vertices.

#include "SceneryLight.glsl"

#ifdef VERTEX
void main() {
    LightVertex();
}
#endif

#ifdef FRAGMENT
void main() {
    o_Color = vec4(Dithered(v_Light), 1.0);
}
#endif

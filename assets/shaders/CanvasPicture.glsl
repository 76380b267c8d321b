// A tinted picture.

#include "CanvasCommon.glsl"

#ifdef VERTEX
void main() {
    PassOnVertex();
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() {
    vec4 texel = texture(_MainTex, v_Uv);
    o_Color = v_Color * vec4(texel.rgb, 1.0) * (texel.a * MaskCoverage());
}
#endif

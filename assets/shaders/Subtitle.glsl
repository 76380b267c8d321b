// The subtitle texture, which holds text as linear light and a file's bitmaps as sRGB.

#include "MeshVertex.glsl"

uniform sampler2D _MainTex;
uniform bool _IsGammaCorrect;

varying vec2 v_Uv;

#ifdef VERTEX
void main() {
    v_Uv = a_Uv;
    gl_Position = u_ClipFromLocal * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
    vec4 texel = texture(_MainTex, v_Uv, -0.5);
    o_Color = vec4(_IsGammaCorrect ? SrgbToLinear(texel.rgb) : texel.rgb, texel.a);
}
#endif

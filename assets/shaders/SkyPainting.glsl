// A planet or a nebula: a picture in premultiplied light that follows the brightness setting.

#include "Backdrop.glsl"

uniform sampler2D _MainTex;

varying vec2 v_Uv;

#ifdef VERTEX
void main() {
    v_Uv = a_Uv;
    gl_Position = BackdropPosition();
}
#endif

#ifdef FRAGMENT
void main() {
    vec4 paint = texture(_MainTex, v_Uv);
    o_Color = vec4(paint.rgb * Brightness(), paint.a);
}
#endif

// A colour times the vertex colour times a texture.

#include "MeshVertex.glsl"

uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

varying vec2 v_Uv;
varying vec4 v_Color;

#ifdef VERTEX
void main() {
    v_Uv = a_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * _Color;
    gl_Position = u_ClipFromLocal * vec4(a_Position, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
    o_Color = v_Color * texture(_MainTex, v_Uv);
}
#endif

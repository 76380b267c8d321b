// A fisheye dome or a file's own mesh. The tiling alone picks the eye's part.

#include "ScreenFrame.glsl"

#ifdef VERTEX
void main() {
    Emit(a_Uv * _MainTex_ST.xy + _MainTex_ST.zw, _MainTex_ST.zw, _MainTex_ST.xy + _MainTex_ST.zw);
}
#endif

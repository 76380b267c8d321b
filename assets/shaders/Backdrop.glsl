// What everything in an environment shares.

#include "MeshVertex.glsl"

uniform float _Luminance;
uniform float _NominalLuminance;

// 1 at the middle of the brightness setting.
float Brightness() {
    return _Luminance / _NominalLuminance;
}

#ifdef VERTEX
// The vertex, with the depth of a point twelve times as far, so that it hides none of the panels and hands.
vec4 BackdropPosition() {
    vec4 clip = u_ClipFromLocal * vec4(a_Position, 1.0);
    clip.z = mix(clip.w, clip.z, 1.0 / 12.0);
    return clip;
}
#endif

#ifdef FRAGMENT
// Adds noise of about one step of an 8-bit picture, without which dark gradients show bands.
vec3 Dithered(vec3 light) {
    float noise = fract(dot(gl_FragCoord.xy, vec2(0.7548777, 0.5698403))) - 0.5;
    return light + noise * min(light * 0.11, 0.0006 + light * 0.022);
}
#endif

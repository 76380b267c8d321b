// Comes before every shader. Shaders keep to what OpenGL 3.3 and OpenGL ES 3.0 share, and work in linear light.
//
// A shader declares the attributes that it reads. Those of a Mesh come with `#include "MeshVertex.glsl"`.

precision highp float;

uniform mat4 u_ClipFromLocal;
uniform mat4 u_WorldFromLocal;
uniform mat4 u_ClipFromWorld;
uniform vec3 u_EyePosition;   // In the world.
uniform int u_Eye;            // 0 is the left, 1 the right.
uniform vec2 u_ViewportSize;  // In pixels.
uniform float u_Time;         // In seconds.

// `varying vec2 v_Uv;` declares both ends of a value that the stages pass on.
#ifdef VERTEX
#define varying out
#else
#define varying in
layout(location = 0) out vec4 o_Color;
#endif

vec3 SrgbToLinear(vec3 color) {
    return mix(color / 12.92, pow((color + 0.055) / 1.055, vec3(2.4)), step(0.04045, color));
}

vec3 LinearToSrgb(vec3 light) {
    return mix(light * 12.92, 1.055 * pow(light, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, light));
}

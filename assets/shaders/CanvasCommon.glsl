// What the three shaders of a canvas share: the vertices (CanvasVertex) and the masks. Colours are premultiplied.

varying vec2 v_Uv;
varying vec4 v_Color;
varying vec4 v_ClipDistances;
varying vec2 v_MaskPoint;
flat varying vec3 v_Mask;  // Half its size, and its radius.

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Box;
layout(location = 4) in vec4 a_BorderColor;
layout(location = 5) in vec4 a_ClipDistances;
layout(location = 6) in vec4 a_Mask;
layout(location = 7) in vec2 a_MaskRadiusAndBlur;

uniform float _FurthestDepth;

void PassOnVertex() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_ClipDistances = a_ClipDistances;
    v_MaskPoint = a_Mask.xy;
    v_Mask = vec3(a_Mask.zw, a_MaskRadiusAndBlur.x);
    gl_Position = u_ClipFromLocal * vec4(a_Position, 1.0);
    gl_Position.z = min(gl_Position.z, _FurthestDepth * gl_Position.w);
}
#endif

#ifdef FRAGMENT
// The signed distance from a point to a rounded box around the origin.
float BoxDistance(vec2 point, vec2 halfSize, float radius) {
    vec2 corner = abs(point) - halfSize + radius;
    return length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
}

// How much of this pixel the masks let through.
float MaskCoverage() {
    vec2 sides = min(v_ClipDistances.xy, v_ClipDistances.zw);
    float inside = min(min(sides.x, sides.y), -BoxDistance(v_MaskPoint, v_Mask.xy, v_Mask.z));
    vec2 pixel = fwidth(v_MaskPoint);
    return clamp(0.5 + inside / max(0.5 * (pixel.x + pixel.y), 1e-4), 0.0, 1.0);
}
#endif

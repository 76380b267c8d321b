// A rounded box with a border, whose edge is a pixel wide or blurred.

#include "CanvasCommon.glsl"

flat varying vec4 v_Box;  // Half its size, its radius and its border.
flat varying vec4 v_BorderColor;
flat varying float v_Blur;

#ifdef VERTEX
void main() {
    PassOnVertex();
    v_Box = a_Box;
    v_BorderColor = a_BorderColor;
    v_Blur = a_MaskRadiusAndBlur.y;
}
#endif

#ifdef FRAGMENT
void main() {
    float outside = BoxDistance(v_Uv, v_Box.xy, v_Box.z);

    // Seen at an angle a pixel is longer one way, and what counts is its length across the nearest edge.
    vec2 toEdge = v_Box.xy - abs(v_Uv);
    vec2 pixels = fwidth(v_Uv);
    float edgeWidth = max(toEdge.x < toEdge.y ? pixels.x : pixels.y, 2.0 * v_Blur);

    float whole = clamp(0.5 - outside / edgeWidth, 0.0, 1.0);
    float withinBorder = clamp(0.5 - (outside + v_Box.w) / edgeWidth, 0.0, 1.0);
    vec4 color = v_Color * withinBorder + v_BorderColor * (whole - withinBorder);
    o_Color = color * (v_Blur > 0.0 ? whole : 1.0) * MaskCoverage();
}
#endif

// A letter or an icon, from its distance field.

#include "CanvasCommon.glsl"

#ifdef VERTEX
void main() {
    PassOnVertex();
}
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex;

// The texels from a field's 0 to its 1: twice DistanceField::Reach.
const float FieldRange = 12.0;

float Coverage(vec2 uv, float sharpness) {
    return clamp(0.5 + (texture(_MainTex, uv).r - 0.5) * sharpness, 0.0, 1.0);
}

void main() {
    // Four samples on a turned grid keep strokes that are thinner than a pixel, also when seen at an angle.
    vec2 right = dFdx(v_Uv);
    vec2 up = dFdy(v_Uv);
    float texelsPerPixel = 0.5 * (length(right) + length(up)) * float(textureSize(_MainTex, 0).x);
    float sharpness = max(FieldRange / (0.5 * texelsPerPixel), 1.0);
    // Far away a pixel is larger than the field's margin, and the samples must not stray into the next glyph.
    float spread = min(1.0, 0.5 * FieldRange / texelsPerPixel);
    vec2 a = (0.11 * right + 0.33 * up) * spread;
    vec2 b = (0.33 * right - 0.11 * up) * spread;
    float coverage = 0.25 * (Coverage(v_Uv + a, sharpness) + Coverage(v_Uv - a, sharpness) +
                             Coverage(v_Uv + b, sharpness) + Coverage(v_Uv - b, sharpness));

    // Blending in linear light makes light letters look bolder and softer than they were drawn.
    coverage *= mix(1.0, coverage, 0.6 * v_Color.g);
    o_Color = v_Color * (coverage * MaskCoverage());
}
#endif

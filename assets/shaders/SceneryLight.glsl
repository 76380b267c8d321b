// The light at a vertex of scenery: its baked lamps, the ambient light and the screen.

#include "Backdrop.glsl"

uniform vec3 _KeyColor;
uniform vec3 _AccentColor;
uniform vec2 _Emission;  // What is left of it with the lights out, and what follows them.

uniform sampler2D _RectangleLightMap;
uniform vec3 _RectangleLightPosition;
uniform vec3 _RectangleLightDirection;  // Away from the audience.
uniform vec3 _RectangleLightUp;
uniform vec3 _RectangleLightRight;
uniform vec2 _RectangleLightSize;   // Half the width and half the height.
uniform vec4 _RectangleLightColor;  // In w, the ambient light.

varying vec3 v_Light;

#ifdef VERTEX
const float Pi = 3.1415927;
const float ScreenGain = 1.6;   // A real screen is far brighter than a headset can show.
const float Bounce = 0.2;       // The share that the room throws back, onto what faces away from the screen.
const float CoarsestLevel = 5.0;

// The screen is taken for a disc of its area. From nearby that lies at the closest point and has the colours found
// there; from afar it lies in the middle and has the colours of the whole picture.
vec3 ScreenLight(vec3 position, vec3 normal) {
    vec3 offset = position - _RectangleLightPosition;
    vec2 halfSize = max(_RectangleLightSize, 0.001);
    float ahead = -dot(offset, _RectangleLightDirection);
    float nearness = halfSize.x / (halfSize.x + abs(ahead));
    vec2 onScreen = vec2(dot(offset, _RectangleLightRight), dot(offset, _RectangleLightUp));
    vec2 source = clamp(onScreen, -halfSize, halfSize) * nearness * 0.85;

    vec3 toSource = _RectangleLightRight * source.x + _RectangleLightUp * source.y - offset;
    float distanceSquared = dot(toSource, toSource) + 0.001;
    float area = 4.0 * halfSize.x * halfSize.y;
    float coverage = area / (Pi * distanceSquared + area);
    vec2 cosines = max(vec2(ahead, dot(normal, toSource)) * inversesqrt(distanceSquared), 0.0);
    float scattered = Bounce * 0.35 * sqrt(coverage) * smoothstep(-3.0, 3.0, ahead);

    vec3 picture = textureLod(_RectangleLightMap, source / halfSize * 0.5 + 0.5, CoarsestLevel - nearness).rgb;
    return picture * _RectangleLightColor.rgb * ScreenGain * (coverage * cosines.x * cosines.y + scattered);
}

void LightVertex() {
    vec3 position = (u_WorldFromLocal * vec4(a_Position, 1.0)).xyz;
    vec3 normal = mat3(u_WorldFromLocal) * a_Normal;
    vec3 own = (_KeyColor * a_Uv.x + _AccentColor * a_Uv.y + _Emission.y) * Brightness() + _Emission.x;
    v_Light = a_Color.rgb * (own + a_Color.a * (_RectangleLightColor.w + ScreenLight(position, normal)));
    gl_Position = BackdropPosition();
}
#endif

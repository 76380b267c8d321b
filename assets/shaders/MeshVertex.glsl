// The attributes of a Mesh.

#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;

vec3 WorldPosition() {
    return (u_WorldFromLocal * vec4(a_Position, 1.0)).xyz;
}

vec3 WorldNormal() {
    return normalize(transpose(inverse(mat3(u_WorldFromLocal))) * a_Normal);
}
#endif

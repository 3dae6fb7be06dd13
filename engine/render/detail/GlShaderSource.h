/*
 * Holds the built-in shaders as text, with the preprocessor choosing the code for each kind.
 * Neither string has a version line, so the compiling code puts that first, then
 * kShaderKindDefines and a KIND, then any variant defines; the ES fragment stage also needs a
 * default float precision ahead of it. Both stages of a program must get the same KIND and
 * FLAT_SHADE, because these decide which values pass between them and whether they are flat. The
 * vertex stage does tint, light, waves and the fog amount; the fragment stage adds texture, foam
 * and fog colour.
 */
#pragma once
// GLSL of the built-in shaders, one source for every kind: each program is compiled with its KIND
// defined. Written in GLSL ES 3.00; the desktop fallback swaps the version line.

namespace engine::detail {

// Kinds as the GLSL sees them; keep in step with ShaderKind.
inline constexpr const char* kShaderKindDefines =
    "#define KIND_LIT 0\n#define KIND_WATER 1\n#define KIND_UNLIT 2\n#define KIND_ARROW 3\n"
    "#define KIND_PARTICLE 4\n#define KIND_SPRITE 5\n#define KIND_SHADOW 6\n";

// Defined for the faceted variant of the lit program: normal and colour come from each triangle's
// provoking (last) corner, so its other corners can be shared with the faces around them.
inline constexpr const char* kFlatShadeDefine = "#define FLAT_SHADE 1\n";

// Defined for a variant drawn without a texture: it samples nothing where it would have sampled a
// white pixel (the fallback when a material has no main texture), which is most of a race's draws,
// or works out the soft circle that particles and shadows fall back to.
inline constexpr const char* kNoTextureDefine = "#define NO_TEX 1\n";

// Attribute locations 0 to 3 are position, normal, colour and texture coordinates, and the vertex
// setup must match. Wave's weights add up to 1, and its slope is the derivative of its height, so
// edit the two together or the water's light will not fit its shape. Fog is measured after the
// wave but before the bend, so curvature adds none: start 50, end 150 and distance 100 give 0.5.
// The 1e-4 guards against equal start and end. The bend grows with the square of dz: curvature
// 0.001 at dz 100 lowers a point by 10. Unlit and sprite kinds are not bent.
inline constexpr const char* kVertexShader = R"(
#ifdef FLAT_SHADE
#define SHADE flat
#else
#define SHADE
#endif
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_cameraPosition;
uniform float u_curvature;
uniform float u_time;
uniform float u_height;
uniform vec4 u_color;
uniform vec4 u_colorMult;
uniform float u_visibility;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fog;  // start, end, on (0 or 1)

// The material's tint (and for lit kinds the light) is folded into the colour here: every factor is
// either constant over a triangle or interpolated linearly, so the fragments get the same product
// for less work each.
// Fog amount before clamping: linear in the corner's distance, so interpolating it is the same as
// interpolating the distance, and the fragment only clamps.
out float v_fog;
#if KIND == KIND_WATER
// The water has the most pixels of any surface, so it carries only what its fragments use, and
// whatever is linear across a triangle is worked out at the corners.
out vec3 v_light;
out float v_wave;
out float v_shore;   // 0..1, toward the shore's foam colour
out vec2 v_ripple;   // the ripple's two phases, in turns: linear in the texture coordinates
#else
SHADE out vec4 v_color;
out vec2 v_uv;
#endif

// Two crossing swells; returns the height in -1..1 and its slope.
float Wave(vec2 p, out vec2 slope) {
    float a = p.x * 0.31 + u_time * 1.1;
    float b = p.y * 0.23 + u_time * 0.8;
    float c = (p.x + p.y) * 0.17 - u_time * 0.6;
    slope = vec2(0.5 * 0.31 * cos(a) + 0.25 * 0.17 * cos(c), -0.25 * 0.23 * sin(b) + 0.25 * 0.17 * cos(c));
    return 0.5 * sin(a) + 0.25 * cos(b) + 0.25 * sin(c);
}

// One directional light and ambient; the shapes are faceted or gently curved, so the light at the
// corners, interpolated, looks as the light per fragment did.
vec3 Light(vec3 n) {
    return u_ambient + u_lightColor * max(dot(n, -u_lightDirection), 0.0);
}

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 n = normalize(u_normalMatrix * a_normal);
#if KIND == KIND_WATER
    vec2 slope;
    float w = Wave(world.xz, slope);
    world.y += u_height * w;
    n = normalize(vec3(-slope.x * u_height, 1.0, -slope.y * u_height));
    v_wave = w;
    v_light = Light(n);
#endif
    v_fog = (distance(world.xyz, u_cameraPosition) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-4) * u_fog.z;
#if KIND != KIND_UNLIT && KIND != KIND_SPRITE
    // The world bends down away from the camera, as if the sea were a planet.
    float dz = world.z - u_cameraPosition.z;
    world.y -= u_curvature * dz * dz;
#endif
#if KIND == KIND_LIT
    v_color = u_color * a_color;
    v_color.rgb *= Light(n);
#elif KIND == KIND_WATER
    // Vertex alpha below 1 marks water near a shore; it stays within 0..1 across the triangle.
    v_shore = clamp(1.0 - a_color.a, 0.0, 1.0);
    v_ripple = vec2(a_uv.x * 180.0 + u_time * 0.7, a_uv.y * 140.0 - u_time * 0.5) * (1.0 / 6.2831853);
#elif KIND == KIND_UNLIT
    v_color = u_color * a_color;
    v_color.a *= clamp(u_visibility, 0.0, 1.0);
#elif KIND == KIND_ARROW
    v_color = u_color * u_colorMult * a_color;
#elif KIND == KIND_SHADOW
    v_color = vec4(u_color.rgb, u_color.a * a_color.a);
#else
    v_color = u_color * a_color;
#endif
#if KIND != KIND_WATER
    v_uv = a_uv;
#endif
    gl_Position = u_projection * (u_view * world);
}
)";

// SinePair at a quarter turn: y = -0.5, p = -1, result -1, where the true sine is 1; only the
// product of both is used, so the signs cancel. Water takes the stronger of crest and ripple, so
// they never add up: a wave of 0.9 gives a crest of 0.35, and a full ripple gives 0.6. Shore foam
// is mixed in after that and covers both where v_shore is 1. Light comes before fog, so the fog
// colour itself is not shaded. Unlit, sprite and shadow kinds take no fog, and a shadow uses only
// the texture's alpha.
inline constexpr const char* kFragmentShader = R"(
#ifdef FLAT_SHADE
#define SHADE flat
#else
#define SHADE
#endif
in float v_fog;
#if KIND == KIND_WATER
in vec3 v_light;
in float v_wave;
in float v_shore;
in vec2 v_ripple;
#else
SHADE in vec4 v_color;
in vec2 v_uv;
#endif

uniform vec4 u_waterColor;
uniform vec4 u_foamColor;
uniform vec4 u_shoreFoamColor;
uniform sampler2D u_mainTex;
uniform vec4 u_fogColor;

out vec4 o_color;

vec3 Fog(vec3 c) {
    return mix(c, u_fogColor.rgb, clamp(v_fog, 0.0, 1.0));
}

#if KIND == KIND_WATER
// sin(2 pi t) of each phase t, with the sign of both flipped (their product is the same): a
// parabola through each half wave, bent once toward the sine, within 0.001 of it. The driver's
// own sine is several times the work, once per pixel of most of the screen.
vec2 SinePair(vec2 turns) {
    vec2 y = fract(turns) * 2.0 - 1.0;
    vec2 p = 4.0 * y * (1.0 - abs(y));
    return p + 0.225 * p * (abs(p) - 1.0);
}
#endif

void main() {
#if defined(NO_TEX) && (KIND == KIND_PARTICLE || KIND == KIND_SHADOW)
    // The soft circle these kinds show without a texture of their own (Texture::SoftCircle),
    // worked out where it was sampled.
    float edge = clamp(1.0 - length(v_uv * 2.0 - 1.0), 0.0, 1.0);
    vec4 tex = vec4(1.0, 1.0, 1.0, edge * edge * (3.0 - 2.0 * edge));
#elif defined(NO_TEX) || KIND == KIND_WATER
    const vec4 tex = vec4(1.0);
#else
    vec4 tex = texture(u_mainTex, v_uv);
#endif
#if KIND == KIND_LIT
    vec4 base = v_color * tex;
    o_color = vec4(Fog(base.rgb), base.a);
#elif KIND == KIND_WATER
    // Foam rides the crests, and glints where both ripples peak together.
    float crest = smoothstep(0.8, 1.0, v_wave) * 0.7;
    vec2 sines = SinePair(v_ripple);
    float ripple = smoothstep(0.93, 1.0, sines.x * sines.y);
    vec3 water = mix(u_waterColor.rgb, u_foamColor.rgb, max(crest, ripple * 0.6));
    water = mix(water, u_shoreFoamColor.rgb, v_shore);
    o_color = vec4(Fog(water * v_light), 1.0);
#elif KIND == KIND_UNLIT || KIND == KIND_SPRITE
    o_color = v_color * tex;
#elif KIND == KIND_ARROW || KIND == KIND_PARTICLE
    vec4 base = v_color * tex;
    o_color = vec4(Fog(base.rgb), base.a);
#else
    o_color = vec4(v_color.rgb, v_color.a * tex.a);
#endif
}
)";

}  // namespace engine::detail

/*
 * Holds the GLSL text for two shader pairs, one for instanced meshes and one for geometry that
 * arrives already placed. Each fragment text is compiled once per MODE, and the preprocessor keeps
 * one branch of it. The vertex outputs meet the fragment inputs by name, so a varying must be
 * renamed in both texts. Mesh attribute locations 0 to 7 must agree with the pointers
 * GLState::Upload sets.
 */
#include "engine/backends/gl/GLShaders.h"

namespace engine::gl {

// MODE: 0 lit, 1 unlit, 2 gradient, 3 grid (defined before this source).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform float uOutline;  // world units to push vertices out along their normals (outline hulls)
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Non-uniform scale would need the inverse transpose; the normal is renormalised per fragment.
    vNormal = mat3(model) * aNormal;
    if (uOutline > 0.0) world.xyz += normalize(vNormal) * uOutline;
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// MODE 0 and 1 share the base colour, and only 0 adds light and emission. uLightDir points the way
// the light travels, hence the minus sign. In the grid without a texture, a uGridSize of 2 puts
// world x = 4 at cell 2.0, where f.x is 0.5 and the line is full.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uBaseColor;
uniform vec4 uEmissionColor;
uniform vec4 uColor1;
uniform vec4 uColor2;
uniform float uGridSize;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uBaseMap;
uniform sampler2D uEmissionMap;
uniform int uHasGridTexture;
out vec4 fragColor;
void main() {
#if MODE == 2
    fragColor = mix(uColor2, uColor1, clamp(vUv.y, 0.0, 1.0));
#elif MODE == 3
    vec2 cell = vWorld.xy / uGridSize;
    vec4 grid;
    if (uHasGridTexture == 1) {
        grid = texture(uBaseMap, cell);
    } else {
        // No texture: thin lighter lines on the cell borders.
        vec2 f = abs(fract(cell) - 0.5);
        float line = smoothstep(0.46, 0.49, max(f.x, f.y));
        grid = mix(vec4(1.0), vec4(1.35, 1.35, 1.35, 1.0), line);
    }
    fragColor = vec4(uBaseColor.rgb * grid.rgb, uBaseColor.a * grid.a);
#else
    vec4 base = uBaseColor * texture(uBaseMap, vUv) * vColor;
#if MODE == 0
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -normalize(uLightDir)), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    vec3 emission = uEmissionColor.rgb * texture(uEmissionMap, vUv).rgb;
    fragColor = vec4(lit + emission, base.a);
#else
    fragColor = base;
#endif
#endif
}
)";

// There is no model matrix, so positions must already be in the space uViewProj takes: world units
// for world text, pixels for the UI. In the rounded rectangle of the fragment text, dist is the
// signed distance to the outline. For a 100 x 40 rectangle with radius 10, the middle of the left
// edge gives 0 and cover 0.5, while the very corner gives about 4.1 and cover 0.
const char* const kDynamicVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// MODE: 0 texture x colour, 1 soft round particle, 2 glyph atlas (alpha), 3 rounded rectangle (UI),
// 4 colour only (opaque square UI rectangles: no texture to sample). One program per mode, so each runs
// only its own branch.
const char* const kDynamicFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform vec4 uRect;   // UI rounded rectangle: size in pixels (xy), corner radius (z)
out vec4 fragColor;
void main() {
    vec4 c = vColor * uTint;
#if MODE == 0
    fragColor = c * texture(uTex, vUv);
#elif MODE == 1
    float d = length(vUv - 0.5) * 2.0;
    fragColor = vec4(c.rgb, c.a * (1.0 - smoothstep(0.6, 1.0, d))) * texture(uTex, vUv);
#elif MODE == 2
    fragColor = vec4(c.rgb, c.a * texture(uTex, vUv).a);
#elif MODE == 3
    vec2 p = vUv * uRect.xy;
    vec2 q = abs(p - uRect.xy * 0.5) - (uRect.xy * 0.5 - vec2(uRect.z));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRect.z;
    float cover = clamp(0.5 - dist, 0.0, 1.0);
    fragColor = c * texture(uTex, vUv) * vec4(1.0, 1.0, 1.0, cover);
#else
    fragColor = c;
#endif
}
)";

}  // namespace engine::gl

#pragma once
// Sources of the renderer's shaders. Written once for both OpenGL 3.3 core and OpenGL ES 3: the
// version line and precision are put in front at compile time.
namespace engine::gl {

/// Meshes: lit, unlit, gradient and grid surfaces; one model matrix per instance.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Geometry rebuilt each frame (trails, lines, particles, text) and the UI.
extern const char* const kDynamicVertex;
extern const char* const kDynamicFragment;

}  // namespace engine::gl

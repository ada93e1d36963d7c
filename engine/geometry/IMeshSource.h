#pragma once
// A component that makes a mesh on its object (a mesh along a path, a deformed copy of a mesh). A
// renderer without a mesh of its own draws what the first source on its object provides, so drawing
// needs no knowledge of the generators.
namespace engine {

class Mesh;

class IMeshSource {
public:
    virtual ~IMeshSource() = default;
    /// The mesh made so far, or nullptr while there is none.
    virtual const Mesh* SourceMesh() const = 0;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

class Node;

/// A glTF 2 model as content: meshes (one sub-mesh per primitive), materials
/// (base colour factor and texture), skins and a node tree that Instantiate
/// makes into scene nodes with MeshFilter/MeshRenderer or SkinnedMeshRenderer.
///
/// glTF is right-handed; the model is turned into the engine's left-handed
/// space by negating z (positions, normals, tangents, translations; rotations
/// become (-x, -y, z, w); matrices S*M*S with S = diag(1, 1, -1)) and by
/// reversing each triangle, so that its front stays clockwise.
class Model : public Resource {
public:
    struct Part {
        std::string name;
        Vector3 position{0.0f};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1.0f};
        int mesh = -1;
        int skin = -1;
        std::vector<int> children;
    };
    struct Skin {
        std::vector<int> joints;  ///< parts that are bones
        std::vector<Matrix4> inverseBindMatrices;
        int skeleton = -1;
    };

    /// Reads "PATH.gltf" or "PATH.glb"; throws ResourceError naming the file.
    static std::shared_ptr<Model> Load(std::string_view path);

    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::vector<std::shared_ptr<Material>>> meshMaterials;  ///< per mesh, per primitive
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<Part> parts;
    std::vector<int> roots;
    std::vector<Skin> skins;

    /// Builds the node tree under one new node named after the model.
    Node* Instantiate(Node* parent = nullptr) const;
    /// Builds the model's top parts straight under `root`.
    void InstantiateParts(Node& root) const;
    /// The name of the node Instantiate makes: the file's name without its extension.
    std::string NodeName() const;
    /// A mesh by name; throws ResourceError when there is none.
    std::shared_ptr<Mesh> FindMesh(std::string_view name) const;
};

/// Places a model under its node when it wakes: a scene's way to use one.
class ModelInstance : public Component {
public:
    std::shared_ptr<Model> model;
    /// The model's top parts go straight under this node, which then stands
    /// for the model's own node: an animator here plays the model's clips,
    /// and the scene names the node as it likes.
    bool inPlace = false;

    static void Describe(TypeBuilder<ModelInstance>& type);

private:
    void Awake() override;
};

}  // namespace Engine

#pragma once

#include <cstdint>
#include <vector>

#include "nif/Scene.h"
#include "nif/NiObject.h"
#include "nif/Types.h"

namespace nif {

class NiNode;
class NiSkinData;
class NiSkinPartition;

// Binds a mesh to its bones. `Skeleton Root` and `Bones` are weak.
class NiSkinInstance : public NiObject {
    NIF_DECLARE_TYPE(NiSkinInstance)
public:
    void Sync(NifStream& s) override;

    Ref<NiSkinData> data;
    Ref<NiSkinPartition> skinPartition; // 10.1.0.101 and later
    Weak<NiNode> skeletonRoot;
    std::vector<Weak<NiNode>> bones;
};

// Bethesda skin instance with body-part partitions.
class BSDismemberSkinInstance : public NiSkinInstance {
    NIF_DECLARE_TYPE(BSDismemberSkinInstance)
public:
    void Sync(NifStream& s) override;

    struct BodyPartList {
        uint16_t partFlag = 0;
        uint16_t bodyPart = 0;
    };
    std::vector<BodyPartList> partitions;
};

// Used by Morrowind's level-of-detail meshes.
class NiClodSkinInstance : public NiSkinInstance {
    NIF_DECLARE_TYPE(NiClodSkinInstance)
};

// `NiTransform`.
struct NiTransform {
    Matrix33 rotation;
    Vector3 translation;
    float scale = 1.0f;
    void Sync(NifStream& s);
};

// `BoneVertData`: the weight of one vertex for a bone.
struct BoneVertData {
    uint16_t index = 0;
    float weight = 0;
    friend bool operator==(const BoneVertData&, const BoneVertData&) = default;
};

// `BoneData`: one bone of a skin.
struct BoneData {
    static constexpr size_t kMinFileSize = 70;

    NiTransform skinTransform;
    NiBound boundingSphere;
    std::vector<BoneVertData> vertexWeights;
    // `Num Vertices` of a file from 4.2.2.0 on that leaves the weights out
    // (the skin data's `Has Vertex Weights` is false); else the weights give it.
    uint16_t numVerticesWithoutWeights = 0;
};

// Bone weights of a skin.
class NiSkinData : public NiObject {
    NIF_DECLARE_TYPE(NiSkinData)
public:
    void Sync(NifStream& s) override;

    NiTransform skinTransform;
    Ref<NiSkinPartition> skinPartition; // 4.0.0.2 to 10.1.0.0
    bool hasVertexWeights = true;       // 4.2.1.0 and later
    std::vector<BoneData> boneList;
};

// `SkinPartition`: a part of a skinned mesh with a fixed set of bones.
struct SkinPartition {
    static constexpr size_t kMinFileSize = 10;

    // `Num Vertices` and `Num Weights Per Vertex` size the per-vertex lists
    // below, each of which may be empty where the file has a flag for it.
    uint16_t numVertices = 0;
    uint16_t numWeightsPerVertex = 4;
    std::vector<uint16_t> bones;
    std::vector<uint16_t> vertexMap;   // `Num Vertices` entries
    std::vector<float> vertexWeights;  // `Num Vertices` x weights per vertex
    std::vector<std::vector<uint16_t>> strips;
    std::vector<Triangle> triangles;   // when there are no strips
    std::vector<uint8_t> boneIndices;  // `Num Vertices` x weights per vertex
    uint8_t lodLevel = 0;              // Skyrim
    bool globalVB = false;

    void Sync(NifStream& s);
};

// Hardware partitions of a skin.
class NiSkinPartition : public NiObject {
    NIF_DECLARE_TYPE(NiSkinPartition)
public:
    void Sync(NifStream& s) override;
    std::vector<SkinPartition> partitions;
};

} // namespace nif

#pragma once

#include <cstdint>
#include <vector>

#include "nif/NiObject.h"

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

// Bone weights of a skin.
class NiSkinData : public NiObject {
    NIF_DECLARE_TYPE(NiSkinData)
};

// Hardware partitions of a skin.
class NiSkinPartition : public NiObject {
    NIF_DECLARE_TYPE(NiSkinPartition)
};

} // namespace nif

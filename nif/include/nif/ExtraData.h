/*
 * Declares the extra-data blocks that attach named values to scene objects, from plain strings,
 * integers and floats to text keys, inventory markers, bounds, bone LOD lists and connect points.
 * Every type derives from NiExtraData and moves its fields through a Sync override. By the base
 * rule that override calls its parent's Sync first, so the shared name and chain fields always
 * come before a subclass's own fields.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/NiObject.h"
#include "nif/Types.h"

namespace nif {

// Extra data attached to an object. Files up to 4.2.2.0 chain the blocks
// through `Next Extra Data`; newer files list them in `Extra Data List`.
class NiExtraData : public NiObject {
    // NIF_DECLARE_TYPE ends by switching to private, so each class has to reopen public: before
    // any member it exposes.
    NIF_DECLARE_TYPE(NiExtraData)
public:
    void Sync(NifStream& s) override;

    Ref<NiExtraData> GetNextExtraData() const { return nextExtraData_; }
    void SetNextExtraData(Ref<NiExtraData> next) { nextExtraData_ = std::move(next); }

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    std::string name;       // 10.0.1.0 and later
    uint32_t numBytes = 0;  // `Num Bytes`, 4.0.0.0 to 4.2.2.0

private:
    // A strong Ref, so while a block holds the next one that block stays alive, and the chain
    // keeps every later block alive.
    Ref<NiExtraData> nextExtraData_;
};

class NiStringExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiStringExtraData)
public:
    void Sync(NifStream& s) override;
    const std::string& GetData() const { return stringData; }
    void SetData(std::string value) { stringData = std::move(value); }

    std::string stringData;
};

class NiIntegerExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiIntegerExtraData)
public:
    void Sync(NifStream& s) override;
    uint32_t GetData() const { return integerData; }
    void SetData(uint32_t value) { integerData = value; }

    uint32_t integerData = 0;
};

// Bethesda animation and collision flags.
class BSXFlags : public NiIntegerExtraData {
    // With no Sync override, BSXFlags reads and writes exactly as NiIntegerExtraData does; only
    // its run-time type differs.
    NIF_DECLARE_TYPE(BSXFlags)
};

class NiBooleanExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiBooleanExtraData)
public:
    void Sync(NifStream& s) override;
    uint8_t booleanData = 0;
};

class NiFloatExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiFloatExtraData)
public:
    void Sync(NifStream& s) override;
    float floatData = 0;
};

class NiFloatsExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiFloatsExtraData)
public:
    void Sync(NifStream& s) override;
    std::vector<float> data;
};

// Text keys of an animation.
class NiTextKeyExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiTextKeyExtraData)
public:
    void Sync(NifStream& s) override;

    struct TextKey {
        float time = 0;
        std::string value;
    };
    std::vector<TextKey> textKeys;
};

// Skyrim inventory view orientation.
class BSInvMarker : public NiExtraData {
    NIF_DECLARE_TYPE(BSInvMarker)
public:
    void Sync(NifStream& s) override;
    uint16_t rotationX = 0;
    uint16_t rotationY = 0;
    uint16_t rotationZ = 0;
    // A new marker starts with all three rotations at 0 and a zoom of 1.
    float zoom = 1.0f;
};

// Bounding box of a skeleton.
class BSBound : public NiExtraData {
    NIF_DECLARE_TYPE(BSBound)
public:
    void Sync(NifStream& s) override;
    Vector3 center;
    Vector3 dimensions;
};

// The behaviour graph file of a model.
class BSBehaviorGraphExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(BSBehaviorGraphExtraData)
public:
    void Sync(NifStream& s) override;
    std::string behaviourGraphFile;
    bool controlsBaseSkeleton = false;
};

class BSBoneLODExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(BSBoneLODExtraData)
public:
    void Sync(NifStream& s) override;
    struct BoneLOD {
        uint32_t distance = 0;
        std::string boneName;
    };
    std::vector<BoneLOD> boneLODInfo;
};

// Connect points offered to other models.
class BSConnectPointParents : public NiExtraData {
    NIF_DECLARE_TYPE(BSConnectPointParents)
public:
    void Sync(NifStream& s) override;
    struct ConnectPoint {
        // A default-constructed connect point carries this parent name and a scale of 1 until they
        // are set.
        std::string parent = "WorkshopConnectPoints";
        std::string name;
        Quaternion rotation;
        Vector3 translation;
        float scale = 1.0f;
    };
    std::vector<ConnectPoint> connectPoints;
};

// Connect points this model attaches to.
class BSConnectPointChildren : public NiExtraData {
    NIF_DECLARE_TYPE(BSConnectPointChildren)
public:
    void Sync(NifStream& s) override;
    bool skinned = false;
    std::vector<std::string> pointNames;
};

// Inherits floatData from NiFloatExtraData, so by the parent-first rule its Sync moves that float
// before the vector blocks.
class BSDecalPlacementVectorExtraData : public NiFloatExtraData {
    NIF_DECLARE_TYPE(BSDecalPlacementVectorExtraData)
public:
    void Sync(NifStream& s) override;
    struct VectorBlock {
        std::vector<Vector3> points;
        std::vector<Vector3> normals;
    };
    std::vector<VectorBlock> vectorBlocks;
};

} // namespace nif

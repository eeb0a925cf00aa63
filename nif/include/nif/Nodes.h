#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "nif/Scene.h"
#include "nif/Types.h"

namespace nif {

class NiAccumulator;
class NiLODData;
class NiPortal;
class NiRoom;

// Shows one of its children.
class NiSwitchNode : public NiNode {
    NIF_DECLARE_TYPE(NiSwitchNode)
public:
    void Sync(NifStream& s) override;

    uint16_t switchNodeFlags = 3; // 10.1.0.0 and later
    uint32_t index = 0;
};

// `LODRange`: the distances at which one child is shown.
struct LODRange {
    static constexpr size_t kMinFileSize = 8;
    float nearExtent = 0;
    float farExtent = 0;
    std::array<uint32_t, 3> unknownInts{}; // up to 3.1
    void Sync(NifStream& s);
};

// Shows the child whose distance range holds the camera.
class NiLODNode : public NiSwitchNode {
    NIF_DECLARE_TYPE(NiLODNode)
public:
    void Sync(NifStream& s) override;

    Vector3 lodCenter;               // 4.0.0.2 to 10.0.1.0
    std::vector<LODRange> lodLevels; // up to 10.0.1.0
    Ref<NiLODData> lodLevelData;     // 10.1.0.0 and later
};

// Base of the level-of-detail rules of newer files.
class NiLODData : public NiObject {
    NIF_DECLARE_TYPE(NiLODData)
};

class NiRangeLODData : public NiLODData {
    NIF_DECLARE_TYPE(NiRangeLODData)
public:
    void Sync(NifStream& s) override;
    Vector3 lodCenter;
    std::vector<LODRange> lodLevels;
};

class NiScreenLODData : public NiLODData {
    NIF_DECLARE_TYPE(NiScreenLODData)
public:
    void Sync(NifStream& s) override;
    NiBound boundingSphere;
    NiBound worldBoundingSphere;
    std::vector<float> proportionLevels;
};

// Turns to face the camera.
class NiBillboardNode : public NiNode {
    NIF_DECLARE_TYPE(NiBillboardNode)
public:
    void Sync(NifStream& s) override;
    uint16_t billboardMode = 0; // 10.1.0.0 and later
};

// Sets how the geometry below it is sorted for drawing.
class NiSortAdjustNode : public NiNode {
    NIF_DECLARE_TYPE(NiSortAdjustNode)
public:
    enum : uint32_t { SORTING_INHERIT = 0, SORTING_OFF = 1 };
    void Sync(NifStream& s) override;
    // Morrowind files also hold 64 (sorted by the node's own accumulator),
    // which files without `accumulator` cannot say: those get SORTING_INHERIT.
    uint32_t sortingMode = SORTING_INHERIT;
    Ref<NiAccumulator> accumulator; // up to 20.0.0.3
};

class NiBone : public NiNode {
    NIF_DECLARE_TYPE(NiBone)
};

// Morrowind: collision of the subtree can be switched off.
class NiCollisionSwitch : public NiNode {
    NIF_DECLARE_TYPE(NiCollisionSwitch)
};

// Morrowind: a region that actors avoid.
class AvoidNode : public NiNode {
    NIF_DECLARE_TYPE(AvoidNode)
};

// Morrowind: a node whose subtree is animated.
class NiBSAnimationNode : public NiNode {
    NIF_DECLARE_TYPE(NiBSAnimationNode)
};

// Morrowind: a node that holds particle systems.
class NiBSParticleNode : public NiNode {
    NIF_DECLARE_TYPE(NiBSParticleNode)
};

// A switch node that steps through its children over `period`; NetImmerse 4
// only, written as NiSwitchNode by later versions.
class NiFltAnimationNode : public NiSwitchNode {
    NIF_DECLARE_TYPE(NiFltAnimationNode)
public:
    void Sync(NifStream& s) override;
    float period = 0;
};

// A node split by a plane; NetImmerse 4 only, written as NiNode by later
// versions.
class NiBSPNode : public NiNode {
    NIF_DECLARE_TYPE(NiBSPNode)
public:
    void Sync(NifStream& s) override;
    NiPlane plane;
};

// A room of a portal system.
class NiRoom : public NiNode {
    NIF_DECLARE_TYPE(NiRoom)
public:
    void Sync(NifStream& s) override;
    std::vector<Ref<NiObject>> walls;   // up to 3.3.0.13
    std::vector<NiPlane> wallPlanes;    // 4.0.0.0 and later
    std::vector<Weak<NiPortal>> inPortals;
    std::vector<Weak<NiPortal>> outPortals;
    std::vector<Weak<NiAVObject>> fixtures;
};

class NiRoomGroup : public NiNode {
    NIF_DECLARE_TYPE(NiRoomGroup)
public:
    void Sync(NifStream& s) override;
    Weak<NiNode> shell;
    std::vector<Weak<NiRoom>> rooms;
};

// An opening between rooms.
class NiPortal : public NiAVObject {
    NIF_DECLARE_TYPE(NiPortal)
public:
    void Sync(NifStream& s) override;
    uint16_t portalFlags = 0;
    uint16_t planeCount = 0;
    std::vector<Vector3> vertices;
    Weak<NiNode> adjoiner;
};

// Collision of a scene object by bounding volumes.
class NiCollisionData : public NiCollisionObject {
    NIF_DECLARE_TYPE(NiCollisionData)
public:
    void Sync(NifStream& s) override;
    uint32_t propagationMode = 2; // PROPAGATE_ALWAYS
    uint32_t collisionMode = 3;   // NOTEST; 10.1.0.0 and later
    uint8_t useABV = 0;
    BoundingVolume boundingVolume; // when `Use ABV` is 1
};

// Base of the draw-order accumulators.
class NiAccumulator : public NiObject {
    NIF_DECLARE_TYPE(NiAccumulator)
};

// Sorts transparent geometry back to front; NetImmerse 4 only.
class NiAlphaAccumulator : public NiAccumulator {
    NIF_DECLARE_TYPE(NiAlphaAccumulator)
public:
    void Sync(NifStream& s) override;
};

} // namespace nif

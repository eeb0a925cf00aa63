#include "nif/Nodes.h"

#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "NetImmerse4.h"

namespace nif {

NIF_DEFINE_BLOCK(NiSwitchNode, NiNode)
NIF_DEFINE_BLOCK(NiLODNode, NiSwitchNode)
NIF_DEFINE_TYPE(NiLODData, NiObject)
NIF_DEFINE_BLOCK(NiRangeLODData, NiLODData)
NIF_DEFINE_BLOCK(NiScreenLODData, NiLODData)
NIF_DEFINE_BLOCK(NiBillboardNode, NiNode)
NIF_DEFINE_BLOCK(NiSortAdjustNode, NiNode)
NIF_DEFINE_BLOCK(NiBone, NiNode)
NIF_DEFINE_BLOCK(NiCollisionSwitch, NiNode)
NIF_DEFINE_BLOCK(AvoidNode, NiNode)
NIF_DEFINE_BLOCK(NiBSAnimationNode, NiNode)
NIF_DEFINE_BLOCK(NiBSParticleNode, NiNode)
NIF_DEFINE_BLOCK(NiFltAnimationNode, NiSwitchNode)
NIF_DEFINE_BLOCK(NiBSPNode, NiNode)
NIF_DEFINE_BLOCK(NiRoom, NiNode)
NIF_DEFINE_BLOCK(NiRoomGroup, NiNode)
NIF_DEFINE_BLOCK(NiPortal, NiAVObject)
NIF_DEFINE_BLOCK(NiCollisionData, NiCollisionObject)
NIF_DEFINE_TYPE(NiAccumulator, NiObject)
NIF_DEFINE_BLOCK(NiAlphaAccumulator, NiAccumulator)

void NiSwitchNode::Sync(NifStream& s)
{
    NiNode::Sync(s);
    // The switch flags exist from 10.1.0.0. The index is always stored.
    if (s.Version() >= V10_1_0_0)
        s.Sync(switchNodeFlags);
    s.Sync(index);
}

void LODRange::Sync(NifStream& s)
{
    s.Sync(nearExtent);
    s.Sync(farExtent);
    // Range records up to 3.1 carry raw extra integers after the extents.
    if (s.Version() <= V3_1)
        s.Raw(unknownInts.data(), sizeof unknownInts);
}

void NiLODNode::Sync(NifStream& s)
{
    NiSwitchNode::Sync(s);
    const uint32_t v = s.Version();
    if (v >= V4_0_0_2 && v <= V10_0_1_0)
        s.Sync(lodCenter);
    if (v <= V10_0_1_0)
        s.SyncCounted<uint32_t>(lodLevels, "LOD Levels");
    if (v >= V10_1_0_0)
        s.Sync(lodLevelData);
}

void NiRangeLODData::Sync(NifStream& s)
{
    NiLODData::Sync(s);
    s.Sync(lodCenter);
    s.SyncCounted<uint32_t>(lodLevels, "LOD Levels");
}

void NiScreenLODData::Sync(NifStream& s)
{
    NiLODData::Sync(s);
    s.Sync(boundingSphere);
    s.Sync(worldBoundingSphere);
    s.SyncCounted<uint32_t>(proportionLevels, "Proportion Levels");
}

void NiBillboardNode::Sync(NifStream& s)
{
    NiNode::Sync(s);
    if (s.Version() >= V10_1_0_0)
        s.Sync(billboardMode);
}

void NiSortAdjustNode::Sync(NifStream& s)
{
    NiNode::Sync(s);
    // The accumulator reference exists only up to 20.0.0.3.
    const bool hasAccumulator = s.Version() <= V20_0_0_3;
    uint32_t mode = sortingMode;
    // Later files allow only these two modes, so any other mode is written as inherit. The member
    // itself is not changed on write.
    if (!hasAccumulator && mode != SORTING_INHERIT && mode != SORTING_OFF)
        mode = SORTING_INHERIT;
    s.Sync(mode);
    if (s.IsReading())
        sortingMode = mode;
    if (hasAccumulator)
        s.Sync(accumulator);
}

void NiFltAnimationNode::Sync(NifStream& s)
{
    NiSwitchNode::Sync(s);
    if (KnowsNetImmerse4Types(s.Version()))
        s.Sync(period);
}

void NiBSPNode::Sync(NifStream& s)
{
    NiNode::Sync(s);
    if (KnowsNetImmerse4Types(s.Version()))
        s.Sync(plane);
}

void NiRoom::Sync(NifStream& s)
{
    NiNode::Sync(s);
    const uint32_t v = s.Version();
    // The same count sizes whichever wall array the version stores.
    uint32_t numWalls = v <= V3_3_0_13 ? s.CountOf<uint32_t>(walls, "Walls")
                                       : s.CountOf<uint32_t>(wallPlanes, "Wall Planes");
    s.Sync(numWalls);
    if (v <= V3_3_0_13)
        s.SyncArray(walls, numWalls, "Walls");
    if (v >= V4_0_0_0)
        s.SyncArray(wallPlanes, numWalls, "Wall Planes");
    s.SyncCounted<uint32_t>(inPortals, "In Portals");
    s.SyncCounted<uint32_t>(outPortals, "Out Portals");
    s.SyncCounted<uint32_t>(fixtures, "Fixtures");
}

void NiRoomGroup::Sync(NifStream& s)
{
    NiNode::Sync(s);
    s.Sync(shell);
    s.SyncCounted<uint32_t>(rooms, "Rooms");
}

void NiPortal::Sync(NifStream& s)
{
    NiAVObject::Sync(s);
    s.Sync(portalFlags);
    s.Sync(planeCount);
    s.SyncCounted<uint16_t>(vertices, "Vertices");
    s.Sync(adjoiner);
}

void NiCollisionData::Sync(NifStream& s)
{
    NiCollisionObject::Sync(s);
    s.Sync(propagationMode);
    if (s.Version() >= V10_1_0_0)
        s.Sync(collisionMode);
    s.Sync(useABV);
    // The bounding volume follows only when useABV is exactly 1. On read, the value just synced
    // decides.
    if (useABV == 1)
        boundingVolume.Sync(s);
}

void NiAlphaAccumulator::Sync(NifStream& s)
{
    RequireNetImmerse4(s);
    NiAccumulator::Sync(s);
}

} // namespace nif

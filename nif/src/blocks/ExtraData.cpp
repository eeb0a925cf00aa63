/*
 * Serializes extra-data blocks that attach named values to objects; each Sync runs
 * NiExtraData::Sync first, or NiFloatExtraData::Sync for the decal vector block, and then its own
 * payload. Version checks in the base choose between a name string and the older next-link and
 * byte-count fields. Lists here carry uint32 counts, except the decal vector blocks, which use
 * uint16 counts.
 */
#include "nif/ExtraData.h"
#include "nif/NifStream.h"
#include "nif/Registry.h"

namespace nif {

NIF_DEFINE_BLOCK(NiExtraData, NiObject)
NIF_DEFINE_BLOCK(NiStringExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiIntegerExtraData, NiExtraData)
NIF_DEFINE_BLOCK(BSXFlags, NiIntegerExtraData)
NIF_DEFINE_BLOCK(NiBooleanExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiFloatExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiFloatsExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiTextKeyExtraData, NiExtraData)
NIF_DEFINE_BLOCK(BSInvMarker, NiExtraData)
NIF_DEFINE_BLOCK(BSBound, NiExtraData)
NIF_DEFINE_BLOCK(BSBehaviorGraphExtraData, NiExtraData)
NIF_DEFINE_BLOCK(BSBoneLODExtraData, NiExtraData)
NIF_DEFINE_BLOCK_NAMED(BSConnectPointParents, "BSConnectPoint::Parents", NiExtraData)
NIF_DEFINE_BLOCK_NAMED(BSConnectPointChildren, "BSConnectPoint::Children", NiExtraData)
NIF_DEFINE_BLOCK(BSDecalPlacementVectorExtraData, NiFloatExtraData)

void NiExtraData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    const uint32_t v = s.Version();
    if (v >= V10_0_1_0)
        s.SyncString(name);
    if (v <= V4_2_2_0)
        s.Sync(nextExtraData_);
    if (v >= V4_0_0_0 && v <= V4_2_2_0)
        s.Sync(numBytes);
}

void NiStringExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    if (s.Version() >= V4_0_0_0)
        s.SyncString(stringData);
}

void NiIntegerExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.Sync(integerData);
}

void NiBooleanExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.Sync(booleanData);
}

void NiFloatExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.Sync(floatData);
}

void NiFloatsExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.SyncCounted<uint32_t>(data, "Data");
}

void NiTextKeyExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.SyncCounted<uint32_t>(textKeys, 8, "Text Keys", [](NifStream& st, TextKey& key) {
        st.Sync(key.time);
        st.SyncString(key.value);
    });
}

void BSInvMarker::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.Sync(rotationX);
    s.Sync(rotationY);
    s.Sync(rotationZ);
    s.Sync(zoom);
}

void BSBound::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.Sync(center);
    s.Sync(dimensions);
}

void BSBehaviorGraphExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    // The graph file uses SyncFixedString, unlike the sized strings in the connect-point blocks.
    s.SyncFixedString(behaviourGraphFile);
    s.SyncBool(controlsBaseSkeleton);
}

void BSBoneLODExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.SyncCounted<uint32_t>(boneLODInfo, 8, "BoneLOD Info", [](NifStream& st, BoneLOD& lod) {
        st.Sync(lod.distance);
        st.SyncFixedString(lod.boneName);
    });
}

void BSConnectPointParents::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    // Each point holds two sized strings followed by rotation, translation and scale, with 40
    // passed as the per-element size.
    s.SyncCounted<uint32_t>(connectPoints, 40, "Connect Points", [](NifStream& st, ConnectPoint& point) {
        st.SyncSizedString(point.parent);
        st.SyncSizedString(point.name);
        st.Sync(point.rotation);
        st.Sync(point.translation);
        st.Sync(point.scale);
    });
}

void BSConnectPointChildren::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.SyncBool(skinned);
    s.SyncCounted<uint32_t>(pointNames, 4, "Point Name", [](NifStream& st, std::string& name) { st.SyncSizedString(name); });
}

void BSDecalPlacementVectorExtraData::Sync(NifStream& s)
{
    NiFloatExtraData::Sync(s);
    s.SyncCounted<uint16_t>(vectorBlocks, 2, "Vector Blocks", [](NifStream& st, VectorBlock& block) {
        // Each block stores one uint16 count that is shared by its points and normals arrays.
        uint16_t n = st.CountOf<uint16_t>(block.points, "Points");
        st.Sync(n);
        st.SyncArray(block.points, n, "Points");
        st.SyncArray(block.normals, n, "Normals");
    });
}

} // namespace nif

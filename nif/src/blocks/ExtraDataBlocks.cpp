/*
 * Serializes further extra-data blocks, each running NiExtraData::Sync before its own payload of a
 * single value or a counted list.
 */
#include "nif/ExtraDataBlocks.h"

#include "nif/NifStream.h"
#include "nif/Registry.h"

namespace nif {

NIF_DEFINE_BLOCK(NiVertWeightsExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiBinaryExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiColorExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiIntegersExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiStringsExtraData, NiExtraData)
NIF_DEFINE_BLOCK(NiVectorExtraData, NiExtraData)
NIF_DEFINE_BLOCK(BrickNiExtraData, NiExtraData)
NIF_DEFINE_BLOCK(TES3ObjectExtraData, NiExtraData)

void NiVertWeightsExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    // Weights use a uint16 count, unlike the uint32 counts of the other lists here.
    s.SyncCounted<uint16_t>(weights, "Weight");
}

void NiBinaryExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.SyncCounted<uint32_t>(binaryData, "Binary Data");
}

void NiColorExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.Sync(data);
}

void NiIntegersExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.SyncCounted<uint32_t>(data, "Data");
}

void NiStringsExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    // Each string is sized on its own, with 4 passed as the per-element minimum.
    s.SyncCounted<uint32_t>(data, 4, "Data", [](NifStream& st, std::string& text) { st.SyncSizedString(text); });
}

void NiVectorExtraData::Sync(NifStream& s)
{
    NiExtraData::Sync(s);
    s.Sync(vectorData);
}

} // namespace nif

#include "nif/NiNode.h"
#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "nif/Skin.h"

namespace nif {

NIF_DEFINE_BLOCK(NiSkinInstance, NiObject)
NIF_DEFINE_BLOCK(BSDismemberSkinInstance, NiSkinInstance)
NIF_DEFINE_TYPE(NiSkinData, NiObject)
NIF_DEFINE_TYPE(NiSkinPartition, NiObject)

void NiSkinInstance::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(data);
    if (s.Version() >= V10_1_0_101)
        s.Sync(skinPartition);
    s.Sync(skeletonRoot);
    s.SyncCounted<uint32_t>(bones, "Bones");
}

void BSDismemberSkinInstance::Sync(NifStream& s)
{
    NiSkinInstance::Sync(s);
    uint32_t count = s.CountOf<uint32_t>(partitions, "Partitions");
    s.Sync(count);
    s.SyncArray(partitions, count, 4, "Partitions", [](NifStream& st, BodyPartList& part) {
        st.Sync(part.partFlag);
        st.Sync(part.bodyPart);
    });
}

} // namespace nif

/*
 * Reads and writes skinning data: the instance that links bone nodes to a skeleton, the per-bone
 * transforms and vertex weights, and the partitions that split a mesh by bone. Each Sync calls its
 * base first and gates fields by version. Counts are written before the arrays they size, so
 * CountOf and CountOfSize take the count from the container when writing. SkinPartition chooses
 * between strips and triangles by the strip count.
 */
#include <numeric>

#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "nif/Scene.h"
#include "nif/Skin.h"

namespace nif {

NIF_DEFINE_BLOCK(NiSkinInstance, NiObject)
NIF_DEFINE_BLOCK(BSDismemberSkinInstance, NiSkinInstance)
NIF_DEFINE_BLOCK(NiClodSkinInstance, NiSkinInstance)
NIF_DEFINE_BLOCK(NiSkinData, NiObject)
NIF_DEFINE_BLOCK(NiSkinPartition, NiObject)

void NiSkinInstance::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(data);
    // The skin partition link exists from 10.1.0.101.
    if (s.Version() >= V10_1_0_101)
        s.Sync(skinPartition);
    s.Sync(skeletonRoot);
    s.SyncCounted<uint32_t>(bones, "Bones");
}

void BSDismemberSkinInstance::Sync(NifStream& s)
{
    NiSkinInstance::Sync(s);
    // Each partition entry stores partFlag and then bodyPart.
    s.SyncCounted<uint32_t>(partitions, 4, "Partitions", [](NifStream& st, BodyPartList& part) {
        st.Sync(part.partFlag);
        st.Sync(part.bodyPart);
    });
}

// ---- NiSkinData ------------------------------------------------------------

void NiTransform::Sync(NifStream& s)
{
    s.Sync(rotation);
    s.Sync(translation);
    s.Sync(scale);
}

void NiSkinData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    const uint32_t v = s.Version();
    s.Sync(skinTransform);
    uint32_t numBones = s.CountOf<uint32_t>(boneList, "Bone List");
    s.Sync(numBones);
    if (v >= V4_0_0_2 && v <= V10_1_0_0)
        s.Sync(skinPartition);
    if (v >= V4_2_1_0)
        s.SyncBool(hasVertexWeights);
    const bool weights = v <= V4_2_1_0 || hasVertexWeights;
    s.SyncArray(boneList, numBones, BoneData::kMinFileSize, "Bone List", [weights](NifStream& st, BoneData& bone) {
        st.Sync(bone.skinTransform);
        st.Sync(bone.boundingSphere);
        // Without weights, the count comes from numVerticesWithoutWeights and is stored alone.
        uint16_t n = weights ? st.CountOf<uint16_t>(bone.vertexWeights, "Vertex Weights")
                             : bone.numVerticesWithoutWeights;
        st.Sync(n);
        if (!weights) {
            bone.numVerticesWithoutWeights = n;
            return;
        }
        st.SyncPacked(
            bone.vertexWeights, n, 6, "Vertex Weights",
            [](const uint8_t* p, BoneVertData& w) {
                LoadPacked(p, w.index);
                LoadPacked(p + 2, w.weight);
            },
            [](const BoneVertData& w, uint8_t* p) {
                StorePacked(p, w.index);
                StorePacked(p + 2, w.weight);
            });
    });
}

// ---- NiSkinPartition -------------------------------------------------------

void SkinPartition::Sync(NifStream& s)
{
    const uint32_t v = s.Version();
    const bool flags = v >= V10_1_0_0; // "has" flags before the optional lists
    const bool reading = s.IsReading();

    s.Sync(numVertices);
    size_t stripTriangles = 0;
    for (const auto& strip : strips)
        stripTriangles += strip.size() >= 2 ? strip.size() - 2 : 0;
    uint16_t numTriangles = s.CountOfSize<uint16_t>(strips.empty() ? triangles.size() : stripTriangles, "Triangles");
    s.Sync(numTriangles);
    uint16_t numBones = s.CountOf<uint16_t>(bones, "Bones");
    s.Sync(numBones);
    uint16_t numStrips = s.CountOf<uint16_t>(strips, "Strips");
    s.Sync(numStrips);
    s.Sync(numWeightsPerVertex);
    s.SyncArray(bones, numBones, "Bones");

    // Vertex weights and bone indices hold one entry per vertex per weight, so 10 vertices with 4
    // weights need 40 entries.
    const size_t perVertex = size_t(numVertices) * numWeightsPerVertex;
    bool hasVertexMap = !flags || !vertexMap.empty();
    if (flags)
        s.SyncBool(hasVertexMap);
    if (hasVertexMap)
        s.SyncArray(vertexMap, numVertices, "Vertex Map");
    else if (reading)
        vertexMap.clear();
    bool hasVertexWeights = !flags || !vertexWeights.empty();
    if (flags)
        s.SyncBool(hasVertexWeights);
    if (hasVertexWeights)
        s.SyncArray(vertexWeights, perVertex, "Vertex Weights");
    else if (reading)
        vertexWeights.clear();

    std::vector<uint16_t> stripLengths;
    // When writing, the lengths are taken from the strips. When reading, SyncArray fills them from
    // the file.
    if (!reading)
        for (const auto& strip : strips)
            stripLengths.push_back(s.CountOf<uint16_t>(strip, "Strip"));
    s.SyncArray(stripLengths, numStrips, "Strip Lengths");
    bool hasFaces = !flags || !strips.empty() || !triangles.empty();
    if (flags)
        s.SyncBool(hasFaces);
    // A nonzero strip count means the faces are strips; otherwise the file holds the triangle
    // list.
    if (hasFaces && numStrips != 0) {
        if (reading)
            strips.assign(numStrips, {});
        for (size_t i = 0; i < strips.size(); ++i)
            s.SyncArray(strips[i], stripLengths[i], "Strips");
    } else if (reading) {
        strips.clear();
    }
    if (hasFaces && numStrips == 0)
        s.SyncArray(triangles, numTriangles, "Triangles");
    else if (reading)
        triangles.clear();

    // Files up to 4.0.0.2 keep this flag in one byte.
    bool hasBoneIndices = !boneIndices.empty();
    if (v <= V4_0_0_2) {
        uint8_t flag = hasBoneIndices ? 1 : 0;
        s.Sync(flag);
        hasBoneIndices = flag != 0;
    } else {
        s.SyncBool(hasBoneIndices);
    }
    if (hasBoneIndices)
        s.SyncArray(boneIndices, perVertex, "Bone Indices");
    else if (reading)
        boneIndices.clear();

    if (v == V20_2_0_7 && s.BSVersion() > BS_FO3) {
        s.Sync(lodLevel);
        s.SyncBool(globalVB);
    }
}

void NiSkinPartition::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.SyncCounted<uint32_t>(partitions, "Partitions");
}

} // namespace nif

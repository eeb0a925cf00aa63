/*
 * Serializes controller, key-data and interpolator blocks: each Sync calls its parent's Sync and
 * then visits its own fields in file order, both when reading and when writing. Field presence is
 * gated on Version and BSVersion, so one class covers several layouts. Counts are taken from the
 * in-memory containers with CountOf, synced, and then used to size the arrays, so on read the
 * stored count decides how many elements follow. The B-spline interpolators form a chain in which
 * each compressed variant appends offset and half-range pairs to its parent's fields.
 */
#include "nif/ControllerTypes.h"

#include "nif/ExtraData.h"
#include "nif/Geometry.h"
#include "nif/Keys.h"
#include "nif/NifStream.h"
#include "nif/Nodes.h"
#include "nif/Registry.h"
#include "nif/Scene.h"
#include "nif/Skin.h"
#include "nif/Textures.h"
#include "NetImmerse4.h"

namespace nif {

// The entries registered with NIF_DEFINE_TYPE rather than NIF_DEFINE_BLOCK all appear as parents
// of other classes in this list.
NIF_DEFINE_BLOCK(NiUVController, NiTimeController)
NIF_DEFINE_BLOCK(NiGeomMorpherController, NiInterpController)
NIF_DEFINE_BLOCK(NiMorphController, NiInterpController)
NIF_DEFINE_BLOCK(NiMorpherController, NiInterpController)
NIF_DEFINE_BLOCK(NiAlphaController, NiFloatInterpController)
NIF_DEFINE_BLOCK(NiFlipController, NiFloatInterpController)
NIF_DEFINE_BLOCK(NiMaterialColorController, NiPoint3InterpController)
NIF_DEFINE_BLOCK(NiLightColorController, NiPoint3InterpController)
NIF_DEFINE_BLOCK(NiLightDimmerController, NiFloatInterpController)
NIF_DEFINE_BLOCK(NiLightIntensityController, NiFloatInterpController)
NIF_DEFINE_BLOCK(NiTextureTransformController, NiFloatInterpController)
NIF_DEFINE_BLOCK(NiLookAtController, NiTimeController)
NIF_DEFINE_BLOCK(NiRollController, NiSingleInterpController)
NIF_DEFINE_BLOCK(NiPathController, NiTimeController)
NIF_DEFINE_BLOCK(NiTriShapeSkinController, NiTimeController)
NIF_DEFINE_BLOCK(NiBoneLODController, NiTimeController)
NIF_DEFINE_BLOCK(NiColorExtraDataController, NiExtraDataController)
NIF_DEFINE_BLOCK(NiFloatsExtraDataController, NiExtraDataController)
NIF_DEFINE_BLOCK(NiFloatsExtraDataPoint3Controller, NiExtraDataController)
NIF_DEFINE_BLOCK(NiKeyframeManager, NiTimeController)
NIF_DEFINE_BLOCK(NiSequenceStreamHelper, NiObjectNET)
NIF_DEFINE_BLOCK(NiUVData, NiObject)
NIF_DEFINE_BLOCK(NiMorphData, NiObject)
NIF_DEFINE_BLOCK(NiColorData, NiObject)
NIF_DEFINE_BLOCK(NiRotData, NiObject)
NIF_DEFINE_BLOCK(NiColorInterpolator, NiKeyBasedInterpolator)
NIF_DEFINE_BLOCK(NiPathInterpolator, NiKeyBasedInterpolator)
NIF_DEFINE_BLOCK(NiBoolTimelineInterpolator, NiBoolInterpolator)
NIF_DEFINE_BLOCK(NiLookAtInterpolator, NiInterpolator)
NIF_DEFINE_TYPE(NiBSplineInterpolator, NiInterpolator)
NIF_DEFINE_TYPE(NiBSplineFloatInterpolator, NiBSplineInterpolator)
NIF_DEFINE_BLOCK(NiBSplineCompFloatInterpolator, NiBSplineFloatInterpolator)
NIF_DEFINE_TYPE(NiBSplinePoint3Interpolator, NiBSplineInterpolator)
NIF_DEFINE_BLOCK(NiBSplineCompPoint3Interpolator, NiBSplinePoint3Interpolator)
NIF_DEFINE_BLOCK(NiBSplineTransformInterpolator, NiBSplineInterpolator)
NIF_DEFINE_BLOCK(NiBSplineCompTransformInterpolator, NiBSplineTransformInterpolator)
NIF_DEFINE_BLOCK(NiBSplineData, NiObject)
NIF_DEFINE_BLOCK(NiBSplineBasisData, NiObject)

// ---- controllers -----------------------------------------------------------

void NiUVController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    s.Sync(textureSet);
    s.Sync(data);
}

void MorphWeight::Sync(NifStream& s)
{
    s.Sync(interpolator);
    s.Sync(weight);
}

void NiGeomMorpherController::Sync(NifStream& s)
{
    NiInterpController::Sync(s);
    const uint32_t v = s.Version();
    if (v >= V10_0_1_2)
        s.Sync(morpherFlags);
    s.Sync(data);
    if (v >= V4_0_0_2)
        s.Sync(alwaysUpdate);
    if (v >= V10_1_0_106) {
        uint32_t count = v <= V20_0_0_5 ? s.CountOf<uint32_t>(interpolators, "Interpolators")
                                        : s.CountOf<uint32_t>(interpolatorWeights, "Interpolator Weights");
        s.Sync(count);
        if (v <= V20_0_0_5)
            s.SyncArray(interpolators, count, "Interpolators");
        if (v >= V20_1_0_3)
            s.SyncArray(interpolatorWeights, count, "Interpolator Weights");
    }
    if (v >= V10_2_0_0 && v <= V20_0_0_5 && s.BSVersion() > BS_OBLIVION_10_2)
        s.SyncCounted<uint32_t>(unknownInts, "Unknown Ints");
}

void NiMorpherController::Sync(NifStream& s)
{
    NiInterpController::Sync(s);
    s.Sync(data);
}

void NiAlphaController::Sync(NifStream& s)
{
    NiFloatInterpController::Sync(s);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiFlipController::Sync(NifStream& s)
{
    NiFloatInterpController::Sync(s);
    const uint32_t v = s.Version();
    s.Sync(textureSlot);
    if (v >= V3_3_0_13 && v <= V10_1_0_103)
        s.Sync(accumTime);
    if (v <= V10_1_0_103)
        s.Sync(delta);
    uint32_t count = v >= V3_3_0_13 ? s.CountOf<uint32_t>(sources, "Sources") : s.CountOf<uint32_t>(images, "Images");
    s.Sync(count);
    if (v >= V3_3_0_13)
        s.SyncArray(sources, count, "Sources");
    if (v <= V3_1)
        s.SyncArray(images, count, "Images");
}

void NiMaterialColorController::Sync(NifStream& s)
{
    NiPoint3InterpController::Sync(s);
    if (s.Version() >= V10_1_0_0)
        s.Sync(targetColor);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiLightColorController::Sync(NifStream& s)
{
    NiPoint3InterpController::Sync(s);
    if (s.Version() >= V10_1_0_0)
        s.Sync(targetColor);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiTextureTransformController::Sync(NifStream& s)
{
    NiFloatInterpController::Sync(s);
    s.SyncBool(shaderMap);
    s.Sync(textureSlot);
    s.Sync(operation);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiLookAtController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    if (s.Version() >= V10_1_0_0)
        s.Sync(lookAtFlags);
    s.Sync(lookAt);
}

void NiRollController::Sync(NifStream& s)
{
    NiSingleInterpController::Sync(s);
    s.Sync(data);
}

void NiPathController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    if (s.Version() >= V10_1_0_0)
        s.Sync(pathFlags);
    s.Sync(bankDir);
    s.Sync(maxBankAngle);
    s.Sync(smoothing);
    s.Sync(followAxis);
    s.Sync(pathData);
    s.Sync(percentData);
}

void NiTriShapeSkinController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    // The bone count and every per-bone vertex count come before the bone links and vertex data,
    // so on write vertexCounts is built first from each bone's vertices; on read it is filled by
    // the SyncArray below.
    uint32_t numBones = s.CountOf<uint32_t>(bones, "Bones");
    s.Sync(numBones);
    // On read, numBones is checked against 8 bytes per bone before any array is sized by it.
    if (s.IsReading())
        s.CheckCount(numBones, 8, "Bones");
    std::vector<uint32_t> vertexCounts;
    if (!s.IsReading())
        for (const Bone& bone : bones)
            vertexCounts.push_back(s.CountOf<uint32_t>(bone.vertices, "Bone Data"));
    s.SyncArray(vertexCounts, numBones, "Vertex Counts");
    s.SyncArray(bones, numBones, 4, "Bones", [](NifStream& st, Bone& bone) { st.Sync(bone.bone); });
    // Each vertex record is 18 bytes: offsets 0, 4 and 6 leave 4 bytes for the weight, 2 for the
    // index and the last 12 for the vector.
    for (size_t i = 0; i < bones.size(); ++i)
        s.SyncPacked(
            bones[i].vertices, vertexCounts[i], 18, "Bone Data",
            [](const uint8_t* p, OldSkinData& d) {
                LoadPacked(p, d.vertexWeight);
                LoadPacked(p + 4, d.vertexIndex);
                LoadPacked(p + 6, d.unknownVector);
            },
            [](const OldSkinData& d, uint8_t* p) {
                StorePacked(p, d.vertexWeight);
                StorePacked(p + 4, d.vertexIndex);
                StorePacked(p + 6, d.unknownVector);
            });
}

void SkinInfo::Sync(NifStream& s)
{
    s.Sync(shape);
    s.Sync(skinInstance);
}

void NiBoneLODController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    s.Sync(lod);
    // numLODs sizes nodeGroups, while numNodeGroups is synced as a separate stored value and not
    // used as a count here.
    uint32_t numLODs = s.CountOf<uint32_t>(nodeGroups, "Node Groups");
    s.Sync(numLODs);
    s.Sync(numNodeGroups);
    s.SyncArray(nodeGroups, numLODs, 4, "Node Groups",
                [](NifStream& st, std::vector<Weak<NiNode>>& nodes) { st.SyncCounted<uint32_t>(nodes, "Nodes"); });
    if (s.Version() >= V4_2_2_0 && s.BSVersion() == 0) {
        // Shape Groups 1 is a counted list of counted SkinInfo lists; Shape Groups 2 follows as a
        // single counted list.
        uint32_t count = s.CountOf<uint32_t>(shapeGroups1, "Shape Groups 1");
        s.Sync(count);
        s.SyncArray(shapeGroups1, count, 4, "Shape Groups 1",
                    [](NifStream& st, std::vector<SkinInfo>& set) { st.SyncCounted<uint32_t>(set, "Skin Info"); });
        s.SyncCounted<uint32_t>(shapeGroups2, "Shape Groups 2");
    }
}

void NiFloatsExtraDataController::Sync(NifStream& s)
{
    NiExtraDataController::Sync(s);
    s.Sync(floatsExtraDataIndex);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiFloatsExtraDataPoint3Controller::Sync(NifStream& s)
{
    NiExtraDataController::Sync(s);
    s.Sync(floatsExtraDataIndex);
}

void KeyframeSequence::Sync(NifStream& s)
{
    // There is no parent call here, so the data starts directly with the name.
    s.SyncString(name);
    s.SyncString(accumRootName);
    s.Sync(unknownByte);
    s.Sync(textKeys);
    s.SyncCounted<uint32_t>(controlledBlocks, "Controlled Blocks");
}

void NiKeyframeManager::Sync(NifStream& s)
{
    // Runs before any field is synced, so the check comes ahead of the base fields.
    RequireNetImmerse4(s);
    NiTimeController::Sync(s);
    s.SyncCounted<uint32_t>(sequences, "Sequences");
}

// ---- key data --------------------------------------------------------------

void NiUVData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    // Iterates the groups already in uvGroups, so their number comes from the object, not from the
    // stream.
    for (KeyGroup<float>& group : uvGroups)
        SyncKeyGroup(s, group, "UV Groups");
}

void NiMorphData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    const uint32_t v = s.Version();
    uint32_t numMorphs = s.CountOf<uint32_t>(morphs, "Morphs");
    s.Sync(numMorphs);
    // The vertex count is taken from the first morph and shared by every morph; with no morphs it
    // is 0.
    const size_t vertices = morphs.empty() ? 0 : morphs.front().vectors.size();
    uint32_t numVertices = s.CountOfSize<uint32_t>(vertices, "Vectors");
    s.Sync(numVertices);
    s.Sync(relativeTargets);
    const size_t minMorphSize = v <= V10_1_0_0 ? 8 : v >= V10_1_0_106 ? 4 : 1;
    s.SyncArray(morphs, numMorphs, minMorphSize, "Morphs", [v, numVertices](NifStream& st, Morph& morph) {
        if (v >= V10_1_0_106)
            st.SyncString(morph.frameName);
        if (v <= V10_1_0_0) {
            uint32_t numKeys = st.CountOf<uint32_t>(morph.keys, "Keys");
            st.Sync(numKeys);
            st.Sync(morph.interpolation);
            SyncKeys(st, morph.keys, numKeys, morph.interpolation, "Keys");
        }
        if (v >= V10_1_0_104 && v <= V20_1_0_2 && st.BSVersion() <= BS_OBLIVION_10_2)
            st.Sync(morph.legacyWeight);
        st.SyncArray(morph.vectors, numVertices, "Vectors");
    });
}

void NiColorData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    SyncKeyGroup(s, data, "Data");
}

void NiRotData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    SyncRotationKeys(s, rotationType, quaternionKeys, numXYZRotationKeys, nullptr, xyzRotations);
}

// ---- interpolators ---------------------------------------------------------

void NiColorInterpolator::Sync(NifStream& s)
{
    NiKeyBasedInterpolator::Sync(s);
    s.Sync(value);
    s.Sync(data);
}

void NiPathInterpolator::Sync(NifStream& s)
{
    NiKeyBasedInterpolator::Sync(s);
    s.Sync(flags);
    s.Sync(bankDir);
    s.Sync(maxBankAngle);
    s.Sync(smoothing);
    s.Sync(followAxis);
    s.Sync(pathData);
    s.Sync(percentData);
}

void NiLookAtInterpolator::Sync(NifStream& s)
{
    NiInterpolator::Sync(s);
    s.Sync(flags);
    s.Sync(lookAt);
    s.SyncString(lookAtName);
    if (s.Version() <= V20_4_0_12)
        s.Sync(transform);
    s.Sync(translation);
    s.Sync(roll);
    s.Sync(scale);
}

// This is the base of the B-spline chain: start and stop times and both data links come before any
// subclass fields.
void NiBSplineInterpolator::Sync(NifStream& s)
{
    NiInterpolator::Sync(s);
    s.Sync(startTime);
    s.Sync(stopTime);
    s.Sync(splineData);
    s.Sync(basisData);
}

void NiBSplineFloatInterpolator::Sync(NifStream& s)
{
    NiBSplineInterpolator::Sync(s);
    s.Sync(value);
    s.Sync(handle);
}

void NiBSplineCompFloatInterpolator::Sync(NifStream& s)
{
    NiBSplineFloatInterpolator::Sync(s);
    // The compressed variant adds the offset and half-range for the float after the parent's value
    // and handle.
    s.Sync(floatOffset);
    s.Sync(floatHalfRange);
}

void NiBSplinePoint3Interpolator::Sync(NifStream& s)
{
    NiBSplineInterpolator::Sync(s);
    s.Sync(value);
    s.Sync(handle);
}

void NiBSplineCompPoint3Interpolator::Sync(NifStream& s)
{
    NiBSplinePoint3Interpolator::Sync(s);
    s.Sync(positionOffset);
    s.Sync(positionHalfRange);
}

void NiBSplineTransformInterpolator::Sync(NifStream& s)
{
    NiBSplineInterpolator::Sync(s);
    s.Sync(transform);
    s.Sync(translationHandle);
    s.Sync(rotationHandle);
    s.Sync(scaleHandle);
}

void NiBSplineCompTransformInterpolator::Sync(NifStream& s)
{
    NiBSplineTransformInterpolator::Sync(s);
    // Offset and half-range pairs follow for translation, rotation and scale, in that order.
    s.Sync(translationOffset);
    s.Sync(translationHalfRange);
    s.Sync(rotationOffset);
    s.Sync(rotationHalfRange);
    s.Sync(scaleOffset);
    s.Sync(scaleHalfRange);
}

void NiBSplineData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    // Float control points come before compact ones, each with its own uint32 count.
    s.SyncCounted<uint32_t>(floatControlPoints, "Float Control Points");
    s.SyncCounted<uint32_t>(compactControlPoints, "Compact Control Points");
}

void NiBSplineBasisData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(numControlPoints);
}

} // namespace nif

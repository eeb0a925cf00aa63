/*
 * Defines the animation block types (controllers, sequences, interpolators and key data) and their
 * Sync methods. Each Sync runs its base's Sync first, then its own fields in file order, gated by
 * file version and sometimes BS version. The same code serves read, write and collect, so every
 * branch must touch fields in the same order in every mode. When a count is stored apart from its
 * array, it is taken from the container with CountOf into a local, synced, then passed to
 * SyncArray so reading sizes the container.
 */
#include "nif/Animation.h"


#include "nif/Keys.h"
#include "nif/Scene.h"
#include "nif/ExtraData.h"
#include "nif/NifStream.h"
#include "nif/Registry.h"

namespace nif {

// Each line pairs a class with its parent type, which the version fallback in StoredType climbs.
NIF_DEFINE_BLOCK(NiKeyframeController, NiSingleInterpController)
NIF_DEFINE_BLOCK(NiTransformController, NiKeyframeController)
NIF_DEFINE_BLOCK(NiMultiTargetTransformController, NiInterpController)
NIF_DEFINE_TYPE(NiFloatInterpController, NiSingleInterpController)
NIF_DEFINE_TYPE(NiBoolInterpController, NiSingleInterpController)
NIF_DEFINE_TYPE(NiPoint3InterpController, NiSingleInterpController)
NIF_DEFINE_BLOCK(NiVisController, NiBoolInterpController)
NIF_DEFINE_TYPE(NiExtraDataController, NiSingleInterpController)
NIF_DEFINE_BLOCK(NiFloatExtraDataController, NiExtraDataController)
NIF_DEFINE_BLOCK(BSNiAlphaPropertyTestRefController, NiFloatInterpController)
NIF_DEFINE_BLOCK(BSLightingShaderPropertyFloatController, NiFloatInterpController)
NIF_DEFINE_BLOCK(BSLightingShaderPropertyColorController, NiPoint3InterpController)
NIF_DEFINE_BLOCK(BSEffectShaderPropertyFloatController, NiFloatInterpController)
NIF_DEFINE_BLOCK(BSEffectShaderPropertyColorController, NiPoint3InterpController)
NIF_DEFINE_BLOCK(BSLagBoneController, NiTimeController)
NIF_DEFINE_BLOCK(bhkBlendController, NiTimeController)
NIF_DEFINE_BLOCK(NiControllerManager, NiTimeController)
NIF_DEFINE_BLOCK(NiSequence, NiObject)
NIF_DEFINE_BLOCK(NiControllerSequence, NiSequence)
NIF_DEFINE_BLOCK(NiStringPalette, NiObject)
NIF_DEFINE_BLOCK(BSAnimNotes, NiObject)
NIF_DEFINE_BLOCK(BSAnimNote, NiObject)
NIF_DEFINE_TYPE(NiAVObjectPalette, NiObject)
NIF_DEFINE_BLOCK(NiDefaultAVObjectPalette, NiAVObjectPalette)
NIF_DEFINE_TYPE(NiKeyBasedInterpolator, NiInterpolator)
NIF_DEFINE_BLOCK(NiFloatInterpolator, NiKeyBasedInterpolator)
NIF_DEFINE_BLOCK(NiPoint3Interpolator, NiKeyBasedInterpolator)
NIF_DEFINE_BLOCK(NiBoolInterpolator, NiKeyBasedInterpolator)
NIF_DEFINE_BLOCK(NiTransformInterpolator, NiKeyBasedInterpolator)
NIF_DEFINE_TYPE(NiBlendInterpolator, NiInterpolator)
NIF_DEFINE_BLOCK(NiBlendFloatInterpolator, NiBlendInterpolator)
NIF_DEFINE_BLOCK(NiBlendPoint3Interpolator, NiBlendInterpolator)
NIF_DEFINE_BLOCK(NiBlendBoolInterpolator, NiBlendInterpolator)
NIF_DEFINE_BLOCK(NiBlendTransformInterpolator, NiBlendInterpolator)
NIF_DEFINE_BLOCK(NiFloatData, NiObject)
NIF_DEFINE_BLOCK(NiPosData, NiObject)
NIF_DEFINE_BLOCK(NiBoolData, NiObject)
NIF_DEFINE_BLOCK(NiKeyframeData, NiObject)
NIF_DEFINE_BLOCK(NiTransformData, NiKeyframeData)
NIF_DEFINE_BLOCK(NiVisData, NiObject)

// ---- controllers -----------------------------------------------------------

void NiKeyframeController::Sync(NifStream& s)
{
    NiSingleInterpController::Sync(s);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiMultiTargetTransformController::Sync(NifStream& s)
{
    NiInterpController::Sync(s);
    // A 16-bit count followed by that many entries.
    s.SyncCounted<uint16_t>(extraTargets, "Extra Targets");
}

void NiVisController::Sync(NifStream& s)
{
    NiBoolInterpController::Sync(s);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiExtraDataController::Sync(NifStream& s)
{
    NiSingleInterpController::Sync(s);
    if (s.Version() >= V10_2_0_0)
        s.SyncString(extraDataName);
}

void NiFloatExtraDataController::Sync(NifStream& s)
{
    NiExtraDataController::Sync(s);
    if (s.Version() <= V10_1_0_0) {
        uint8_t count = s.CountOf<uint8_t>(unknownExtraBytes, "Unknown Extra Bytes");
        s.Sync(count);
        for (uint8_t& b : unknownBytes)
            s.Sync(b);
        s.SyncArray(unknownExtraBytes, count, "Unknown Extra Bytes");
    }
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void BSLightingShaderPropertyFloatController::Sync(NifStream& s)
{
    NiFloatInterpController::Sync(s);
    s.Sync(controlledVariable);
}

void BSLightingShaderPropertyColorController::Sync(NifStream& s)
{
    NiPoint3InterpController::Sync(s);
    s.Sync(controlledColor);
}

void BSEffectShaderPropertyFloatController::Sync(NifStream& s)
{
    NiFloatInterpController::Sync(s);
    s.Sync(controlledVariable);
}

void BSEffectShaderPropertyColorController::Sync(NifStream& s)
{
    NiPoint3InterpController::Sync(s);
    s.Sync(controlledColor);
}

void BSLagBoneController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    s.Sync(linearVelocity);
    s.Sync(linearRotation);
    s.Sync(maximumDistance);
}

void bhkBlendController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    s.Sync(keys);
}

void NiControllerManager::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    // Goes through SyncBool, so it takes 32 bits in files up to 4.0.0.2.
    s.SyncBool(cumulative);
    s.SyncCounted<uint32_t>(controllerSequences, "Controller Sequences");
    s.Sync(objectPalette);
}

// ---- sequences -------------------------------------------------------------

void ControlledBlock::Sync(NifStream& s)
{
    const uint32_t v = s.Version();
    if (v <= V10_1_0_103)
        s.SyncSizedString(targetName);
    if (v >= V10_1_0_106)
        s.Sync(interpolator);
    if (v <= V20_5_0_0)
        s.Sync(controller);
    if (v >= V10_1_0_106 && s.BSVersion() > 0)
        s.Sync(priority);
    if (v >= V10_1_0_104 && v <= V10_1_0_113) {
        s.SyncString(nodeName);
        s.SyncString(propertyType);
        s.SyncString(controllerType);
        s.SyncString(controllerId);
        s.SyncString(interpolatorId);
    }
    if (v >= V10_2_0_0 && v <= V20_1_0_0) {
        s.Sync(stringPalette);
        s.Sync(nodeNameOffset);
        s.Sync(propertyTypeOffset);
        s.Sync(controllerTypeOffset);
        s.Sync(controllerIdOffset);
        s.Sync(interpolatorIdOffset);
    }
    if (v >= V20_1_0_1) {
        s.SyncString(nodeName);
        s.SyncString(propertyType);
        s.SyncString(controllerType);
        s.SyncString(controllerId);
        s.SyncString(interpolatorId);
    }
}

void NiSequence::Sync(NifStream& s)
{
    NiObject::Sync(s);
    const uint32_t v = s.Version();
    s.SyncString(name);
    if (v <= V10_1_0_103) {
        s.SyncString(accumRootName);
        s.Sync(textKeys);
    }
    // The count and the array are separated by arrayGrowBy in newer files, hence the local count.
    uint32_t count = s.CountOf<uint32_t>(controlledBlocks, "Controlled Blocks");
    s.Sync(count);
    if (v >= V10_1_0_106)
        s.Sync(arrayGrowBy);
    s.SyncArray(controlledBlocks, count, "Controlled Blocks");
}

void NiControllerSequence::Sync(NifStream& s)
{
    NiSequence::Sync(s);
    const uint32_t v = s.Version();
    const uint32_t bs = s.BSVersion();
    if (v >= V10_1_0_106) {
        s.Sync(weight);
        s.Sync(sequenceTextKeys);
        s.Sync(cycleType);
        s.Sync(frequency);
        if (v <= V10_4_0_1)
            s.Sync(phase);
        s.Sync(startTime);
        s.Sync(stopTime);
        if (v == V10_1_0_106)
            s.SyncBool(playBackwards);
        s.Sync(manager);
        s.SyncString(sequenceAccumRootName);
    }
    if (v >= V20_3_0_8)
        s.Sync(accumFlags);
    if (v >= V10_1_0_113 && v <= V20_1_0_0)
        s.Sync(stringPalette);
    // BS versions 24 to 28 store a single notes link; above 28 they store a 16-bit counted array
    // of links.
    if (v >= V20_2_0_7 && bs >= 24 && bs <= 28)
        s.Sync(animNotes);
    if (v >= V20_2_0_7 && bs > 28)
        s.SyncCounted<uint16_t>(animNoteArrays, "Anim Note Arrays");
}

void NiStringPalette::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.SyncSizedString(palette);
    // The palette's length follows its text. On reading it goes into a local and is not kept; on
    // writing it is taken from the palette.
    uint32_t length = s.CountOf<uint32_t>(palette, "Palette");
    s.Sync(length);
}

void BSAnimNotes::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.SyncCounted<uint16_t>(animNotes, "Anim Notes");
}

void BSAnimNote::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(type);
    s.Sync(time);
    // type is synced first because it picks the trailing fields: 1 adds arm, 2 adds gain and
    // state, and any other value adds nothing.
    if (type == 1)
        s.Sync(arm);
    if (type == 2) {
        s.Sync(gain);
        s.Sync(state);
    }
}

void NiDefaultAVObjectPalette::Sync(NifStream& s)
{
    NiAVObjectPalette::Sync(s);
    s.Sync(scene);
    // The 8 matches the smallest entry: a 32-bit string length plus a 32-bit link.
    s.SyncCounted<uint32_t>(objects, 8, "Objs", [](NifStream& st, AVObject& object) {
        st.SyncSizedString(object.name);
        st.Sync(object.object);
    });
}

// ---- interpolators ---------------------------------------------------------

void QuatTransform::Sync(NifStream& s)
{
    s.Sync(translation);
    s.Sync(rotation);
    s.Sync(scale);
    if (s.Version() <= V10_1_0_109)
        for (bool& valid : trsValid)
            s.SyncBool(valid);
}

void NiFloatInterpolator::Sync(NifStream& s)
{
    NiKeyBasedInterpolator::Sync(s);
    s.Sync(value);
    s.Sync(data);
}

void NiPoint3Interpolator::Sync(NifStream& s)
{
    NiKeyBasedInterpolator::Sync(s);
    s.Sync(value);
    s.Sync(data);
}

void NiBoolInterpolator::Sync(NifStream& s)
{
    NiKeyBasedInterpolator::Sync(s);
    if (s.Version() <= V4_0_0_2) {
        uint32_t wide = value;
        s.Sync(wide);
        value = static_cast<uint8_t>(wide);
    } else {
        s.Sync(value);
    }
    s.Sync(data);
}

void NiTransformInterpolator::Sync(NifStream& s)
{
    NiKeyBasedInterpolator::Sync(s);
    transform.Sync(s);
    s.Sync(data);
}

void InterpBlendItem::Sync(NifStream& s)
{
    s.Sync(interpolator);
    s.Sync(weight);
    s.Sync(normalizedWeight);
    if (s.Version() <= V10_1_0_109) {
        s.Sync(priority);
    } else {
        uint8_t small = static_cast<uint8_t>(priority);
        s.Sync(small);
        priority = small;
    }
    s.Sync(easeSpinner);
}

void NiBlendInterpolator::Sync(NifStream& s)
{
    NiInterpolator::Sync(s);
    const uint32_t v = s.Version();

    if (v >= V10_1_0_112) {
        s.Sync(flags);
        uint8_t size = s.CountOf<uint8_t>(items, "Interp Array Items");
        s.Sync(size);
        s.Sync(weightThreshold);
        if ((flags & 1) == 0) {
            uint8_t count = static_cast<uint8_t>(interpCount);
            uint8_t index = static_cast<uint8_t>(singleIndex);
            int8_t high = static_cast<int8_t>(highPriority);
            int8_t nextHigh = static_cast<int8_t>(nextHighPriority);
            s.Sync(count);
            s.Sync(index);
            s.Sync(high);
            s.Sync(nextHigh);
            s.Sync(singleTime);
            s.Sync(highWeightsSum);
            s.Sync(nextHighWeightsSum);
            s.Sync(highEaseSpinner);
            s.SyncArray(items, size, "Interp Array Items");
            if (s.IsReading()) {
                interpCount = count;
                singleIndex = index;
                highPriority = high;
                nextHighPriority = nextHigh;
            }
        } else if (s.IsReading()) {
            items.clear();
        }
        return;
    }

    if (v <= V10_1_0_109) {
        uint16_t size = s.CountOf<uint16_t>(items, "Interp Array Items");
        s.Sync(size);
        s.Sync(arrayGrowBy);
        s.SyncArray(items, size, "Interp Array Items");
    } else {
        uint8_t size = s.CountOf<uint8_t>(items, "Interp Array Items");
        s.Sync(size);
        s.SyncArray(items, size, "Interp Array Items");
    }
    if (v <= V10_1_0_111) {
        s.SyncBool(managerControlled);
        s.Sync(weightThreshold);
        s.SyncBool(onlyUseHighestWeight);
    }
    if (v <= V10_1_0_109) {
        s.Sync(interpCount);
        s.Sync(singleIndex);
    } else {
        uint8_t count = static_cast<uint8_t>(interpCount);
        uint8_t index = static_cast<uint8_t>(singleIndex);
        s.Sync(count);
        s.Sync(index);
        interpCount = count;
        singleIndex = index;
    }
    if (v >= V10_1_0_108)
        s.Sync(singleInterpolator);
    if (v >= V10_1_0_108)
        s.Sync(singleTime);
    if (v <= V10_1_0_109) {
        s.Sync(highPriority);
        s.Sync(nextHighPriority);
    } else {
        int8_t high = static_cast<int8_t>(highPriority);
        int8_t nextHigh = static_cast<int8_t>(nextHighPriority);
        s.Sync(high);
        s.Sync(nextHigh);
        highPriority = high;
        nextHighPriority = nextHigh;
    }
}

void NiBlendFloatInterpolator::Sync(NifStream& s)
{
    NiBlendInterpolator::Sync(s);
    s.Sync(value);
}

void NiBlendPoint3Interpolator::Sync(NifStream& s)
{
    NiBlendInterpolator::Sync(s);
    s.Sync(value);
}

void NiBlendBoolInterpolator::Sync(NifStream& s)
{
    NiBlendInterpolator::Sync(s);
    s.Sync(value);
}

void NiBlendTransformInterpolator::Sync(NifStream& s)
{
    NiBlendInterpolator::Sync(s);
    // The blended transform value is stored only up to 10.1.0.109.
    if (s.Version() <= V10_1_0_109)
        value.Sync(s);
}

// ---- key data --------------------------------------------------------------

void NiFloatData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    SyncKeyGroup(s, data, "Data");
}

void NiPosData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    SyncKeyGroup(s, data, "Data");
}

void NiBoolData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    SyncKeyGroup(s, data, "Data");
}

void NiKeyframeData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    // Rotation keys come before translations and scales, matching file order.
    SyncRotationKeys(s, rotationType, quaternionKeys, numXYZRotationKeys, &order, xyzRotations);
    SyncKeyGroup(s, translations, "Translations");
    SyncKeyGroup(s, scales, "Scales");
}

void NiVisData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    uint32_t count = s.CountOf<uint32_t>(keys, "Keys");
    s.Sync(count);
    // No key type is synced here; every key is handled as LINEAR_KEY.
    SyncKeys(s, keys, count, LINEAR_KEY, "Keys");
}

} // namespace nif

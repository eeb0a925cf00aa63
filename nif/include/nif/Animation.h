/*
 * Declarations of the NIF animation blocks: time controllers, the sequences and palettes a
 * controller manager plays, interpolators, and the key data they point at. Most classes add only
 * fields and declare a Sync override on a NifStream, and the blocks link to each other through Ref
 * and Weak fields rather than holding each other by value. Links that point back up the tree are
 * Weak: a sequence to its manager, a palette to its scene and objects, and a multi-target
 * controller to its extra targets. A sequence lists ControlledBlocks, and each block names an
 * interpolator and a controller. Many fields exist only for some file versions, and those versions
 * are noted on the fields.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "nif/Controllers.h"
#include "nif/Types.h"

namespace nif {

// Forward declarations let the Ref and Weak fields below name these types. NiAVObject and
// NiTextKeyExtraData are not defined in this header; the rest are defined further down.
class NiAVObject;
class NiTextKeyExtraData;
class NiFloatData;
class NiPosData;
class NiBoolData;
class NiKeyframeData;
class NiTransformData;
class NiVisData;
class NiControllerManager;
class NiControllerSequence;
class NiDefaultAVObjectPalette;
class NiStringPalette;
class BSAnimNotes;
class BSAnimNote;

// ---- controllers -----------------------------------------------------------

// Animates a transform from keyframes (`Data` up to 10.1.0.103).
class NiKeyframeController : public NiSingleInterpController {
    NIF_DECLARE_TYPE(NiKeyframeController)
public:
    void Sync(NifStream& s) override;
    Ref<NiKeyframeData> data;
};

// Adds no fields and no Sync override, so it keeps NiKeyframeController's data link and
// serialisation and differs only as a registered type.
class NiTransformController : public NiKeyframeController {
    NIF_DECLARE_TYPE(NiTransformController)
};

// Animates the transforms of several objects.
class NiMultiTargetTransformController : public NiInterpController {
    NIF_DECLARE_TYPE(NiMultiTargetTransformController)
public:
    void Sync(NifStream& s) override;
    std::vector<Weak<NiAVObject>> extraTargets;
};

// NiFloatInterpController, NiBoolInterpController and NiPoint3InterpController declare no Sync of
// their own, so a call reaches the nearest base override. They serve as typed bases for the shader
// and visibility controllers below.
class NiFloatInterpController : public NiSingleInterpController {
    NIF_DECLARE_TYPE(NiFloatInterpController)
};

class NiBoolInterpController : public NiSingleInterpController {
    NIF_DECLARE_TYPE(NiBoolInterpController)
};

class NiPoint3InterpController : public NiSingleInterpController {
    NIF_DECLARE_TYPE(NiPoint3InterpController)
};

// Animates visibility (`Data` up to 10.1.0.103).
class NiVisController : public NiBoolInterpController {
    NIF_DECLARE_TYPE(NiVisController)
public:
    void Sync(NifStream& s) override;
    Ref<NiVisData> data;
};

// Base of the extra-data controllers.
class NiExtraDataController : public NiSingleInterpController {
    NIF_DECLARE_TYPE(NiExtraDataController)
public:
    void Sync(NifStream& s) override;
    std::string extraDataName; // 10.2.0.0 and later
};

class NiFloatExtraDataController : public NiExtraDataController {
    NIF_DECLARE_TYPE(NiFloatExtraDataController)
public:
    void Sync(NifStream& s) override;
    // Both unknown fields are kept as raw bytes so that old files keep them unchanged.
    std::array<uint8_t, 7> unknownBytes{};     // up to 10.1.0.0
    std::vector<uint8_t> unknownExtraBytes;    // up to 10.1.0.0
    Ref<NiFloatData> data;                     // up to 10.1.0.103
};

class BSNiAlphaPropertyTestRefController : public NiFloatInterpController {
    NIF_DECLARE_TYPE(BSNiAlphaPropertyTestRefController)
};

class BSLightingShaderPropertyFloatController : public NiFloatInterpController {
    NIF_DECLARE_TYPE(BSLightingShaderPropertyFloatController)
public:
    void Sync(NifStream& s) override;
    uint32_t controlledVariable = 0;
};

class BSLightingShaderPropertyColorController : public NiPoint3InterpController {
    NIF_DECLARE_TYPE(BSLightingShaderPropertyColorController)
public:
    void Sync(NifStream& s) override;
    uint32_t controlledColor = 0;
};

class BSEffectShaderPropertyFloatController : public NiFloatInterpController {
    NIF_DECLARE_TYPE(BSEffectShaderPropertyFloatController)
public:
    void Sync(NifStream& s) override;
    uint32_t controlledVariable = 0;
};

class BSEffectShaderPropertyColorController : public NiPoint3InterpController {
    NIF_DECLARE_TYPE(BSEffectShaderPropertyColorController)
public:
    void Sync(NifStream& s) override;
    uint32_t controlledColor = 0;
};

// Trails a bone behind an actor.
class BSLagBoneController : public NiTimeController {
    NIF_DECLARE_TYPE(BSLagBoneController)
public:
    void Sync(NifStream& s) override;
    // The defaults apply until Sync fills the fields from a stream.
    float linearVelocity = 3.0f;
    float linearRotation = 1.0f;
    float maximumDistance = 400.0f;
};

// Skeleton blend controller.
class bhkBlendController : public NiTimeController {
    NIF_DECLARE_TYPE(bhkBlendController)
public:
    void Sync(NifStream& s) override;
    uint32_t keys = 0;
};

// Plays the animation sequences of a branch of the scene.
class NiControllerManager : public NiTimeController {
    NIF_DECLARE_TYPE(NiControllerManager)
public:
    void Sync(NifStream& s) override;
    // The manager holds its sequences by Ref, and each NiControllerSequence points back through a
    // Weak manager. Ownership therefore runs one way only.
    bool cumulative = false;
    std::vector<Ref<NiControllerSequence>> controllerSequences;
    Ref<NiDefaultAVObjectPalette> objectPalette;
};

// ---- sequences -------------------------------------------------------------

// `ControlledBlock`: one animated object of a sequence.
struct ControlledBlock {
    // A compile-time constant that code outside this header can read without an instance.
    // InterpBlendItem has one with the same name.
    static constexpr size_t kMinFileSize = 4;

    std::string targetName;              // up to 10.1.0.103
    Ref<NiInterpolator> interpolator;    // 10.1.0.106 and later
    Ref<NiTimeController> controller;
    uint8_t priority = 0;                // Bethesda, 10.1.0.106 and later
    // Each name appears both as a string and as an offset. The offsets belong with stringPalette,
    // whose palette text holds the names separated by NUL characters.
    std::string nodeName;                // 20.1.0.1 and later
    std::string propertyType;
    std::string controllerType;
    std::string controllerId;
    std::string interpolatorId;
    Ref<NiStringPalette> stringPalette;  // 10.2.0.0 to 20.1.0.0, with offsets
    uint32_t nodeNameOffset = 0;
    uint32_t propertyTypeOffset = 0;
    uint32_t controllerTypeOffset = 0;
    uint32_t controllerIdOffset = 0;
    uint32_t interpolatorIdOffset = 0;

    void Sync(NifStream& s);
};

class NiSequence : public NiObject {
    NIF_DECLARE_TYPE(NiSequence)
public:
    void Sync(NifStream& s) override;
    std::string name;
    std::string accumRootName;         // up to 10.1.0.103
    Ref<NiTextKeyExtraData> textKeys;  // up to 10.1.0.103
    uint32_t arrayGrowBy = 1;          // 10.1.0.106 and later
    std::vector<ControlledBlock> controlledBlocks;
};

class NiControllerSequence : public NiSequence {
    NIF_DECLARE_TYPE(NiControllerSequence)
public:
    void Sync(NifStream& s) override;
    float weight = 1.0f;
    Ref<NiTextKeyExtraData> sequenceTextKeys; // `Text Keys`, 10.1.0.106 and later
    uint32_t cycleType = 2;                   // CYCLE_CLAMP
    float frequency = 1.0f;
    float phase = 0;
    // startTime begins at kFloatMax and stopTime at -kFloatMax. Until a stream sets them, the
    // start therefore lies after the stop.
    float startTime = kFloatMax;
    float stopTime = -kFloatMax;
    bool playBackwards = false;
    Weak<NiControllerManager> manager;
    std::string sequenceAccumRootName;        // `Accum Root Name`, 10.1.0.106 and later
    uint32_t accumFlags = 0x40;               // 20.3.0.8 and later
    Ref<NiStringPalette> stringPalette;       // 10.1.0.113 to 20.1.0.0
    // animNotes and animNoteArrays cover different Bethesda stream ranges (24 to 28, and above
    // 28), so a file's stream picks one of them.
    Ref<BSAnimNotes> animNotes;               // Bethesda streams 24 to 28
    std::vector<Ref<BSAnimNotes>> animNoteArrays; // Bethesda streams above 28
};

// A palette of names used by sequences.
class NiStringPalette : public NiObject {
    NIF_DECLARE_TYPE(NiStringPalette)
public:
    void Sync(NifStream& s) override;
    std::string palette; // `\0`-separated names
};

class BSAnimNotes : public NiObject {
    NIF_DECLARE_TYPE(BSAnimNotes)
public:
    void Sync(NifStream& s) override;
    std::vector<Ref<BSAnimNote>> animNotes;
};

class BSAnimNote : public NiObject {
    NIF_DECLARE_TYPE(BSAnimNote)
public:
    void Sync(NifStream& s) override;
    uint32_t type = 0;
    float time = 0;
    uint32_t arm = 0;   // type 1
    float gain = 0;     // type 2
    uint32_t state = 0; // type 2
};

// Looks up scene objects by name.
class NiAVObjectPalette : public NiObject {
    NIF_DECLARE_TYPE(NiAVObjectPalette)
};

class NiDefaultAVObjectPalette : public NiAVObjectPalette {
    NIF_DECLARE_TYPE(NiDefaultAVObjectPalette)
public:
    void Sync(NifStream& s) override;
    // Pairs each name with a Weak link to its object; the names are stored as given.
    struct AVObject {
        std::string name;
        Weak<NiAVObject> object;
    };
    Weak<NiAVObject> scene;
    std::vector<AVObject> objects;
};

// ---- interpolators ---------------------------------------------------------

// `NiQuatTransform`.
struct QuatTransform {
    Vector3 translation;
    Quaternion rotation;
    float scale = 1.0f;
    // Three flags, present only up to 10.1.0.109.
    std::array<bool, 3> trsValid{}; // up to 10.1.0.109

    void Sync(NifStream& s);
};

class NiKeyBasedInterpolator : public NiInterpolator {
    NIF_DECLARE_TYPE(NiKeyBasedInterpolator)
};

class NiFloatInterpolator : public NiKeyBasedInterpolator {
    NIF_DECLARE_TYPE(NiFloatInterpolator)
public:
    void Sync(NifStream& s) override;
    // Each of the four key-based interpolators pairs a direct value with a Ref to key data. The
    // direct value starts at -kFloatMax, or at 2 for the bool form.
    float value = -kFloatMax;
    Ref<NiFloatData> data;
};

class NiPoint3Interpolator : public NiKeyBasedInterpolator {
    NIF_DECLARE_TYPE(NiPoint3Interpolator)
public:
    void Sync(NifStream& s) override;
    Vector3 value{-kFloatMax, -kFloatMax, -kFloatMax};
    Ref<NiPosData> data;
};

class NiBoolInterpolator : public NiKeyBasedInterpolator {
    NIF_DECLARE_TYPE(NiBoolInterpolator)
public:
    void Sync(NifStream& s) override;
    uint8_t value = 2; // a `bool` field that holds 2 for "not set"
    Ref<NiBoolData> data;
};

class NiTransformInterpolator : public NiKeyBasedInterpolator {
    NIF_DECLARE_TYPE(NiTransformInterpolator)
public:
    void Sync(NifStream& s) override;
    QuatTransform transform;
    Ref<NiTransformData> data;
};

// `InterpBlendItem`.
struct InterpBlendItem {
    // Like ControlledBlock::kMinFileSize, this is a per-item constant available without an
    // instance.
    static constexpr size_t kMinFileSize = 13;

    Ref<NiInterpolator> interpolator;
    float weight = 0;
    float normalizedWeight = 0;
    int32_t priority = 0;
    float easeSpinner = 0;

    void Sync(NifStream& s);
};

// Blends the results of several interpolators.
class NiBlendInterpolator : public NiInterpolator {
    NIF_DECLARE_TYPE(NiBlendInterpolator)
public:
    void Sync(NifStream& s) override;
    uint8_t flags = 0;                   // 10.1.0.112 and later; bit 0: manager controlled
    uint16_t arrayGrowBy = 0;            // up to 10.1.0.109
    float weightThreshold = 0;
    uint16_t interpCount = 0;
    // interpCount is 16-bit, so it is at most 65535 and valid indices run from 0 to 65534. The
    // default 0xFFFF is never one of them.
    uint16_t singleIndex = 0xFFFF;
    // Both priorities start at the lowest int32_t, so any real priority compares above them.
    int32_t highPriority = INT32_MIN;
    int32_t nextHighPriority = INT32_MIN;
    float singleTime = -kFloatMax;
    float highWeightsSum = -kFloatMax;
    float nextHighWeightsSum = -kFloatMax;
    float highEaseSpinner = -kFloatMax;
    // items is a vector sized at run time, while interpCount is a separate 16-bit field.
    std::vector<InterpBlendItem> items;
    bool managerControlled = false;      // up to 10.1.0.111
    bool onlyUseHighestWeight = false;   // up to 10.1.0.111
    Ref<NiInterpolator> singleInterpolator; // 10.1.0.108 to 10.1.0.111
};

class NiBlendFloatInterpolator : public NiBlendInterpolator {
    NIF_DECLARE_TYPE(NiBlendFloatInterpolator)
public:
    void Sync(NifStream& s) override;
    float value = -kFloatMax;
};

class NiBlendPoint3Interpolator : public NiBlendInterpolator {
    NIF_DECLARE_TYPE(NiBlendPoint3Interpolator)
public:
    void Sync(NifStream& s) override;
    Vector3 value{-kFloatMax, -kFloatMax, -kFloatMax};
};

class NiBlendBoolInterpolator : public NiBlendInterpolator {
    NIF_DECLARE_TYPE(NiBlendBoolInterpolator)
public:
    void Sync(NifStream& s) override;
    // Uses the same default of 2 as NiBoolInterpolator::value, in a uint8_t so that the value can
    // exceed 1.
    uint8_t value = 2;
};

class NiBlendTransformInterpolator : public NiBlendInterpolator {
    NIF_DECLARE_TYPE(NiBlendTransformInterpolator)
public:
    void Sync(NifStream& s) override;
    QuatTransform value; // up to 10.1.0.109
};

// ---- key data --------------------------------------------------------------

class NiFloatData : public NiObject {
    NIF_DECLARE_TYPE(NiFloatData)
public:
    void Sync(NifStream& s) override;
    KeyGroup<float> data;
};

class NiPosData : public NiObject {
    NIF_DECLARE_TYPE(NiPosData)
public:
    void Sync(NifStream& s) override;
    KeyGroup<Vector3> data;
};

class NiBoolData : public NiObject {
    NIF_DECLARE_TYPE(NiBoolData)
public:
    void Sync(NifStream& s) override;
    KeyGroup<uint8_t> data;
};

// Rotation, translation and scale keys.
class NiKeyframeData : public NiObject {
    NIF_DECLARE_TYPE(NiKeyframeData)
public:
    void Sync(NifStream& s) override;
    // rotationType decides which rotation storage applies. quaternionKeys is used unless it equals
    // XYZ_ROTATION_KEY, in which case numXYZRotationKeys, order and the three xyzRotations groups
    // are used instead.
    uint32_t rotationType = LINEAR_KEY;
    std::vector<QuatKey> quaternionKeys;   // unless XYZ_ROTATION_KEY
    uint32_t numXYZRotationKeys = 1;       // `Num Rotation Keys` with XYZ_ROTATION_KEY
    float order = 0;                       // XYZ_ROTATION_KEY, up to 10.1.0.0
    std::array<KeyGroup<float>, 3> xyzRotations; // XYZ_ROTATION_KEY
    KeyGroup<Vector3> translations;
    KeyGroup<float> scales;
};

// Inherits every NiKeyframeData field and its Sync, and differs only as a registered type.
class NiTransformData : public NiKeyframeData {
    NIF_DECLARE_TYPE(NiTransformData)
};

// Visibility keys (replaced by NiBoolData in newer files).
class NiVisData : public NiObject {
    NIF_DECLARE_TYPE(NiVisData)
public:
    void Sync(NifStream& s) override;
    // Each key holds a uint8_t, the same element type that NiBoolData's KeyGroup uses.
    std::vector<Key<uint8_t>> keys;
};

} // namespace nif

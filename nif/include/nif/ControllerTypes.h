/*
 * Declares the animation blocks of a NIF stream: controllers that drive an object over time, the
 * key data blocks they read, interpolators, and B-spline control data. Each class adds fields to
 * its base and overrides Sync, which takes a NifStream; the version ranges beside fields name the
 * stream versions that carry them. Ref fields link to blocks this one holds, while Weak fields
 * name blocks, such as nodes, bones and shapes, without holding them. Controllers link to data
 * blocks or interpolators, interpolators link to data blocks, and the B-spline interpolators link
 * to both NiBSplineData and NiBSplineBasisData. Classes with no Sync of their own have exactly the
 * stream layout of their base.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "nif/Animation.h"
#include "nif/Controllers.h"
#include "nif/Scene.h"
#include "nif/Types.h"

namespace nif {

// Named here only, so the fields below can hold Ref and Weak links to these types without their
// full definitions.
class NiBone;
class NiColorData;
class NiImage;
class NiMorphData;
class NiNode;
class NiSourceTexture;
class NiSkinInstance;
class NiTriBasedGeom;
class NiUVData;
class NiBSplineData;
class NiBSplineBasisData;

// ---- controllers -----------------------------------------------------------

// Animates the texture coordinates of a shape.
class NiUVController : public NiTimeController {
    NIF_DECLARE_TYPE(NiUVController)
public:
    void Sync(NifStream& s) override;
    uint16_t textureSet = 0;
    // Keys of this controller, laid out as the four groups of NiUVData.
    Ref<NiUVData> data;
};

// `MorphWeight`: an interpolator of a morph and its weight.
struct MorphWeight {
    // 8 bytes is the smallest stream size of one entry: a 4-byte block link plus the 4-byte float
    // weight.
    static constexpr size_t kMinFileSize = 8;
    Ref<NiInterpolator> interpolator;
    float weight = 0;
    void Sync(NifStream& s);
};

// Blends morph targets of a shape.
class NiGeomMorpherController : public NiInterpController {
    NIF_DECLARE_TYPE(NiGeomMorpherController)
public:
    void Sync(NifStream& s) override;
    uint16_t morpherFlags = 0;                      // 10.0.1.2 and later
    Ref<NiMorphData> data;
    uint8_t alwaysUpdate = 0;                       // 4.0.0.2 and later
    std::vector<Ref<NiInterpolator>> interpolators; // 10.1.0.106 to 20.0.0.5
    std::vector<MorphWeight> interpolatorWeights;   // 20.1.0.3 and later
    std::vector<uint32_t> unknownInts;              // 10.2.0.0 to 20.0.0.5, Bethesda
};

// No Sync override, so its stream layout is exactly that of NiInterpController.
class NiMorphController : public NiInterpController {
    NIF_DECLARE_TYPE(NiMorphController)
};

class NiMorpherController : public NiInterpController {
    NIF_DECLARE_TYPE(NiMorpherController)
public:
    void Sync(NifStream& s) override;
    Ref<NiMorphData> data;
};

// Animates the alpha of a material (`Data` up to 10.1.0.103).
class NiAlphaController : public NiFloatInterpController {
    NIF_DECLARE_TYPE(NiAlphaController)
public:
    void Sync(NifStream& s) override;
    Ref<NiFloatData> data;
};

// Flips through a list of textures.
class NiFlipController : public NiFloatInterpController {
    NIF_DECLARE_TYPE(NiFlipController)
public:
    void Sync(NifStream& s) override;
    uint32_t textureSlot = 0;
    float accumTime = 0; // 3.3.0.13 to 10.1.0.103
    float delta = 0;     // up to 10.1.0.103
    std::vector<Ref<NiSourceTexture>> sources; // 3.3.0.13 and later
    std::vector<Ref<NiImage>> images;          // up to 3.1
};

// Animates a colour of a material.
class NiMaterialColorController : public NiPoint3InterpController {
    NIF_DECLARE_TYPE(NiMaterialColorController)
public:
    void Sync(NifStream& s) override;
    uint16_t targetColor = 0; // 10.1.0.0 and later
    Ref<NiPosData> data;      // up to 10.1.0.103
};

// Animates a colour of a light.
class NiLightColorController : public NiPoint3InterpController {
    NIF_DECLARE_TYPE(NiLightColorController)
public:
    void Sync(NifStream& s) override;
    uint16_t targetColor = 0; // 10.1.0.0 and later
    Ref<NiPosData> data;      // up to 10.1.0.103
};

// Adds no fields and no Sync, so it reads and writes only the NiFloatInterpController layout;
// NiLightIntensityController below is the same.
class NiLightDimmerController : public NiFloatInterpController {
    NIF_DECLARE_TYPE(NiLightDimmerController)
};

class NiLightIntensityController : public NiFloatInterpController {
    NIF_DECLARE_TYPE(NiLightIntensityController)
};

class NiTextureTransformController : public NiFloatInterpController {
    NIF_DECLARE_TYPE(NiTextureTransformController)
public:
    void Sync(NifStream& s) override;
    bool shaderMap = false;
    uint32_t textureSlot = 0;
    uint32_t operation = 0;
    Ref<NiFloatData> data; // up to 10.1.0.103
};

// Turns its target towards another object.
class NiLookAtController : public NiTimeController {
    NIF_DECLARE_TYPE(NiLookAtController)
public:
    void Sync(NifStream& s) override;
    uint16_t lookAtFlags = 0; // 10.1.0.0 and later
    // Weak, so this controller does not hold the node it turns towards; the node must be held by
    // some Ref elsewhere for the link to stay valid.
    Weak<NiNode> lookAt;
};

class NiRollController : public NiSingleInterpController {
    NIF_DECLARE_TYPE(NiRollController)
public:
    void Sync(NifStream& s) override;
    Ref<NiFloatData> data;
};

// Moves its target along a path.
class NiPathController : public NiTimeController {
    NIF_DECLARE_TYPE(NiPathController)
public:
    void Sync(NifStream& s) override;
    uint16_t pathFlags = 0; // 10.1.0.0 and later
    int32_t bankDir = 1;
    float maxBankAngle = 0;
    float smoothing = 0;
    int16_t followAxis = 0;
    Ref<NiPosData> pathData;
    Ref<NiFloatData> percentData;
};

// `OldSkinData`: one vertex of a bone of the oldest skinned shapes.
struct OldSkinData {
    float vertexWeight = 0;
    uint16_t vertexIndex = 0;
    Vector3 unknownVector;
    // Defaulted, so two entries are equal only when weight, index and vector all match, with the
    // floats compared by ==.
    friend bool operator==(const OldSkinData&, const OldSkinData&) = default;
};

// Skinning of the oldest files.
class NiTriShapeSkinController : public NiTimeController {
    NIF_DECLARE_TYPE(NiTriShapeSkinController)
public:
    void Sync(NifStream& s) override;
    // One bone and the vertices it moves; the bone link is weak, so the controller holds only the
    // vertex lists, not the bones.
    struct Bone {
        Weak<NiBone> bone;
        std::vector<OldSkinData> vertices;
    };
    std::vector<Bone> bones;
};

// `SkinInfo`.
struct SkinInfo {
    // 8 bytes is two 4-byte block links: the weak one to the shape and the one to its skin
    // instance.
    static constexpr size_t kMinFileSize = 8;
    Weak<NiTriBasedGeom> shape;
    Ref<NiSkinInstance> skinInstance;
    void Sync(NifStream& s);
};

// Switches bones and shapes by level of detail.
class NiBoneLODController : public NiTimeController {
    NIF_DECLARE_TYPE(NiBoneLODController)
public:
    void Sync(NifStream& s) override;
    uint32_t lod = 0;
    uint32_t numNodeGroups = 0;
    // The outer list holds one group of weak node links per level of detail, so the controller
    // does not hold the nodes it switches.
    std::vector<std::vector<Weak<NiNode>>> nodeGroups;      // one per LOD
    std::vector<std::vector<SkinInfo>> shapeGroups1;       // 4.2.2.0 and later
    std::vector<Ref<NiTriBasedGeom>> shapeGroups2;
};

// Adds no fields and no Sync, so its layout is that of NiExtraDataController.
class NiColorExtraDataController : public NiExtraDataController {
    NIF_DECLARE_TYPE(NiColorExtraDataController)
};

class NiFloatsExtraDataController : public NiExtraDataController {
    NIF_DECLARE_TYPE(NiFloatsExtraDataController)
public:
    void Sync(NifStream& s) override;
    int32_t floatsExtraDataIndex = 0;
    Ref<NiFloatData> data; // up to 10.1.0.103
};

class NiFloatsExtraDataPoint3Controller : public NiExtraDataController {
    NIF_DECLARE_TYPE(NiFloatsExtraDataPoint3Controller)
public:
    void Sync(NifStream& s) override;
    int32_t floatsExtraDataIndex = 0;
};

// A sequence kept inside an NiKeyframeManager.
struct KeyframeSequence {
    // 17 bytes is two 4-byte string lengths with both strings empty, the 1-byte unknownByte, a
    // 4-byte text-key link and a 4-byte count of controlled blocks.
    static constexpr size_t kMinFileSize = 17;
    std::string name;
    std::string accumRootName;
    uint8_t unknownByte = 0;
    Ref<NiTextKeyExtraData> textKeys;
    std::vector<ControlledBlock> controlledBlocks;
    void Sync(NifStream& s);
};

// Plays keyframe sequences; NetImmerse 4 only.
class NiKeyframeManager : public NiTimeController {
    NIF_DECLARE_TYPE(NiKeyframeManager)
public:
    void Sync(NifStream& s) override;
    std::vector<KeyframeSequence> sequences;
};

// Root of Morrowind's .kf animation files.
class NiSequenceStreamHelper : public NiObjectNET {
    // No fields and no Sync, so it is read exactly as NiObjectNET.
    NIF_DECLARE_TYPE(NiSequenceStreamHelper)
};

// ---- key data --------------------------------------------------------------

// Texture coordinate keys: U and V translation, then U and V tiling.
class NiUVData : public NiObject {
    NIF_DECLARE_TYPE(NiUVData)
public:
    void Sync(NifStream& s) override;
    // Index 0 and 1 hold U and V translation, 2 and 3 U and V tiling; the array always keeps all
    // four groups, even when one has no keys.
    std::array<KeyGroup<float>, 4> uvGroups;
};

// `Morph`: one target shape of a morph.
struct Morph {
    std::string frameName;    // 10.1.0.106 and later
    uint32_t interpolation = LINEAR_KEY; // with the keys, up to 10.1.0.0
    std::vector<Key<float>> keys;
    // Read only inside its version range and never for Bethesda streams.
    float legacyWeight = 0;   // 10.1.0.104 to 20.1.0.2, not Bethesda
    std::vector<Vector3> vectors;
};

// Morph targets of a shape.
class NiMorphData : public NiObject {
    NIF_DECLARE_TYPE(NiMorphData)
public:
    void Sync(NifStream& s) override;
    uint8_t relativeTargets = 1;
    std::vector<Morph> morphs; // every morph has the same number of vectors
};

class NiColorData : public NiObject {
    NIF_DECLARE_TYPE(NiColorData)
public:
    void Sync(NifStream& s) override;
    KeyGroup<Color4> data;
};

// Rotation keys.
class NiRotData : public NiObject {
    NIF_DECLARE_TYPE(NiRotData)
public:
    void Sync(NifStream& s) override;
    // Picks the storage: with XYZ_ROTATION_KEY the keys live in the three float groups of
    // xyzRotations, one per axis, and otherwise in quaternionKeys.
    uint32_t rotationType = LINEAR_KEY;
    std::vector<QuatKey> quaternionKeys;   // unless XYZ_ROTATION_KEY
    uint32_t numXYZRotationKeys = 1;       // `Num Rotation Keys` with XYZ_ROTATION_KEY
    std::array<KeyGroup<float>, 3> xyzRotations;
};

// ---- interpolators ---------------------------------------------------------

class NiColorInterpolator : public NiKeyBasedInterpolator {
    NIF_DECLARE_TYPE(NiColorInterpolator)
public:
    void Sync(NifStream& s) override;
    // Each channel starts at -kFloatMax, the same default the B-spline interpolators below give
    // their value fields.
    Color4 value{-kFloatMax, -kFloatMax, -kFloatMax, -kFloatMax};
    Ref<NiColorData> data;
};

class NiPathInterpolator : public NiKeyBasedInterpolator {
    NIF_DECLARE_TYPE(NiPathInterpolator)
public:
    void Sync(NifStream& s) override;
    uint16_t flags = 3;
    int32_t bankDir = 1;
    float maxBankAngle = 0;
    float smoothing = 0;
    int16_t followAxis = 0;
    Ref<NiPosData> pathData;
    Ref<NiFloatData> percentData;
};

// Adds no fields and no Sync, so it has the layout of NiBoolInterpolator.
class NiBoolTimelineInterpolator : public NiBoolInterpolator {
    NIF_DECLARE_TYPE(NiBoolTimelineInterpolator)
};

class NiLookAtInterpolator : public NiInterpolator {
    NIF_DECLARE_TYPE(NiLookAtInterpolator)
public:
    void Sync(NifStream& s) override;
    uint16_t flags = 0;
    Weak<NiNode> lookAt;
    std::string lookAtName;
    QuatTransform transform; // up to 20.4.0.12
    Ref<NiPoint3Interpolator> translation;
    Ref<NiFloatInterpolator> roll;
    Ref<NiFloatInterpolator> scale;
};

// Interpolators over B-spline control points.
class NiBSplineInterpolator : public NiInterpolator {
    NIF_DECLARE_TYPE(NiBSplineInterpolator)
public:
    void Sync(NifStream& s) override;
    // Start defaults to kFloatMax and stop to -kFloatMax, so a new interpolator's range has its
    // start after its stop until both are set.
    float startTime = kFloatMax;
    float stopTime = -kFloatMax;
    Ref<NiBSplineData> splineData;
    Ref<NiBSplineBasisData> basisData;
};

class NiBSplineFloatInterpolator : public NiBSplineInterpolator {
    NIF_DECLARE_TYPE(NiBSplineFloatInterpolator)
public:
    void Sync(NifStream& s) override;
    float value = -kFloatMax;
    uint32_t handle = 0xFFFF;
};

class NiBSplineCompFloatInterpolator : public NiBSplineFloatInterpolator {
    NIF_DECLARE_TYPE(NiBSplineCompFloatInterpolator)
public:
    void Sync(NifStream& s) override;
    // Each Comp subclass adds an offset and a half range per channel to the fields of its parent,
    // all defaulting to kFloatMax.
    float floatOffset = kFloatMax;
    float floatHalfRange = kFloatMax;
};

class NiBSplinePoint3Interpolator : public NiBSplineInterpolator {
    NIF_DECLARE_TYPE(NiBSplinePoint3Interpolator)
public:
    void Sync(NifStream& s) override;
    Vector3 value{-kFloatMax, -kFloatMax, -kFloatMax};
    uint32_t handle = 0xFFFF;
};

class NiBSplineCompPoint3Interpolator : public NiBSplinePoint3Interpolator {
    NIF_DECLARE_TYPE(NiBSplineCompPoint3Interpolator)
public:
    void Sync(NifStream& s) override;
    float positionOffset = kFloatMax;
    float positionHalfRange = kFloatMax;
};

class NiBSplineTransformInterpolator : public NiBSplineInterpolator {
    NIF_DECLARE_TYPE(NiBSplineTransformInterpolator)
public:
    void Sync(NifStream& s) override;
    QuatTransform transform;
    // One handle per channel, each defaulting to 0xFFFF like the handles of the float and point
    // interpolators.
    uint32_t translationHandle = 0xFFFF;
    uint32_t rotationHandle = 0xFFFF;
    uint32_t scaleHandle = 0xFFFF;
};

class NiBSplineCompTransformInterpolator : public NiBSplineTransformInterpolator {
    NIF_DECLARE_TYPE(NiBSplineCompTransformInterpolator)
public:
    void Sync(NifStream& s) override;
    float translationOffset = kFloatMax;
    float translationHalfRange = kFloatMax;
    float rotationOffset = kFloatMax;
    float rotationHalfRange = kFloatMax;
    float scaleOffset = kFloatMax;
    float scaleHalfRange = kFloatMax;
};

// Control points of B-spline interpolators.
class NiBSplineData : public NiObject {
    NIF_DECLARE_TYPE(NiBSplineData)
public:
    void Sync(NifStream& s) override;
    // Two separate lists, 32-bit float points and 16-bit signed points, so the plain and Comp
    // interpolators can link to the same block type.
    std::vector<float> floatControlPoints;
    std::vector<int16_t> compactControlPoints;
};

class NiBSplineBasisData : public NiObject {
    NIF_DECLARE_TYPE(NiBSplineBasisData)
public:
    void Sync(NifStream& s) override;
    // Only a count; the basis data carries no control points of its own.
    uint32_t numControlPoints = 0;
};

} // namespace nif

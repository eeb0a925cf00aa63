/*
 * Declares the block classes of particle systems: the system and its data, then the modifiers,
 * emitters, colliders, force fields and controllers attached to it. Classes that add fields
 * override Sync, which reads, writes or collects those fields in one pass according to the
 * stream's mode. Ownership follows the link kinds: the system holds its modifiers through strong
 * `Ref` links, and modifiers point back at the system and at scene nodes through weak `Weak`
 * links. In Collect mode NifStream returns early for weak links, so only the strong links decide
 * which blocks are written along with a system. Fields marked with a version are stored only by
 * the files those versions describe.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/Animation.h"
#include "nif/Particles.h"
#include "nif/Types.h"

namespace nif {

// Named ahead so the link fields below can refer to classes that are declared further down this
// file or in other headers.
class NiColorData;
class NiPSysCollider;
class NiPSysColliderManager;
class NiPSysEmitterCtlrData;
class NiPSysModifier;
class NiPSysSpawnModifier;

// ---- the system and its data -----------------------------------------------

class NiParticleSystem : public NiParticles {
    NIF_DECLARE_TYPE(NiParticleSystem)
public:
    void Sync(NifStream& s) override;
    uint16_t farBegin = 0; // Skyrim
    uint16_t farEnd = 0;
    uint16_t nearBegin = 0;
    uint16_t nearEnd = 0;
    bool worldSpace = true; // 10.1.0.0 and later
    // These are strong links, so every modifier listed here is collected and written along with
    // the system, in list order.
    std::vector<Ref<NiPSysModifier>> modifiers;
};

class NiMeshParticleSystem : public NiParticleSystem {
    NIF_DECLARE_TYPE(NiMeshParticleSystem)
};

// Bethesda files from Fallout 3 on store a maximum number of vertices in
// place of `Num Vertices`, and so no per-vertex lists.
class NiPSysData : public NiParticlesData {
    NIF_DECLARE_TYPE(NiPSysData)
public:
    void Sync(NifStream& s) override;
    // Used in place of the vertex count that NiParticlesData would otherwise store, for the
    // Bethesda streams named in the class comment above.
    uint16_t bsMaxVertices = 0;
    std::vector<NiParticleInfo> particleInfo; // one per vertex
    bool hasRotationSpeeds = false;           // 20.0.0.2 and later
    std::vector<float> rotationSpeeds;        // one per vertex
    uint16_t numAddedParticles = 0;
    uint16_t addedParticlesBase = 0;

protected:
    // The hook through which the base data block syncs its vertex count. Overriding it lets this
    // class put `bsMaxVertices` in that place, which is why the per-vertex lists can then be
    // absent.
    void SyncNumVertices(NifStream& s, uint16_t& count) override;
};

class NiMeshPSysData : public NiPSysData {
    NIF_DECLARE_TYPE(NiMeshPSysData)
public:
    void Sync(NifStream& s) override;
    uint32_t defaultPoolSize = 0; // 10.2.0.0 and later
    bool fillPoolsOnLoad = false;
    std::vector<uint32_t> generations;
    // A strong link, so the mesh node and the subtree reachable from it are written with this data
    // block.
    Ref<NiNode> particleMeshes;
};

// ---- modifiers -------------------------------------------------------------

// Base of the modifiers of a particle system.
class NiPSysModifier : public NiObject {
    NIF_DECLARE_TYPE(NiPSysModifier)
public:
    void Sync(NifStream& s) override;
    std::string name;
    uint32_t order = 3000; // ORDER_GENERAL
    // A weak link back to the owning system. Collect mode skips it, so it never pulls the system
    // into the written blocks, and it is written as -1 when the system is not among them.
    Weak<NiParticleSystem> target;
    bool active = true;
};

class NiPSysAgeDeathModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysAgeDeathModifier)
public:
    void Sync(NifStream& s) override;
    bool spawnOnDeath = false;
    // A strong link, so the spawn modifier is written whenever this modifier is written.
    Ref<NiPSysSpawnModifier> spawnModifier;
};

class NiPSysBombModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysBombModifier)
public:
    void Sync(NifStream& s) override;
    // A weak link: the bomb node is written only if some strong link reaches it, and otherwise
    // this field is stored as -1.
    Weak<NiNode> bombObject;
    Vector3 bombAxis;
    float decay = 0;
    float deltaV = 0;
    uint32_t decayType = 0;
    uint32_t symmetryType = 0;
};

class NiPSysBoundUpdateModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysBoundUpdateModifier)
public:
    void Sync(NifStream& s) override;
    uint16_t updateSkip = 0;
};

class NiPSysColliderManager : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysColliderManager)
public:
    void Sync(NifStream& s) override;
    // The head of the collider chain. Because the link is strong, the first collider and the
    // strong links it holds are written with the manager.
    Ref<NiPSysCollider> collider;
};

class NiPSysColorModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysColorModifier)
public:
    void Sync(NifStream& s) override;
    // A strong link, so the color keys are written whenever this modifier is written.
    Ref<NiColorData> data;
};

class NiPSysDragModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysDragModifier)
public:
    void Sync(NifStream& s) override;
    Weak<NiAVObject> dragObject;
    Vector3 dragAxis{1, 0, 0};
    float percentage = 0.05f;
    float range = kFloatMax;
    float rangeFalloff = kFloatMax;
};

class NiPSysGravityModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysGravityModifier)
public:
    void Sync(NifStream& s) override;
    Weak<NiAVObject> gravityObject;
    Vector3 gravityAxis{1, 0, 0};
    float decay = 0;
    float strength = 1.0f;
    uint32_t forceType = 0;
    float turbulence = 0;
    float turbulenceScale = 1.0f;
    bool worldAligned = false; // Bethesda streams above 16
};

class NiPSysGrowFadeModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysGrowFadeModifier)
public:
    void Sync(NifStream& s) override;
    float growTime = 0;
    uint16_t growGeneration = 0;
    float fadeTime = 0;
    uint16_t fadeGeneration = 0;
    float baseScale = 0; // Bethesda 20.2.0.7 from Fallout 3 on
};

class NiPSysMeshUpdateModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysMeshUpdateModifier)
public:
    void Sync(NifStream& s) override;
    // Strong links, unlike the weak object links of the other modifiers, so each mesh listed here
    // is written with the modifier.
    std::vector<Ref<NiAVObject>> meshes;
};

class NiPSysPositionModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysPositionModifier)
};

class NiPSysRotationModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysRotationModifier)
public:
    void Sync(NifStream& s) override;
    float rotationSpeed = 0;
    float rotationSpeedVariation = 0; // 20.0.0.2 and later
    float rotationAngle = 0;
    float rotationAngleVariation = 0;
    bool randomRotSpeedSign = false;
    bool randomAxis = true;
    Vector3 axis{1, 0, 0};
};

class NiPSysSpawnModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysSpawnModifier)
public:
    void Sync(NifStream& s) override;
    uint16_t numSpawnGenerations = 0;
    float percentageSpawned = 1.0f;
    uint16_t minNumToSpawn = 1;
    uint16_t maxNumToSpawn = 1;
    float spawnSpeedVariation = 0;
    float spawnDirVariation = 0;
    float lifeSpan = 0;
    float lifeSpanVariation = 0;
    float worldShiftSpawnSpeedAddition = 0; // 10.2.0.1 to 10.4.0.1
};

// ---- emitters --------------------------------------------------------------

class NiPSysEmitter : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysEmitter)
public:
    void Sync(NifStream& s) override;
    float speed = 0;
    float speedVariation = 0;
    float declination = 0;
    float declinationVariation = 0;
    float planarAngle = 0;
    float planarAngleVariation = 0;
    Color4 initialColor{1, 1, 1, 1};
    float initialRadius = 1.0f;
    float radiusVariation = 0; // 10.4.0.1 and later
    float lifeSpan = 0;
    float lifeSpanVariation = 0;
};

class NiPSysVolumeEmitter : public NiPSysEmitter {
    NIF_DECLARE_TYPE(NiPSysVolumeEmitter)
public:
    void Sync(NifStream& s) override;
    // A weak link to the node that gives the volume its place. This node must be reached through
    // some other strong link to be written.
    Weak<NiNode> emitterObject; // 10.1.0.0 and later
};

class NiPSysBoxEmitter : public NiPSysVolumeEmitter {
    NIF_DECLARE_TYPE(NiPSysBoxEmitter)
public:
    void Sync(NifStream& s) override;
    float width = 0;
    float height = 0;
    float depth = 0;
};

class NiPSysCylinderEmitter : public NiPSysVolumeEmitter {
    NIF_DECLARE_TYPE(NiPSysCylinderEmitter)
public:
    void Sync(NifStream& s) override;
    float radius = 0;
    float height = 0;
};

class NiPSysSphereEmitter : public NiPSysVolumeEmitter {
    NIF_DECLARE_TYPE(NiPSysSphereEmitter)
public:
    void Sync(NifStream& s) override;
    float radius = 0;
};

class NiPSysTrailEmitter : public NiPSysSphereEmitter {
    NIF_DECLARE_TYPE(NiPSysTrailEmitter)
public:
    void Sync(NifStream& s) override;
    float trailLifeSpan = 0;
    float trailLifeSpanVar = 0;
    int32_t numTrails = 0;
    float gravityForce = 0;
    Vector3 gravityDir;
    float turbulence = 0;
    float repeatTime = 0;
};

class NiPSysMeshEmitter : public NiPSysEmitter {
    NIF_DECLARE_TYPE(NiPSysMeshEmitter)
public:
    void Sync(NifStream& s) override;
    // Weak links: the meshes must be written through other strong links, and any that are not
    // written are stored as -1.
    std::vector<Weak<NiAVObject>> emitterMeshes;
    uint32_t initialVelocityType = 0;
    uint32_t emissionType = 0;
    Vector3 emissionAxis{1, 0, 0};
};

// ---- colliders -------------------------------------------------------------

class NiPSysCollider : public NiObject {
    NIF_DECLARE_TYPE(NiPSysCollider)
public:
    void Sync(NifStream& s) override;
    float bounce = 1.0f;
    bool spawnOnCollide = false;
    bool dieOnCollide = false;
    // A strong link, so the spawn modifier is written with the collider.
    Ref<NiPSysSpawnModifier> spawnModifier;
    // A weak link back to the manager that holds this chain. It does not keep the manager alive
    // and is never collected.
    Weak<NiPSysColliderManager> parent;
    // The next collider of the chain. The link is strong, so each collider pulls in the one after
    // it, and a null link ends the chain.
    Ref<NiPSysCollider> nextCollider;
    // A weak link to the scene object that places the collider. It is stored as -1 when that
    // object is not written.
    Weak<NiAVObject> colliderObject;
};

class NiPSysPlanarCollider : public NiPSysCollider {
    NIF_DECLARE_TYPE(NiPSysPlanarCollider)
public:
    void Sync(NifStream& s) override;
    float width = 0;
    float height = 0;
    Vector3 xAxis;
    Vector3 yAxis;
};

class NiPSysSphericalCollider : public NiPSysCollider {
    NIF_DECLARE_TYPE(NiPSysSphericalCollider)
public:
    void Sync(NifStream& s) override;
    float radius = 0;
};

// ---- fields ----------------------------------------------------------------

class NiPSysFieldModifier : public NiPSysModifier {
    NIF_DECLARE_TYPE(NiPSysFieldModifier)
public:
    void Sync(NifStream& s) override;
    // This field is strong where the object links of the other modifiers are weak, so the field's
    // object is written whenever this modifier is written.
    Ref<NiAVObject> fieldObject;
    float magnitude = 0;
    float attenuation = 0;
    bool useMaxDistance = false;
    float maxDistance = 0;
};

class NiPSysVortexFieldModifier : public NiPSysFieldModifier {
    NIF_DECLARE_TYPE(NiPSysVortexFieldModifier)
public:
    void Sync(NifStream& s) override;
    Vector3 direction;
};

class NiPSysGravityFieldModifier : public NiPSysFieldModifier {
    NIF_DECLARE_TYPE(NiPSysGravityFieldModifier)
public:
    void Sync(NifStream& s) override;
    Vector3 direction{0, -1, 0};
};

class NiPSysDragFieldModifier : public NiPSysFieldModifier {
    NIF_DECLARE_TYPE(NiPSysDragFieldModifier)
public:
    void Sync(NifStream& s) override;
    bool useDirection = false;
    Vector3 direction;
};

class NiPSysTurbulenceFieldModifier : public NiPSysFieldModifier {
    NIF_DECLARE_TYPE(NiPSysTurbulenceFieldModifier)
public:
    void Sync(NifStream& s) override;
    float frequency = 0;
};

class NiPSysAirFieldModifier : public NiPSysFieldModifier {
    NIF_DECLARE_TYPE(NiPSysAirFieldModifier)
public:
    void Sync(NifStream& s) override;
    Vector3 direction{-1, 0, 0};
    float airFriction = 0;
    float inheritVelocity = 0;
    bool inheritRotation = false;
    bool componentOnly = false;
    bool enableSpread = false;
    float spread = 0;
};

class NiPSysRadialFieldModifier : public NiPSysFieldModifier {
    NIF_DECLARE_TYPE(NiPSysRadialFieldModifier)
public:
    void Sync(NifStream& s) override;
    float radialType = 0;
};

// ---- controllers -----------------------------------------------------------

// Base of the controllers of one modifier, found by its name.
class NiPSysModifierCtlr : public NiSingleInterpController {
    NIF_DECLARE_TYPE(NiPSysModifierCtlr)
public:
    void Sync(NifStream& s) override;
    // The modifier is matched by this string and not by a block link. A modifier's `name` and the
    // `modifierName` of its controllers must therefore be changed together.
    std::string modifierName;
};

class NiPSysEmitterCtlr : public NiPSysModifierCtlr {
    NIF_DECLARE_TYPE(NiPSysEmitterCtlr)
public:
    void Sync(NifStream& s) override;
    // Only one of `data` and `visibilityInterpolator` belongs to any given version. The other
    // keeps whatever value it holds, and it is neither stored nor collected for that version.
    Ref<NiPSysEmitterCtlrData> data;            // up to 10.1.0.103
    Ref<NiInterpolator> visibilityInterpolator; // 10.1.0.104 and later
};

class NiPSysModifierBoolCtlr : public NiPSysModifierCtlr {
    NIF_DECLARE_TYPE(NiPSysModifierBoolCtlr)
};

class NiPSysModifierActiveCtlr : public NiPSysModifierBoolCtlr {
    NIF_DECLARE_TYPE(NiPSysModifierActiveCtlr)
public:
    void Sync(NifStream& s) override;
    Ref<NiVisData> data; // up to 10.1.0.103
};

class NiPSysModifierFloatCtlr : public NiPSysModifierCtlr {
    NIF_DECLARE_TYPE(NiPSysModifierFloatCtlr)
public:
    void Sync(NifStream& s) override;
    Ref<NiFloatData> data; // up to 10.1.0.103
};

// Declares one float controller that has no fields of its own, so it uses
// NiPSysModifierFloatCtlr's Sync unchanged. The `#undef` that follows keeps the macro local to
// this header.
#define NIF_PSYS_FLOAT_CONTROLLER(Class)                                                               \
    class Class : public NiPSysModifierFloatCtlr {                                                     \
        NIF_DECLARE_TYPE(Class)                                                                        \
    };
NIF_PSYS_FLOAT_CONTROLLER(NiPSysEmitterDeclinationCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysEmitterDeclinationVarCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysEmitterInitialRadiusCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysEmitterLifeSpanCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysEmitterSpeedCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysGravityStrengthCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysFieldMagnitudeCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysFieldAttenuationCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysFieldMaxDistanceCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysAirFieldAirFrictionCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysAirFieldInheritVelocityCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysAirFieldSpreadCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysInitialRotSpeedCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysInitialRotSpeedVarCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysInitialRotAngleCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysInitialRotAngleVarCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysEmitterPlanarAngleCtlr)
NIF_PSYS_FLOAT_CONTROLLER(NiPSysEmitterPlanarAngleVarCtlr)
#undef NIF_PSYS_FLOAT_CONTROLLER

class NiPSysResetOnLoopCtlr : public NiTimeController {
    // Declares no fields and does not override Sync, so its layout is the one NiTimeController
    // gives.
    NIF_DECLARE_TYPE(NiPSysResetOnLoopCtlr)
};

class NiPSysUpdateCtlr : public NiTimeController {
    NIF_DECLARE_TYPE(NiPSysUpdateCtlr)
};

// Birth rate and active keys of an emitter controller of older files.
class NiPSysEmitterCtlrData : public NiObject {
    NIF_DECLARE_TYPE(NiPSysEmitterCtlrData)
public:
    void Sync(NifStream& s) override;
    // The birth-rate keys kept alongside the linear active keys below. This block is linked only
    // by emitter controllers of versions up to 10.1.0.103.
    KeyGroup<float> birthRateKeys;
    std::vector<Key<uint8_t>> activeKeys; // linear
};

} // namespace nif

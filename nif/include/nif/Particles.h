#pragma once

#include <cstdint>
#include <vector>

#include "nif/Controllers.h"
#include "nif/Geometry.h"
#include "nif/Types.h"

namespace nif {

class NiAVObject;
class NiColorData;
class NiEmitterModifier;
class NiNode;
class NiParticleCollider;
class NiParticleModifier;
class NiParticleSystemController;

// ---- particle geometry -----------------------------------------------------

class NiParticles : public NiGeometry {
    NIF_DECLARE_TYPE(NiParticles)
};

class NiAutoNormalParticles : public NiParticles {
    NIF_DECLARE_TYPE(NiAutoNormalParticles)
};

class NiRotatingParticles : public NiParticles {
    NIF_DECLARE_TYPE(NiRotatingParticles)
};

class NiParticleMeshes : public NiParticles {
    NIF_DECLARE_TYPE(NiParticleMeshes)
};

// Per-particle lists are empty or hold one entry per vertex. Bethesda's
// 20.2.0.7 files store only the flags that say whether a list is there: the
// `has...` members keep those, which files of other versions take from the
// lists.
class NiParticlesData : public NiGeometryData {
    NIF_DECLARE_TYPE(NiParticlesData)
public:
    void Sync(NifStream& s) override;

    bool hasRadii = false;
    bool hasSizes = false;
    bool hasRotations = false;
    bool hasRotationAngles = false;
    bool hasRotationAxes = false;

    uint16_t numParticles = 0;      // up to 4.0.0.2
    float particleRadius = 0;       // up to 10.0.1.0
    std::vector<float> radii;       // 10.1.0.0 and later
    uint16_t numActive = 0;
    std::vector<float> sizes;
    std::vector<Quaternion> rotations;    // 10.0.1.0 and later
    std::vector<float> rotationAngles;    // 20.0.0.4 and later
    std::vector<Vector3> rotationAxes;    // 20.0.0.4 and later
    bool hasTextureIndices = false;       // Bethesda 20.2.0.7
    std::vector<Vector4> subtextureOffsets;
    float aspectRatio = 0;                // Skyrim
    uint16_t aspectFlags = 0;
    float speedToAspectAspect2 = 0;
    float speedToAspectSpeed1 = 0;
    float speedToAspectSpeed2 = 0;
};

class NiAutoNormalParticlesData : public NiParticlesData {
    NIF_DECLARE_TYPE(NiAutoNormalParticlesData)
};

class NiRotatingParticlesData : public NiParticlesData {
    NIF_DECLARE_TYPE(NiRotatingParticlesData)
public:
    void Sync(NifStream& s) override;
    bool hasRotations2 = false;
    std::vector<Quaternion> rotations2; // up to 4.2.2.0; empty or one per vertex
};

class NiParticleMeshesData : public NiRotatingParticlesData {
    NIF_DECLARE_TYPE(NiParticleMeshesData)
public:
    void Sync(NifStream& s) override;
    Ref<NiNode> containerNode;
};

// ---- the particle system controller ----------------------------------------

// `NiParticleInfo`: the state of one particle.
struct NiParticleInfo {
    Vector3 velocity;
    Vector3 rotationAxis; // up to 10.4.0.1
    float age = 0;
    float lifeSpan = 0;
    float lastUpdate = 0;
    uint16_t spawnGeneration = 0;
    uint16_t code = 0;
    friend bool operator==(const NiParticleInfo&, const NiParticleInfo&) = default;

    // `count` of them, as packed in the file.
    static void SyncArray(NifStream& s, std::vector<NiParticleInfo>& infos, size_t count);
};

// Emits and moves the particles of its target.
class NiParticleSystemController : public NiTimeController {
    NIF_DECLARE_TYPE(NiParticleSystemController)
public:
    void Sync(NifStream& s) override;

    uint32_t oldSpeed = 0; // up to 3.1
    float speed = 0;       // 3.3.0.13 and later
    float speedVariation = 0;
    float declination = 0;
    float declinationVariation = 0;
    float planarAngle = 0;
    float planarAngleVariation = 0;
    Vector3 initialNormal{1, 0, 0};
    Color4 initialColor{1, 1, 1, 1};
    float initialSize = 1.0f;
    float emitStartTime = 0;
    float emitStopTime = 0;
    uint8_t resetParticleSystem = 0; // 3.3.0.13 and later
    uint32_t oldEmitRate = 0;        // up to 3.1
    float birthRate = 0;             // 3.3.0.13 and later
    float lifetime = 0;
    float lifetimeVariation = 0;
    uint8_t useBirthRate = 0;        // 3.3.0.13 and later
    uint8_t spawnOnDeath = 0;
    Vector3 emitterDimensions;
    Weak<NiAVObject> emitter;
    uint16_t numSpawnGenerations = 1; // 3.3.0.13 and later
    float percentageSpawned = 1.0f;
    uint16_t spawnMultiplier = 0;
    float spawnSpeedChaos = 0;
    float spawnDirChaos = 0;
    // Up to 3.1.
    Vector3 particleVelocity;
    Vector3 particleUnknownVector;
    float particleLifetime = 0;
    Ref<NiObject> particleLink;
    uint32_t particleTimestamp = 0;
    uint16_t particleVertexId = 0;
    // 3.3.0.13 and later.
    uint16_t numValid = 0;
    std::vector<NiParticleInfo> particles;
    Ref<NiEmitterModifier> emitterModifier;
    Ref<NiParticleModifier> particleModifier;
    Ref<NiParticleCollider> particleCollider;
    uint8_t staticTargetBound = 0; // 3.3.0.15 and later
    // Up to 3.1.
    Ref<NiColorData> colorData;
    float unknownFloat1 = 0;
    std::vector<float> unknownFloats2;
};

// Morrowind's particle system controller for BSP arrays.
class NiBSPArrayController : public NiParticleSystemController {
    NIF_DECLARE_TYPE(NiBSPArrayController)
};

// ---- modifiers and colliders -----------------------------------------------

// Base of the particle modifiers, which form a chain.
class NiParticleModifier : public NiObject {
    NIF_DECLARE_TYPE(NiParticleModifier)
public:
    void Sync(NifStream& s) override;
    Ref<NiParticleModifier> nextModifier;
    Weak<NiParticleSystemController> controller; // 3.3.0.13 and later
};

class NiParticleGrowFade : public NiParticleModifier {
    NIF_DECLARE_TYPE(NiParticleGrowFade)
public:
    void Sync(NifStream& s) override;
    float grow = 0;
    float fade = 0;
};

class NiParticleColorModifier : public NiParticleModifier {
    NIF_DECLARE_TYPE(NiParticleColorModifier)
public:
    void Sync(NifStream& s) override;
    Ref<NiColorData> colorData;
};

class NiGravity : public NiParticleModifier {
    NIF_DECLARE_TYPE(NiGravity)
public:
    void Sync(NifStream& s) override;
    float decay = 0; // 3.3.0.13 and later
    float force = 0;
    uint32_t type = 0;
    Vector3 position;
    Vector3 direction;
    float unknown01 = 0; // up to 2.3
    float unknown02 = 0;
};

class NiParticleRotation : public NiParticleModifier {
    NIF_DECLARE_TYPE(NiParticleRotation)
public:
    void Sync(NifStream& s) override;
    uint8_t randomInitialAxis = 0;
    Vector3 initialAxis;
    float rotationSpeed = 0;
};

class NiParticleBomb : public NiParticleModifier {
    NIF_DECLARE_TYPE(NiParticleBomb)
public:
    void Sync(NifStream& s) override;
    float decay = 0;
    float duration = 0;
    float deltaV = 0;
    float start = 0;
    uint32_t decayType = 0;
    uint32_t symmetryType = 0; // 4.0.0.2 and later
    Vector3 position;
    Vector3 direction;
};

class NiParticleCollider : public NiParticleModifier {
    NIF_DECLARE_TYPE(NiParticleCollider)
public:
    void Sync(NifStream& s) override;
    float bounce = 0;
    bool spawnOnCollide = false; // 4.2.0.2 and later
    bool dieOnCollide = false;
};

class NiPlanarCollider : public NiParticleCollider {
    NIF_DECLARE_TYPE(NiPlanarCollider)
public:
    void Sync(NifStream& s) override;
    float height = 0;
    float width = 0;
    Vector3 position;
    Vector3 xVector;
    Vector3 yVector;
    NiPlane plane;
};

class NiSphericalCollider : public NiParticleCollider {
    NIF_DECLARE_TYPE(NiSphericalCollider)
public:
    void Sync(NifStream& s) override;
    float radius = 0;
    Vector3 position;
};

class NiParticleMeshModifier : public NiParticleModifier {
    NIF_DECLARE_TYPE(NiParticleMeshModifier)
public:
    void Sync(NifStream& s) override;
    std::vector<Ref<NiAVObject>> particleMeshes;
};

// Base of the emitter modifiers, which form a chain.
class NiEmitterModifier : public NiObject {
    NIF_DECLARE_TYPE(NiEmitterModifier)
public:
    void Sync(NifStream& s) override;
    Ref<NiEmitterModifier> nextModifier;
    Weak<NiParticleSystemController> controller;
};

} // namespace nif

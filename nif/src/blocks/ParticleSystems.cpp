/*
 * Reads and writes particle-system blocks: the system and its data, the modifiers, emitters,
 * colliders and field modifiers, and the controllers that animate modifier values. Each Sync runs
 * its base Sync first, so every modifier starts with the name, order, target and active fields of
 * NiPSysModifier. NiPSysData replaces the vertex-count hook of the geometry data. In Bethesda 20.2
 * files, that slot then holds a maximum vertex count, and the per-particle lists are not stored.
 */
#include "nif/ParticleSystems.h"

#include "nif/ControllerTypes.h"
#include "nif/Keys.h"
#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "nif/Scene.h"

namespace nif {

NIF_DEFINE_BLOCK(NiParticleSystem, NiParticles)
NIF_DEFINE_BLOCK(NiMeshParticleSystem, NiParticleSystem)
NIF_DEFINE_BLOCK(NiPSysData, NiParticlesData)
NIF_DEFINE_BLOCK(NiMeshPSysData, NiPSysData)
NIF_DEFINE_TYPE(NiPSysModifier, NiObject)
NIF_DEFINE_BLOCK(NiPSysAgeDeathModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysBombModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysBoundUpdateModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysColliderManager, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysColorModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysDragModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysGravityModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysGrowFadeModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysMeshUpdateModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysPositionModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysRotationModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysSpawnModifier, NiPSysModifier)
NIF_DEFINE_TYPE(NiPSysEmitter, NiPSysModifier)
NIF_DEFINE_TYPE(NiPSysVolumeEmitter, NiPSysEmitter)
NIF_DEFINE_BLOCK(NiPSysBoxEmitter, NiPSysVolumeEmitter)
NIF_DEFINE_BLOCK(NiPSysCylinderEmitter, NiPSysVolumeEmitter)
NIF_DEFINE_BLOCK(NiPSysSphereEmitter, NiPSysVolumeEmitter)
NIF_DEFINE_BLOCK(NiPSysTrailEmitter, NiPSysSphereEmitter)
NIF_DEFINE_BLOCK(NiPSysMeshEmitter, NiPSysEmitter)
NIF_DEFINE_TYPE(NiPSysCollider, NiObject)
NIF_DEFINE_BLOCK(NiPSysPlanarCollider, NiPSysCollider)
NIF_DEFINE_BLOCK(NiPSysSphericalCollider, NiPSysCollider)
NIF_DEFINE_TYPE(NiPSysFieldModifier, NiPSysModifier)
NIF_DEFINE_BLOCK(NiPSysVortexFieldModifier, NiPSysFieldModifier)
NIF_DEFINE_BLOCK(NiPSysGravityFieldModifier, NiPSysFieldModifier)
NIF_DEFINE_BLOCK(NiPSysDragFieldModifier, NiPSysFieldModifier)
NIF_DEFINE_BLOCK(NiPSysTurbulenceFieldModifier, NiPSysFieldModifier)
NIF_DEFINE_BLOCK(NiPSysAirFieldModifier, NiPSysFieldModifier)
NIF_DEFINE_BLOCK(NiPSysRadialFieldModifier, NiPSysFieldModifier)
NIF_DEFINE_TYPE(NiPSysModifierCtlr, NiSingleInterpController)
NIF_DEFINE_BLOCK(NiPSysEmitterCtlr, NiPSysModifierCtlr)
NIF_DEFINE_TYPE(NiPSysModifierBoolCtlr, NiPSysModifierCtlr)
NIF_DEFINE_BLOCK(NiPSysModifierActiveCtlr, NiPSysModifierBoolCtlr)
NIF_DEFINE_TYPE(NiPSysModifierFloatCtlr, NiPSysModifierCtlr)
NIF_DEFINE_BLOCK(NiPSysEmitterDeclinationCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysEmitterDeclinationVarCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysEmitterInitialRadiusCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysEmitterLifeSpanCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysEmitterSpeedCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysGravityStrengthCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysFieldMagnitudeCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysFieldAttenuationCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysFieldMaxDistanceCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysAirFieldAirFrictionCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysAirFieldInheritVelocityCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysAirFieldSpreadCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysInitialRotSpeedCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysInitialRotSpeedVarCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysInitialRotAngleCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysInitialRotAngleVarCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysEmitterPlanarAngleCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysEmitterPlanarAngleVarCtlr, NiPSysModifierFloatCtlr)
NIF_DEFINE_BLOCK(NiPSysResetOnLoopCtlr, NiTimeController)
NIF_DEFINE_BLOCK(NiPSysUpdateCtlr, NiTimeController)
NIF_DEFINE_BLOCK(NiPSysEmitterCtlrData, NiObject)

// ---- the system and its data -----------------------------------------------

void NiParticleSystem::Sync(NifStream& s)
{
    NiParticles::Sync(s);
    // The far and near distances exist only from the Skyrim Bethesda version on.
    if (s.BSVersion() >= BS_SKYRIM) {
        s.Sync(farBegin);
        s.Sync(farEnd);
        s.Sync(nearBegin);
        s.Sync(nearEnd);
    }
    // The world-space flag and the modifier list exist from 10.1.0.0.
    if (s.Version() >= V10_1_0_0) {
        s.SyncBool(worldSpace);
        s.SyncCounted<uint32_t>(modifiers, "Modifiers");
    }
}

void NiPSysData::SyncNumVertices(NifStream& s, uint16_t& count)
{
    if (s.Version() == V20_2_0_7 && s.BSVersion() >= BS_FO3) {
        s.Sync(bsMaxVertices);
        count = 0;
    } else {
        s.Sync(count);
    }
}

void NiPSysData::Sync(NifStream& s)
{
    NiParticlesData::Sync(s);
    const bool lists = !IsBethesda202(s.Version(), s.BSVersion());
    // On read this is the vertex count the base has just read.
    const size_t n = GetVertexCount();
    if (lists)
        NiParticleInfo::SyncArray(s, particleInfo, n);
    if (s.Version() >= V20_0_0_2) {
        // Bethesda 20.2 files keep only the presence bit, so hasRotationSpeeds carries it there.
        // Elsewhere, a non-empty list sets it.
        bool has = !rotationSpeeds.empty() || (!lists && hasRotationSpeeds);
        s.SyncBool(has);
        if (s.IsReading())
            hasRotationSpeeds = has;
        // The speeds list itself is stored only outside Bethesda 20.2 files. In other cases a read
        // clears it.
        if (has && lists)
            s.SyncArray(rotationSpeeds, n, "Rotation Speeds");
        else if (s.IsReading())
            rotationSpeeds.clear();
    }
    if (lists) {
        s.Sync(numAddedParticles);
        s.Sync(addedParticlesBase);
    }
}

void NiMeshPSysData::Sync(NifStream& s)
{
    NiPSysData::Sync(s);
    // The pool fields exist from 10.2.0.0. The particle meshes reference is always stored.
    if (s.Version() >= V10_2_0_0) {
        s.Sync(defaultPoolSize);
        s.SyncBool(fillPoolsOnLoad);
        s.SyncCounted<uint32_t>(generations, "Generations");
    }
    s.Sync(particleMeshes);
}

// ---- modifiers -------------------------------------------------------------

void NiPSysModifier::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.SyncString(name);
    s.Sync(order);
    s.Sync(target);
    s.SyncBool(active);
}

void NiPSysAgeDeathModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.SyncBool(spawnOnDeath);
    s.Sync(spawnModifier);
}

void NiPSysBombModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(bombObject);
    s.Sync(bombAxis);
    s.Sync(decay);
    s.Sync(deltaV);
    s.Sync(decayType);
    s.Sync(symmetryType);
}

void NiPSysBoundUpdateModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(updateSkip);
}

void NiPSysColliderManager::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(collider);
}

void NiPSysColorModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(data);
}

void NiPSysDragModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(dragObject);
    s.Sync(dragAxis);
    s.Sync(percentage);
    s.Sync(range);
    s.Sync(rangeFalloff);
}

void NiPSysGravityModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(gravityObject);
    s.Sync(gravityAxis);
    s.Sync(decay);
    s.Sync(strength);
    s.Sync(forceType);
    s.Sync(turbulence);
    s.Sync(turbulenceScale);
    // The world-aligned flag exists only above the Fallout 3 Bethesda version 16.
    if (s.BSVersion() > BS_FO3_16)
        s.SyncBool(worldAligned);
}

void NiPSysGrowFadeModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(growTime);
    s.Sync(growGeneration);
    s.Sync(fadeTime);
    s.Sync(fadeGeneration);
    if (s.Version() == V20_2_0_7 && s.BSVersion() >= BS_FO3)
        s.Sync(baseScale);
}

void NiPSysMeshUpdateModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.SyncCounted<uint32_t>(meshes, "Meshes");
}

void NiPSysRotationModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    const bool later = s.Version() >= V20_0_0_2;
    s.Sync(rotationSpeed);
    if (later) {
        s.Sync(rotationSpeedVariation);
        s.Sync(rotationAngle);
        s.Sync(rotationAngleVariation);
        s.SyncBool(randomRotSpeedSign);
    }
    s.SyncBool(randomAxis);
    s.Sync(axis);
}

void NiPSysSpawnModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(numSpawnGenerations);
    s.Sync(percentageSpawned);
    s.Sync(minNumToSpawn);
    s.Sync(maxNumToSpawn);
    s.Sync(spawnSpeedVariation);
    s.Sync(spawnDirVariation);
    s.Sync(lifeSpan);
    s.Sync(lifeSpanVariation);
    if (s.Version() >= V10_2_0_1 && s.Version() <= V10_4_0_1)
        s.Sync(worldShiftSpawnSpeedAddition);
}

// ---- emitters --------------------------------------------------------------

void NiPSysEmitter::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(speed);
    s.Sync(speedVariation);
    s.Sync(declination);
    s.Sync(declinationVariation);
    s.Sync(planarAngle);
    s.Sync(planarAngleVariation);
    s.Sync(initialColor);
    s.Sync(initialRadius);
    if (s.Version() >= V10_4_0_1)
        s.Sync(radiusVariation);
    s.Sync(lifeSpan);
    s.Sync(lifeSpanVariation);
}

void NiPSysVolumeEmitter::Sync(NifStream& s)
{
    NiPSysEmitter::Sync(s);
    // The emitter object reference exists from 10.1.0.0.
    if (s.Version() >= V10_1_0_0)
        s.Sync(emitterObject);
}

void NiPSysBoxEmitter::Sync(NifStream& s)
{
    NiPSysVolumeEmitter::Sync(s);
    s.Sync(width);
    s.Sync(height);
    s.Sync(depth);
}

void NiPSysCylinderEmitter::Sync(NifStream& s)
{
    NiPSysVolumeEmitter::Sync(s);
    s.Sync(radius);
    s.Sync(height);
}

void NiPSysSphereEmitter::Sync(NifStream& s)
{
    NiPSysVolumeEmitter::Sync(s);
    s.Sync(radius);
}

void NiPSysTrailEmitter::Sync(NifStream& s)
{
    // The sphere radius is synced before the trail fields.
    NiPSysSphereEmitter::Sync(s);
    s.Sync(trailLifeSpan);
    s.Sync(trailLifeSpanVar);
    s.Sync(numTrails);
    s.Sync(gravityForce);
    s.Sync(gravityDir);
    s.Sync(turbulence);
    s.Sync(repeatTime);
}

void NiPSysMeshEmitter::Sync(NifStream& s)
{
    NiPSysEmitter::Sync(s);
    s.SyncCounted<uint32_t>(emitterMeshes, "Emitter Meshes");
    s.Sync(initialVelocityType);
    s.Sync(emissionType);
    s.Sync(emissionAxis);
}

// ---- colliders -------------------------------------------------------------

void NiPSysCollider::Sync(NifStream& s)
{
    // Colliders derive from NiObject directly, so they have no modifier name or order prefix.
    NiObject::Sync(s);
    s.Sync(bounce);
    s.SyncBool(spawnOnCollide);
    s.SyncBool(dieOnCollide);
    s.Sync(spawnModifier);
    s.Sync(parent);
    s.Sync(nextCollider);
    s.Sync(colliderObject);
}

void NiPSysPlanarCollider::Sync(NifStream& s)
{
    NiPSysCollider::Sync(s);
    s.Sync(width);
    s.Sync(height);
    s.Sync(xAxis);
    s.Sync(yAxis);
}

void NiPSysSphericalCollider::Sync(NifStream& s)
{
    NiPSysCollider::Sync(s);
    s.Sync(radius);
}

// ---- fields ----------------------------------------------------------------

void NiPSysFieldModifier::Sync(NifStream& s)
{
    NiPSysModifier::Sync(s);
    s.Sync(fieldObject);
    s.Sync(magnitude);
    s.Sync(attenuation);
    s.SyncBool(useMaxDistance);
    // The maximum distance is stored even when useMaxDistance is false.
    s.Sync(maxDistance);
}

void NiPSysVortexFieldModifier::Sync(NifStream& s)
{
    NiPSysFieldModifier::Sync(s);
    s.Sync(direction);
}

void NiPSysGravityFieldModifier::Sync(NifStream& s)
{
    NiPSysFieldModifier::Sync(s);
    s.Sync(direction);
}

void NiPSysDragFieldModifier::Sync(NifStream& s)
{
    NiPSysFieldModifier::Sync(s);
    s.SyncBool(useDirection);
    // The direction is stored whether or not useDirection is set.
    s.Sync(direction);
}

void NiPSysTurbulenceFieldModifier::Sync(NifStream& s)
{
    NiPSysFieldModifier::Sync(s);
    s.Sync(frequency);
}

void NiPSysAirFieldModifier::Sync(NifStream& s)
{
    NiPSysFieldModifier::Sync(s);
    s.Sync(direction);
    s.Sync(airFriction);
    s.Sync(inheritVelocity);
    s.SyncBool(inheritRotation);
    s.SyncBool(componentOnly);
    s.SyncBool(enableSpread);
    s.Sync(spread);
}

void NiPSysRadialFieldModifier::Sync(NifStream& s)
{
    NiPSysFieldModifier::Sync(s);
    s.Sync(radialType);
}

// ---- controllers -----------------------------------------------------------

void NiPSysModifierCtlr::Sync(NifStream& s)
{
    NiSingleInterpController::Sync(s);
    s.SyncString(modifierName);
}

void NiPSysEmitterCtlr::Sync(NifStream& s)
{
    NiPSysModifierCtlr::Sync(s);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
    if (s.Version() >= V10_1_0_104)
        s.Sync(visibilityInterpolator);
}

void NiPSysModifierActiveCtlr::Sync(NifStream& s)
{
    NiPSysModifierBoolCtlr::Sync(s);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiPSysModifierFloatCtlr::Sync(NifStream& s)
{
    NiPSysModifierCtlr::Sync(s);
    if (s.Version() <= V10_1_0_103)
        s.Sync(data);
}

void NiPSysEmitterCtlrData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    // The birth rates are a key group. The active keys are a uint32 count followed by that many
    // keys synced as linear keys.
    SyncKeyGroup(s, birthRateKeys, "Birth Rate Keys");
    uint32_t count = s.CountOf<uint32_t>(activeKeys, "Active Keys");
    s.Sync(count);
    SyncKeys(s, activeKeys, count, LINEAR_KEY, "Active Keys");
}

} // namespace nif

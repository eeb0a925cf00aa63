/*
 * Registers the particle block types under their parent types and gives each one a Sync that moves
 * its fields between the object and a NifStream in file order. The same Sync code serves both
 * reading and writing, and it branches on IsReading where the two directions differ. Which fields
 * exist depends on the file version and the Bethesda version. Each Sync first calls its base
 * class's Sync, so a base's fields always come before the derived ones. SyncPerVertex lets the
 * particle data keep its per-vertex "has" flags even in files that store only the flags.
 */
#include "nif/Particles.h"

#include "nif/ControllerTypes.h"
#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "nif/Scene.h"

namespace nif {

NIF_DEFINE_BLOCK(NiParticles, NiGeometry)
NIF_DEFINE_BLOCK(NiAutoNormalParticles, NiParticles)
NIF_DEFINE_BLOCK(NiRotatingParticles, NiParticles)
NIF_DEFINE_BLOCK(NiParticleMeshes, NiParticles)
NIF_DEFINE_BLOCK(NiParticlesData, NiGeometryData)
NIF_DEFINE_BLOCK(NiAutoNormalParticlesData, NiParticlesData)
NIF_DEFINE_BLOCK(NiRotatingParticlesData, NiParticlesData)
NIF_DEFINE_BLOCK(NiParticleMeshesData, NiRotatingParticlesData)
NIF_DEFINE_BLOCK(NiParticleSystemController, NiTimeController)
NIF_DEFINE_BLOCK(NiBSPArrayController, NiParticleSystemController)
NIF_DEFINE_TYPE(NiParticleModifier, NiObject)
NIF_DEFINE_BLOCK(NiParticleGrowFade, NiParticleModifier)
NIF_DEFINE_BLOCK(NiParticleColorModifier, NiParticleModifier)
NIF_DEFINE_BLOCK(NiGravity, NiParticleModifier)
NIF_DEFINE_BLOCK(NiParticleRotation, NiParticleModifier)
NIF_DEFINE_BLOCK(NiParticleBomb, NiParticleModifier)
NIF_DEFINE_BLOCK(NiParticleCollider, NiParticleModifier)
NIF_DEFINE_BLOCK(NiPlanarCollider, NiParticleCollider)
NIF_DEFINE_BLOCK(NiSphericalCollider, NiParticleCollider)
NIF_DEFINE_BLOCK(NiParticleMeshModifier, NiParticleModifier)
NIF_DEFINE_BLOCK(NiEmitterModifier, NiObject)

namespace {

// A "has" flag and, where the file stores it, its list of one entry per
// vertex; `flag` keeps the flag where the list is not stored.
template <class T>
void SyncPerVertex(NifStream& s, std::vector<T>& list, bool& flag, size_t vertices, bool stored, const char* what)
{
    // When writing, the flag is true if the list has entries. Where the list is not stored, a flag
    // kept from an earlier read also makes it true. For example, writing a Bethesda 20.2 file with
    // sizes present writes true and no list.
    bool has = !list.empty() || (!stored && flag);
    s.SyncBool(has);
    if (s.IsReading())
        flag = has;
    // On reading, a false flag or an unstored list clears the list, so entries from an earlier use
    // of the object do not outlive the read.
    if (has && stored)
        s.SyncArray(list, vertices, what);
    else if (s.IsReading())
        list.clear();
}

} // namespace

// ---- particle data ---------------------------------------------------------

void NiParticlesData::Sync(NifStream& s)
{
    NiGeometryData::Sync(s);
    const uint32_t v = s.Version();
    // Bethesda 20.2 files store only the "has" flags, not the per-vertex lists that follow them.
    const bool lists = !IsBethesda202(s.Version(), s.BSVersion());
    // Every per-vertex list is sized by the vertex count of the geometry data synced by the base
    // call above, so that call must come first.
    const size_t n = GetVertexCount();
    if (v <= V4_0_0_2)
        s.Sync(numParticles);
    if (v <= V10_0_1_0)
        s.Sync(particleRadius);
    if (v >= V10_1_0_0)
        SyncPerVertex(s, radii, hasRadii, n, lists, "Radii");
    s.Sync(numActive);
    SyncPerVertex(s, sizes, hasSizes, n, lists, "Sizes");
    if (v >= V10_0_1_0)
        SyncPerVertex(s, rotations, hasRotations, n, lists, "Rotations");
    if (v >= V20_0_0_4) {
        SyncPerVertex(s, rotationAngles, hasRotationAngles, n, lists, "Rotation Angles");
        SyncPerVertex(s, rotationAxes, hasRotationAxes, n, lists, "Rotation Axes");
    }
    // From Bethesda versions after FO3 the subtexture offsets carry a 32-bit count; earlier ones
    // carry an 8-bit count.
    if (IsBethesda202(s.Version(), s.BSVersion())) {
        s.SyncBool(hasTextureIndices);
        if (s.BSVersion() > BS_FO3) {
            s.SyncCounted<uint32_t>(subtextureOffsets, "Subtexture Offsets");
        } else {
            s.SyncCounted<uint8_t>(subtextureOffsets, "Subtexture Offsets");
        }
    }
    if (v == V20_2_0_7 && s.BSVersion() > BS_FO3) {
        s.Sync(aspectRatio);
        s.Sync(aspectFlags);
        s.Sync(speedToAspectAspect2);
        s.Sync(speedToAspectSpeed1);
        s.Sync(speedToAspectSpeed2);
    }
}

void NiRotatingParticlesData::Sync(NifStream& s)
{
    NiParticlesData::Sync(s);
    if (s.Version() <= V4_2_2_0)
        SyncPerVertex(s, rotations2, hasRotations2, GetVertexCount(), true, "Rotations 2");
}

void NiParticleMeshesData::Sync(NifStream& s)
{
    NiRotatingParticlesData::Sync(s);
    s.Sync(containerNode);
}

// ---- NiParticleSystemController --------------------------------------------

void NiParticleInfo::SyncArray(NifStream& s, std::vector<NiParticleInfo>& infos, size_t count)
{
    const bool axis = s.Version() <= V10_4_0_1;
    s.SyncPacked(
        infos, count, axis ? 40 : 28, "Particles",
        [axis](const uint8_t* p, NiParticleInfo& info) {
            LoadPacked(p, info.velocity);
            if (axis) {
                LoadPacked(p + 12, info.rotationAxis);
                p += 12;
            }
            LoadPacked(p + 12, info.age);
            LoadPacked(p + 16, info.lifeSpan);
            LoadPacked(p + 20, info.lastUpdate);
            LoadPacked(p + 24, info.spawnGeneration);
            LoadPacked(p + 26, info.code);
        },
        [axis](const NiParticleInfo& info, uint8_t* p) {
            StorePacked(p, info.velocity);
            if (axis) {
                StorePacked(p + 12, info.rotationAxis);
                p += 12;
            }
            StorePacked(p + 12, info.age);
            StorePacked(p + 16, info.lifeSpan);
            StorePacked(p + 20, info.lastUpdate);
            StorePacked(p + 24, info.spawnGeneration);
            StorePacked(p + 26, info.code);
        });
}

void NiParticleSystemController::Sync(NifStream& s)
{
    NiTimeController::Sync(s);
    const uint32_t v = s.Version();
    const bool old = v <= V3_1;
    const bool current = v >= V3_3_0_13;
    if (old)
        s.Sync(oldSpeed);
    if (current)
        s.Sync(speed);
    s.Sync(speedVariation);
    s.Sync(declination);
    s.Sync(declinationVariation);
    s.Sync(planarAngle);
    s.Sync(planarAngleVariation);
    s.Sync(initialNormal);
    s.Sync(initialColor);
    s.Sync(initialSize);
    s.Sync(emitStartTime);
    s.Sync(emitStopTime);
    if (current)
        s.Sync(resetParticleSystem);
    if (old)
        s.Sync(oldEmitRate);
    if (current)
        s.Sync(birthRate);
    s.Sync(lifetime);
    s.Sync(lifetimeVariation);
    if (current) {
        s.Sync(useBirthRate);
        s.Sync(spawnOnDeath);
    }
    s.Sync(emitterDimensions);
    s.Sync(emitter);
    if (current) {
        s.Sync(numSpawnGenerations);
        s.Sync(percentageSpawned);
        s.Sync(spawnMultiplier);
        s.Sync(spawnSpeedChaos);
        s.Sync(spawnDirChaos);
    }
    // The count of unknownFloats2 sits in the old particle block, well before the floats at the
    // end. The local carries it across the fields in between. When writing, it starts as the
    // list's size.
    uint16_t particleUnknownShort = s.CountOf<uint16_t>(unknownFloats2, "Unknown Floats 2");
    if (old) {
        s.Sync(particleVelocity);
        s.Sync(particleUnknownVector);
        s.Sync(particleLifetime);
        s.Sync(particleLink);
        s.Sync(particleTimestamp);
        s.Sync(particleUnknownShort);
        s.Sync(particleVertexId);
    }
    if (current) {
        // The particle count is written before numValid and the packed records, and it is limited
        // to a 16-bit value.
        uint16_t numParticles = s.CountOf<uint16_t>(particles, "Particles");
        s.Sync(numParticles);
        s.Sync(numValid);
        NiParticleInfo::SyncArray(s, particles, numParticles);
        s.Sync(emitterModifier);
    }
    s.Sync(particleModifier);
    s.Sync(particleCollider);
    if (v >= V3_3_0_15)
        s.Sync(staticTargetBound);
    if (old) {
        s.Sync(colorData);
        s.Sync(unknownFloat1);
        s.SyncArray(unknownFloats2, particleUnknownShort, "Unknown Floats 2");
    }
}

// ---- modifiers -------------------------------------------------------------

void NiParticleModifier::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(nextModifier);
    if (s.Version() >= V3_3_0_13)
        s.Sync(controller);
}

void NiParticleGrowFade::Sync(NifStream& s)
{
    NiParticleModifier::Sync(s);
    s.Sync(grow);
    s.Sync(fade);
}

void NiParticleColorModifier::Sync(NifStream& s)
{
    NiParticleModifier::Sync(s);
    s.Sync(colorData);
}

void NiGravity::Sync(NifStream& s)
{
    NiParticleModifier::Sync(s);
    if (s.Version() >= V3_3_0_13)
        s.Sync(decay);
    s.Sync(force);
    s.Sync(type);
    s.Sync(position);
    s.Sync(direction);
    // Files up to 2.3 hold two extra values after the direction.
    if (s.Version() <= V2_3) {
        s.Sync(unknown01);
        s.Sync(unknown02);
    }
}

void NiParticleRotation::Sync(NifStream& s)
{
    NiParticleModifier::Sync(s);
    s.Sync(randomInitialAxis);
    s.Sync(initialAxis);
    s.Sync(rotationSpeed);
}

void NiParticleBomb::Sync(NifStream& s)
{
    NiParticleModifier::Sync(s);
    s.Sync(decay);
    s.Sync(duration);
    s.Sync(deltaV);
    s.Sync(start);
    s.Sync(decayType);
    // Morrowind files store the symmetry too.
    if (s.Version() >= V4_0_0_2)
        s.Sync(symmetryType);
    s.Sync(position);
    s.Sync(direction);
}

void NiParticleCollider::Sync(NifStream& s)
{
    NiParticleModifier::Sync(s);
    s.Sync(bounce);
    if (s.Version() >= V4_2_0_2) {
        s.SyncBool(spawnOnCollide);
        s.SyncBool(dieOnCollide);
    }
}

void NiPlanarCollider::Sync(NifStream& s)
{
    NiParticleCollider::Sync(s);
    s.Sync(height);
    s.Sync(width);
    s.Sync(position);
    s.Sync(xVector);
    s.Sync(yVector);
    s.Sync(plane);
}

void NiSphericalCollider::Sync(NifStream& s)
{
    NiParticleCollider::Sync(s);
    s.Sync(radius);
    s.Sync(position);
}

void NiParticleMeshModifier::Sync(NifStream& s)
{
    NiParticleModifier::Sync(s);
    s.SyncCounted<uint32_t>(particleMeshes, "Particle Meshes");
}

void NiEmitterModifier::Sync(NifStream& s)
{
    NiObject::Sync(s);
    s.Sync(nextModifier);
    s.Sync(controller);
}

} // namespace nif

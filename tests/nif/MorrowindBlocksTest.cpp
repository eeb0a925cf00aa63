// Block types of NetImmerse-era files that the Morrowind models lack, built
// by hand with their optional parts filled: in both versions a second write
// gives the bytes of the first, and the checker accepts both files (in a
// 4.0.0.2 file it parses every block by nif.xml to find the next one, so a
// field too many or too few shows). A Skyrim write refuses the trees that
// hold a type Skyrim files have no form for.
#include <functional>

#include "TestSupport.h"
#include "nif/ParticleSystems.h"

namespace nif {
namespace {

using Roots = std::vector<Ref<NiObject>>;

// One case. `make` builds fresh roots on each call. A non-null `refusedInSkyrim` turns the
// SkyrimInfo() run into a check that the write is refused, in place of a round trip.
struct BlockCase {
    const char* name;
    std::function<Roots()> make; // each root is written as a file of its own
    const char* refusedInSkyrim = nullptr; // the type a Skyrim write stops at
};

// A root node with blocks hung under it by `attach`.
std::function<Roots()> UnderRoot(std::function<void(NiNode&)> attach)
{
    // Captures `attach` by value so the returned maker outlives this call. Each call builds a new
    // root named Root, which Build relies on because it calls make again for every version and
    // test.
    return [attach] {
        auto root = Make<NiNode>();
        root->SetName("Root");
        attach(*root);
        return Roots{root};
    };
}

template <class T>
Ref<T> Self(NiObject& object)
{
    // Turns a reference back into a shared reference of type T. It works only on an object already
    // held by a shared owner, and the cast is unchecked, so T must be a type the object really is.
    return Ref<T>(std::static_pointer_cast<T>(object.shared_from_this()));
}

// Adds `controller` to the end of the root's controller chain.
void AddController(NiNode& root, const Ref<NiTimeController>& controller)
{
    // Sets the target before linking, so every controller added this way points at the root.
    controller->SetTarget(Self<NiObjectNET>(root));
    Ref<NiTimeController> last = root.GetController();
    if (!last) {
        root.SetController(controller);
        return;
    }
    // Walks to the tail, so controllers end up in the order they were added, with the first one
    // becoming the root's own controller.
    while (last->GetNextController())
        last = last->GetNextController();
    last->SetNextController(controller);
}

// Adds `extra` to the end of the root's extra-data chain.
void AddExtra(NiNode& root, const Ref<NiExtraData>& extra)
{
    // Builds the linked form of extra data: the first block hangs on the root and each later one
    // on its predecessor. Build reformats this chain for versions from V10_0_1_0 on.
    Ref<NiExtraData> last = root.GetExtraData();
    if (!last) {
        root.SetExtraData(extra);
        return;
    }
    while (last->GetNextExtraData())
        last = last->GetNextExtraData();
    last->SetNextExtraData(extra);
}

// Two quadratic keys at times 0 and 2, the first with non-zero tangent values, so those fields are
// compared after the read back.
Ref<NiFloatData> FloatKeys()
{
    auto data = Make<NiFloatData>();
    data->data.interpolation = QUADRATIC_KEY;
    data->data.keys = {{0, 1, 0.5f, -0.5f, {}}, {2, 3, 0, 0, {}}};
    return data;
}

// One TBC key with non-zero parameters, used as the path interpolator's path data.
Ref<NiPosData> PositionKeys()
{
    auto data = Make<NiPosData>();
    data->data.interpolation = TBC_KEY;
    data->data.keys = {{0, {1, 2, 3}, {}, {}, {0.1f, 0.2f, 0.3f}}};
    return data;
}

const BlockCase kBlockCases[] = {
    {"OldTextureProperties",
     UnderRoot([](NiNode& root) {
         auto raw = Make<NiRawImageData>();
         raw->width = 2;
         raw->height = 3;
         raw->imageType = NiRawImageData::RGBA;
         // Allocates 24 bytes: 2 wide × 3 high × 4 bytes for each RGBA pixel, so the pixel list
         // fits the stated size.
         raw->pixels.assign(2 * 3 * 4, 0x7F);
         auto image = Make<NiImage>();
         // This image holds its data in an image-data block. The second NiImage further down names
         // a file instead, so both forms of the block are written.
         image->useExternal = 0;
         image->imageData = raw;
         auto texture = Make<NiTextureProperty>();
         texture->flags = 3;
         texture->image = image;
         root.AddProperty(texture);
         auto mode = Make<NiTextureModeProperty>();
         mode->flags = 5;
         root.AddProperty(mode);
         auto transparent = Make<NiTransparentProperty>();
         transparent->unknown = {1, 2, 3, 4, 5, 6};
         root.AddProperty(transparent);
         auto multi = Make<NiMultiTextureProperty>();
         auto cube = Make<NiSourceCubeMap>();
         cube->SetExternalTexture("sky.dds");
         TexDesc base;
         base.source = cube;
         // Puts a cube-map source in the base slot of a multi-texture property, covering that
         // source type as a texture link.
         multi->SetTexture(NiTexturingProperty::BASE_MAP, base);
         root.AddProperty(multi);
         auto external = Make<NiImage>();
         external->fileName = "old.bmp";
         auto second = Make<NiTextureProperty>();
         second->image = external;
         root.AddProperty(second);
     })},
    {"PersistentPixelData",
     UnderRoot([](NiNode& root) {
         auto palette = Make<NiPalette>();
         palette->hasAlpha = 1;
         // A full 256-entry palette for the 8-bit pixels below.
         palette->palette.assign(256, ByteColor4{1, 2, 3, 4});
         auto pixels = Make<NiPersistentSrcTextureRendererData>();
         pixels->palette = palette;
         pixels->bitsPerPixel = 8;
         pixels->bytesPerPixel = 1;
         // Mip levels of 4×4 and 2×2 at one byte per pixel take 16 and 4 bytes, with the second
         // starting at offset 16. That is 20 bytes per face, and two faces give the 40 bytes
         // assigned below.
         pixels->mipmaps = {{4, 4, 0}, {2, 2, 16}};
         pixels->numFaces = 2;
         pixels->pixelData.assign(2 * 20, 9);
         auto texture = Make<NiSourceTexture>();
         texture->useExternal = 0;
         texture->SetPixelData(pixels);
         auto effect = Make<NiTextureEffect>();
         effect->sourceTexture = texture;
         effect->enablePlane = 1;
         effect->plane = {{0, 0, 1}, 2};
         // The effect is both in the root's effect list and among its children, so the list links
         // to a block the child list also holds.
         root.SetEffects({effect});
         root.AddChild(effect);
     })},
    {"PortalsAndRooms",
     UnderRoot([](NiNode& root) {
         auto group = Make<NiRoomGroup>();
         auto room = Make<NiRoom>();
         auto portal = Make<NiPortal>();
         portal->portalFlags = 1;
         portal->planeCount = 1;
         portal->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
         // Portal, room, group and fixture link to one another. The portal's adjoiner is the room,
         // the room lists the portal as both in and out portal, and the group's shell is the room
         // it also holds as a child.
         portal->adjoiner = Ref<NiNode>(room);
         auto fixture = Make<NiBone>();
         room->wallPlanes = {{{1, 0, 0}, 5}, {{0, 1, 0}, 6}};
         room->inPortals = {Ref<NiPortal>(portal)};
         room->outPortals = {Ref<NiPortal>(portal)};
         room->fixtures = {Ref<NiAVObject>(fixture)};
         room->AddChild(portal);
         room->AddChild(fixture);
         group->shell = Ref<NiNode>(room);
         group->rooms = {Ref<NiRoom>(room)};
         group->AddChild(room);
         root.AddChild(group);
     })},
    {"LevelOfDetail",
     UnderRoot([](NiNode& root) {
         auto range = Make<NiRangeLODData>();
         range->lodCenter = {1, 2, 3};
         // Two ranges, 0 to 100 and 100 to 500, kept apart from the node's own single range of 0
         // to 50.
         range->lodLevels = {{0, 100, {}}, {100, 500, {}}};
         auto lod = Make<NiLODNode>();
         lod->lodCenter = {1, 2, 3};
         lod->lodLevels = {{0, 50, {}}}; // 4.0.0.2 files keep the ranges here,
         lod->lodLevelData = range;      // later files in the data block
         lod->AddChild(Make<NiNode>());
         root.AddChild(lod);
     })},
    {"ScreenLODData",
     [] {
         // A root that is not a node: the data block alone forms the file.
         auto screen = Make<NiScreenLODData>();
         screen->boundingSphere = {{1, 1, 1}, 2};
         screen->worldBoundingSphere = {{2, 2, 2}, 3};
         screen->proportionLevels = {0.5f, 0.25f};
         return Roots{screen};
     }},
    {"ShadowGenerator",
     [] {
         auto shadow = Make<NiShadowGenerator>();
         shadow->flags = 1;
         // One caster and two receivers, each a fresh node, so two lists of unequal length are
         // written.
         shadow->shadowCasters = {Make<NiNode>()};
         shadow->shadowReceivers = {Make<NiNode>(), Make<NiNode>()};
         shadow->depthBias = 0.5f;
         return Roots{shadow};
     }},
    {"ExtraDataOfEveryKind",
     UnderRoot([](NiNode& root) {
         auto binary = Make<NiBinaryExtraData>();
         binary->binaryData = {1, 2, 3, 4, 5};
         auto color = Make<NiColorExtraData>();
         color->data = {0.1f, 0.2f, 0.3f, 0.4f};
         auto integers = Make<NiIntegersExtraData>();
         integers->data = {7, 8};
         auto strings = Make<NiStringsExtraData>();
         strings->data = {"one", "", "three"};
         auto vector = Make<NiVectorExtraData>();
         vector->vectorData = {1, 2, 3, 4};
         auto weights = Make<NiVertWeightsExtraData>();
         weights->weights = {0.5f, 1};
         // AddExtra chains these in list order, with the binary data first.
         for (Ref<NiExtraData> extra : std::vector<Ref<NiExtraData>>{binary, color, integers, strings, vector, weights})
             AddExtra(root, extra);
     })},
    {"ControllersWithoutInterpolators",
     UnderRoot([](NiNode& root) {
         auto morphData = Make<NiMorphData>();
         Morph morph;
         morph.interpolation = LINEAR_KEY;
         morph.keys = {{0, 1, 0, 0, {}}};
         morph.vectors = {{1, 0, 0}, {0, 1, 0}};
         // Two copies of one morph, each with one linear key and two vectors.
         morphData->morphs = {morph, morph};
         auto morpher = Make<NiMorpherController>();
         morpher->data = morphData;
         AddController(root, morpher);
         // This default-built controller is the type the case names in refusedInSkyrim, so a
         // SkyrimInfo() write must stop with an error naming it.
         AddController(root, Make<NiMorphController>());
         AddController(root, Make<NiLightDimmerController>());
         AddController(root, Make<NiLightIntensityController>());
         auto transform = Make<NiTextureTransformController>();
         transform->shaderMap = true;
         transform->textureSlot = 2;
         transform->operation = 4;
         transform->data = FloatKeys();
         AddController(root, transform);
         AddController(root, Make<NiColorExtraDataController>());
         auto floats = Make<NiFloatsExtraDataController>();
         floats->floatsExtraDataIndex = 3;
         floats->data = FloatKeys();
         AddController(root, floats);
         auto point3 = Make<NiFloatsExtraDataPoint3Controller>();
         // A negative index next to the 3 set above, so both signs of the field are written.
         point3->floatsExtraDataIndex = -1;
         AddController(root, point3);
     }),
     "NiMorphController"},
    {"BonesAndOldSkins",
     UnderRoot([](NiNode& root) {
         auto bone = Make<NiBone>();
         root.AddChild(bone);
         auto skin = Make<NiTriShapeSkinController>();
         // Two entries name the same bone: the first has two weight entries and the second none,
         // so an empty list sits beside a filled one.
         skin->bones = {{Ref<NiBone>(bone), {{0.5f, 3, {1, 2, 3}}, {0.5f, 4, {}}}}, {Ref<NiBone>(bone), {}}};
         AddController(root, skin);
         auto lod = Make<NiBoneLODController>();
         lod->lod = 1;
         // The count matches the two node groups set next, the second of them empty.
         lod->numNodeGroups = 2;
         lod->nodeGroups = {{Self<NiNode>(root), Ref<NiNode>(bone)}, {}};
         AddController(root, lod);
     }),
     "NiTriShapeSkinController"},
    {"LegacyShapes",
     UnderRoot([](NiNode& root) {
         auto clodData = Make<NiClodData>();
         clodData->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         clodData->unknownClodShorts1 = {{1, 2, 3, 4, 5, 6}};
         clodData->unknownClodShorts2 = {7, 8};
         clodData->unknownClodShorts3 = {{9, 10, 11, 12, 13, 14}, {}};
         auto clod = Make<NiClod>();
         clod->SetData(clodData);
         auto clodSkin = Make<NiClodSkinInstance>();
         clodSkin->skeletonRoot = Self<NiNode>(root);
         clod->SetSkinInstance(clodSkin);
         root.AddChild(clod);

         auto screenData = Make<NiScreenElementsData>();
         screenData->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         screenData->SetTriangles({{0, 1, 2}});
         screenData->polygons = {{3, 0, 1, 0}};
         screenData->polygonIndices = {0};
         // The count matches the single polygon and its single index.
         screenData->numPolygons = 1;
         auto screen = Make<NiScreenElements>();
         screen->SetData(screenData);
         root.AddChild(screen);

         auto bezier = Make<NiBezierMesh>();
         auto triangle = Make<NiBezierTriangle4>();
         triangle->unknown1 = {1, 2, 3, 4, 5, 6};
         triangle->unknown6[23] = -1;
         bezier->bezierTriangles = {triangle};
         bezier->points1 = {{1, 2, 3}, {4, 5, 6}};
         bezier->points2 = {{0.5f, 0.5f}, {1, 1}};
         bezier->data2 = {{1, 2, 3, 4}};
         root.AddChild(bezier);
     }),
     "NiClod"},
    {"EnvironmentMappedShape",
     [] {
         // A root that is the shape itself, with its data block, one child node and an extra-data
         // block linked directly through SetExtraData.
         auto data = Make<NiEnvMappedTriShapeData>();
         data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         data->SetTriangles({{0, 1, 2}});
         auto shape = Make<NiEnvMappedTriShape>();
         shape->unknown1 = 9;
         shape->unknownMatrix.m[0][3] = 5;
         shape->children = {Make<NiNode>()};
         shape->child2 = data;
         auto extra = Make<NiStringsExtraData>();
         extra->data = {"env"};
         shape->SetExtraData(extra);
         return Roots{shape};
     },
     "NiEnvMappedTriShape"},
    {"ParticleMeshes",
     UnderRoot([](NiNode& root) {
         auto meshesData = Make<NiParticleMeshesData>();
         meshesData->SetVertices({{0, 0, 0}, {1, 1, 1}});
         meshesData->sizes = {1, 2};
         meshesData->rotations2 = {{}, {}};
         // The vertex, size and rotation lists each have two entries and numActive is 2, so every
         // per-particle list matches the vertex count.
         meshesData->numActive = 2;
         meshesData->containerNode = Make<NiNode>();
         auto meshes = Make<NiParticleMeshes>();
         meshes->SetData(meshesData);
         auto system = Make<NiParticleSystemController>();
         system->particles.resize(2);
         system->particles[1].velocity = {1, 2, 3};
         // Two particles, but only one counted as valid, with a velocity on the second.
         system->numValid = 1;
         auto modifier = Make<NiParticleMeshModifier>();
         modifier->particleMeshes = {Make<NiNode>()};
         // Modifier and emitter both link back to the system controller that holds them, and the
         // emitter chains to a second emitter.
         modifier->controller = system;
         system->particleModifier = modifier;
         auto collider = Make<NiParticleCollider>();
         collider->bounce = 0.5f;
         system->particleCollider = collider;
         auto emitter = Make<NiEmitterModifier>();
         emitter->nextModifier = Make<NiEmitterModifier>();
         emitter->controller = system;
         system->emitterModifier = emitter;
         // The controller's emitter is the root. Its target is set after it becomes the meshes'
         // controller.
         system->emitter = Self<NiAVObject>(root);
         meshes->SetController(system);
         system->SetTarget(meshes);
         root.AddChild(meshes);
     }),
     "NiParticleSystemController"},
    {"Interpolators",
     [] {
         auto colorData = Make<NiColorData>();
         colorData->data.keys = {{0, {1, 0, 0, 1}, {}, {}, {}}};
         auto color = Make<NiColorInterpolator>();
         color->data = colorData;
         auto path = Make<NiPathInterpolator>();
         path->pathData = PositionKeys();
         path->percentData = FloatKeys();
         auto timeline = Make<NiBoolTimelineInterpolator>();
         auto bools = Make<NiBoolData>();
         bools->data.keys = {{0, 1, 0, 0, {}}};
         timeline->data = bools;
         auto lookAt = Make<NiLookAtInterpolator>();
         lookAt->lookAtName = "Root";
         lookAt->translation = Make<NiPoint3Interpolator>();
         lookAt->roll = Make<NiFloatInterpolator>();
         auto splineData = Make<NiBSplineData>();
         splineData->floatControlPoints = {1, 2, 3};
         splineData->compactControlPoints = {-1, 1};
         auto basis = Make<NiBSplineBasisData>();
         basis->numControlPoints = 3;
         auto compFloat = Make<NiBSplineCompFloatInterpolator>();
         compFloat->splineData = splineData;
         compFloat->basisData = basis;
         auto compPoint = Make<NiBSplineCompPoint3Interpolator>();
         compPoint->handle = 0;
         auto transform = Make<NiBSplineTransformInterpolator>();
         auto compTransform = Make<NiBSplineCompTransformInterpolator>();
         compTransform->rotationOffset = 0.5f;
         // A blend interpolator holds them all, in files of every version.
         auto blend = Make<NiBlendTransformInterpolator>();
         // Places eight interpolators of different kinds, each in its own blend entry, in this
         // order.
         for (Ref<NiInterpolator> item : std::vector<Ref<NiInterpolator>>{
                  color, path, timeline, lookAt, compFloat, compPoint, transform, compTransform}) {
             InterpBlendItem entry;
             entry.interpolator = item;
             blend->items.push_back(entry);
         }
         return Roots{blend};
     }},
    {"RotationKeys",
     [] {
         auto rotations = Make<NiRotData>();
         rotations->rotationType = TBC_KEY;
         // Two TBC quaternion keys: the first has non-zero parameters, the second default ones.
         rotations->quaternionKeys = {{0, {1, 0, 0, 0}, {0.1f, 0.2f, 0.3f}}, {1, {0, 1, 0, 0}, {}}};
         return Roots{rotations};
     }},
    {"XYZRotationKeys",
     [] {
         auto xyz = Make<NiRotData>();
         xyz->rotationType = XYZ_ROTATION_KEY;
         // Only the second axis (index 1) has a key.
         xyz->xyzRotations[1].keys = {{0, 1, 0, 0, {}}};
         return Roots{xyz};
     }},
    {"CollisionData",
     [] {
         auto collision = Make<NiCollisionData>();
         collision->propagationMode = 1;
         collision->useABV = 1;
         // A box volume with its extents set, so the box fields are written under the selected
         // type.
         collision->boundingVolume.collisionType = BoundingVolume::BOX_BV;
         collision->boundingVolume.box.extent = {1, 2, 3};
         return Roots{collision};
     }},
    {"AdditionalGeometryData",
     [] {
         auto data = Make<NiAdditionalGeometryData>();
         data->numVertices = 3;
         data->blockInfos = {{1, 4, 12, 4, 0, 0, 2}};
         AGDDataBlock block;
         block.hasData = true;
         block.blockSize = 6;
         block.blockOffsets = {0};
         // Two sizes of 6 add up to the 12 data bytes. The second block in the list is
         // default-built.
         block.dataSizes = {6, 6};
         block.data.assign(12, 0xAB);
         data->blocks = {block, AGDDataBlock{}};
         return Roots{data};
     }},
    {"ParticleSystem",
     [] {
         // Returns 25 roots: the system, each of its 23 modifiers and the mesh particle system,
         // each written as a file of its own.
         Roots roots;
         auto data = Make<NiPSysData>();
         data->bsMaxVertices = 64;
         auto system = Make<NiParticleSystem>();
         system->SetData(data);
         system->farEnd = 100;
         system->worldSpace = false;
         roots.push_back(system);

         auto spawn = Make<NiPSysSpawnModifier>();
         spawn->maxNumToSpawn = 3;
         auto age = Make<NiPSysAgeDeathModifier>();
         age->spawnOnDeath = true;
         age->spawnModifier = spawn;
         auto collider = Make<NiPSysPlanarCollider>();
         collider->width = 2;
         collider->spawnModifier = spawn;
         collider->nextCollider = Make<NiPSysSphericalCollider>();
         auto colliders = Make<NiPSysColliderManager>();
         colliders->collider = collider;
         // The collider points back at the manager that holds it, so the two blocks link to each
         // other.
         collider->parent = colliders;
         auto color = Make<NiPSysColorModifier>();
         color->data = Make<NiColorData>();
         auto meshes = Make<NiPSysMeshUpdateModifier>();
         meshes->meshes = {Make<NiNode>()};
         auto emitter = Make<NiPSysMeshEmitter>();
         // The emitter's only mesh is the particle system itself.
         emitter->emitterMeshes = {Ref<NiAVObject>(system)};
         auto trail = Make<NiPSysTrailEmitter>();
         trail->numTrails = 4;
         auto field = Make<NiPSysAirFieldModifier>();
         field->fieldObject = Make<NiNode>();
         field->spread = 0.5f;
         auto drag = Make<NiPSysDragFieldModifier>();
         drag->useDirection = true;
         for (Ref<NiPSysModifier> modifier : std::vector<Ref<NiPSysModifier>>{
                  spawn, age, colliders, color, meshes, emitter, trail, field, drag,
                  Make<NiPSysBombModifier>(), Make<NiPSysBoundUpdateModifier>(), Make<NiPSysDragModifier>(),
                  Make<NiPSysGravityModifier>(), Make<NiPSysGrowFadeModifier>(), Make<NiPSysPositionModifier>(),
                  Make<NiPSysRotationModifier>(), Make<NiPSysBoxEmitter>(), Make<NiPSysCylinderEmitter>(),
                  Make<NiPSysSphereEmitter>(), Make<NiPSysVortexFieldModifier>(),
                  Make<NiPSysGravityFieldModifier>(), Make<NiPSysTurbulenceFieldModifier>(),
                  Make<NiPSysRadialFieldModifier>()}) {
             // Each modifier is named after its type, so the controllers' modifierName values
             // NiPSysMeshEmitter and NiPSysAirFieldModifier match modifiers in this list.
             modifier->name = modifier->GetTypeName();
             modifier->target = system;
             system->modifiers.push_back(modifier);
             roots.push_back(modifier); // older files link no modifier
         }

         auto emitterData = Make<NiPSysEmitterCtlrData>();
         emitterData->birthRateKeys.keys = {{0, 5, 0, 0, {}}};
         emitterData->activeKeys = {{0, 1, 0, 0, {}}, {1, 0, 0, 0, {}}};
         auto emitterCtlr = Make<NiPSysEmitterCtlr>();
         emitterCtlr->modifierName = "NiPSysMeshEmitter";
         emitterCtlr->data = emitterData;
         emitterCtlr->visibilityInterpolator = Make<NiBoolInterpolator>();
         auto active = Make<NiPSysModifierActiveCtlr>();
         active->data = Make<NiVisData>();
         // These four controllers plus the 18 float controllers below make a list of 22.
         std::vector<Ref<NiTimeController>> controllers{
             emitterCtlr, active, Make<NiPSysUpdateCtlr>(), Make<NiPSysResetOnLoopCtlr>()};
         for (Ref<NiPSysModifierFloatCtlr> ctlr : std::vector<Ref<NiPSysModifierFloatCtlr>>{
                  Make<NiPSysEmitterDeclinationCtlr>(), Make<NiPSysEmitterDeclinationVarCtlr>(),
                  Make<NiPSysEmitterInitialRadiusCtlr>(), Make<NiPSysEmitterLifeSpanCtlr>(),
                  Make<NiPSysEmitterSpeedCtlr>(), Make<NiPSysGravityStrengthCtlr>(),
                  Make<NiPSysFieldMagnitudeCtlr>(), Make<NiPSysFieldAttenuationCtlr>(),
                  Make<NiPSysFieldMaxDistanceCtlr>(), Make<NiPSysAirFieldAirFrictionCtlr>(),
                  Make<NiPSysAirFieldInheritVelocityCtlr>(), Make<NiPSysAirFieldSpreadCtlr>(),
                  Make<NiPSysInitialRotSpeedCtlr>(), Make<NiPSysInitialRotSpeedVarCtlr>(),
                  Make<NiPSysInitialRotAngleCtlr>(), Make<NiPSysInitialRotAngleVarCtlr>(),
                  Make<NiPSysEmitterPlanarAngleCtlr>(), Make<NiPSysEmitterPlanarAngleVarCtlr>()}) {
             ctlr->modifierName = "NiPSysAirFieldModifier";
             // Each of the 18 float controllers points at the air field modifier and gets its own
             // copy of the keys built by FloatKeys().
             ctlr->data = FloatKeys();
             ctlr->interpolator = Make<NiFloatInterpolator>();
             controllers.push_back(ctlr);
         }
         // Links each controller to the one after it: 22 controllers give 21 links, and the last
         // has no next.
         for (size_t i = 0; i + 1 < controllers.size(); ++i)
             controllers[i]->SetNextController(controllers[i + 1]);
         // Every controller in the chain targets the system, which holds only the head.
         for (const auto& controller : controllers)
             controller->SetTarget(system);
         system->SetController(controllers.front());

         auto meshData = Make<NiMeshPSysData>();
         meshData->generations = {1, 2, 3};
         meshData->particleMeshes = Make<NiNode>();
         auto meshSystem = Make<NiMeshParticleSystem>();
         meshSystem->SetData(meshData);
         roots.push_back(meshSystem);
         return roots;
     }},
};

// Each parameter is a case and a flag that picks SkyrimInfo() when true and MorrowindInfo() when
// false.
class MorrowindBlocks : public ::testing::TestWithParam<std::tuple<BlockCase, bool>> {};

// The case's files, in the form `info` stores extra data in.
Roots Build(const BlockCase& c, const NifInfo& info)
{
    // Builds the case anew. For a version at or above V10_0_1_0 it reformats the extra data of
    // every NiObjectNET block reachable from each root, with blocks gathered under MorrowindInfo()
    // whatever `info` is. Below that version the trees stay as made.
    Roots roots = c.make();
    if (info.version >= V10_0_1_0)
        for (const auto& root : roots)
            for (const auto& block : CollectBlocks(root, MorrowindInfo()))
                if (auto net = DynamicCast<NiObjectNET>(block))
                    net->ReformatExtraData(info.version);
    return roots;
}

// Whether a Skyrim write of the case is refused, and refused at the case's type.
bool RefusedInSkyrim(const BlockCase& c, const NifInfo& info)
{
    // Only a V20_2_0_7 write of a case with a named type is checked here; every other run goes on
    // to the round trip.
    if (info.version != V20_2_0_7 || c.refusedInSkyrim == nullptr)
        return false;
    // Writes each root in turn until one throws; roots written before it count for nothing here.
    for (const auto& root : Build(c, info)) {
        try {
            WriteNifTree(root, info);
        } catch (const NifError& e) {
            EXPECT_TRUE(test::RefusedForATypeTheVersionLacks(e, info)) << e.what();
            // The parentheses make the match exact: for LegacyShapes the text must contain
            // (NiClod), which a message naming only NiClodData or NiClodSkinInstance would not.
            EXPECT_NE(std::string(e.what()).find(std::string("(") + c.refusedInSkyrim + ")"), std::string::npos)
                << e.what();
            return true;
        }
    }
    // Returns true even here, so the caller skips the round trip for a case it expected to be
    // refused.
    ADD_FAILURE() << c.name << " was written for Skyrim";
    return true;
}

TEST_P(MorrowindBlocks, ReadAndWriteAgree)
{
    const auto& [c, skyrim] = GetParam();
    const NifInfo info = skyrim ? SkyrimInfo() : MorrowindInfo();
    if (RefusedInSkyrim(c, info))
        return;
    // Runs a write, a read and a second write for every root of the case. On a mismatch it reports
    // the root's type, which picks out the failing one among ParticleSystem's 25 roots.
    for (const auto& root : Build(c, info)) {
        const std::vector<uint8_t> first = WriteNifTree(root, info);
        const std::vector<uint8_t> second = WriteNifTree(ReadNifTree(first, c.name), info);
        EXPECT_EQ(second, first) << root->GetTypeName();
    }
}

// Combines the 18 cases with both flag values into 36 instances. Each is named as case and version
// run together, e.g. LegacyShapesSkyrim.
INSTANTIATE_TEST_SUITE_P(Blocks, MorrowindBlocks, ::testing::Combine(::testing::ValuesIn(kBlockCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "Skyrim" : "Morrowind");
                         });

TEST(ParticleSystemData, KeepsItsListsWhereTheVersionStoresThem)
{
    // NiPSysData keeps its particle list through a MorrowindInfo() round trip, while a
    // SkyrimInfo() write of the same block throws.
    auto data = Make<NiPSysData>();
    data->SetVertices({{0, 0, 0}, {1, 2, 3}});
    data->particleInfo.resize(2);
    // Gives the second entry a non-default age, so the comparison after the read back is not only
    // between default values.
    data->particleInfo[1].age = 2;
    auto read = DynamicCast<NiPSysData>(ReadNifTree(WriteNifTree(data, MorrowindInfo()), "data"));
    EXPECT_EQ(read->particleInfo, data->particleInfo);
    // Bethesda files have room for no per-vertex list of this data.
    EXPECT_THROW(WriteNifTree(data, SkyrimInfo()), NifError);
}

TEST(MorrowindBlocksChecker, AcceptsEveryCaseInBothVersions)
{
    // Placed first, so the whole test is skipped when the checker is missing.
    SKIP_WITHOUT_CHECKER();
    test::TempDir dir;
    std::vector<std::filesystem::path> files;
    for (const BlockCase& c : kBlockCases) {
        for (const NifInfo& info : {MorrowindInfo(), SkyrimInfo()}) {
            // Refused Skyrim runs write no file. RefusedInSkyrim still makes its checks, so a
            // refusal naming the wrong type fails this test too.
            if (RefusedInSkyrim(c, info))
                continue;
            const Roots roots = Build(c, info);
            for (size_t i = 0; i < roots.size(); ++i) {
                // Names each file by case, root index and version, e.g.
                // ParticleSystem.3.<version>.nif, so no file overwrites another.
                const auto path = dir / (std::string(c.name) + "." + std::to_string(i) + "."
                                         + std::to_string(info.version) + ".nif");
                test::WriteBytes(path, WriteNifTree(roots[i], info));
                files.push_back(path);
            }
        }
    }
    // Checks every file in one checker call; an empty string means each of them was accepted.
    EXPECT_EQ(test::CheckerRejects(files), "");
}

} // namespace
} // namespace nif

// Blocks with optional parts, in both versions: a second write gives the same
// bytes as the first (read and write agree), and the checker accepts the file.
#include <functional>

#include "TestSupport.h"

namespace nif {
namespace {

// One suite parameter: `name` labels the read-back tree and the generated test name, and `attach`
// fills the fresh root the test builds.
struct BlockCase {
    const char* name;
    std::function<void(NiNode&)> attach; // hangs the blocks under a root
    bool inSkyrim = true;                 // false: Skyrim files cannot hold them
};

// Builds the one-triangle shape most cases start from. Its three vertices set the length each
// per-vertex list in GeometryWithEveryList must have, hence the vectors of 3 there.
Ref<NiTriShape> ShapeWithData()
{
    auto data = Make<NiTriShapeData>();
    data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    data->SetTriangles({{0, 1, 2}});
    auto shape = Make<NiTriShape>();
    shape->SetData(data);
    return shape;
}

// Cases that leave inSkyrim at its default of true run in both versions. ConnectPoints passes
// false and so gets only the MorrowindInfo() run.
const BlockCase kBlockCases[] = {
    {"EveryBoundingVolume",
     [](NiNode& root) {
         // Sets the flag that makes the root's bounding volume part of its data, so the union
         // built below is what the round trip compares.
         root.hasBoundingVolume = true;
         BoundingVolume& bv = root.boundingVolume;
         bv.collisionType = BoundingVolume::UNION_BV;
         // Builds five inner volumes, one per listed type value. Each sets its sphere, box,
         // capsule and half-space fields alike, so whichever of them its type selects holds
         // non-default values.
         for (uint32_t type : {0u, 1u, 2u, 5u, 4u}) {
             BoundingVolume inner;
             inner.collisionType = type;
             inner.sphere.radius = 2;
             inner.box.axis[1] = {0, 1, 0};
             inner.capsule.radius = 3;
             inner.halfSpace.constant = 4;
             bv.unionBV.push_back(inner);
         }
     }},
    {"TexturingWithEverySlot",
     [](NiNode& root) {
         auto texturing = Make<NiTexturingProperty>();
         auto source = Make<NiSourceTexture>();
         source->SetExternalTexture("a.tga");
         // Fills every slot from 0 to SLOT_COUNT - 1, and all slots share one source texture
         // block, so each slot links to the same block.
         for (int slot = 0; slot < NiTexturingProperty::SLOT_COUNT; ++slot) {
             TexDesc desc;
             desc.source = source;
             // Alternates the optional transform: slot 0 carries one, slot 1 does not, slot 2
             // does, and so on. Both forms of a slot are therefore written in one property.
             desc.hasTextureTransform = slot % 2 == 0;
             texturing->SetTexture(slot, desc);
         }
         texturing->bumpMapLumaScale = 0.5f;
         ShaderTexDesc shaderMap;
         shaderMap.hasMap = true;
         shaderMap.map.source = source;
         // Adds one shader map with hasMap set, so the entry carries a map as well as the flag.
         texturing->shaderTextures.push_back(shaderMap);
         auto shape = ShapeWithData();
         shape->AddProperty(texturing);
         root.AddChild(shape);
     }},
    {"GeometryWithEveryList",
     [](NiNode& root) {
         auto shape = ShapeWithData();
         // ShapeWithData attached NiTriShapeData, so this cast yields that block. The lists set on
         // it below all have three entries, one per vertex.
         auto data = DynamicCast<NiTriShapeData>(shape->GetData());
         data->SetNormals(std::vector<Vector3>(3, {0, 0, 1}));
         data->SetVertexColors(std::vector<Color4>(3, {1, 0, 0, 1}));
         data->SetUVSet(0, std::vector<TexCoord>(3, {0.5f, 0.5f}));
         data->SetUVSet(1, std::vector<TexCoord>(3, {0.25f, 0.5f}));
         data->SetTangents(std::vector<Vector3>(3, {1, 0, 0}));
         data->SetBinormals(std::vector<Vector3>(3, {0, 1, 0}));
         data->SetTangentSpaceFlag(16);
         // Two match groups of different sizes that together name each of the three vertices once.
         data->matchGroups = {{0, 1}, {2}};
         data->SetConsistencyFlags(0x4000);
         // One material name and one extra value, so the two lists keep equal length.
         shape->materialData.materialNames = {"mat"};
         shape->materialData.materialExtraData = {7};
         root.AddChild(shape);
     }},
    {"ExtraData",
     [](NiNode& root) {
         auto keys = Make<NiTextKeyExtraData>();
         keys->textKeys = {{0, "start"}, {1.5f, "end"}};
         auto decal = Make<BSDecalPlacementVectorExtraData>();
         decal->vectorBlocks = {{{{1, 2, 3}}, {{0, 0, 1}}}};
         auto lod = Make<BSBoneLODExtraData>();
         lod->boneLODInfo = {{10, "Bip01"}};
         auto graph = Make<BSBehaviorGraphExtraData>();
         graph->behaviourGraphFile = "Behaviors\\x.hkx";
         // Hangs nine extra-data blocks on the root in this order. The last five are left default,
         // so their bare forms are covered next to the four filled ones.
         for (Ref<NiExtraData> extra : std::vector<Ref<NiExtraData>>{
                  keys, decal, lod, graph, Make<BSInvMarker>(), Make<BSBound>(), Make<NiBooleanExtraData>(),
                  Make<NiFloatsExtraData>(), Make<BSXFlags>()})
             root.AddExtraData(extra);
         // Runs after every block is added and always targets V20_2_0_7, even for the
         // MorrowindInfo() run, so both versions start from the same layout.
         root.ReformatExtraData(V20_2_0_7);
     }},
    // Fallout 4's: 4.0.0.2 files keep them as newer types, Skyrim files refuse them.
    {"ConnectPoints",
     [](NiNode& root) {
         // Reached only with MorrowindInfo(), because the case sets inSkyrim to false. The resize
         // gives one default connect point.
         auto parents = Make<BSConnectPointParents>();
         parents->connectPoints.resize(1);
         auto children = Make<BSConnectPointChildren>();
         children->pointNames = {"P-Weapon"};
         root.AddExtraData(parents);
         root.AddExtraData(children);
         root.ReformatExtraData(V20_2_0_7);
     },
     false},
    {"Animation",
     [](NiNode& root) {
         // Uses TBC rotation keys and quadratic translation keys, so the extra per-key fields of
         // both kinds are part of the written data.
         auto transformData = Make<NiTransformData>();
         transformData->rotationType = TBC_KEY;
         transformData->quaternionKeys = {{0, {1, 0, 0, 0}, {}}, {1, {0, 1, 0, 0}, {}}};
         transformData->translations.interpolation = QUADRATIC_KEY;
         transformData->translations.keys = {{0, {1, 2, 3}, {}, {}, {}}};
         auto xyz = Make<NiKeyframeData>();
         xyz->rotationType = XYZ_ROTATION_KEY;
         // Only the third axis (index 2) gets a key, which leaves the other two axis lists empty.
         xyz->xyzRotations[2].keys = {{0, 1.0f, 0, 0, {}}};
         xyz->scales.interpolation = TBC_KEY;
         // A TBC scale key with non-zero parameters, so those values are compared after the read
         // back.
         xyz->scales.keys = {{0, 1.0f, 0, 0, {0.1f, 0.2f, 0.3f}}};

         auto keyframe = Make<NiKeyframeController>();
         keyframe->data = xyz;
         auto transform = Make<NiTransformController>();
         auto interpolator = Make<NiTransformInterpolator>();
         interpolator->data = transformData;
         transform->interpolator = interpolator;
         // Links the controllers into the chain keyframe, transform, vis, manager, in that order.
         // The root holds only the head, which is set last.
         keyframe->SetNextController(transform);

         auto blend = Make<NiBlendFloatInterpolator>();
         InterpBlendItem item;
         item.interpolator = Make<NiFloatInterpolator>();
         blend->items.push_back(item);
         auto vis = Make<NiVisController>();
         vis->interpolator = blend;
         auto visData = Make<NiVisData>();
         visData->keys = {{0, 1, 0, 0, {}}};
         vis->data = visData;
         transform->SetNextController(vis);

         auto manager = Make<NiControllerManager>();
         auto sequence = Make<NiControllerSequence>();
         sequence->name = "Idle";
         ControlledBlock block;
         block.interpolator = Make<NiBoolInterpolator>();
         block.nodeName = "Root";
         block.controllerType = "NiTransformController";
         sequence->controlledBlocks.push_back(block);
         sequence->manager = manager;
         auto notes = Make<BSAnimNotes>();
         auto note = Make<BSAnimNote>();
         note->type = 2;
         notes->animNotes.push_back(note);
         sequence->animNoteArrays.push_back(notes);
         manager->controllerSequences.push_back(sequence);
         auto palette = Make<NiDefaultAVObjectPalette>();
         // The palette points back at the root that owns it through the controller chain, so the
         // tree holds a cycle. shared_from_this works only while the root is held by a shared
         // owner.
         palette->scene = Ref<NiAVObject>(std::static_pointer_cast<NiNode>(root.shared_from_this()));
         // The entry's name matches the name the test gives the root.
         palette->objects.push_back({"Root", palette->scene});
         manager->objectPalette = palette;
         vis->SetNextController(manager);
         root.SetController(keyframe);
     }},
    {"SkinAndShaders",
     [](NiNode& root) {
         auto shape = ShapeWithData();
         auto skin = Make<BSDismemberSkinInstance>();
         // The skeleton root and its only bone are the root node itself, so the skin links back up
         // the tree.
         skin->skeletonRoot = Ref<NiNode>(std::static_pointer_cast<NiNode>(root.shared_from_this()));
         skin->bones.push_back(skin->skeletonRoot);
         skin->partitions.push_back({1, 32});
         shape->SetSkinInstance(skin);
         auto shader = Make<BSLightingShaderProperty>();
         shader->SetSkyrimShaderType(ShaderType::MultilayerParallax);
         shader->SetTextureSet(Make<BSShaderTextureSet>());
         auto floatController = Make<BSLightingShaderPropertyFloatController>();
         floatController->interpolator = Make<NiFloatInterpolator>();
         shader->SetController(floatController);
         shape->SetBSProperty(0, shader);
         root.AddChild(shape);

         // A second shape carries the effect shader and its colour controller, so both shader
         // property kinds sit under one root.
         auto effectShape = ShapeWithData();
         auto effect = Make<BSEffectShaderProperty>();
         effect->sourceTexture = "fx.dds";
         auto colorController = Make<BSEffectShaderPropertyColorController>();
         colorController->interpolator = Make<NiPoint3Interpolator>();
         effect->SetController(colorController);
         effectShape->SetBSProperty(0, effect);
         root.AddChild(effectShape);
     }},
};

// Each parameter pairs a case with a flag: true runs it with SkyrimInfo(), false with
// MorrowindInfo().
class BlockRoundTrip : public ::testing::TestWithParam<std::tuple<BlockCase, bool>> {};

// Compares a second write with the first instead of with stored bytes. A field the reader drops or
// the writer adds changes the second file, so any mismatch shows that read and write disagree.
TEST_P(BlockRoundTrip, ReadAndWriteAgree)
{
    const auto& [c, skyrim] = GetParam();
    const NifInfo info = skyrim ? SkyrimInfo() : MorrowindInfo();
    auto root = Make<NiNode>();
    root->SetName("Root");
    c.attach(*root);
    const std::vector<uint8_t> first = WriteNifTree(root, info);
    const std::vector<uint8_t> second = WriteNifTree(ReadNifTree(first, c.name), info);
    EXPECT_EQ(second, first);

    // Placed after the byte comparison, so that comparison still runs when the checker is missing;
    // only the file check below depends on it.
    SKIP_WITHOUT_CHECKER();
    test::TempDir dir;
    const auto path = dir / "block.nif";
    test::WriteBytes(path, first);
    // An empty string means the checker accepted the file; anything else is its message and shows
    // in the failure.
    EXPECT_EQ(test::CheckerRejects(path), "");
}

// Each case in Morrowind files, and in Skyrim files when they can hold it.
std::vector<std::tuple<BlockCase, bool>> BlockCasesAndVersions()
{
    // With seven cases and only ConnectPoints barred from Skyrim, this yields 7 + 6 = 13
    // parameters.
    std::vector<std::tuple<BlockCase, bool>> params;
    for (const BlockCase& c : kBlockCases) {
        params.emplace_back(c, false);
        if (c.inSkyrim)
            params.emplace_back(c, true);
    }
    return params;
}

// Names each instance after its case and version, e.g. ExtraData_Skyrim or
// ConnectPoints_Morrowind. The case names are distinct, so every generated name is unique.
INSTANTIATE_TEST_SUITE_P(Blocks, BlockRoundTrip, ::testing::ValuesIn(BlockCasesAndVersions()),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name)
                                    + (std::get<1>(param.param) ? "_Skyrim" : "_Morrowind");
                         });

} // namespace
} // namespace nif

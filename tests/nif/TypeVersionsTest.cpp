// Block types that a version does not have: nif.xml's bounds, the ancestor
// type a Skyrim file stores such a block as, and the writes that must refuse.
#include <functional>

#include "TestSupport.h"

namespace nif {
namespace {

// Tests which block types each file version has and what the writer does with a block whose type
// the target version lacks. Such a block is stored under its nearest ancestor type that the
// version has. It is refused by name when there is no such ancestor or when the ancestor lacks
// some of its fields. HasCase rows test VersionHasType directly, StoredType is tested over the
// whole registry and for single cases, and RetypeCase rows build a tree around one block, write it
// in each version and read back the type name at that block's position. Some writes also change
// field values the target version cannot hold, leaving the tree in memory unchanged.
struct HasCase {
    const char* type;
    uint32_t version;
    uint32_t userVersion;
    uint32_t bsVersion;
    bool has;
};

// Rows come in pairs on either side of a bound: present in one version and absent in the next, or
// present for one user version and absent for another under the same version number.
const HasCase kHasCases[] = {
    {"NiNode", V4_0_0_2, 0, 0, true},
    {"NiNode", V20_2_0_7, 12, 83, true},
    {"RootCollisionNode", V4_0_0_2, 0, 0, true}, // versions="V4_0_0_2"
    {"RootCollisionNode", V20_2_0_7, 12, 83, false},
    {"NiBSAnimationNode", V10_0_1_0, 0, 0, true}, // until="V10_0_1_0", inclusive
    {"NiBSAnimationNode", V10_0_1_2, 0, 1, false},
    {"NiPhysXProp", V20_2_0_7, 12, 83, false}, // since="V20_2_0_8"
    {"NiPhysXProp", MakeVersion(20, 2, 0, 8), 0, 0, true},
    {"BSFadeNode", V4_0_0_2, 0, 0, false}, // versions="#FO3_AND_LATER#"
    {"BSFadeNode", V20_2_0_7, 12, 83, true},
    {"BSLightingShaderProperty", V20_2_0_7, 12, 83, true}, // "#SKY_AND_LATER#"
    {"BSLightingShaderProperty", V20_2_0_7, 11, 34, false},
    {"NiFltAnimationNode", V4_0_0_2, 0, 0, true}, // not in nif.xml: NetImmerse 4's own
    {"NiFltAnimationNode", V20_2_0_7, 12, 83, false},
};

TEST(TypeVersions, FollowNifXml)
{
    // A failing row prints its type, the version in hex and both user versions, because several
    // rows share a type name.
    for (const HasCase& c : kHasCases)
        EXPECT_EQ(VersionHasType(c.type, c.version, c.userVersion, c.bsVersion), c.has)
            << c.type << " in " << std::hex << c.version << std::dec << " " << c.userVersion << "/" << c.bsVersion;
}

// Files written back as 4.0.0.2 keep every block's type.
TEST(TypeVersions, MorrowindFilesStoreEveryRegisteredTypeAsItself)
{
    const NifStream s(StreamMode::Write, V4_0_0_2, 0, 0);
    for (const BlockInfo* info : RegisteredBlockTypes())
        EXPECT_EQ(StoredType(*info->type, s), info->type) << info->type->Name();
}

// Only a type that every file version having it is newer than keeps its name
// in a version without it; one that only other games of the same file version
// have (other user version or user version 2) is stored as an ancestor.
TEST(TypeVersions, TypesOfOtherGamesAreStoredAsAnAncestorNotAsNewerTypes)
{
    struct StoredCase {
        const char* type;
        uint32_t version;
        uint32_t userVersion;
        uint32_t bsVersion;
        const char* stored;
    };
    // Each row gives the stored type expected for one version triple; a type that version has maps
    // to its own name.
    const StoredCase cases[] = {
        {"BSConnectPoint::Parents", V20_2_0_7, 12, 83, "NiExtraData"}, // versions="#FO4# #F76#"
        {"BSConnectPoint::Children", V20_2_0_7, 12, 83, "NiExtraData"},
        {"BSConnectPoint::Parents", V20_2_0_7, 12, 130, "BSConnectPoint::Parents"},
        {"BSConnectPoint::Parents", V4_0_0_2, 0, 0, "BSConnectPoint::Parents"},
        {"BSLightingShaderProperty", V20_2_0_7, 11, 34, "BSShaderProperty"}, // "#SKY_AND_LATER#", Fallout 3
        {"BSLightingShaderProperty", MakeVersion(20, 0, 0, 5), 11, 11, "BSLightingShaderProperty"}, // Oblivion
        {"BSFadeNode", V20_2_0_7, 12, 83, "BSFadeNode"},
        {"NiBSAnimationNode", V20_2_0_7, 12, 83, "NiNode"},
    };
    for (const StoredCase& c : cases) {
        const BlockInfo* info = FindBlockType(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        const NifStream s(StreamMode::Write, c.version, c.userVersion, c.bsVersion);
        const Type* stored = StoredType(*info->type, s);
        ASSERT_NE(stored, nullptr) << c.type;
        EXPECT_STREQ(stored->Name(), c.stored)
            << c.type << " in " << std::hex << c.version << std::dec << " " << c.userVersion << "/" << c.bsVersion;
    }
}

// Each case hangs one block of an old type under a root and returns it.
struct RetypeCase {
    const char* type;
    const char* skyrimType;
    std::function<Ref<NiObject>(NiNode& root)> attach;
};

// Attaches under root a node of type T named Old with one plain child, so the retyped node still
// has a subtree to write.
template <class T>
Ref<NiObject> ChildNode(NiNode& root)
{
    auto node = Make<T>();
    node->SetName("Old");
    node->AddChild(Make<NiNode>());
    root.AddChild(node);
    return node;
}

// Hangs the block on root's extra-data chain; WrittenType reformats that for the target version
// before writing.
template <class T>
Ref<NiObject> Extra(NiNode& root)
{
    auto extra = Make<T>();
    root.SetExtraData(extra);
    return extra;
}

const RetypeCase kRetypeCases[] = {
    {"NiBSAnimationNode", "NiNode", ChildNode<NiBSAnimationNode>},
    {"NiBSParticleNode", "NiNode", ChildNode<NiBSParticleNode>},
    {"NiCollisionSwitch", "NiNode", ChildNode<NiCollisionSwitch>},
    {"AvoidNode", "NiNode", ChildNode<AvoidNode>},
    {"RootCollisionNode", "NiNode", ChildNode<RootCollisionNode>},
    {"NiBSPNode", "NiNode", ChildNode<NiBSPNode>},
    {"NiFltAnimationNode", "NiSwitchNode", ChildNode<NiFltAnimationNode>},
    {"BrickNiExtraData", "NiExtraData", Extra<BrickNiExtraData>},
    {"TES3ObjectExtraData", "NiExtraData", Extra<TES3ObjectExtraData>},
    {"NiTriShapeDynamicData", "NiTriShapeData",
     [](NiNode& root) -> Ref<NiObject> {
         auto data = Make<NiTriShapeDynamicData>();
         data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
         data->SetTriangles({{0, 1, 2}});
         data->activeVertices = 3;
         data->activeTriangles = 1;
         auto shape = Make<NiTriShape>();
         shape->SetData(data);
         root.AddChild(shape);
         return data;
     }},
    {"NiAutoNormalParticlesData", "NiParticlesData",
     [](NiNode& root) -> Ref<NiObject> {
         auto data = Make<NiAutoNormalParticlesData>();
         data->SetVertices({{0, 0, 0}, {1, 1, 1}});
         auto particles = Make<NiParticles>();
         particles->SetData(data);
         root.AddChild(particles);
         return data;
     }},
};

// The type name that a file written as `info` gives the case's block.
std::string WrittenType(const RetypeCase& c, const NifInfo& info, std::vector<uint8_t>* bytes)
{
    auto root = Make<NiNode>();
    root->SetName("Root");
    const Ref<NiObject> block = c.attach(*root);
    // Puts the extra data into the form the target version stores, list or chain, before block
    // positions are taken.
    root->ReformatExtraData(info.version);
    const auto blocks = CollectBlocks(root, info);
    // The block's position in write order; the same position is looked up after reading, because
    // object identity does not survive the bytes.
    const auto at = std::find(blocks.begin(), blocks.end(), block) - blocks.begin();
    *bytes = WriteNifTree(root, info);
    // Collecting the read tree with the same info yields the same order, so index at picks the
    // retyped block, whose name is the one stored in the file.
    return CollectBlocks(ReadNifTree(*bytes, c.type), info).at(static_cast<size_t>(at))->GetTypeName();
}

TEST(TypeVersions, OldTypesAreWrittenAsTheirNearestAncestorThatSkyrimHas)
{
    test::TempDir dir;
    std::vector<std::filesystem::path> files;
    for (const RetypeCase& c : kRetypeCases) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(WrittenType(c, MorrowindInfo(), &bytes), c.type);
        EXPECT_EQ(WrittenType(c, SkyrimInfo(), &bytes), c.skyrimType) << c.type;
        files.push_back(dir / (std::string(c.type) + ".nif"));
        test::WriteBytes(files.back(), bytes);
    }
    SKIP_WITHOUT_CHECKER();
    EXPECT_EQ(test::CheckerRejects(files, true), "");
}

TEST(TypeVersions, CollisionNodeIsHiddenWhereItIsStoredAsAPlainNode)
{
    auto root = Make<NiNode>();
    auto collision = Make<RootCollisionNode>();
    collision->SetFlags(0xC);
    root->AddChild(collision);

    auto written = [&](const NifInfo& info) {
        auto read = DynamicCast<NiNode>(ReadNifTree(WriteNifTree(root, info), "collision.nif"));
        return read->GetChildren().at(0)->GetFlags();
    };
    EXPECT_EQ(written(SkyrimInfo()), 0xDu);
    EXPECT_EQ(written(MorrowindInfo()), 0xCu);
    // Only the stored value changes; the node in memory keeps its flags.
    EXPECT_EQ(collision->GetFlags(), 0xCu);
}

TEST(TypeVersions, SortingModeSkyrimDoesNotDefineIsWrittenAsInherit)
{
    struct SortCase {
        uint32_t mode;
        uint32_t skyrim;
    };
    for (const SortCase c : {SortCase{64, 0}, SortCase{0, 0}, SortCase{1, 1}, SortCase{2, 0}}) {
        auto root = Make<NiNode>();
        auto sort = Make<NiSortAdjustNode>();
        sort->sortingMode = c.mode;
        sort->accumulator = Make<NiAlphaAccumulator>();
        root->AddChild(sort);

        auto written = [&](const NifInfo& info) {
            auto read = DynamicCast<NiNode>(ReadNifTree(WriteNifTree(root, info), "sort.nif"));
            return DynamicCast<NiSortAdjustNode>(read->GetChildren().at(0))->sortingMode;
        };
        EXPECT_EQ(written(SkyrimInfo()), c.skyrim) << c.mode;
        EXPECT_EQ(written(MorrowindInfo()), c.mode);
        EXPECT_EQ(sort->sortingMode, c.mode);
    }
}

TEST(TypeVersions, TypesSkyrimCannotStoreAreRefusedByName)
{
    struct RefusalCase {
        Ref<NiObject> block;
        const char* message;
    };
    auto meshesData = Make<NiParticleMeshesData>();
    meshesData->containerNode = Make<NiNode>();
    auto parents = Make<BSConnectPointParents>();
    // One connect point is added, yet the children case below is refused as an empty default block
    // too, so the refusal does not depend on contents.
    parents->connectPoints.resize(1);
    const RefusalCase cases[] = {
        {Make<NiParticleSystemController>(),
         "block 0 (NiParticleSystemController): 20.2.0.7 files have neither this block type nor an ancestor of it"},
        {Make<NiGravity>(), "block 0 (NiGravity): 20.2.0.7 files have neither"},
        // Its container node link is a field that NiParticlesData lacks.
        {meshesData, "block 0 (NiParticleMeshesData): files of this version store it as NiParticlesData, which "
                     "lacks some of its fields"},
        // A Fallout 4 type: Skyrim's NiExtraData lacks its connect points.
        {parents, "block 0 (BSConnectPoint::Parents): files of this version store it as NiExtraData, which lacks "
                  "some of its fields"},
        {Make<BSConnectPointChildren>(), "block 0 (BSConnectPoint::Children): files of this version store it as "
                                         "NiExtraData, which lacks some of its fields"},
    };
    for (const RefusalCase& c : cases) {
        try {
            // Each block is written alone as the root, so it is block 0 in every message.
            WriteNifTree(c.block, SkyrimInfo());
            ADD_FAILURE() << c.block->GetTypeName() << " was written";
        } catch (const NifError& e) {
            // rfind at 0 tests a prefix: the message must start with the in-memory name and the
            // expected text, and a shortened text such as the NiGravity one still matches.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("<memory>: ") + c.message, 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace nif

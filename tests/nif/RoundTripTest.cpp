// Trees built in code, written and read back in both versions.
#include "TestSupport.h"

namespace nif {
namespace {

using test::MakeScene;

// Builds small trees in code, writes them with the library and reads them back. It checks that
// fields, links and header texts survive, and that the writer's rules hold: block order, sharing,
// refusal of cycles and unsupported versions, opaque blocks, counts and flags derived from data,
// and how a file on disk is replaced. RoundTrip is parameterised over VersionCase, whose name
// labels each instance and whose NifInfo selects the version, so each of its tests runs once for
// MorrowindInfo() and once for SkyrimInfo(). MakeScene builds the scene in the form each version
// stores. The in-memory WriteNifTree and ReadNifTree overloads carry most tests; the path
// overloads appear where disk behaviour is tested.
struct VersionCase {
    const char* name;
    NifInfo info;
};

class RoundTrip : public ::testing::TestWithParam<VersionCase> {};

TEST_P(RoundTrip, SceneReadsBackAsWritten)
{
    const NifInfo& info = GetParam().info;
    const bool skyrim = info.version == V20_2_0_7;
    const std::vector<uint8_t> bytes = WriteNifTree(MakeScene(skyrim), info);

    NifInfo readInfo;
    auto root = DynamicCast<NiNode>(ReadNifTree(bytes, "scene", &readInfo));
    ASSERT_TRUE(root);
    EXPECT_EQ(readInfo.version, info.version);
    EXPECT_EQ(readInfo.userVersion, info.userVersion);
    EXPECT_EQ(readInfo.userVersion2, info.userVersion2);
    EXPECT_EQ(root->GetName(), "Root");

    auto extra = DynamicCast<NiStringExtraData>(skyrim ? root->GetExtraDataList().at(0) : root->GetExtraData());
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->stringData, "sgoKeep");

    ASSERT_EQ(root->GetChildren().size(), 1u);
    auto shape = DynamicCast<NiTriShape>(root->GetChildren()[0]);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetName(), "Tri");
    // The reader must link the child back to the root it was read under.
    EXPECT_EQ(shape->GetParent(), root);

    auto data = DynamicCast<NiTriShapeData>(shape->GetData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetVertices(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(data->GetNormals().size(), 3u);
    EXPECT_EQ(data->GetUVSetCount(), 1u);
    EXPECT_EQ(data->GetUVSet(0)[2], (TexCoord{0, 1}));
    EXPECT_EQ(data->GetTriangles(), (std::vector<Triangle>{{0, 1, 2}}));

    Ref<NiAlphaProperty> alpha;
    if (skyrim) {
        auto shader = DynamicCast<BSLightingShaderProperty>(shape->GetBSProperty(0));
        ASSERT_TRUE(shader);
        ASSERT_TRUE(shader->GetTextureSet());
        EXPECT_EQ(shader->GetTextureSet()->GetTextures()[1], "textures\\a_n.dds");
        alpha = DynamicCast<NiAlphaProperty>(shape->GetBSProperty(1));
    } else {
        auto texturing = shape->GetPropertyByType<NiTexturingProperty>();
        ASSERT_TRUE(texturing);
        ASSERT_TRUE(texturing->GetTexture(0).source);
        EXPECT_EQ(texturing->GetTexture(0).source->GetTextureFileName(), "tx_a.tga");
        alpha = shape->GetPropertyByType<NiAlphaProperty>();
    }
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->GetFlags(), 0x12ED);
    EXPECT_EQ(alpha->GetTestThreshold(), 100);

    // Writing the tree that was read must reproduce the same bytes, which fails if reading loses a
    // field or writing depends on anything besides the tree and info.
    EXPECT_EQ(WriteNifTree(root, info), bytes) << "a second write differs";
}

TEST_P(RoundTrip, CheckerAcceptsTheFile)
{
    SKIP_WITHOUT_CHECKER();
    test::TempDir dir;
    const NifInfo& info = GetParam().info;
    auto scene = MakeScene(info.version == V20_2_0_7);
    auto data = DynamicCast<NiTriShapeData>(DynamicCast<NiTriShape>(scene->GetChildren()[0])->GetData());
    // Adds colours, tangents and binormals, three of each to match the three vertices, before the
    // file goes to the checker.
    data->SetVertexColors(std::vector<Color4>(3, {1, 1, 1, 1}));
    data->SetTangents(std::vector<Vector3>(3, {0, 1, 0}));
    data->SetBinormals(std::vector<Vector3>(3, {1, 0, 0}));
    // Flag 16 asks for tangents; the SkyrimWrite tests show it takes effect only when tangents and
    // normals are present.
    data->SetTangentSpaceFlag(16);
    const auto path = dir / "scene.nif";
    WriteNifTree(path.string(), scene, info);
    EXPECT_EQ(test::CheckerRejects(path), "");
}

// The lambda turns each case's name into the test-name suffix, giving names such as
// Versions/RoundTrip.SceneReadsBackAsWritten/Skyrim.
INSTANTIATE_TEST_SUITE_P(Versions, RoundTrip,
                         ::testing::Values(VersionCase{"Morrowind", MorrowindInfo()}, VersionCase{"Skyrim", SkyrimInfo()}),
                         [](const auto& param) { return std::string(param.param.name); });

// Assumes root is a NiNode whose child 0 is a NiTriShape; at(0) throws when there are no children.
Ref<NiTriShapeData> FirstData(const Ref<NiObject>& root)
{
    auto shape = DynamicCast<NiTriShape>(DynamicCast<NiNode>(root)->GetChildren().at(0));
    return DynamicCast<NiTriShapeData>(shape->GetData());
}

TEST(SkyrimWrite, DerivesCountsAndFlagsFromTheData)
{
    auto scene = MakeScene(false);
    auto data = FirstData(scene);
    data->SetUVSet(1, {{5, 5}, {6, 6}, {7, 7}});
    data->SetVertexColors(std::vector<Color4>(3, {1, 0, 0, 1}));
    data->SetNumUVSetsField(0x0002);

    // Read from Morrowind with two UV sets: Skyrim stores one.
    auto morrowind = ReadNifTree(WriteNifTree(scene, MorrowindInfo()), "mw");
    EXPECT_EQ(FirstData(morrowind)->GetUVSetCount(), 2u);
    auto skyrim = FirstData(ReadNifTree(WriteNifTree(morrowind, SkyrimInfo()), "sk"));
    EXPECT_EQ(skyrim->GetUVSetCount(), 1u);
    EXPECT_EQ(skyrim->GetUVSet(0), FirstData(morrowind)->GetUVSet(0));
    EXPECT_EQ(skyrim->GetBSNumUVSetsField(), 0x0001);
    EXPECT_EQ(skyrim->GetColors().size(), 3u);

    // Neither the property list nor the extra-data chain is stored in Skyrim
    // files: their blocks are not written.
    const auto blocks = CollectBlocks(morrowind, SkyrimInfo());
    EXPECT_EQ(blocks.size(), 3u); // node, shape, data
    for (const auto& block : blocks)
        EXPECT_FALSE(DynamicCast<NiProperty>(block)) << block->GetTypeName();
}

TEST(SkyrimWrite, TangentsFollowTheTangentSpaceFlag)
{
    auto scene = MakeScene(true);
    auto data = FirstData(scene);
    const std::vector<Vector3> tangents(3, {0, 1, 0});
    const std::vector<Vector3> binormals(3, {1, 0, 0});

    // The flag without tangents writes none and no flag.
    data->SetTangentSpaceFlag(16);
    auto read = FirstData(ReadNifTree(WriteNifTree(scene, SkyrimInfo()), "sk"));
    EXPECT_TRUE(read->GetTangents().empty());
    // Only bit 0x1000 is tested, so the UV-set count in the low bits does not matter here.
    EXPECT_EQ(read->GetBSNumUVSetsField() & 0x1000, 0);

    data->SetTangents(tangents);
    data->SetBinormals(binormals);
    read = FirstData(ReadNifTree(WriteNifTree(scene, SkyrimInfo()), "sk"));
    EXPECT_EQ(read->GetTangents(), tangents);
    EXPECT_EQ(read->GetBinormals(), binormals);
    // One UV set plus the 0x1000 bit that comes with written tangents gives 0x1001.
    EXPECT_EQ(read->GetBSNumUVSetsField(), 0x1001);

    // Without normals there are no tangents either.
    data->SetNormals({});
    read = FirstData(ReadNifTree(WriteNifTree(scene, SkyrimInfo()), "sk"));
    // The tangents and binormals are still set on the data; the writer drops them because the
    // normals are gone.
    EXPECT_TRUE(read->GetTangents().empty());
}

TEST(Write, WeakLinksToBlocksNotWrittenBecomeEmpty)
{
    auto scene = MakeScene(true);
    // outside is never attached to the scene, so the first controller targets a block that the
    // write does not include.
    auto outside = Make<NiNode>();
    auto controller = Make<BSLagBoneController>();
    controller->SetTarget(outside);
    scene->SetController(controller);
    auto inside = Make<BSLagBoneController>();
    inside->SetTarget(scene);
    controller->SetNextController(inside);

    // The first controller's target reads back null, while the second one's target, the root
    // itself, becomes a link to the root that was read.
    auto root = DynamicCast<NiNode>(ReadNifTree(WriteNifTree(scene, SkyrimInfo()), "sk"));
    auto first = root->GetController();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->GetTarget());
    ASSERT_TRUE(first->GetNextController());
    EXPECT_EQ(first->GetNextController()->GetTarget(), root);
}

TEST(Write, BlocksAreWrittenRootFirstDepthFirstInFieldOrder)
{
    auto blocks = CollectBlocks(MakeScene(false), MorrowindInfo());
    std::vector<std::string> types;
    for (const auto& block : blocks)
        types.push_back(block->GetTypeName());
    // Links are followed as they occur: the root's extra data before its children, then the
    // shape's properties before its data, each subtree finished before the next starts.
    EXPECT_EQ(types, (std::vector<std::string>{"NiNode", "NiStringExtraData", "NiTriShape", "NiTexturingProperty",
                                               "NiSourceTexture", "NiAlphaProperty", "NiTriShapeData"}));
}

TEST(Write, SharedBlocksAreWrittenOnceAndCyclesAreRefused)
{
    auto root = Make<NiNode>();
    auto alpha = Make<NiAlphaProperty>();
    for (int i = 0; i < 2; ++i) {
        auto shape = Make<NiTriShape>();
        shape->AddProperty(alpha);
        root->AddChild(shape);
    }
    // The root, two shapes and the one shared alpha property make four blocks, not five, because a
    // block reached twice is collected once.
    EXPECT_EQ(CollectBlocks(root, MorrowindInfo()).size(), 4u);

    auto a = Make<NiNode>();
    auto b = Make<NiNode>();
    a->AddChild(b);
    b->AddChild(a);
    // a and b are each other's child, so walking the children would never end; the writer throws
    // instead.
    EXPECT_THROW(WriteNifTree(a, MorrowindInfo()), NifError);
    b->ClearChildren(); // breaks the cycle so both can be freed
}

TEST(Write, SkyrimHeaderKeepsTheExportTexts)
{
    NifInfo info = SkyrimInfo();
    info.creator = "Vantrel";
    info.exportInfo1 = "process";
    // A 254-character text is written and read back intact, while the 255-character creator below
    // is refused.
    info.exportInfo2 = std::string(254, 'x');
    NifInfo read;
    ReadNifTree(WriteNifTree(MakeScene(true), info), "texts", &read);
    EXPECT_EQ(read.creator, info.creator);
    EXPECT_EQ(read.exportInfo1, info.exportInfo1);
    EXPECT_EQ(read.exportInfo2, info.exportInfo2);
    info.creator = std::string(255, 'x');
    EXPECT_THROW(WriteNifTree(MakeScene(true), info), NifError);
}

TEST(Write, RefusesVersionsItDoesNotWriteAndAnEmptyRoot)
{
    NifInfo sse = SkyrimInfo();
    sse.userVersion2 = 100;
    NifInfo oblivion;
    // A default NifInfo with only the version set to V20_0_0_5.
    oblivion.version = V20_0_0_5;
    NifInfo big = SkyrimInfo();
    big.endian = Endian::Big;
    for (const NifInfo& info : {sse, oblivion, big})
        EXPECT_THROW(WriteNifTree(MakeScene(true), info), NifError);
    // A null root is refused as well, not written as an empty file.
    EXPECT_THROW(WriteNifTree(Ref<NiObject>(), SkyrimInfo()), NifError);
}

TEST(Write, MorrowindFileListsSeveralRoots)
{
    std::vector<uint8_t> bytes = WriteNifTree(MakeScene(false), MorrowindInfo());
    // Footer: one root, block 0. Make it list block 6 (the shape data) as well.
    bytes.resize(bytes.size() - 8);
    // Appends the new count, 2, then root indices 0 and 6, four bytes each.
    for (int32_t v : {2, 0, 6}) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + 4);
    }
    auto roots = ReadNifList(bytes, "two roots");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetTypeName(), "NiNode");
    EXPECT_EQ(roots[1]->GetTypeName(), "NiTriShapeData");
    // ReadNifTree gives only the first listed root when the footer lists several.
    EXPECT_EQ(ReadNifTree(bytes, "two roots")->GetTypeName(), "NiNode");
}

TEST(Opaque, UnknownSkyrimBlockIsCarriedButNeverWritten)
{
    std::vector<uint8_t> bytes = WriteNifTree(MakeScene(true), SkyrimInfo());
    // Rename the type "NiStringExtraData" in the type table to another
    // extra-data type of the same length that the library does not read.
    const std::string from = "NiStringExtraData", to = "BSFurnitureMarker";
    // A raw byte search finds the name; both names have 17 characters, so the replacement fits
    // without shifting any later byte.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    std::copy(to.begin(), to.end(), at);

    auto root = DynamicCast<NiNode>(ReadNifTree(bytes, "opaque"));
    ASSERT_TRUE(root);
    auto extra = root->GetExtraDataList().at(0);
    EXPECT_EQ(extra->GetTypeName(), "BSFurnitureMarker");
    EXPECT_TRUE(DynamicCast<NiExtraData>(extra));
    ASSERT_NE(AsOpaque(*extra), nullptr);
    // The unknown block is carried as its 8 raw bytes.
    EXPECT_EQ(AsOpaque(*extra)->Bytes().size(), 8u);

    // Refused wherever it is reached, in either version, before any byte of
    // it is written.
    auto expectRefused = [&](const NifInfo& info) {
        try {
            WriteNifTree(root, info);
            FAIL() << "an opaque block was written";
        } catch (const NifError& e) {
            // The message names the block by index and type; index 1 is the first block after the
            // root.
            EXPECT_NE(std::string(e.what()).find("block 1 (BSFurnitureMarker): blocks of this type are only read"),
                      std::string::npos)
                << e.what();
        }
        // CollectBlocks refuses as well, so the check does not depend on the byte writer alone.
        EXPECT_THROW(CollectBlocks(root, info), NifError);
    };
    expectRefused(SkyrimInfo());
    // Moving the block from the list to the chain tests the other link through which the writer
    // can reach it.
    root->ClearExtraDataList();
    root->SetExtraData(extra); // the extra data chain of 4.0.0.2 files
    expectRefused(MorrowindInfo());
    root->SetExtraData(nullptr);
    EXPECT_NO_THROW(WriteNifTree(root, SkyrimInfo()));
}

TEST(WriteFile, ReplacesTheDestinationOnlyWithACompleteFile)
{
    test::TempDir dir;
    const auto path = dir / "out.nif";
    // Seeds the destination with three known bytes so that any partial write would show.
    test::WriteBytes(path, {'o', 'l', 'd'});

    auto scene = MakeScene(true);
    auto cycle = Make<NiNode>();
    cycle->AddChild(cycle);
    // A cyclic tree is refused; the old file must survive that failure and the version refusal
    // below.
    EXPECT_THROW(WriteNifTree(path.string(), cycle, SkyrimInfo()), NifError);
    // Clearing the self-link lets cycle be freed.
    cycle->ClearChildren();
    NifInfo bad = SkyrimInfo();
    bad.userVersion2 = 100;
    EXPECT_THROW(WriteNifTree(path.string(), scene, bad), NifError);
    EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));

    WriteNifTree(path.string(), scene, SkyrimInfo());
    EXPECT_EQ(test::ReadBytes(path), WriteNifTree(scene, SkyrimInfo()));
    // Counts folder entries: only out.nif may remain after a successful replace.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "a temporary file was left";

    // The write fails because the parent folder does not exist, and the error must name the full
    // path.
    const auto missing = dir / "no-such-folder" / "out.nif";
    try {
        WriteNifTree(missing.string(), scene, SkyrimInfo());
        FAIL() << "wrote into a missing folder";
    } catch (const NifError& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
}

TEST(WriteFile, ReadOnlyDestinationIsLeftAlone)
{
    test::TempDir dir;
    const auto path = dir / "out.nif";
    test::WriteBytes(path, {'o', 'l', 'd'});
    namespace fs = std::filesystem;
    // Removes write permission for owner, group and others to make the file read-only.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    try {
        WriteNifTree(path.string(), MakeScene(true), SkyrimInfo());
        ADD_FAILURE() << "replaced a read-only file";
    } catch (const NifError& e) {
        // The whole message is checked: the path, then the reason.
        EXPECT_EQ(std::string(e.what()), path.string() + ": cannot replace the file: it is read-only");
    }
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(test::ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1) << "a temporary file was left";
}

TEST(WriteFile, MayReplaceTheFileItWasReadFrom)
{
    test::TempDir dir;
    const auto path = dir / "model.nif";
    WriteNifTree(path.string(), MakeScene(false), MorrowindInfo());
    auto root = ReadNifTree(path.string());
    // The tree read from path is written back to the same path in the other version; rereading the
    // header shows that the file was replaced.
    WriteNifTree(path.string(), root, SkyrimInfo());
    NifInfo info;
    ReadNifTree(path.string(), &info);
    EXPECT_EQ(info.version, V20_2_0_7);
}

} // namespace
} // namespace nif

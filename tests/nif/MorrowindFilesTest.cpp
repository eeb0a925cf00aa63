// Every Morrowind model of ../shared/testdata: it reads, it writes back as
// 4.0.0.2 unchanged, and as 20.2.0.7 the checker accepts it. Skipped when the
// models are absent.
#include <set>

#include "TestSupport.h"

namespace nif {
namespace {

namespace fs = std::filesystem;

// Lists the .nif and .kf files directly in the morrowind test data directory, without descending
// into subdirectories. The extension must match exactly, so a file ending in ".NIF" is not listed.
std::vector<fs::path> MorrowindFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(test::TestData("morrowind"))) {
        const auto ext = entry.path().extension();
        if (ext == ".nif" || ext == ".kf")
            files.push_back(entry.path());
    }
    // directory_iterator gives no fixed order, so sorting keeps the test order and the
    // SCOPED_TRACE names the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Files that cannot come back byte for byte: several roots, blocks that no
// root reaches, or blocks stored in another order than the writer's (root
// first, depth first in field order).
const std::set<std::string> kNotInWriterOrder = {
    "g7tes3__all_types.nif",          // 23 roots
    "g7tes3__eval_rot_tcb.nif",       // keyframe data after the node's children
    "maxyari__blood_old.nif",         // extra data after the node's children
    "maxyari__blood_test.nif",
    "opjack__du_dwrv_torchring_p.nif", // a block that no root reaches
    "opjack__fmm_blooddecal.nif",
    "opjack__fmm_canton_01.nif",      // controller data after the children
};

// Empty when equal, else where the bytes first differ.
std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // The four-iterator mismatch stops at the end of the shorter vector. When one vector is a
    // prefix of the other, the reported byte is the shorter size: 10 equal bytes against 12 gives
    // "sizes 10 and 12, first difference at byte 10".
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    // Both iterators reach their ends only when the sizes match and every byte is equal.
    if (ia == a.end() && ib == b.end())
        return "";
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte "
           + std::to_string(ia - a.begin());
}

// Every block the roots reach in a 4.0.0.2 file.
std::vector<Ref<NiObject>> AllBlocks(const std::vector<Ref<NiObject>>& roots)
{
    std::vector<Ref<NiObject>> all;
    // Keyed by raw pointer, so a block that two roots both reach is listed once. Blocks keep the
    // order of the first root that reaches them.
    std::set<const NiObject*> seen;
    for (const auto& root : roots)
        for (const auto& block : CollectBlocks(root, MorrowindInfo()))
            if (seen.insert(block.get()).second)
                all.push_back(block);
    return all;
}

// Matches with IsSameType, so only blocks of exactly type T are kept, in AllBlocks order. The
// .at(0) calls below therefore take the first such block reached, and throw when there is none.
template <class T>
std::vector<Ref<T>> BlocksOf(const std::vector<Ref<NiObject>>& roots)
{
    std::vector<Ref<T>> found;
    for (const auto& block : AllBlocks(roots))
        if (block->IsSameType(T::TYPE))
            found.push_back(DynamicCast<T>(block));
    return found;
}

// Each file must read. Files outside kNotInWriterOrder must write back byte for byte from their
// first root. Every root's tree must survive a write, read and write unchanged, including the
// roots of listed files.
TEST(MorrowindFiles, EveryModelReadsAndWritesBackAsItWas)
{
    SKIP_WITHOUT_TESTDATA();
    size_t unchanged = 0;
    for (const auto& file : MorrowindFiles()) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<uint8_t> bytes = test::ReadBytes(file);
        std::vector<Ref<NiObject>> roots;
        // ASSERT_NO_THROW returns from the whole test, so one unreadable file stops the checks of
        // every file after it.
        ASSERT_NO_THROW(roots = ReadNifList(bytes, file.string()));
        if (!kNotInWriterOrder.contains(file.filename().string())) {
            // Only the first root is written, which is why every file with several roots has to be
            // in kNotInWriterOrder.
            EXPECT_EQ(Difference(WriteNifTree(roots.front(), MorrowindInfo()), bytes), "");
            ++unchanged;
        }
        // Each root's tree reads back as the tree written.
        for (const auto& root : roots) {
            const auto first = WriteNifTree(root, MorrowindInfo());
            // Compares the writer's output with itself after a read. This checks that the reader
            // and writer agree even where the source file's order could not be kept.
            EXPECT_EQ(Difference(WriteNifTree(ReadNifTree(first, "written"), MorrowindInfo()), first), "");
        }
    }
    // Guards against an empty or moved data directory, or an exclusion set grown large enough to
    // hollow out the byte-for-byte check.
    EXPECT_GT(unchanged, 200u);
}

TEST(MorrowindFiles, EveryTreeWrittenForSkyrimPassesTheChecker)
{
    SKIP_WITHOUT_TESTDATA();
    test::TempDir dir;
    std::vector<fs::path> written;
    for (const auto& file : MorrowindFiles()) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<Ref<NiObject>> roots = ReadNifList(file.string());
        for (const auto& block : AllBlocks(roots))
            if (auto net = DynamicCast<NiObjectNET>(block))
                net->ReformatExtraData(V20_2_0_7);
        for (size_t i = 0; i < roots.size(); ++i) {
            std::vector<uint8_t> bytes;
            try {
                bytes = WriteNifTree(roots[i], SkyrimInfo());
            } catch (const NifError& e) {
                // Roots of NetImmerse-only types (the renderer, a blit source,
                // a keyframe manager) and trees with old particle systems have
                // no Skyrim form.
                const bool netImmerseOnly = std::string(e.what()).find("exists only in files up to version 4.0.0.2")
                                            != std::string::npos;
                EXPECT_TRUE(netImmerseOnly || test::RefusedForATypeTheVersionLacks(e, SkyrimInfo())) << e.what();
                continue;
            }
            EXPECT_EQ(Difference(WriteNifTree(ReadNifTree(bytes, "written"), SkyrimInfo()), bytes), "");
            // The root index goes into the name, e.g. "a.nif.0.nif" and "a.nif.1.nif", so the
            // roots of one file do not overwrite each other.
            const auto path = dir / (file.filename().string() + "." + std::to_string(i) + ".nif");
            test::WriteBytes(path, bytes);
            written.push_back(path);
        }
    }
    // Checked before SKIP_WITHOUT_CHECKER, so the count is still enforced on machines without the
    // checker.
    EXPECT_GT(written.size(), 220u);
    SKIP_WITHOUT_CHECKER();
    // The checker runs once over all the written files. The test expects an empty string back.
    EXPECT_EQ(test::CheckerRejects(written, true), "");
}

TEST(MorrowindFiles, AllTypesModelHoldsTheNetImmerseOnlyBlocks)
{
    SKIP_WITHOUT_TESTDATA();
    const auto roots = ReadNifList(test::TestData("morrowind/g7tes3__all_types.nif").string());
    // Matches the 23 roots noted for this file in kNotInWriterOrder. The fixed indices below
    // depend on the reader keeping the file's root order.
    ASSERT_EQ(roots.size(), 23u);
    EXPECT_EQ(roots[1]->GetTypeName(), "NiBltSource");
    EXPECT_EQ(roots[17]->GetTypeName(), "NiDX8Renderer");
    EXPECT_EQ(roots[20]->GetTypeName(), "NiSkinPartition");
    EXPECT_EQ(roots[21]->GetTypeName(), "NiKeyframeManager");

    auto camera = BlocksOf<NiCamera>(roots).at(0);
    ASSERT_EQ(camera->screenPolygons.size(), 2u);
    const auto& polygon = *camera->screenPolygons[0];
    EXPECT_EQ(polygon.vertices.size(), 3u);
    EXPECT_EQ(polygon.texCoords.size(), 3u);
    // Three vertices give three colours, all opaque white.
    EXPECT_EQ(polygon.colors, std::vector<Color4>(3, Color4{1, 1, 1, 1}));
    EXPECT_TRUE(camera->screenPolygons[1]->vertices.empty());

    auto brick = BlocksOf<BrickNiExtraData>(roots).at(0);
    ASSERT_TRUE(brick->GetNextExtraData());
    EXPECT_EQ(brick->GetNextExtraData()->GetTypeName(), "TES3ObjectExtraData");

    auto dynamic = BlocksOf<NiTriShapeDynamicData>(roots).at(0);
    EXPECT_EQ(dynamic->GetVertexCount(), 4u);
    EXPECT_EQ(dynamic->activeVertices, 4u);
    EXPECT_EQ(dynamic->activeTriangles, 2u);

    EXPECT_EQ(BlocksOf<NiLinesData>(roots).at(0)->lines, (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(BlocksOf<NiPalette>(roots).at(0)->palette.size(), 3u);
    EXPECT_EQ(BlocksOf<NiBSPNode>(roots).size(), 1u);
    EXPECT_EQ(BlocksOf<NiFltAnimationNode>(roots).size(), 1u);
    EXPECT_EQ(BlocksOf<NiParticleBomb>(roots).size(), 1u);

    auto partition = DynamicCast<NiSkinPartition>(roots[20]);
    ASSERT_EQ(partition->partitions.size(), 3u);
    const SkinPartition& first = partition->partitions[0];
    EXPECT_EQ(first.numVertices, 80u);
    EXPECT_EQ(first.triangles.size(), 114u);
    EXPECT_EQ(first.bones, (std::vector<uint16_t>{0, 1, 2, 5}));
    // 80 vertices times 4 bones gives 320 weights, one per vertex and bone.
    EXPECT_EQ(first.vertexWeights.size(), 320u);
    EXPECT_EQ(first.vertexWeights[1], 0.75f);
    // Bone indices are empty even though weights are present.
    EXPECT_TRUE(first.boneIndices.empty());
    EXPECT_EQ(partition->partitions[2].vertexMap.at(0), 41u);

    auto manager = DynamicCast<NiKeyframeManager>(roots[21]);
    ASSERT_EQ(manager->sequences.size(), 6u);
    EXPECT_EQ(manager->sequences[0].name, "Male Base Anim Upper$");
    ASSERT_EQ(manager->sequences[0].controlledBlocks.size(), 18u);
    EXPECT_EQ(manager->sequences[0].controlledBlocks[0].targetName, "Bip01 Spine1");
    EXPECT_EQ(manager->sequences[5].name, "Female Base Anim Left Arm$");
    EXPECT_EQ(manager->sequences[5].controlledBlocks.size(), 13u);
}

// Reads every prefix of the file whose length is a multiple of 7, from 0 bytes up to but never
// including the full size. Each prefix must throw a NifError whose message begins with the given
// file name.
TEST(MorrowindFiles, EveryCutOfTheAllTypesModelIsRefused)
{
    SKIP_WITHOUT_TESTDATA();
    const std::vector<uint8_t> bytes = test::ReadBytes(test::TestData("morrowind/g7tes3__all_types.nif"));
    // Each block type meets the end of the file inside its fields somewhere.
    for (size_t size = 0; size < bytes.size(); size += 7) {
        // The cast is needed because iterator arithmetic takes a signed difference.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            ReadNifList(cut, "cut.nif");
            // Reached only when the truncated bytes read without error, which counts as a failure.
            ADD_FAILURE() << "read " << size << " of " << bytes.size() << " bytes";
        } catch (const NifError& e) {
            // rfind with position 0 can only match at the start, so this is a starts-with test:
            // the name must lead the message.
            EXPECT_EQ(std::string(e.what()).rfind("cut.nif: ", 0), 0u) << e.what();
        }
    }
}

TEST(MorrowindFiles, FlipNodeKeepsItsPeriodAndIsASwitchNodeForSkyrim)
{
    SKIP_WITHOUT_TESTDATA();
    const auto roots = ReadNifList(test::TestData("morrowind/oaab__dwrv_nixiemed.nif").string());
    auto flip = BlocksOf<NiFltAnimationNode>(roots).at(0);
    EXPECT_EQ(flip->GetName(), "FlipNode");
    EXPECT_EQ(flip->period, 36.0f);
    EXPECT_EQ(flip->index, 0u);
    EXPECT_EQ(flip->GetChildren().size(), 12u);

    const auto bytes = WriteNifTree(roots.front(), SkyrimInfo());
    // The single tree read back is wrapped in a one-root list so BlocksOf can search it.
    auto written = BlocksOf<NiSwitchNode>({ReadNifTree(bytes, "written")});
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]->GetName(), "FlipNode");
    EXPECT_EQ(written[0]->GetChildren().size(), 12u);
}

TEST(MorrowindFiles, SortAdjustNodeLinksTheAlphaAccumulator)
{
    SKIP_WITHOUT_TESTDATA();
    const auto roots = ReadNifList(test::TestData("morrowind/oaab__glowbugjar01.nif").string());
    auto sort = BlocksOf<NiSortAdjustNode>(roots).at(0);
    ASSERT_TRUE(sort->accumulator);
    EXPECT_EQ(sort->accumulator->GetTypeName(), "NiAlphaAccumulator");
    // Skyrim files have no accumulator: it is left out.
    const auto blocks = CollectBlocks(roots.front(), SkyrimInfo());
    EXPECT_TRUE(std::none_of(blocks.begin(), blocks.end(),
                             [](const auto& block) { return block->IsDerivedType(NiAccumulator::TYPE); }));
}

} // namespace
} // namespace nif

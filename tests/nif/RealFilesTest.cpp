// Real models made by others (../shared/testdata); skipped when absent.
#include <regex>

#include "TestSupport.h"

namespace nif {
namespace {

namespace fs = std::filesystem;

// Runs the library over real model files from the shared test data. It checks that they read, that
// what was read either writes back or is refused for an accepted reason, and that the external
// checker accepts the written files. FilesIn lists the .nif and .kf files of one test-data folder
// sorted by path, so every run visits them in the same order. WriteBack writes the first root of a
// read list into a temporary folder and returns that file only if the write succeeded. Each test
// skips when the test data is absent, and the checker step skips again after the read and write
// checks have already run.
std::vector<fs::path> FilesIn(const std::string& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(test::TestData(folder))) {
        const auto ext = entry.path().extension();
        if (ext == ".nif" || ext == ".kf")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The checker prints six decimals.
void ExpectNear(const Vector3& a, const Vector3& b)
{
    // A tolerance of 1e-5 lets a value the checker rounded to six decimals, such as -0.068245,
    // match the stored float.
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

// Recognises the refusal for a block type the library reads but cannot write by its message text
// alone, so this depends on that wording.
bool ReachesOpaqueBlock(const NifError& e)
{
    return std::string(e.what()).find("only read, never written") != std::string::npos;
}

// Writes what was read in `version`; files whose written part reaches a block
// the library only reads, or one that the version cannot store, are left out.
std::vector<fs::path> WriteBack(const std::vector<Ref<NiObject>>& roots, const fs::path& source, const NifInfo& info,
                                const test::TempDir& dir)
{
    std::vector<fs::path> written;
    // The output name keeps the source name and appends the numeric version, so one source written
    // in two versions gives two distinct files.
    const auto out = dir / (source.filename().string() + "." + std::to_string(info.version) + ".nif");
    try {
        // Only roots.front() is passed, so the read list must hold at least one root; front() on
        // an empty vector is undefined.
        WriteNifTree(out.string(), roots.front(), info);
        written.push_back(out);
    } catch (const NifError& e) {
        // Any other refusal fails the test, but the loop goes on, so one bad file does not hide
        // the results for the rest.
        EXPECT_TRUE(ReachesOpaqueBlock(e) || test::RefusedForATypeTheVersionLacks(e, info)) << e.what();
    }
    return written;
}

TEST(RealFiles, EverySkyrimModelReadsAndWritesBackAsTheCheckerAccepts)
{
    SKIP_WITHOUT_TESTDATA();
    test::TempDir dir;
    std::vector<fs::path> written;
    for (const auto& file : FilesIn("skyrim")) {
        NifInfo info;
        std::vector<Ref<NiObject>> roots;
        // ASSERT ends the whole test at the first unreadable file: unlike the morrowind folder, no
        // read error is tolerated here.
        ASSERT_NO_THROW(roots = ReadNifList(file.string(), &info)) << file;
        EXPECT_EQ(info.version, V20_2_0_7);
        // Every file is written with SkyrimInfo(), whatever header was read into info.
        for (const auto& path : WriteBack(roots, file, SkyrimInfo(), dir))
            written.push_back(path);
    }
    // Guards against every write being refused, which would hand the checker nothing and let the
    // last check pass vacuously.
    EXPECT_FALSE(written.empty());
    SKIP_WITHOUT_CHECKER();
    // Passing true counts checker warnings as failures; an empty report means every written file
    // was accepted.
    EXPECT_EQ(test::CheckerRejects(written, true), "");
}

TEST(RealFiles, TemplateModelReadsWithTheCheckersValues)
{
    SKIP_WITHOUT_TESTDATA();
    auto root = DynamicCast<BSFadeNode>(ReadNifTree(test::TestData("skyrim/pynifly__noblecrate01.nif").string()));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "NobleCrate01");
    EXPECT_EQ(root->GetFlags(), 524302u);
    ASSERT_EQ(root->GetExtraDataList().size(), 1u);
    auto bsx = DynamicCast<BSXFlags>(root->GetExtraDataList()[0]);
    ASSERT_TRUE(bsx);
    EXPECT_EQ(bsx->GetName(), "BSX");
    auto collision = root->GetCollisionObject();
    ASSERT_TRUE(collision);
    EXPECT_EQ(collision->GetTypeName(), "bhkCollisionObject");

    ASSERT_EQ(root->GetChildren().size(), 1u);
    auto shape = DynamicCast<NiTriShape>(root->GetChildren()[0]);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetName(), "NobleCrate01:1");
    ExpectNear(shape->translation, {0, 0, -0.068245f});
    // Slot 1, which holds the alpha property in MakeScene, must be empty for this model.
    EXPECT_FALSE(shape->GetBSProperty(1));

    auto shader = DynamicCast<BSLightingShaderProperty>(shape->GetBSProperty(0));
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->GetSkyrimShaderType(), 0u);
    EXPECT_EQ(shader->GetShaderFlags1(), 2185233153u);
    EXPECT_EQ(shader->GetShaderFlags2(), 32801u);
    EXPECT_EQ(shader->uvScale, (TexCoord{1, 1}));
    EXPECT_EQ(shader->textureClampMode, 3u);
    EXPECT_FLOAT_EQ(shader->glossiness, 80.0f);
    EXPECT_FLOAT_EQ(shader->lightingEffect1, 0.3f);
    ASSERT_TRUE(shader->GetTextureSet());
    const auto textures = shader->GetTextureSet()->GetTextures();
    // All nine slots are read; only the first two are checked by name.
    ASSERT_EQ(textures.size(), 9u);
    EXPECT_EQ(textures[0], "textures\\furniture\\noble\\NobleFurnChest01.dds");
    EXPECT_EQ(textures[1], "textures\\furniture\\noble\\NobleFurnChest01_n.dds");

    auto data = DynamicCast<NiTriShapeData>(shape->GetData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetVertexCount(), 686u);
    ExpectNear(data->GetVertices()[0], {-67.633919f, -24.8498f, 0.247589f});
    EXPECT_EQ(data->GetBSNumUVSetsField(), 4097);
    EXPECT_EQ(data->GetTangents().size(), 686u);
    ExpectNear(data->GetBinormals()[0], {1, 0, 0});
    EXPECT_EQ(data->GetColors().size(), 686u);
    EXPECT_NEAR(data->GetUVSet(0)[1].u, 0.4253f, 1e-5);
    EXPECT_NEAR(data->GetUVSet(0)[1].v, 0.419f, 1e-5);
    EXPECT_EQ(data->GetConsistencyFlags(), 0x4000);
    EXPECT_NEAR(data->radius, 73.237823f, 1e-5);
    EXPECT_EQ(data->GetStoredTriangles().size(), 258u);
    EXPECT_EQ(data->GetStoredTriangles()[1], (Triangle{2, 3, 0}));

    // The template root without its collision object can be written.
    root->SetCollisionObject(nullptr);
    EXPECT_NO_THROW(WriteNifTree(root, SkyrimInfo()));
}

TEST(RealFiles, EveryMorrowindModelOfKnownTypesReadsAndWritesBack)
{
    SKIP_WITHOUT_TESTDATA();
    // Captures the type name from the reader's refusal; the pattern allows ':' so nested names
    // such as BSConnectPoint::Parents are captured whole.
    const std::regex unknownType("unknown block type '([A-Za-z][A-Za-z0-9_:]*)'");
    test::TempDir dir;
    std::vector<fs::path> written;
    size_t read = 0;
    for (const auto& file : FilesIn("morrowind")) {
        std::vector<Ref<NiObject>> roots;
        try {
            roots = ReadNifList(file.string());
        } catch (const NifError& e) {
            // Only a type the library does not know yet may stop a file.
            std::cmatch match;
            const bool unknown = std::regex_search(e.what(), match, unknownType);
            EXPECT_TRUE(unknown) << e.what();
            if (unknown) {
                // The refusal is accepted only if the registry has no entry for the type or one
                // without a create function; a registered, creatable type must never be reported
                // as unknown.
                const BlockInfo* info = FindBlockType(match[1].str());
                EXPECT_TRUE(info == nullptr || info->create == nullptr) << e.what();
            }
            // Unreadable files are skipped without counting towards read.
            continue;
        }
        ++read;
        // 4.0.0.2 files may hold NetImmerse types that the checker does not
        // know; MorrowindFilesTest compares those with their sources instead.
        WriteBack(roots, file, MorrowindInfo(), dir);
        for (const auto& path : WriteBack(roots, file, SkyrimInfo(), dir))
            written.push_back(path);
    }
    // More than 50 readable files are required, so a folder that mostly fails to read cannot pass.
    EXPECT_GT(read, 50u);
    SKIP_WITHOUT_CHECKER();
    EXPECT_EQ(test::CheckerRejects(written, true), "");
}

TEST(RealFiles, OtherGamesAndVersionsAreRefused)
{
    SKIP_WITHOUT_TESTDATA();
    // Every file in these two folders must be refused by the reader.
    for (const char* folder : {"sse", "other"}) {
        for (const auto& file : FilesIn(folder)) {
            try {
                ReadNifTree(file.string());
                ADD_FAILURE() << file << " was read";
            } catch (const NifError& e) {
                // rfind from position 0 tests for a prefix: the message must start with the file's
                // path and ": ", so the reader names the file it refused.
                EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": ", 0), 0u) << e.what();
            }
        }
    }
}

} // namespace
} // namespace nif

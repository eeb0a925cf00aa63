/*
 * Tests UpdateTangentSpace on meshes built in memory: MakeData loads a Mesh into shape data, the
 * engine fills in tangents and binormals, and each test compares them with values worked out by
 * hand. On the unit triangle the expected tangent follows growing v and the binormal growing u.
 * The cases also pin down the order in which both are made perpendicular and the fallback for
 * vertices that no usable triangle reaches. They also check refusal with exactly one log message
 * when input is missing, and the engine's message log separates a silent success from a reported
 * one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/VantrelUtility.h"
#include "nif/Nif.h"

namespace {

using nif::TexCoord;
using nif::Triangle;
using nif::Vector3;

// The exact and only log entry expected from every refused call in
// MissingInputFailsAndLeavesDataAlone.
const std::string kNoInput = "UpdateTangentSpace: No vertices, normals, coords or faces defined.";

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    // Outer index is the UV set number passed to SetUVSet; only set 0 feeds the tangents, as
    // OnlyFirstUvSetCountsAndResultsHaveOneEntryPerVertex checks.
    std::vector<std::vector<TexCoord>> uvSets;
    std::vector<Triangle> triangles;
};

nif::Ref<nif::NiTriShapeData> MakeData(const Mesh& mesh)
{
    auto data = nif::Make<nif::NiTriShapeData>();
    data->SetVertices(mesh.vertices);
    data->SetNormals(mesh.normals);
    for (std::size_t i = 0; i < mesh.uvSets.size(); ++i)
        data->SetUVSet(static_cast<int>(i), mesh.uvSets[i]);
    data->SetTriangles(mesh.triangles);
    return data;
}

// The unit triangle in the xy plane, all normals +z.
Mesh UnitTriangle(std::vector<TexCoord> uv)
{
    // Aggregate order follows Mesh: three vertices, three +z normals, a single UV set taken from
    // the argument, and the one triangle {0, 1, 2}.
    return {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {std::move(uv)}, {{0, 1, 2}}};
}

// Compares with EXPECT_EQ rather than a tolerance, so the worked cases must come out bit for bit;
// the tests with roots use EXPECT_FLOAT_EQ or EXPECT_NEAR instead.
void ExpectVector(const Vector3& actual, const Vector3& expected, const std::string& what)
{
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

class TangentSpaceTest : public ::testing::Test {
protected:
    // Shared by all calls within one test, so its message log accumulates;
    // TrianglesBeyondTheVerticesAreLeftOut relies on that when it counts one message after two
    // calls.
    Hespin::VantrelUtility engine;
};

TEST_F(TangentSpaceTest, WorkedExamplesComeOutExactly)
{
    struct Case {
        const char* name;
        std::vector<TexCoord> uv;
        Vector3 tangent, binormal;
    };
    // With edges e1 = (1,0,0) and e2 = (0,1,0), the plain case has u rising along e1, so binormal
    // +x, and v along e2, so tangent +y. Mirroring u flips only the binormal to -x and leaves the
    // tangent at +y.
    const Case cases[] = {
        {"plain", {{0, 0}, {1, 0}, {0, 1}}, {0, 1, 0}, {1, 0, 0}},
        {"mirrored in u", {{0, 0}, {-1, 0}, {0, 1}}, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        auto data = MakeData(UnitTriangle(c.uv));
        ASSERT_TRUE(engine.UpdateTangentSpace(data)) << c.name;
        const auto tangents = data->GetTangents();
        const auto binormals = data->GetBinormals();
        ASSERT_EQ(tangents.size(), 3u);
        ASSERT_EQ(binormals.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            ExpectVector(tangents[k], c.tangent, std::string(c.name) + " tangent " + std::to_string(k));
            ExpectVector(binormals[k], c.binormal, std::string(c.name) + " binormal " + std::to_string(k));
        }
    }
    // Successful calls with usable input add nothing to the log.
    EXPECT_TRUE(engine.GetMessageLog().empty());
}

TEST_F(TangentSpaceTest, ZeroDeterminantKeepsOrientation)
{
    // Texture coordinates on one line: d = 0 counts as +1, so the tangent
    // follows +v without a flip.
    Mesh mesh = UnitTriangle({{0, 0}, {1, 1}, {2, 2}});
    auto data = MakeData(mesh);
    ASSERT_TRUE(engine.UpdateTangentSpace(data));
    const Vector3 t = data->GetTangents()[0];
    // Edges e1 = (1,0,0), e2 = (0,1,0) with u steps 1 and 2 give 1·e2 − 2·e1 = (−2, 1, 0), of
    // length √5, hence these components.
    const float root5 = std::sqrt(5.0f);
    EXPECT_FLOAT_EQ(t.x, -2.0f / root5);
    EXPECT_FLOAT_EQ(t.y, 1.0f / root5);
    EXPECT_EQ(t.z, 0.0f);
}

TEST_F(TangentSpaceTest, TangentIsMadePerpendicularFirstThenTheBinormalToBoth)
{
    // A normal tilted against the triangle: the tangent loses its part along
    // the normal, the binormal its parts along the normal and that tangent.
    Mesh mesh = UnitTriangle({{0, 0}, {1, 0}, {0, 1}});
    // This normal has unit length (0.48² + 0.6² + 0.64² = 1). Tangent (0,1,0) minus 0.6·n gives
    // (−0.288, 0.64, −0.384), length 0.8, so (−0.36, 0.8, −0.48). Binormal (1,0,0) minus 0.48·n,
    // then plus 0.36·t, gives (0.64, 0, −0.48), length 0.8, so (0.8, 0, −0.6).
    mesh.normals.assign(3, Vector3{0.48f, 0.6f, 0.64f});
    auto data = MakeData(mesh);
    ASSERT_TRUE(engine.UpdateTangentSpace(data));
    const Vector3 t = data->GetTangents()[0];
    const Vector3 b = data->GetBinormals()[0];
    EXPECT_NEAR(t.x, -0.36f, 1e-6f);
    EXPECT_NEAR(t.y, 0.8f, 1e-6f);
    EXPECT_NEAR(t.z, -0.48f, 1e-6f);
    EXPECT_NEAR(b.x, 0.8f, 1e-6f);
    EXPECT_NEAR(b.y, 0.0f, 1e-6f);
    EXPECT_NEAR(b.z, -0.6f, 1e-6f);
}

TEST_F(TangentSpaceTest, UnusedVerticesTakeTheFallback)
{
    Mesh mesh = UnitTriangle({{0, 0}, {1, 0}, {0, 1}});
    // Vertices 3 and 4 get normals and UVs but appear in no triangle, so only the fallback can set
    // their tangents and binormals.
    mesh.vertices.push_back({5, 5, 5});
    mesh.vertices.push_back({6, 6, 6});
    mesh.normals.push_back({0, 0, 1});
    mesh.normals.push_back({0.5f, 0.5f, 0.5f});
    mesh.uvSets[0].push_back({0, 0});
    mesh.uvSets[0].push_back({0, 0});
    auto data = MakeData(mesh);
    ASSERT_TRUE(engine.UpdateTangentSpace(data));
    const auto tangents = data->GetTangents();
    const auto binormals = data->GetBinormals();
    // A +z normal falls back to tangent +y and binormal −x. DirectionlessTrianglesAddNothing
    // expects the same pair for vertices whose triangle gives no direction.
    ExpectVector(tangents[3], {0, 1, 0}, "normal +z tangent");
    ExpectVector(binormals[3], {-1, 0, 0}, "normal +z binormal");
    // Equal components: the tangent is the normal itself, the binormal zero.
    ExpectVector(tangents[4], {0.5f, 0.5f, 0.5f}, "equal components tangent");
    ExpectVector(binormals[4], {0, 0, 0}, "equal components binormal");
}

TEST_F(TangentSpaceTest, MissingInputFailsAndLeavesDataAlone)
{
    const std::vector<TexCoord> uv3 = {{0, 0}, {1, 0}, {0, 1}};
    struct Case {
        const char* name;
        Mesh mesh;
    };
    // The five meshes fail for different reasons: no data at all, a triangle with a repeated
    // index, no normals, no UV set, and an index (3) equal to the vertex count.
    Mesh noVertices{};
    Mesh degenerateOnly = UnitTriangle(uv3);
    degenerateOnly.triangles = {{2, 2, 1}};
    Mesh noNormals = UnitTriangle(uv3);
    noNormals.normals.clear();
    Mesh noUvSet = UnitTriangle(uv3);
    noUvSet.uvSets.clear();
    Mesh indexTooLarge = UnitTriangle(uv3);
    indexTooLarge.triangles = {{0, 1, 3}};
    const Case cases[] = {
        {"no vertices", noVertices},     {"only a degenerate triangle", degenerateOnly},
        {"no normals", noNormals},       {"no UV set", noUvSet},
        {"only triangles beyond the vertices", indexTooLarge},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case keeps the log to that case's single message.
        Hespin::VantrelUtility fresh;
        auto data = MakeData(c.mesh);
        // Tangents and binormals are preset with a marker value; a refused call must keep their
        // count.
        const std::vector<Vector3> before(c.mesh.vertices.size(), Vector3{9, 9, 9});
        data->SetTangents(before);
        data->SetBinormals(before);
        EXPECT_FALSE(fresh.UpdateTangentSpace(data)) << c.name;
        EXPECT_EQ(fresh.GetMessageLog(), std::vector<std::string>{kNoInput}) << c.name;
        EXPECT_EQ(data->GetTangents().size(), before.size()) << c.name;
        EXPECT_EQ(data->GetBinormals().size(), before.size()) << c.name;
    }
}

TEST_F(TangentSpaceTest, OnlyFirstUvSetCountsAndResultsHaveOneEntryPerVertex)
{
    // Vertex 3 is used by the extra triangle {1, 3, 2}, vertex 4 by none, so the result must still
    // hold five entries.
    Mesh mesh = UnitTriangle({{0, 0}, {1, 0}, {0, 1}});
    mesh.vertices.push_back({2, 2, 0});
    mesh.normals.push_back({0, 0, 1});
    mesh.uvSets[0].push_back({1, 1});
    mesh.vertices.push_back({9, 9, 0});  // used by no triangle
    mesh.normals.push_back({0, 0, 1});
    mesh.uvSets[0].push_back({0, 0});
    // A second set with one coordinate everywhere would send vertex 0 to the fallback.
    mesh.uvSets.push_back(std::vector<TexCoord>(5, TexCoord{7, 7}));
    mesh.triangles.push_back({1, 3, 2});
    auto data = MakeData(mesh);
    ASSERT_TRUE(engine.UpdateTangentSpace(data));
    ASSERT_EQ(data->GetTangents().size(), 5u);
    ASSERT_EQ(data->GetBinormals().size(), 5u);
    // Vertex 0 lies only in {0, 1, 2}. Its binormal +x, not the fallback −x, shows the directions
    // came from set 0 and not from the constant set 1.
    ExpectVector(data->GetTangents()[0], {0, 1, 0}, "tangent");
    ExpectVector(data->GetBinormals()[0], {1, 0, 0}, "binormal");
}

TEST_F(TangentSpaceTest, TrianglesBeyondTheVerticesAreLeftOut)
{
    Mesh good = UnitTriangle({{0, 0}, {1, 0}, {0, 1}});
    Mesh bad = good;
    // Index 3 equals the vertex count and 60000 is far beyond it, so both added triangles are
    // dropped and vertices 0–2 must match the clean mesh exactly.
    bad.triangles.push_back({0, 1, 3});
    bad.triangles.push_back({60000, 1, 2});
    auto goodData = MakeData(good);
    auto badData = MakeData(bad);
    ASSERT_TRUE(engine.UpdateTangentSpace(goodData));
    ASSERT_TRUE(engine.UpdateTangentSpace(badData));
    for (int k = 0; k < 3; ++k) {
        ExpectVector(badData->GetTangents()[k], goodData->GetTangents()[k], "tangent");
        ExpectVector(badData->GetBinormals()[k], goodData->GetBinormals()[k], "binormal");
    }
    // The clean call logs nothing, so the single entry reports the two dropped triangles out of
    // three.
    ASSERT_EQ(engine.GetMessageLog().size(), 1u);
    EXPECT_NE(engine.GetMessageLog()[0].find("2 of 3 triangles"), std::string::npos) << engine.GetMessageLog()[0];
}

TEST_F(TangentSpaceTest, DirectionlessTrianglesAddNothing)
{
    // One texture coordinate, or one point, for all corners: the triangle
    // has no direction, so its vertices take the fallback.
    Mesh sameUv = UnitTriangle({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
    Mesh samePoint = UnitTriangle({{0, 0}, {1, 0}, {0, 1}});
    // Identical UVs give no u or v step and identical points give zero edges; either way each
    // vertex takes the +z fallback pair.
    samePoint.vertices = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    for (const Mesh& mesh : {sameUv, samePoint}) {
        auto data = MakeData(mesh);
        ASSERT_TRUE(engine.UpdateTangentSpace(data));
        for (int k = 0; k < 3; ++k) {
            ExpectVector(data->GetTangents()[k], {0, 1, 0}, "tangent");
            ExpectVector(data->GetBinormals()[k], {-1, 0, 0}, "binormal");
        }
    }
}

TEST_F(TangentSpaceTest, TangentAlongTheNormalStaysFinite)
{
    Mesh mesh = UnitTriangle({{0, 0}, {1, 0}, {0, 1}});
    // A normal along +y leaves nothing of the raw tangent (0,1,0) once its part along the normal
    // is removed. The expected zero vector shows a zero length is not divided by. The binormal
    // (1,0,0) is already perpendicular and stays.
    mesh.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    auto data = MakeData(mesh);
    ASSERT_TRUE(engine.UpdateTangentSpace(data));
    for (int k = 0; k < 3; ++k) {
        ExpectVector(data->GetTangents()[k], {0, 0, 0}, "tangent");
        ExpectVector(data->GetBinormals()[k], {1, 0, 0}, "binormal");
    }
}

} // namespace

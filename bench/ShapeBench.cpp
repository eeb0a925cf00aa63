// Tangent space of a large mesh and the conversion of the largest real model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/VantrelUtility.h"
#include "nif/Nif.h"
#include "support/SharedFolder.h"

namespace {

namespace fs = std::filesystem;

// A wavy 256 x 256 grid (65536 vertices, the most 16-bit indices reach)
// whose triangle list is repeated up to `triangleCount` triangles.
nif::Ref<nif::NiTriShapeData> MakeGrid(std::size_t triangleCount)
{
    // 256 * 256 = 65536 vertices, so the top index, 65535, still fits in 16 bits.
    constexpr int kSide = 256;
    std::vector<nif::Vector3> vertices;
    std::vector<nif::Vector3> normals;
    std::vector<nif::TexCoord> uvs;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // The height is 4 sin(0.1x) cos(0.1y).
            vertices.push_back({fx, fy, std::sin(fx * 0.1f) * std::cos(fy * 0.1f) * 4.0f});
            // Together with the next line, this forms the negative partial derivatives of the
            // height: dz/dx = 0.4 cos(0.1x) cos(0.1y) and dz/dy = -0.4 sin(0.1x) sin(0.1y). With z
            // set to 1 and the vector normalized, this gives the exact surface normal.
            const float nx = -0.4f * std::cos(fx * 0.1f) * std::cos(fy * 0.1f);
            const float ny = 0.4f * std::sin(fx * 0.1f) * std::sin(fy * 0.1f);
            const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
            normals.push_back({nx / length, ny / length, 1.0f / length});
            // The texture repeats every 32 grid units.
            uvs.push_back({fx / 32.0f, fy / 32.0f});
        }
    }
    std::vector<nif::Triangle> grid;
    // One grid gives 255 * 255 * 2 = 130050 triangles.
    for (int y = 0; y + 1 < kSide; ++y) {
        for (int x = 0; x + 1 < kSide; ++x) {
            const auto i = static_cast<std::uint16_t>(y * kSide + x);
            const auto right = static_cast<std::uint16_t>(i + 1);
            const auto up = static_cast<std::uint16_t>(i + kSide);
            const auto diagonal = static_cast<std::uint16_t>(i + kSide + 1);
            grid.push_back({i, right, diagonal});
            grid.push_back({i, diagonal, up});
        }
    }
    std::vector<nif::Triangle> triangles;
    triangles.reserve(triangleCount);
    // The grid's triangles repeat in order until the count is reached: 1,000,000 triangles use the
    // grid about 7.7 times, the last pass only in part.
    while (triangles.size() < triangleCount)
        triangles.push_back(grid[triangles.size() % grid.size()]);

    auto data = nif::Make<nif::NiTriShapeData>();
    data->SetVertices(std::move(vertices));
    data->SetNormals(std::move(normals));
    data->SetUVSet(0, std::move(uvs));
    data->SetTriangles(std::move(triangles));
    return data;
}

void BM_UpdateTangentSpace(benchmark::State& state)
{
    const auto triangleCount = static_cast<std::size_t>(state.range(0));
    const nif::Ref<nif::NiTriShapeData> data = MakeGrid(triangleCount);
    Hespin::VantrelUtility engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.UpdateTangentSpace(data));
    // Items are triangles, so the reported rate is triangles per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * triangleCount));
}
BENCHMARK(BM_UpdateTangentSpace)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_ConvertLargestModel(benchmark::State& state)
{
    // Fixed files from the test data; if either one is absent, the benchmark skips.
    const fs::path source = vantreltest::TestData("morrowind") / "oaab__atro_storm_monarch.nif";
    const fs::path templ = vantreltest::TestData("skyrim") / "pynifly__noblecrate01.nif";
    if (!fs::exists(source) || !fs::exists(templ)) {
        state.SkipWithError("test models not found");
        return;
    }
    // The same output file is overwritten in each iteration.
    const fs::path destination = fs::temp_directory_path() / "vantrel-bench-storm-monarch.nif";
    for (auto _ : state) {
        Hespin::VantrelUtility engine;
        engine.SetTexturePath("textures\\vantrel\\");
        if (engine.ConvertNif(source.string(), destination.string(), templ.string()) != Hespin::ConvertResult::Success) {
            state.SkipWithError(("conversion failed: " + engine.GetMessageLog().back()).c_str());
            break;
        }
    }
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ignored;
    fs::remove(destination, ignored);
}
BENCHMARK(BM_ConvertLargestModel)->Unit(benchmark::kMillisecond);

}  // namespace

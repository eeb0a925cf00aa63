// Time of one whole conversion: read, convert, texture tests, write.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/VantrelUtility.h"
#include "nif/Nif.h"
#include "support/Models.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A textured shape over a square grid of about `vertices` vertices.
nif::Ref<nif::NiTriShape> TexturedShape(int index, int vertices)
{
    std::vector<nif::Vector3> positions;
    std::vector<nif::Vector3> normals;
    std::vector<nif::TexCoord> uvs;
    // The grid side is the floor of the square root: 1024 gives 32 by 32 vertices, while 1000
    // gives 31 by 31, that is 961.
    const int side = static_cast<int>(std::sqrt(vertices));
    for (int i = 0; i < side * side; ++i) {
        const float x = static_cast<float>(i % side);
        const float y = static_cast<float>(i / side);
        // A height of 0.1xy keeps the surface from being flat.
        positions.push_back({x, y, 0.1f * x * y});
        normals.push_back({0, 0, 1});
        // UVs run from 0 up to (side - 1) / side along each axis.
        uvs.push_back({x / side, y / side});
    }
    std::vector<nif::Triangle> triangles;
    // Two triangles per grid cell: a side of 32 gives 31 * 31 * 2 = 1922 triangles.
    for (int y = 0; y + 1 < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
            // Indices are 16-bit, so side * side must stay at most 65536; 16384 vertices gives a
            // side of 128, which fits.
            const auto v = static_cast<uint16_t>(y * side + x);
            triangles.push_back({v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + side)});
            triangles.push_back({static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + side + 1),
                                 static_cast<uint16_t>(v + side)});
        }
    }
    nif::Ref<nif::NiTriShapeData> data = nif::Make<nif::NiTriShapeData>();
    data->SetVertices(positions);
    data->SetNormals(normals);
    data->SetUVSet(0, uvs);
    data->SetTriangles(triangles);

    // Texture names cycle through 20 files, so many shapes share a texture.
    const std::string texture = "textures\\tx_bench_" + std::to_string(index % 20) + ".tga";
    nif::Ref<nif::NiTriShape> shape =
        vantreltest::Shape("Shape" + std::to_string(index), {vantreltest::Texturing(texture)});
    shape->SetData(data);
    return shape;
}

// Builds a root with `nodes` child nodes, each holding `shapesPerNode` shapes; n * shapesPerNode +
// s gives every shape a distinct name.
void WriteModel(const std::string& path, int nodes, int shapesPerNode, int vertices)
{
    nif::Ref<nif::NiNode> root = vantreltest::Node("BenchRoot");
    for (int n = 0; n < nodes; ++n) {
        nif::Ref<nif::NiNode> node = vantreltest::Node("Node" + std::to_string(n));
        for (int s = 0; s < shapesPerNode; ++s)
            node->AddChild(TexturedShape(n * shapesPerNode + s, vertices));
        root->AddChild(node);
    }
    // Written in the Morrowind form that ConvertNif reads as its source.
    vantreltest::WriteMorrowind(path, root);
}

// Arguments: nodes, shapes per node, vertices per shape.
void BM_ConvertNif(benchmark::State& state)
{
    // The input files are made once, outside the timed loop, and the temporary folder goes when
    // the benchmark ends.
    const vantreltest::TempDir dir;
    const std::string source = dir.File("source.nif");
    const std::string templ = dir.File("template.nif");
    const std::string destination = dir.File("out.nif");
    const auto nodes = static_cast<int>(state.range(0));
    const auto shapes = static_cast<int>(state.range(1));
    const auto vertices = static_cast<int>(state.range(2));
    WriteModel(source, nodes, shapes, vertices);
    vantreltest::WriteSkyrim(templ, vantreltest::TemplateRoot());

    for (auto _ : state) {
        // A fresh engine in each iteration, so building and configuring it are timed along with
        // the conversion.
        Hespin::VantrelUtility engine;
        engine.SetTexturePath("textures\\bench\\");
        // The temporary folder serves as the game folder during the conversion.
        engine.SetGamePath(dir.Path().string());
        if (engine.ConvertNif(source, destination, templ) != Hespin::ConvertResult::Success) {
            // The first failure ends the run with an error instead of timing failed conversions.
            state.SkipWithError("conversion failed");
            break;
        }
    }
    // Source file size in decimal megabytes.
    state.counters["source_MB"] = static_cast<double>(fs::file_size(source)) / 1e6;
    // For example, arguments 100 and 10 report 1000 shapes.
    state.counters["shapes"] = nodes * shapes;
}
// The cases are 100 shapes and 1000 shapes of 1024 vertices each, and 16 shapes of 16384 vertices
// each.
BENCHMARK(BM_ConvertNif)
    ->Args({10, 10, 1024})
    ->Args({100, 10, 1024})
    ->Args({4, 4, 16384})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

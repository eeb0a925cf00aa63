// Time of one whole conversion: read, convert, texture tests, write.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/VantrelUtility.h"
#include "nif/Nif.h"

namespace {

namespace fs = std::filesystem;

nif::Ref<nif::NiTriShape> TexturedShape(int index, int vertices)
{
    std::vector<nif::Vector3> positions;
    std::vector<nif::Vector3> normals;
    std::vector<nif::TexCoord> uvs;
    const int side = static_cast<int>(std::sqrt(vertices));
    for (int i = 0; i < side * side; ++i) {
        const float x = static_cast<float>(i % side);
        const float y = static_cast<float>(i / side);
        positions.push_back({x, y, 0.1f * x * y});
        normals.push_back({0, 0, 1});
        uvs.push_back({x / side, y / side});
    }
    std::vector<nif::Triangle> triangles;
    for (int y = 0; y + 1 < side; ++y) {
        for (int x = 0; x + 1 < side; ++x) {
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

    nif::Ref<nif::NiSourceTexture> source = nif::Make<nif::NiSourceTexture>();
    source->SetExternalTexture("textures\\tx_bench_" + std::to_string(index % 20) + ".tga");
    nif::TexDesc base;
    base.source = source;
    nif::Ref<nif::NiTexturingProperty> texturing = nif::Make<nif::NiTexturingProperty>();
    texturing->SetTexture(nif::NiTexturingProperty::BASE_MAP, base);
    texturing->SetHasTexture(nif::NiTexturingProperty::BASE_MAP, true);

    nif::Ref<nif::NiTriShape> shape = nif::Make<nif::NiTriShape>();
    shape->SetName("Shape" + std::to_string(index));
    shape->SetData(data);
    shape->AddProperty(texturing);
    return shape;
}

void WriteModel(const std::string& path, int nodes, int shapesPerNode, int vertices)
{
    nif::Ref<nif::NiNode> root = nif::Make<nif::NiNode>();
    root->SetName("BenchRoot");
    for (int n = 0; n < nodes; ++n) {
        nif::Ref<nif::NiNode> node = nif::Make<nif::NiNode>();
        node->SetName("Node" + std::to_string(n));
        for (int s = 0; s < shapesPerNode; ++s)
            node->AddChild(TexturedShape(n * shapesPerNode + s, vertices));
        root->AddChild(node);
    }
    nif::WriteNifTree(path, root, nif::MorrowindInfo());
}

void WriteTemplate(const std::string& path)
{
    nif::Ref<nif::BSShaderTextureSet> textures = nif::Make<nif::BSShaderTextureSet>();
    textures->SetTextures({"a.dds", "a_n.dds", "", "", "", "", "", "", ""});
    nif::Ref<nif::BSLightingShaderProperty> shader = nif::Make<nif::BSLightingShaderProperty>();
    shader->SetTextureSet(textures);
    nif::Ref<nif::NiTriShape> shape = TexturedShape(0, 4);
    shape->ClearProperties();
    shape->SetBSProperty(0, shader);
    nif::Ref<nif::BSFadeNode> root = nif::Make<nif::BSFadeNode>();
    root->AddChild(shape);
    nif::WriteNifTree(path, root, nif::SkyrimInfo());
}

// Arguments: nodes, shapes per node, vertices per shape.
void BM_ConvertNif(benchmark::State& state)
{
    const fs::path dir = fs::temp_directory_path() / "vantrel-engine-bench";
    fs::create_directories(dir);
    const std::string source = (dir / "source.nif").string();
    const std::string templ = (dir / "template.nif").string();
    const std::string destination = (dir / "out.nif").string();
    const auto nodes = static_cast<int>(state.range(0));
    const auto shapes = static_cast<int>(state.range(1));
    const auto vertices = static_cast<int>(state.range(2));
    WriteModel(source, nodes, shapes, vertices);
    WriteTemplate(templ);

    for (auto _ : state) {
        Hespin::VantrelUtility engine;
        engine.SetTexturePath("textures\\bench\\");
        engine.SetGamePath(dir.string());
        if (engine.ConvertNif(source, destination, templ) != Hespin::ConvertResult::Success) {
            state.SkipWithError("conversion failed");
            break;
        }
    }
    state.counters["source_MB"] = static_cast<double>(fs::file_size(source)) / 1e6;
    state.counters["shapes"] = nodes * shapes;
    fs::remove_all(dir);
}
BENCHMARK(BM_ConvertNif)
    ->Args({10, 10, 1024})
    ->Args({100, 10, 1024})
    ->Args({4, 4, 16384})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

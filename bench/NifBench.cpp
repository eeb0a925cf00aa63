// Read and write speed of the NIF library on real models, in MB/s of file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nif/Nif.h"
#include "support/SharedFolder.h"

namespace {

namespace fs = std::filesystem;

// The file bytes are kept for the read benchmarks; the tree read from them is kept for the write
// benchmarks.
struct Model {
    std::string name;
    std::vector<uint8_t> bytes;
    nif::Ref<nif::NiObject> root;
};

std::vector<uint8_t> Load(const fs::path& path)
{
    // The whole file as raw bytes; a file that fails to open gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every model of a folder that the library reads, largest first.
std::vector<Model> Models(const char* folder)
{
    std::vector<Model> models;
    const fs::path dir = vantreltest::TestData(folder);
    // A missing folder gives no models, and every benchmark on it then skips with "no test data".
    if (!fs::is_directory(dir))
        return models;
    for (const auto& entry : fs::directory_iterator(dir)) {
        Model model{entry.path().filename().string(), Load(entry.path()), nullptr};
        try {
            // Files the library rejects with NifError are left out; exceptions of any other type
            // are not caught here.
            model.root = nif::ReadNifTree(model.bytes, model.name);
        } catch (const nif::NifError&) {
            continue;
        }
        models.push_back(std::move(model));
    }
    // Sorted by size, largest first, so models[0] is the largest file; the order of equal sizes is
    // not fixed.
    std::sort(models.begin(), models.end(), [](const Model& a, const Model& b) { return a.bytes.size() > b.bytes.size(); });
    return models;
}

const std::vector<Model>& MorrowindModels()
{
    // Built once on first use and shared by the read and write benchmarks; that first call happens
    // before the timed loop.
    static const std::vector<Model> models = Models("morrowind");
    return models;
}

const std::vector<Model>& SkyrimModels()
{
    static const std::vector<Model> models = Models("skyrim");
    return models;
}

void Read(benchmark::State& state, const std::vector<Model>& models, size_t count)
{
    if (models.empty()) {
        state.SkipWithError("no test data");
        return;
    }
    // A count larger than the set is cut down to the set's size.
    count = std::min(count, models.size());
    size_t bytes = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            auto root = nif::ReadNifTree(models[i].bytes, models[i].name);
            benchmark::DoNotOptimize(root);
            // Counts the size of the input file, so the reported rate is in megabytes of file
            // read.
            bytes += models[i].bytes.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    // The label names the file when only one is read; otherwise it gives the file count.
    state.SetLabel(count == 1 ? models[0].name : std::to_string(count) + " files");
}

// Writes each model in its own version; models whose written part reaches a
// block the library only reads are left out.
void Write(benchmark::State& state, const std::vector<Model>& models, size_t count, const nif::NifInfo& info)
{
    // One untimed trial write per model selects the models to time, keeping set order until
    // `count` of them are found.
    std::vector<const Model*> writable;
    for (const Model& model : models) {
        if (writable.size() == count)
            break;
        try {
            // The trial write uses the same info as the timed writes below.
            nif::WriteNifTree(model.root, info);
            writable.push_back(&model);
        } catch (const nif::NifError&) {
        }
    }
    if (writable.empty()) {
        state.SkipWithError("no test data");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const Model* model : writable) {
            auto out = nif::WriteNifTree(model->root, info);
            benchmark::DoNotOptimize(out.data());
            // Counts the bytes written, so the write rate is measured in output size.
            bytes += out.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel(writable.size() == 1 ? writable[0]->name : std::to_string(writable.size()) + " files");
}

void ReadLargestMorrowindModel(benchmark::State& state)
{
    Read(state, MorrowindModels(), 1);
}

void WriteLargestMorrowindModel(benchmark::State& state)
{
    // If the largest model cannot be written, the largest one that can be written is timed
    // instead, because the selection walks the models in size order.
    Write(state, MorrowindModels(), 1, nif::MorrowindInfo());
}

void ReadMorrowindSet(benchmark::State& state)
{
    Read(state, MorrowindModels(), MorrowindModels().size());
}

void WriteMorrowindSet(benchmark::State& state)
{
    Write(state, MorrowindModels(), MorrowindModels().size(), nif::MorrowindInfo());
}

void ReadSkyrimSet(benchmark::State& state)
{
    Read(state, SkyrimModels(), SkyrimModels().size());
}

void WriteSkyrimSet(benchmark::State& state)
{
    Write(state, SkyrimModels(), SkyrimModels().size(), nif::SkyrimInfo());
}

BENCHMARK(ReadLargestMorrowindModel)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteLargestMorrowindModel)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMorrowindSet)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteMorrowindSet)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSkyrimSet)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteSkyrimSet)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

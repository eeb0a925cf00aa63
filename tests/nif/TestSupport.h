#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nif/Nif.h"
#include "support/Checker.h"
#include "support/TempDir.h"

namespace nif::test {

inline std::filesystem::path SharedDir()
{
    return VANTREL_SHARED_DIR;
}

inline std::filesystem::path TestData(const std::string& sub)
{
    return SharedDir() / "testdata" / sub;
}

// Skips the test when the shared models are not there.
#define SKIP_WITHOUT_TESTDATA()                                                                        \
    do {                                                                                               \
        if (!std::filesystem::is_directory(::nif::test::TestData("")))                                \
            GTEST_SKIP() << "no test data at " << ::nif::test::TestData("");                           \
    } while (0)

using vantreltest::TempDir;

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs the independent checker on files; empty when it accepts them all,
// else its report on the others. `strict` counts its warnings as failures.
inline std::string CheckerRejects(const std::vector<std::filesystem::path>& files, bool strict = false)
{
    std::string rejected;
    for (const std::string& line : vantreltest::CheckerFailures(files, strict))
        rejected += line + "\n";
    return rejected;
}

inline std::string CheckerRejects(const std::filesystem::path& file, bool strict = false)
{
    return CheckerRejects(std::vector<std::filesystem::path>{file}, strict);
}

// True when writing as `info` was refused for a block whose type such files
// do not have and cannot store as an ancestor type.
inline bool RefusedForATypeTheVersionLacks(const NifError& e, const NifInfo& info)
{
    static const std::regex refusal(R"(block \d+ \(([^)]+)\): .*(nor an ancestor of it|lacks some of its fields))");
    std::cmatch match;
    return std::regex_search(e.what(), match, refusal)
           && !VersionHasType(match[1].str(), info.version, info.userVersion, info.userVersion2);
}

#ifdef _WIN32
// The checker is a Linux program that a Windows test program cannot start.
#define SKIP_WITHOUT_CHECKER() GTEST_SKIP() << "the NIF checker does not run from a Windows program"
#else
#define SKIP_WITHOUT_CHECKER()                                                                         \
    do {                                                                                               \
        if (!std::filesystem::exists(::nif::test::SharedDir() / "tools" / "nifxml.py")                \
            || std::system("python3 -c '' >/dev/null 2>&1") != 0)                                     \
            GTEST_SKIP() << "no NIF checker";                                                          \
    } while (0)
#endif

// A small scene: a node with a textured, alpha-blended triangle and extra
// data, in the form each version stores.
inline Ref<NiNode> MakeScene(bool skyrim)
{
    auto root = Make<NiNode>();
    root->SetName("Root");

    auto data = Make<NiTriShapeData>();
    data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    data->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    data->SetUVSet(0, {{0, 0}, {1, 0}, {0, 1}});
    data->SetTriangles({{0, 1, 2}});
    data->center = {0.5f, 0.5f, 0};
    data->radius = 0.75f;

    auto shape = Make<NiTriShape>();
    shape->SetName("Tri");
    shape->SetData(data);

    auto alpha = Make<NiAlphaProperty>();
    alpha->SetFlags(0x12ED);
    alpha->SetTestThreshold(100);

    auto extra = Make<NiStringExtraData>();
    extra->stringData = "sgoKeep";

    if (skyrim) {
        auto set = Make<BSShaderTextureSet>();
        set->SetTextures({"textures\\a.dds", "textures\\a_n.dds"});
        auto shader = Make<BSLightingShaderProperty>();
        shader->SetTextureSet(set);
        shape->SetBSProperty(0, shader);
        shape->SetBSProperty(1, alpha);
        root->AddExtraData(extra);
    } else {
        auto texture = Make<NiSourceTexture>();
        texture->SetExternalTexture("tx_a.tga");
        auto texturing = Make<NiTexturingProperty>();
        TexDesc base;
        base.source = texture;
        texturing->SetTexture(NiTexturingProperty::BASE_MAP, base);
        shape->AddProperty(texturing);
        shape->AddProperty(alpha);
        root->SetExtraData(extra);
    }
    root->AddChild(shape);
    return root;
}

} // namespace nif::test

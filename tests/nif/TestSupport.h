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
#include "support/Models.h"
#include "support/SharedFolder.h"
#include "support/TempDir.h"

namespace nif::test {

using vantreltest::TestData;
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

// A small scene: a node with a textured, alpha-blended triangle and extra
// data, in the form each version stores.
inline Ref<NiNode> MakeScene(bool skyrim)
{
    auto root = vantreltest::Node("Root");
    auto shape = vantreltest::Shape("Tri");
    shape->GetData()->center = {0.5f, 0.5f, 0};
    shape->GetData()->radius = 0.75f;
    auto alpha = vantreltest::Alpha(0x12ED, 100);
    auto extra = vantreltest::StringExtra("sgoKeep");

    if (skyrim) {
        shape->SetBSProperty(0, vantreltest::LightingShader({"textures\\a.dds", "textures\\a_n.dds"}));
        shape->SetBSProperty(1, alpha);
        root->AddExtraData(extra);
    } else {
        shape->AddProperty(vantreltest::Texturing("tx_a.tga"));
        shape->AddProperty(alpha);
        root->SetExtraData(extra);
    }
    root->AddChild(shape);
    return root;
}

} // namespace nif::test

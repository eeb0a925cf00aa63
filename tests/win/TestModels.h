#pragma once

// Small models written by the NIF library for the tests of the commands.
#include <filesystem>

#include "support/Models.h"

namespace wintest {

// A Morrowind model: a node "Crate" holding the shape "Board" (tx_wood.tga)
// and, when asked, the shape "Glass" whose alpha property comes before its
// texture.
inline void WriteSource(const std::filesystem::path& path, bool withGlass = false)
{
    using namespace vantreltest;
    nif::Ref<nif::NiNode> root = Node("Crate", {Shape("Board", {Texturing("textures\\tx_wood.tga")})});
    if (withGlass)
        root->AddChild(Shape("Glass", {Alpha(0xED), Texturing("tx_glass.tga")}));
    WriteMorrowind(path, root);
}

// A Skyrim template: a BSFadeNode whose first child carries the shader.
inline void WriteTemplate(const std::filesystem::path& path)
{
    vantreltest::WriteSkyrim(path, vantreltest::TemplateRoot());
}

}  // namespace wintest

#pragma once

// Small models built in code by the NIF library, in Morrowind's and Skyrim's forms.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "nif/Nif.h"

namespace vantreltest {

// One triangle with normals and texture coordinates.
nif::Ref<nif::NiTriShapeData> TriangleData();
// A shape over TriangleData() with these properties.
nif::Ref<nif::NiTriShape> Shape(const std::string& name, std::vector<nif::Ref<nif::NiProperty>> properties = {});
nif::Ref<nif::NiNode> Node(const std::string& name, const std::vector<nif::Ref<nif::NiAVObject>>& children = {});
nif::Ref<nif::NiAlphaProperty> Alpha(uint16_t flags, uint8_t threshold = 0);
// A texturing property with a base texture of this file name.
nif::Ref<nif::NiTexturingProperty> Texturing(const std::string& baseFileName);
nif::Ref<nif::NiStringExtraData> StringExtra(const std::string& text);

// A lighting shader whose texture set holds `textures`.
nif::Ref<nif::BSLightingShaderProperty> LightingShader(const std::vector<std::string>& textures);

// The texture set of TemplateShape(): diffuse, normal map and seven empty entries.
inline const std::vector<std::string> kTemplateRootTextures = {
    "textures\\t\\tmpl.dds", "textures\\t\\tmpl_n.dds", "", "", "", "", "", "", ""};
// A Skyrim template's shape: one triangle carrying a lighting shader (slot 0)
// with a texture set of `textures`.
nif::Ref<nif::NiTriShape> TemplateShape(const std::vector<std::string>& textures = kTemplateRootTextures);
// A Skyrim template: a BSFadeNode with BSX flags whose first child is
// TemplateShape().
nif::Ref<nif::BSFadeNode> TemplateRoot();

void WriteMorrowind(const std::filesystem::path& path, const nif::Ref<nif::NiObject>& root);
void WriteSkyrim(const std::filesystem::path& path, const nif::Ref<nif::NiObject>& root);

}  // namespace vantreltest

#pragma once

// Small models written by the NIF library for the tests of the commands.
#include <filesystem>
#include <string>
#include <vector>

#include "nif/Nif.h"

namespace wintest {

// A Morrowind shape: one triangle with normals, texture coordinates and a base texture.
inline nif::Ref<nif::NiTriShape> TexturedShape(const std::string& name, const std::string& texture)
{
    nif::Ref<nif::NiTriShapeData> data = nif::Make<nif::NiTriShapeData>();
    data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    data->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    data->SetUVSet(0, {{0, 0}, {1, 0}, {0, 1}});
    data->SetTriangles({{0, 1, 2}});
    nif::Ref<nif::NiSourceTexture> source = nif::Make<nif::NiSourceTexture>();
    source->SetExternalTexture(texture);
    nif::TexDesc base;
    base.source = source;
    nif::Ref<nif::NiTexturingProperty> texturing = nif::Make<nif::NiTexturingProperty>();
    texturing->SetTexture(nif::NiTexturingProperty::BASE_MAP, base);
    texturing->SetHasTexture(nif::NiTexturingProperty::BASE_MAP, true);
    nif::Ref<nif::NiTriShape> shape = nif::Make<nif::NiTriShape>();
    shape->SetName(name);
    shape->SetData(data);
    shape->AddProperty(texturing);
    return shape;
}

// A Morrowind model: a node "Crate" holding the shape "Board" (tx_wood.tga)
// and, when asked, the shape "Glass" whose alpha property comes before its
// texture.
inline void WriteSource(const std::filesystem::path& path, bool withGlass = false)
{
    nif::Ref<nif::NiNode> root = nif::Make<nif::NiNode>();
    root->SetName("Crate");
    root->AddChild(TexturedShape("Board", "textures\\tx_wood.tga"));
    if (withGlass) {
        nif::Ref<nif::NiTriShape> glass = TexturedShape("Glass", "tx_glass.tga");
        nif::Ref<nif::NiAlphaProperty> alpha = nif::Make<nif::NiAlphaProperty>();
        alpha->SetFlags(0xED);
        std::vector<nif::Ref<nif::NiProperty>> properties = glass->GetProperties();
        properties.insert(properties.begin(), alpha);
        glass->SetProperties(properties);
        root->AddChild(glass);
    }
    nif::WriteNifTree(path.string(), root, nif::MorrowindInfo());
}

// A Skyrim template: a BSFadeNode whose first child carries the shader.
inline void WriteTemplate(const std::filesystem::path& path)
{
    nif::Ref<nif::BSShaderTextureSet> textures = nif::Make<nif::BSShaderTextureSet>();
    textures->SetTextures({"textures\\t\\t.dds", "textures\\t\\t_n.dds", "", "", "", "", "", "", ""});
    nif::Ref<nif::BSLightingShaderProperty> shader = nif::Make<nif::BSLightingShaderProperty>();
    shader->SetTextureSet(textures);
    nif::Ref<nif::NiTriShapeData> data = nif::Make<nif::NiTriShapeData>();
    data->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    data->SetTriangles({{0, 1, 2}});
    nif::Ref<nif::NiTriShape> shape = nif::Make<nif::NiTriShape>();
    shape->SetData(data);
    shape->SetBSProperty(0, shader);
    nif::Ref<nif::BSFadeNode> root = nif::Make<nif::BSFadeNode>();
    root->AddChild(shape);
    nif::WriteNifTree(path.string(), root, nif::SkyrimInfo());
}

}  // namespace wintest

// Conversion of one Morrowind triangle shape into the form Skyrim expects.
#include "engine/VantrelUtility.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ShaderCopy.h"

namespace Hespin {
namespace {

// The part of a texture file name after its last backslash, else after its
// last slash, else the whole name.
std::string FileNamePart(const std::string& name)
{
    std::size_t separator = name.rfind('\\');
    if (separator == std::string::npos)
        separator = name.rfind('/');
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

// Replaces the last `count` characters (all of a shorter text) by `tail`.
std::string ReplaceEnd(std::string text, std::size_t count, std::string_view tail)
{
    text.erase(text.size() - std::min(count, text.size()));
    text += tail;
    return text;
}

void CopyAlphaValues(nif::NiAlphaProperty& target, const nif::NiAlphaProperty& source)
{
    target.SetFlags(source.GetFlags());
    target.SetTestThreshold(source.GetTestThreshold());
}

bool HasTypeName(const nif::Ref<nif::NiProperty>& property, std::string_view name)
{
    return property && property->GetTypeName() == name;
}

} // namespace

nif::Ref<nif::NiTriShape> VantrelUtility::ConvertTriShape(const nif::Ref<nif::NiTriShape>& shape,
                                                         const nif::Ref<nif::NiTriShape>& templateShape,
                                                         const nif::Ref<nif::NiAlphaProperty>& alpha)
{
    bool alphaFromCaller = static_cast<bool>(alpha);
    bool alphaFound = false;
    nif::Ref<nif::NiAlphaProperty> alphaSource = alpha;
    int nextSlot = 0;
    nif::Ref<nif::BSLightingShaderProperty> templateShader;
    nif::Ref<nif::BSLightingShaderProperty> lastNewShader;

    // Slots 0 and 1 exist; a property beyond them is stored nowhere.
    auto placeInNextSlot = [&](const nif::Ref<nif::NiProperty>& property) {
        if (nextSlot < 2)
            shape->SetBSProperty(static_cast<std::int16_t>(nextSlot), property);
        ++nextSlot;
    };
    auto warn = [&](const std::string& what) {
        ReportMessage(LogType::Warning, "Shape '" + shape->GetName() + "': " + what);
    };

    const nif::Ref<nif::NiGeometryData> data = shape->GetData();
    shape->SetCollisionObject(nullptr);
    shape->SetFlags(14);

    if (data) {
        if (templateShape) {
            if (const nif::Ref<nif::NiGeometryData> templateData = templateShape->GetData())
                data->SetConsistencyFlags(templateData->GetConsistencyFlags());
        }
        if (m_updateTangentSpace) {
            if (const auto triData = nif::DynamicCast<nif::NiTriShapeData>(data)) {
                if (UpdateTangentSpace(triData))
                    data->SetTangentSpaceFlag(16);
            }
        }
    }

    if (templateShape) {
        for (std::int16_t slot = 0; slot < 2; ++slot) {
            const nif::Ref<nif::NiProperty> property = templateShape->GetBSProperty(slot);
            if (const auto shader = nif::DynamicCast<nif::BSLightingShaderProperty>(property))
                templateShader = shader;
            else if (const auto templateAlpha = nif::DynamicCast<nif::NiAlphaProperty>(property))
                alphaSource = templateAlpha;
        }
    }

    auto convertTexturing = [&](const nif::Ref<nif::NiTexturingProperty>& texturing) {
        const nif::Ref<nif::NiSourceTexture> source = texturing->GetTexture(0).source;
        const std::string sourceName = source ? source->GetTextureFileName() : std::string();
        const std::string fileName = FileNamePart(sourceName);

        const nif::Ref<nif::BSShaderTextureSet> textureSet = nif::Make<nif::BSShaderTextureSet>();
        nif::Ref<nif::BSLightingShaderProperty> shader;
        if (templateShader) {
            shader = CopyTemplateShader(*templateShader);
            if (const nif::Ref<nif::BSShaderTextureSet> templateSet = templateShader->GetTextureSet())
                textureSet->SetTextures(templateSet->GetTextures());
            else
                warn("the template shader has no texture set; the new one holds only the diffuse and normal map.");
        } else {
            // Without a template shader the shape keeps at least its texture.
            shader = nif::Make<nif::BSLightingShaderProperty>();
            warn("the template has no lighting shader; a shader with default values is used.");
        }
        lastNewShader = shader;

        if (fileName.empty()) {
            warn("its texturing property names no base texture file; its shader names no texture of its own.");
        } else {
            const std::string diffuse = ReplaceEnd(m_texturePath + fileName, 3, "dds");
            textureSet->SetTexture(0, diffuse);
            ReportMessage(LogType::TextureUsed, "Txt-Used: " + diffuse);
            if (!GameFileExists(diffuse))
                m_missedTextures.insert("Txt-Missed: " + diffuse);

            const std::string normalMap = ReplaceEnd(diffuse, 4, "_n.dds");
            textureSet->SetTexture(1, normalMap);
            if (!GameFileExists(normalMap))
                m_missedTextures.insert("Txt-Missed: " + normalMap);
        }
        shader->SetTextureSet(textureSet);

        if (data && data->GetColors().empty() && (shader->GetShaderFlags2() & nif::SLSF2_VERTEX_COLORS)) {
            if (m_vertexColorHandling == 0)
                shader->SetShaderFlags2(shader->GetShaderFlags2() & ~nif::SLSF2_VERTEX_COLORS);
            else if (m_vertexColorHandling == 1)
                data->SetVertexColors(std::vector<nif::Color4>(data->GetVertexCount(), m_defaultVertexColor));
        }

        shape->RemoveProperty(texturing);
        placeInNextSlot(shader);
    };

    for (const nif::Ref<nif::NiProperty>& property : shape->GetProperties()) {
        if (const auto shapeAlpha = nif::DynamicCast<nif::NiAlphaProperty>(property)) {
            // Without a template or inherited alpha the property keeps its own values.
            if (alphaSource)
                CopyAlphaValues(*shapeAlpha, *alphaSource);
            shape->RemoveProperty(shapeAlpha);
            placeInNextSlot(shapeAlpha);
            alphaFromCaller = false;
            alphaFound = true;
        } else if (const auto texturing = nif::DynamicCast<nif::NiTexturingProperty>(property)) {
            convertTexturing(texturing);
        } else if (nif::DynamicCast<nif::NiMaterialProperty>(property)) {
            shape->RemoveProperty(property);
        }
    }

    // A shape without an alpha property of its own gets one when one was handed in.
    if (alphaFromCaller) {
        const nif::Ref<nif::NiAlphaProperty> created = nif::Make<nif::NiAlphaProperty>();
        CopyAlphaValues(*created, *alphaSource);
        placeInNextSlot(created);
    }

    if ((alphaFromCaller || alphaFound) && data && data->GetColors().empty()) {
        data->SetVertexColors(std::vector<nif::Color4>(data->GetVertexCount(), m_defaultVertexColor));
        if (lastNewShader)
            lastNewShader->SetShaderFlags2(lastNewShader->GetShaderFlags2() | nif::SLSF2_VERTEX_COLORS);
    }

    if (m_reorderProperties) {
        // Skyrim expects the shader in slot 0 and the alpha property in slot 1.
        const nif::Ref<nif::NiProperty> first = shape->GetBSProperty(0);
        const nif::Ref<nif::NiProperty> second = shape->GetBSProperty(1);
        const bool alphaOrEmpty = !first || HasTypeName(first, "NiAlphaProperty");
        const bool shaderOrEmpty = !second || HasTypeName(second, "BSLightingShaderProperty");
        if (alphaOrEmpty && shaderOrEmpty && (first || second)) {
            shape->SetBSProperty(0, second);
            shape->SetBSProperty(1, first);
        }
    }

    return shape;
}

} // namespace Hespin

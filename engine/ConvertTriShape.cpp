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

// `Flags` of every converted shape.
constexpr std::uint16_t kShapeFlags = 14;
// Tangent-space flag of geometry data: ORs 0x1000 into both UV set counts,
// which makes the file carry the tangents and binormals.
constexpr std::uint8_t kTangentSpaceFlag = 16;
// A Skyrim shape has two `BS Properties` slots: its shader and its alpha property.
constexpr int kPropertySlots = 2;

// The base texture's file name. Some exporters end the name with a NUL byte:
// the name is what comes before it, as a C string reads it.
std::string BaseTextureFileName(const nif::NiTexturingProperty& texturing)
{
    const nif::Ref<nif::NiSourceTexture> source = texturing.GetTexture(0).source;
    if (!source)
        return {};
    const std::string name = source->GetTextureFileName();
    return name.substr(0, name.find('\0'));
}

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

bool HasVertexColorFlag(const nif::BSLightingShaderProperty& shader)
{
    return (shader.GetShaderFlags2() & nif::SLSF2_VERTEX_COLORS) != 0;
}

void SetVertexColorFlag(nif::BSLightingShaderProperty& shader, bool on)
{
    const std::uint32_t others = shader.GetShaderFlags2() & ~nif::SLSF2_VERTEX_COLORS;
    shader.SetShaderFlags2(on ? others | nif::SLSF2_VERTEX_COLORS : others);
}

bool LacksVertexColors(const nif::Ref<nif::NiGeometryData>& data)
{
    return data && data->GetColors().empty();
}

// One copy of `color` per vertex.
void GiveEveryVertex(nif::NiGeometryData& data, const nif::Color4& color)
{
    data.SetVertexColors(std::vector<nif::Color4>(data.GetVertexCount(), color));
}

bool HasTypeName(const nif::Ref<nif::NiProperty>& property, std::string_view name)
{
    return property && property->GetTypeName() == name;
}

} // namespace

// The state of one ConvertTriShape call.
struct VantrelUtility::ShapeConversion {
    ShapeConversion(const nif::Ref<nif::NiTriShape>& convertedShape, const nif::Ref<nif::NiAlphaProperty>& alpha)
        : shape(convertedShape), data(convertedShape->GetData()), alphaFromCaller(static_cast<bool>(alpha)),
          alphaSource(alpha)
    {
    }

    const nif::Ref<nif::NiTriShape> shape;
    const nif::Ref<nif::NiGeometryData> data;  // may be empty

    // An alpha property was handed in and the shape has none of its own: it gets a new one.
    bool alphaFromCaller;
    // The shape has an alpha property of its own.
    bool alphaFound = false;
    // Whose flags and threshold the shape's alpha property takes: the
    // template shape's alpha property, else the one handed in.
    nif::Ref<nif::NiAlphaProperty> alphaSource;
    // The slot that the next alpha property or shader takes; kPropertySlots
    // or more names none.
    int nextSlot = 0;
    nif::Ref<nif::BSLightingShaderProperty> templateShader;
    // The shader made for the shape's last texturing property.
    nif::Ref<nif::BSLightingShaderProperty> lastNewShader;
};

nif::Ref<nif::NiTriShape> VantrelUtility::ConvertTriShape(const nif::Ref<nif::NiTriShape>& shape,
                                                         const nif::Ref<nif::NiTriShape>& templateShape,
                                                         const nif::Ref<nif::NiAlphaProperty>& alpha)
{
    ShapeConversion call(shape, alpha);
    PrepareShape(call, templateShape);
    FindTemplateShaderAndAlpha(call, templateShape);
    ConvertProperties(call);
    SettleAlphaAndVertexColors(call);
    if (m_reorderProperties)
        ReorderSlots(*shape);
    return shape;
}

// The shape loses its collision object and takes Skyrim's flags; its data
// takes the template data's consistency flags and, when asked, a new tangent space.
void VantrelUtility::PrepareShape(ShapeConversion& call, const nif::Ref<nif::NiTriShape>& templateShape)
{
    call.shape->SetCollisionObject(nullptr);
    call.shape->SetFlags(kShapeFlags);
    if (!call.data)
        return;
    if (templateShape) {
        if (const nif::Ref<nif::NiGeometryData> templateData = templateShape->GetData())
            call.data->SetConsistencyFlags(templateData->GetConsistencyFlags());
    }
    if (m_updateTangentSpace) {
        if (const auto triData = nif::DynamicCast<nif::NiTriShapeData>(call.data)) {
            if (UpdateTangentSpace(triData))
                call.data->SetTangentSpaceFlag(kTangentSpaceFlag);
        }
    }
}

// The template shape's lighting shader is the model of every new shader; its
// alpha property, when it has one, gives the alpha values in place of the
// one handed in. Slot 1 wins when both slots hold the same kind.
void VantrelUtility::FindTemplateShaderAndAlpha(ShapeConversion& call, const nif::Ref<nif::NiTriShape>& templateShape)
{
    if (!templateShape)
        return;
    for (std::int16_t slot = 0; slot < kPropertySlots; ++slot) {
        const nif::Ref<nif::NiProperty> property = templateShape->GetBSProperty(slot);
        if (const auto shader = nif::DynamicCast<nif::BSLightingShaderProperty>(property))
            call.templateShader = shader;
        else if (const auto templateAlpha = nif::DynamicCast<nif::NiAlphaProperty>(property))
            call.alphaSource = templateAlpha;
    }
}

// Walks the shape's Morrowind properties in list order: alpha and texturing
// properties move to the slots, material properties go, the rest stay.
void VantrelUtility::ConvertProperties(ShapeConversion& call)
{
    for (const nif::Ref<nif::NiProperty>& property : call.shape->GetProperties()) {
        if (const auto alpha = nif::DynamicCast<nif::NiAlphaProperty>(property))
            TakeOwnAlpha(call, alpha);
        else if (const auto texturing = nif::DynamicCast<nif::NiTexturingProperty>(property))
            ConvertTexturing(call, texturing);
        else if (nif::DynamicCast<nif::NiMaterialProperty>(property))
            call.shape->RemoveProperty(property);
    }
}

// The shape's own alpha property takes the alpha values and moves to the next slot.
void VantrelUtility::TakeOwnAlpha(ShapeConversion& call, const nif::Ref<nif::NiAlphaProperty>& alpha)
{
    // Without a template or inherited alpha the property keeps its own values.
    if (call.alphaSource)
        CopyAlphaValues(*alpha, *call.alphaSource);
    call.shape->RemoveProperty(alpha);
    PlaceInNextSlot(call, alpha);
    call.alphaFromCaller = false;
    call.alphaFound = true;
}

// A texturing property becomes a new shader in the next slot, with a texture
// set that names the base texture's diffuse and normal map.
void VantrelUtility::ConvertTexturing(ShapeConversion& call, const nif::Ref<nif::NiTexturingProperty>& texturing)
{
    const std::string fileName = FileNamePart(BaseTextureFileName(*texturing));
    const nif::Ref<nif::BSShaderTextureSet> textureSet = nif::Make<nif::BSShaderTextureSet>();
    const nif::Ref<nif::BSLightingShaderProperty> shader = NewShader(call, textureSet);
    call.lastNewShader = shader;

    if (fileName.empty())
        WarnAbout(call, "its texturing property names no base texture file; its shader names no texture of its own.");
    else
        NameTextures(*textureSet, fileName);
    shader->SetTextureSet(textureSet);
    ApplyVertexColorHandling(call, *shader);

    call.shape->RemoveProperty(texturing);
    PlaceInNextSlot(call, shader);
}

// A copy of the template shader, whose texture list `textureSet` takes; a
// shader with default values when the template has none, so that the shape
// keeps at least its texture.
nif::Ref<nif::BSLightingShaderProperty> VantrelUtility::NewShader(const ShapeConversion& call,
                                                                  const nif::Ref<nif::BSShaderTextureSet>& textureSet)
{
    if (!call.templateShader) {
        WarnAbout(call, "the template has no lighting shader; a shader with default values is used.");
        return nif::Make<nif::BSLightingShaderProperty>();
    }
    nif::Ref<nif::BSLightingShaderProperty> shader = CopyTemplateShader(*call.templateShader);
    if (const nif::Ref<nif::BSShaderTextureSet> templateSet = call.templateShader->GetTextureSet())
        textureSet->SetTextures(templateSet->GetTextures());
    else
        WarnAbout(call, "the template shader has no texture set; the new one holds only the diffuse and normal map.");
    return shader;
}

// Entries 0 and 1 name the diffuse and normal map of `fileName` below the
// texture path; the diffuse map is reported as used, and each map that the
// game folder lacks is recorded as missing.
void VantrelUtility::NameTextures(nif::BSShaderTextureSet& textureSet, const std::string& fileName)
{
    const std::string diffuse = ReplaceEnd(m_texturePath + fileName, 3, "dds");
    textureSet.SetTexture(0, diffuse);
    ReportMessage(LogType::TextureUsed, "Txt-Used: " + diffuse);
    if (!GameFileExists(diffuse))
        m_missedTextures.insert("Txt-Missed: " + diffuse);

    const std::string normalMap = ReplaceEnd(diffuse, 4, "_n.dds");
    textureSet.SetTexture(1, normalMap);
    if (!GameFileExists(normalMap))
        m_missedTextures.insert("Txt-Missed: " + normalMap);
}

// A shader that asks for vertex colours the shape lacks loses the flag or
// gets default colours, as the vertex-colour handling says.
void VantrelUtility::ApplyVertexColorHandling(const ShapeConversion& call, nif::BSLightingShaderProperty& shader)
{
    if (!LacksVertexColors(call.data) || !HasVertexColorFlag(shader))
        return;
    if (m_vertexColorHandling == kRemoveVertexColorFlag)
        SetVertexColorFlag(shader, false);
    else if (m_vertexColorHandling == kAddDefaultVertexColors)
        GiveEveryVertex(*call.data, m_defaultVertexColor);
}

// A shape without an alpha property of its own gets one when one was handed
// in. A shape with alpha always gets vertex colours and its last shader the
// flag that uses them, whatever the vertex-colour handling.
void VantrelUtility::SettleAlphaAndVertexColors(ShapeConversion& call)
{
    if (call.alphaFromCaller) {
        const nif::Ref<nif::NiAlphaProperty> created = nif::Make<nif::NiAlphaProperty>();
        CopyAlphaValues(*created, *call.alphaSource);
        PlaceInNextSlot(call, created);
    }
    if ((call.alphaFromCaller || call.alphaFound) && LacksVertexColors(call.data)) {
        GiveEveryVertex(*call.data, m_defaultVertexColor);
        if (call.lastNewShader)
            SetVertexColorFlag(*call.lastNewShader, true);
    }
}

// Skyrim expects the shader in slot 0 and the alpha property in slot 1.
void VantrelUtility::ReorderSlots(nif::NiTriShape& shape)
{
    const nif::Ref<nif::NiProperty> first = shape.GetBSProperty(0);
    const nif::Ref<nif::NiProperty> second = shape.GetBSProperty(1);
    const bool alphaOrEmpty = !first || HasTypeName(first, "NiAlphaProperty");
    const bool shaderOrEmpty = !second || HasTypeName(second, "BSLightingShaderProperty");
    if (alphaOrEmpty && shaderOrEmpty && (first || second)) {
        shape.SetBSProperty(0, second);
        shape.SetBSProperty(1, first);
    }
}

// A property beyond the slots is stored nowhere.
void VantrelUtility::PlaceInNextSlot(ShapeConversion& call, const nif::Ref<nif::NiProperty>& property)
{
    if (call.nextSlot < kPropertySlots)
        call.shape->SetBSProperty(static_cast<std::int16_t>(call.nextSlot), property);
    ++call.nextSlot;
}

void VantrelUtility::WarnAbout(const ShapeConversion& call, const std::string& what)
{
    ReportMessage(LogType::Warning, "Shape '" + call.shape->GetName() + "': " + what);
}

} // namespace Hespin

/*
 * Prints a NIF object graph as an indented text tree, and walks the same graph to reformat its
 * extra data. PrintTree writes the header version as four dotted bytes plus the two user versions,
 * then passes each root to one Printer. For each object, the Printer prints its label and then,
 * the first time only, its extra data, controllers, flags, properties, geometry data and children,
 * going two spaces deeper at each level. The Printer's seen set is shared by all roots, so an
 * object reached a second time prints its label line alone. ReformatAllExtraData follows only
 * children and properties, with a visited set of its own.
 */
#include "Tree.h"

#include <cstdio>
#include <string>
#include <unordered_set>

#include "nif/Nif.h"

namespace probe {

namespace {

using namespace nif;

// Prints in uppercase hexadecimal with a 0x prefix. The longest result, 0xFFFFFFFF, is 10
// characters, which fits the 16-byte buffer.
std::string Hex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

// The label is the type name, followed by the quoted name when the object is a NiObjectNET or
// NiExtraData with a non-empty name.
std::string Label(const Ref<NiObject>& object)
{
    if (!object)
        return "(none)";
    std::string label = object->GetTypeName();
    if (auto net = DynamicCast<NiObjectNET>(object); net && !net->GetName().empty())
        label += " '" + net->GetName() + "'";
    if (auto extra = DynamicCast<NiExtraData>(object); extra && !extra->GetName().empty())
        label += " '" + extra->GetName() + "'";
    return label;
}

class Printer {
public:
    explicit Printer(std::ostream& out) : out_(out) {}

    void Object(const Ref<NiObject>& object, int depth)
    {
        Line(depth, Label(object));
        // A null object prints (none) and stops. A repeated object, whether shared or part of a
        // cycle, prints only its label, which keeps a cycle from recursing forever.
        if (!object || !seen_.insert(object.get()).second)
            return;
        if (auto net = DynamicCast<NiObjectNET>(object))
            NetDetails(net, depth + 1);
        if (auto av = DynamicCast<NiAVObject>(object))
            AVDetails(av, depth + 1);
        if (auto geometry = DynamicCast<NiGeometry>(object))
            GeometryDetails(geometry, depth + 1);
        if (auto node = DynamicCast<NiNode>(object))
            for (const auto& child : node->GetChildren())
                Object(child, depth + 1);
    }

private:
    // The indent is two spaces per level: depth 3 gives six spaces.
    void Line(int depth, const std::string& text) { out_ << std::string(depth * 2, ' ') << text << '\n'; }

    void NetDetails(const Ref<NiObjectNET>& net, int depth)
    {
        // Walks the linked chain of extra data. An entry already seen is printed and then ends the
        // loop, so a chain that loops back on itself stops after repeating one entry.
        for (Ref<NiExtraData> extra = net->GetExtraData(); extra; extra = extra->GetNextExtraData()) {
            Line(depth, "extra data: " + ExtraText(extra));
            if (!seen_.insert(extra.get()).second)
                break;
        }
        // The list form is printed without the seen check.
        for (const auto& extra : net->GetExtraDataList())
            Line(depth, "extra data: " + ExtraText(extra));
        for (Ref<NiTimeController> c = net->GetController(); c; c = c->GetNextController()) {
            Line(depth, "controller: " + Label(c));
            if (!seen_.insert(c.get()).second)
                break;
        }
    }

    std::string ExtraText(const Ref<NiExtraData>& extra)
    {
        std::string text = Label(extra);
        if (auto s = DynamicCast<NiStringExtraData>(extra))
            text += " = \"" + s->stringData + "\"";
        else if (auto i = DynamicCast<NiIntegerExtraData>(extra))
            text += " = " + std::to_string(i->integerData);
        return text;
    }

    void AVDetails(const Ref<NiAVObject>& av, int depth)
    {
        Line(depth, "flags: " + Hex(av->GetFlags()));
        for (const auto& property : av->GetProperties())
            Property("property", property, depth);
        if (auto collision = av->GetCollisionObject())
            Line(depth, "collision object: " + Label(collision));
    }

    void GeometryDetails(const Ref<NiGeometry>& geometry, int depth)
    {
        // Only the two fixed slots, 0 and 1, are read. An empty slot prints nothing.
        static const char* const kSlots[] = {"BS Properties[0]", "BS Properties[1]"};
        for (int16_t slot = 0; slot < 2; ++slot)
            if (auto property = geometry->GetBSProperty(slot))
                Property(kSlots[slot], property, depth);
        if (auto skin = geometry->GetSkinInstance())
            Line(depth, "skin: " + Label(skin));
        auto data = geometry->GetData();
        if (!data) {
            Line(depth, "data: (none)");
            return;
        }
        // Vertex and uv-set counts come from the data's getters, while colours and tangents are
        // the sizes of their containers. Triangles are added only for triangle-based data.
        std::string text = "data: " + Label(data) + " vertices=" + std::to_string(data->GetVertexCount())
                           + " colors=" + std::to_string(data->GetColors().size())
                           + " uv sets=" + std::to_string(data->GetUVSetCount())
                           + " tangents=" + std::to_string(data->GetTangents().size());
        if (auto tri = DynamicCast<NiTriBasedGeomData>(data))
            text += " triangles=" + std::to_string(tri->GetTriangles().size());
        Line(depth, text);
    }

    void Property(const std::string& what, const Ref<NiProperty>& property, int depth)
    {
        std::string text = what + ": " + Label(property);
        if (auto alpha = DynamicCast<NiAlphaProperty>(property))
            text += " flags=" + Hex(alpha->GetFlags()) + " threshold=" + std::to_string(alpha->GetTestThreshold());
        if (auto shader = DynamicCast<BSLightingShaderProperty>(property))
            text += " shader type=" + std::to_string(shader->GetSkyrimShaderType()) + " flags1="
                    + Hex(shader->GetShaderFlags1()) + " flags2=" + Hex(shader->GetShaderFlags2());
        Line(depth, text);
        if (auto shader = DynamicCast<BSLightingShaderProperty>(property); shader && shader->GetTextureSet())
            for (const auto& texture : shader->GetTextureSet()->GetTextures())
                Line(depth + 1, "texture: " + texture);
        if (auto texturing = DynamicCast<NiTexturingProperty>(property)) {
            // Every texturing slot is checked, and empty slots are skipped. A slot that has a
            // texture but no source prints (none).
            for (int slot = 0; slot < NiTexturingProperty::SLOT_COUNT; ++slot) {
                // Each option that takes a value needs another argument after it. When none is
                // left, hasValue is false, the option falls through to the last else, and Convert
                // returns 2 before anything is converted.
                if (!texturing->HasTexture(slot))
                    continue;
                auto source = texturing->GetTexture(slot).source;
                Line(depth + 1, "texture " + std::to_string(slot) + ": "
                                    + (source ? "'" + source->GetTextureFileName() + "'" : std::string("(none)")));
            }
        }
    }

    std::ostream& out_;
    std::unordered_set<const NiObject*> seen_;
};

// Works depth first over node children and properties only. The visited set stops shared objects
// from being reformatted twice and stops cycles from recursing forever.
void Reformat(const Ref<NiObject>& object, uint32_t version, std::unordered_set<const NiObject*>& seen)
{
    if (!object || !seen.insert(object.get()).second)
        return;
    if (auto net = DynamicCast<NiObjectNET>(object))
        net->ReformatExtraData(version);
    if (auto node = DynamicCast<NiNode>(object))
        for (const auto& child : node->GetChildren())
            Reformat(child, version, seen);
    if (auto av = DynamicCast<NiAVObject>(object))
        for (const auto& property : av->GetProperties())
            Reformat(property, version, seen);
}

} // namespace

void PrintTree(std::ostream& out, const std::vector<Ref<NiObject>>& roots, const NifInfo& info)
{
    // The version holds one byte per part, most significant first, so 0x01020304 prints as
    // 1.2.3.4.
    out << "version " << (info.version >> 24) << '.' << ((info.version >> 16) & 0xFF) << '.'
        << ((info.version >> 8) & 0xFF) << '.' << (info.version & 0xFF) << " user " << info.userVersion << " bs "
        << info.userVersion2 << '\n';
    Printer printer(out);
    for (const auto& root : roots)
        printer.Object(root, 0);
}

void ReformatAllExtraData(const Ref<NiObject>& root, uint32_t version)
{
    std::unordered_set<const NiObject*> seen;
    Reformat(root, version, seen);
}

} // namespace probe

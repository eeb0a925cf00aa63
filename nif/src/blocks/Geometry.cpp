/*
 * Reads and writes the base mesh blocks through one two-way Sync per type. Each block's Sync runs
 * its base class's Sync first and then its own fields in file order, switched by the file version
 * and the Bethesda version. NiGeometry holds references to its data, skin instance, material data
 * and two Bethesda property slots. NiGeometryData keeps its per-vertex lists sized to the vertex
 * count. Its Sync derives the UV-set count and the tangent flag from those lists when writing, and
 * rebuilds the lists from the flags when reading. NiTriBasedGeomData adds a triangle count, and
 * NiTriShapeData adds the triangle list and match groups.
 */
#include <algorithm>

#include "nif/Geometry.h"
#include "nif/NifStream.h"
#include "nif/Properties.h"
#include "nif/Registry.h"
#include "nif/Skin.h"

namespace nif {

NIF_DEFINE_TYPE(NiGeometry, NiAVObject)
NIF_DEFINE_TYPE(NiTriBasedGeom, NiGeometry)
NIF_DEFINE_BLOCK(NiTriShape, NiTriBasedGeom)
NIF_DEFINE_TYPE(NiGeometryData, NiObject)
NIF_DEFINE_TYPE(NiTriBasedGeomData, NiGeometryData)
NIF_DEFINE_BLOCK(NiTriShapeData, NiTriBasedGeomData)
NIF_DEFINE_TYPE(AbstractAdditionalGeometryData, NiObject)

namespace {

// `BS Data Flags` bit 0: the mesh has one UV set. Bit 12: it has tangents.
constexpr uint16_t kBSHasUV = 0x0001;
constexpr uint16_t kHasTangents = 0x1000;
// `Data Flags` bits 0-5: the number of UV sets.
constexpr uint16_t kNumUVSetsMask = 0x003F;

} // namespace

// ---- NiGeometry ------------------------------------------------------------

void MaterialData::Sync(NifStream& s)
{
    const uint32_t v = s.Version();
    if (v >= V10_0_1_0 && v <= V20_1_0_3) {
        s.SyncBool(hasShader);
        if (hasShader) {
            s.SyncString(shaderName);
            s.Sync(shaderExtraData);
        }
    }
    if (v >= V20_2_0_5) {
        // One count sizes both materialNames and materialExtraData, so the two lists must have the
        // same length when writing.
        uint32_t count = s.CountOf<uint32_t>(materialNames, "Material Name");
        s.Sync(count);
        s.SyncArray(materialNames, count, 4, "Material Name",
                    [](NifStream& st, std::string& name) { st.SyncFixedString(name); });
        s.SyncArray(materialExtraData, count, "Material Extra Data");
        s.Sync(activeMaterial);
    }
    if (v >= V20_2_0_7)
        s.SyncBool(materialNeedsUpdate);
}

void NiGeometry::Sync(NifStream& s)
{
    NiAVObject::Sync(s);
    // From the Skyrim SE Bethesda version on, the data, skin and material fields are absent from
    // this block.
    if (s.BSVersion() < BS_SSE) {
        s.Sync(data_);
        if (s.Version() >= V3_3_0_13)
            s.Sync(skinInstance_);
        if (s.Version() >= V10_0_1_0)
            materialData.Sync(s);
    }
    if (s.Version() == V20_2_0_7 && s.BSVersion() > BS_FO3) {
        s.Sync(bsProperties_[0]);
        s.Sync(bsProperties_[1]);
    }
}

Ref<NiProperty> NiGeometry::GetBSProperty(int16_t index) const
{
    // Only slots 0 and 1 exist. Any other index, such as 2 or -1, gives null instead of reading
    // out of range.
    return index == 0 || index == 1 ? bsProperties_[index] : nullptr;
}

void NiGeometry::SetBSProperty(int16_t index, Ref<NiProperty> property)
{
    // An index other than 0 or 1 is silently ignored.
    if (index == 0 || index == 1)
        bsProperties_[index] = std::move(property);
}

// ---- NiGeometryData --------------------------------------------------------

void NiGeometryData::CheckPerVertex(size_t size, const char* what) const
{
    // An empty list is always accepted and means the attribute is absent. Otherwise the list must
    // match the vertex count exactly, so 10 normals for 12 vertices throws.
    if (size != 0 && size != vertices_.size())
        throw NifError(std::string(GetTypeName()) + ": " + what + " need one entry per vertex: "
                       + std::to_string(size) + " given for " + std::to_string(vertices_.size()) + " vertices");
}

void NiGeometryData::SyncNumVertices(NifStream& s, uint16_t& count)
{
    // This hook syncs the stored vertex count. Subclasses can replace it, as NiPSysData does, to
    // store something else in this slot.
    s.Sync(count);
}

void NiGeometryData::SetVertices(std::vector<Vector3> vertices)
{
    vertices_ = std::move(vertices);
    const size_t n = vertices_.size();
    // Only lists that are present are resized, so an absent attribute stays absent. New normals,
    // tangents and bitangents are default-constructed. New colours are opaque white.
    for (auto* list : {&normals_, &tangents_, &bitangents_})
        if (!list->empty())
            list->resize(n);
    if (!colors_.empty())
        colors_.resize(n, Color4{1, 1, 1, 1});
    // Every UV set is resized, because a set's presence is given by the number of sets and not by
    // emptiness.
    for (auto& set : uvSets_)
        set.resize(n);
}

void NiGeometryData::SetNormals(std::vector<Vector3> normals)
{
    CheckPerVertex(normals.size(), "normals");
    normals_ = std::move(normals);
}

void NiGeometryData::SetVertexColors(std::vector<Color4> colors)
{
    CheckPerVertex(colors.size(), "vertex colours");
    colors_ = std::move(colors);
}

std::vector<TexCoord> NiGeometryData::GetUVSet(int index) const
{
    // An out-of-range index returns an empty list instead of throwing.
    if (index < 0 || static_cast<size_t>(index) >= uvSets_.size())
        return {};
    return uvSets_[index];
}

void NiGeometryData::SetUVSet(int index, std::vector<TexCoord> uvs)
{
    // Unlike the other setters, this one refuses an empty list unless the mesh has no vertices.
    if (uvs.size() != vertices_.size())
        throw NifError(std::string(GetTypeName()) + ": a UV set needs one entry per vertex: "
                       + std::to_string(uvs.size()) + " given for " + std::to_string(vertices_.size()) + " vertices");
    // The index may equal the current count, which appends a set. Gaps are refused. With two sets,
    // index 2 appends and index 3 throws.
    if (index < 0 || static_cast<size_t>(index) > uvSets_.size())
        throw NifError(std::string(GetTypeName()) + ": UV set " + std::to_string(index) + " cannot be set; the data has "
                       + std::to_string(uvSets_.size()));
    if (static_cast<size_t>(index) == uvSets_.size())
        uvSets_.push_back(std::move(uvs));
    else
        uvSets_[index] = std::move(uvs);
}

void NiGeometryData::SetTangentSpaceFlag(uint8_t value)
{
    // The value goes into the high byte and is ORed in, so bits set earlier stay set. Both flag
    // words are updated because the file format decides which one is written.
    dataFlags_ |= static_cast<uint16_t>(value << 8);
    bsDataFlags_ |= static_cast<uint16_t>(value << 8);
}

void NiGeometryData::SetTangents(std::vector<Vector3> tangents)
{
    CheckPerVertex(tangents.size(), "tangents");
    tangents_ = std::move(tangents);
}

void NiGeometryData::SetBinormals(std::vector<Vector3> binormals)
{
    CheckPerVertex(binormals.size(), "binormals");
    bitangents_ = std::move(binormals);
}

void NiGeometryData::Sync(NifStream& s)
{
    NiObject::Sync(s);
    const uint32_t v = s.Version();
    // Bethesda 20.2 files use the separate Bethesda flag word, with one UV bit in place of a
    // UV-set count.
    const bool bs202 = IsBethesda202(s.Version(), s.BSVersion());
    const bool reading = s.IsReading();

    if (v >= V10_1_0_114)
        s.Sync(groupId);
    // n is the vertex count, and it sizes every per-vertex array below.
    uint16_t n = s.CountOf<uint16_t>(vertices_, "Vertices");
    SyncNumVertices(s, n);
    if (v >= V10_1_0_0) {
        s.Sync(keepFlags);
        s.Sync(compressFlags);
    }
    // When writing, presence follows whether the list has entries. When reading, the file
    // overwrites the value.
    bool hasVertices = !vertices_.empty();
    s.SyncBool(hasVertices);
    if (hasVertices)
        s.SyncArray(vertices_, n, "Vertices");
    else if (reading)
        vertices_.clear();

    // The UV-set count, and where the file stores tangents the tangent flag,
    // are written as the data has them.
    const size_t uvSetsToWrite = bs202 ? std::min<size_t>(uvSets_.size(), 1) : uvSets_.size();
    // Tangents are written only alongside normals, and only when both tangents and bitangents have
    // exactly n entries.
    const bool tangentsToWrite = !normals_.empty() && tangents_.size() == n && bitangents_.size() == n;
    // These locals let reading fill in the flags without touching the members until the end.
    uint16_t dataFlags = dataFlags_;
    uint16_t bsDataFlags = bsDataFlags_;
    if (!reading) {
        // The data flags hold the UV-set count in six bits, so more than 63 sets fails. The
        // Bethesda form caps the count at one and needs no check.
        if (!bs202 && uvSetsToWrite > kNumUVSetsMask)
            s.Fail("the data has " + std::to_string(uvSetsToWrite) + " UV sets, more than the file can hold");
        // The low six bits are replaced by the set count. For example, flags 0x1003 with two sets
        // become 0x1002.
        dataFlags = static_cast<uint16_t>((dataFlags_ & ~kNumUVSetsMask) | uvSetsToWrite);
        // The high byte, which holds the tangent bits, is kept. The low byte is reduced to the
        // single UV bit.
        bsDataFlags = static_cast<uint16_t>((bsDataFlags_ & 0xFF00) | (uvSetsToWrite != 0 ? kBSHasUV : 0));
        // Clearing the bit stops a reader from expecting tangent arrays that are not written.
        if (v >= V10_1_0_0 && !tangentsToWrite) {
            dataFlags &= ~kHasTangents;
            bsDataFlags &= ~kHasTangents;
        }
    }

    if (v >= V10_0_1_0 && !bs202)
        s.Sync(dataFlags);
    if (bs202)
        s.Sync(bsDataFlags);
    if (v == V20_2_0_7 && s.BSVersion() > BS_FO3)
        s.Sync(materialCRC);

    bool hasNormals = !normals_.empty();
    s.SyncBool(hasNormals);
    if (hasNormals)
        s.SyncArray(normals_, n, "Normals");
    else if (reading)
        normals_.clear();

    const uint16_t tangentFlags = bs202 ? bsDataFlags : (v >= V10_0_1_0 ? dataFlags : 0);
    // On read, a file whose normals are absent or whose bit is clear leaves both tangent lists
    // empty.
    if (v >= V10_1_0_0 && hasNormals && (tangentFlags & kHasTangents) != 0) {
        s.SyncArray(tangents_, n, "Tangents");
        s.SyncArray(bitangents_, n, "Bitangents");
    } else if (reading) {
        tangents_.clear();
        bitangents_.clear();
    }

    s.Sync(center);
    s.Sync(radius);

    bool hasColors = !colors_.empty();
    s.SyncBool(hasColors);
    if (hasColors)
        s.SyncArray(colors_, n, "Vertex Colors");
    else if (reading)
        colors_.clear();

    if (v <= V4_2_2_0)
        s.Sync(dataFlags);
    if (v <= V4_0_0_2) {
        bool hasUV = uvSetsToWrite != 0;
        s.SyncBool(hasUV);
    }

    if (reading) {
        // The set count is the Bethesda UV bit (0 or 1) or the low six flag bits. Need checks that
        // the bytes remain before any sets are allocated.
        const size_t sets = bs202 ? (bsDataFlags & kBSHasUV) : (dataFlags & kNumUVSetsMask);
        s.Need(sets * n * sizeof(TexCoord));
        uvSets_.assign(sets, {});
    }
    // On write, Bethesda 20.2 files get only the first UV set, and any further sets are not
    // stored.
    const size_t sets = reading ? uvSets_.size() : uvSetsToWrite;
    for (size_t i = 0; i < sets; ++i)
        s.SyncArray(uvSets_[i], n, "UV Sets");

    if (v >= V10_0_1_0)
        s.Sync(consistencyFlags);
    if (v >= V20_0_0_4)
        s.Sync(additionalData_);

    if (reading) {
        // After a read, only the flag word that this format uses is kept, and the other is zeroed.
        dataFlags_ = bs202 ? 0 : dataFlags;
        bsDataFlags_ = bs202 ? bsDataFlags : 0;
    }
}

// ---- NiTriBasedGeomData / NiTriShapeData -----------------------------------

void NiTriBasedGeomData::Sync(NifStream& s)
{
    NiGeometryData::Sync(s);
    // The count comes from CountTriangles, which each subclass computes from its own storage. It
    // is kept in numTriangles_ on both read and write.
    uint16_t count = s.CountOfSize<uint16_t>(CountTriangles(), "Triangles");
    s.Sync(count);
    numTriangles_ = count;
}

void NiTriShapeData::Sync(NifStream& s)
{
    NiTriBasedGeomData::Sync(s);
    const uint32_t v = s.Version();
    // The point count is always three times the triangle count. On read, the list length comes
    // from numTriangles_ instead.
    uint32_t numTrianglePoints = 3u * numTriangles_;
    s.Sync(numTrianglePoints);
    // The default of true on read covers versions that store no presence bool.
    bool hasTriangles = s.IsReading() || !triangles_.empty();
    if (v >= V10_1_0_0)
        s.SyncBool(hasTriangles);
    if (v <= V10_0_1_2 || hasTriangles)
        s.SyncArray(triangles_, numTriangles_, "Triangles");
    else if (s.IsReading())
        triangles_.clear();
    if (v >= V3_1) {
        uint16_t groups = s.CountOf<uint16_t>(matchGroups, "Match Groups");
        s.Sync(groups);
        // Each match group is a uint16 count followed by that many vertex indices.
        s.SyncArray(matchGroups, groups, 2, "Match Groups",
                    [](NifStream& st, std::vector<uint16_t>& group) { st.SyncCounted<uint16_t>(group, "Vertex Indices"); });
    }
}

std::vector<Triangle> NiTriShapeData::GetTriangles() const
{
    // Triangles that repeat a vertex index are dropped, so {4, 4, 7} is left out. The result can
    // be shorter than numTriangles_.
    std::vector<Triangle> result;
    result.reserve(triangles_.size());
    for (const Triangle& t : triangles_)
        if (t.v1 != t.v2 && t.v2 != t.v3 && t.v1 != t.v3)
            result.push_back(t);
    return result;
}

} // namespace nif

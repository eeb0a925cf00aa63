#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/NiObject.h"
#include "nif/Scene.h"
#include "nif/Types.h"

namespace nif {

class NiGeometryData;
class NiSkinInstance;
class NiProperty;
class AbstractAdditionalGeometryData;

// `MaterialData` of NiGeometry (10.0.1.0 and later).
struct MaterialData {
    bool hasShader = false;          // 10.0.1.0 to 20.1.0.3
    std::string shaderName;
    int32_t shaderExtraData = 0;
    std::vector<std::string> materialNames;  // 20.2.0.5 and later
    std::vector<int32_t> materialExtraData;  // one per name
    int32_t activeMaterial = -1;
    bool materialNeedsUpdate = false; // 20.2.0.7 and later

    void Sync(NifStream& s);
};

// A visible object with vertices.
class NiGeometry : public NiAVObject {
    NIF_DECLARE_TYPE(NiGeometry)
public:
    void Sync(NifStream& s) override;

    Ref<NiGeometryData> GetData() const { return data_; }
    void SetData(Ref<NiGeometryData> data) { data_ = std::move(data); }
    Ref<NiSkinInstance> GetSkinInstance() const { return skinInstance_; }
    void SetSkinInstance(Ref<NiSkinInstance> skin) { skinInstance_ = std::move(skin); }

    // `BS Properties` (Skyrim): slot 0 holds the shader, slot 1 the alpha
    // property. Any other index yields nothing and stores nothing.
    Ref<NiProperty> GetBSProperty(int16_t index) const;
    void SetBSProperty(int16_t index, Ref<NiProperty> property);

    MaterialData materialData;

private:
    Ref<NiGeometryData> data_;
    Ref<NiSkinInstance> skinInstance_;
    Ref<NiProperty> bsProperties_[2];
};

// A mesh made of triangles.
class NiTriBasedGeom : public NiGeometry {
    NIF_DECLARE_TYPE(NiTriBasedGeom)
};

// A mesh whose data is a list of triangles.
class NiTriShape : public NiTriBasedGeom {
    NIF_DECLARE_TYPE(NiTriShape)
};

// Vertices, normals, colours and texture coordinates of a mesh.
class NiGeometryData : public NiObject {
    NIF_DECLARE_TYPE(NiGeometryData)
public:
    void Sync(NifStream& s) override;

    size_t GetVertexCount() const { return vertices_.size(); }

    std::vector<Vector3> GetVertices() const { return vertices_; }
    // Resizes every per-vertex list that is not empty to the new count.
    void SetVertices(std::vector<Vector3> vertices);
    std::vector<Vector3> GetNormals() const { return normals_; }
    // Empty or one per vertex; throws NifError otherwise.
    void SetNormals(std::vector<Vector3> normals);

    // `Vertex Colors`, copied; empty when the data has none.
    std::vector<Color4> GetColors() const { return colors_; }
    // Empty or one per vertex (throws NifError otherwise); `Has Vertex
    // Colors` follows.
    void SetVertexColors(std::vector<Color4> colors);

    // `UV Sets`: each set has one entry per vertex.
    size_t GetUVSetCount() const { return uvSets_.size(); }
    // A copy of set `index`; empty when there is no such set.
    std::vector<TexCoord> GetUVSet(int index) const;
    // Replaces set `index` (one entry per vertex; throws NifError
    // otherwise), appending a set when `index` equals the count.
    void SetUVSet(int index, std::vector<TexCoord> uvs);
    void ClearUVSets() { uvSets_.clear(); }

    uint16_t GetConsistencyFlags() const { return consistencyFlags; }
    void SetConsistencyFlags(uint16_t value) { consistencyFlags = value; }

    // ORs value * 256 into `Num UV Sets` and `BS Num UV Sets`; with 16 this
    // sets bit 0x1000, under which Skyrim files carry tangents and bitangents.
    void SetTangentSpaceFlag(uint8_t value);
    // `Num UV Sets` (`Data Flags` of files before Skyrim) and `BS Num UV
    // Sets` (`BS Data Flags` of Skyrim files) as stored. When written, the
    // number of UV sets is taken from the data.
    uint16_t GetNumUVSetsField() const { return dataFlags_; }
    uint16_t GetBSNumUVSetsField() const { return bsDataFlags_; }
    void SetNumUVSetsField(uint16_t value) { dataFlags_ = value; }
    void SetBSNumUVSetsField(uint16_t value) { bsDataFlags_ = value; }

    // `Tangents` and `Bitangents` (binormals): empty or one per vertex.
    std::vector<Vector3> GetTangents() const { return tangents_; }
    void SetTangents(std::vector<Vector3> tangents);
    std::vector<Vector3> GetBinormals() const { return bitangents_; }
    void SetBinormals(std::vector<Vector3> binormals);

    Ref<AbstractAdditionalGeometryData> GetAdditionalData() const { return additionalData_; }
    void SetAdditionalData(Ref<AbstractAdditionalGeometryData> data) { additionalData_ = std::move(data); }

    // Plain fields.
    int32_t groupId = 0;        // 10.1.0.114 and later
    uint8_t keepFlags = 0;      // 10.1.0.0 and later
    uint8_t compressFlags = 0;
    uint32_t materialCRC = 0;   // Skyrim
    Vector3 center;             // `Bounding Sphere`
    float radius = 0;
    uint16_t consistencyFlags = 0; // 10.0.1.0 and later (`CT_MUTABLE`)

protected:
    // Throws NifError unless `list` is empty or has one entry per vertex.
    void CheckPerVertex(size_t size, const char* what) const;
    // `Num Vertices`; a type that some versions store something else in its
    // place (and then no per-vertex lists) overrides it.
    virtual void SyncNumVertices(NifStream& s, uint16_t& count);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector3> tangents_;
    std::vector<Vector3> bitangents_;
    std::vector<Color4> colors_;
    std::vector<std::vector<TexCoord>> uvSets_;
    uint16_t dataFlags_ = 0;
    uint16_t bsDataFlags_ = 0;
    Ref<AbstractAdditionalGeometryData> additionalData_;
};

// Mesh data made of triangles.
class NiTriBasedGeomData : public NiGeometryData {
    NIF_DECLARE_TYPE(NiTriBasedGeomData)
public:
    void Sync(NifStream& s) override;

    // The triangles of the mesh, leaving out each triangle in which two
    // indices are equal.
    virtual std::vector<Triangle> GetTriangles() const { return {}; }

protected:
    // `Num Triangles` as the subclass's data gives it, for writing.
    virtual size_t CountTriangles() const { return numTriangles_; }
    // `Num Triangles` as read (or as counted when writing).
    uint16_t numTriangles_ = 0;
};

// Triangles as a plain list.
class NiTriShapeData : public NiTriBasedGeomData {
    NIF_DECLARE_TYPE(NiTriShapeData)
public:
    void Sync(NifStream& s) override;

    std::vector<Triangle> GetTriangles() const override;
    // `Triangles` as stored, degenerate ones included.
    const std::vector<Triangle>& GetStoredTriangles() const { return triangles_; }
    void SetTriangles(std::vector<Triangle> triangles) { triangles_ = std::move(triangles); }

    // `Match Groups`: vertex indices that share a position.
    std::vector<std::vector<uint16_t>> matchGroups;

protected:
    size_t CountTriangles() const override { return triangles_.size(); }

private:
    std::vector<Triangle> triangles_;
};

// Base of the extra geometry data blocks of newer files.
class AbstractAdditionalGeometryData : public NiObject {
    NIF_DECLARE_TYPE(AbstractAdditionalGeometryData)
};

} // namespace nif

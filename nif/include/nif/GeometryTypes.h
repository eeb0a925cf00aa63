#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "nif/Geometry.h"
#include "nif/Scene.h"
#include "nif/Types.h"

namespace nif {

class NiBezierTriangle4;

// A mesh made of triangle strips.
class NiTriStrips : public NiTriBasedGeom {
    NIF_DECLARE_TYPE(NiTriStrips)
};

class NiTriStripsData : public NiTriBasedGeomData {
    NIF_DECLARE_TYPE(NiTriStripsData)
public:
    void Sync(NifStream& s) override;
    // Each strip's triangles, leaving out those in which two indices are
    // equal; every second triangle turned to keep the winding.
    std::vector<Triangle> GetTriangles() const override;

    std::vector<std::vector<uint16_t>> strips;

protected:
    size_t CountTriangles() const override;
};

// Lines between vertices.
class NiLines : public NiTriBasedGeom {
    NIF_DECLARE_TYPE(NiLines)
};

class NiLinesData : public NiGeometryData {
    NIF_DECLARE_TYPE(NiLinesData)
public:
    void Sync(NifStream& s) override;
    // One per vertex: whether a line runs from it to the next vertex.
    std::vector<uint8_t> lines;
};

// Triangle data of which only the first vertices and triangles are in use;
// NetImmerse 4 only, written as NiTriShapeData by later versions.
class NiTriShapeDynamicData : public NiTriShapeData {
    NIF_DECLARE_TYPE(NiTriShapeDynamicData)
public:
    void Sync(NifStream& s) override;
    uint16_t activeVertices = 0;
    uint16_t activeTriangles = 0;
};

// Two-dimensional screen elements.
class NiScreenElements : public NiTriShape {
    NIF_DECLARE_TYPE(NiScreenElements)
};

// `Polygon`: a range of vertices and triangles of a screen element.
struct Polygon {
    uint16_t numVertices = 0;
    uint16_t vertexOffset = 0;
    uint16_t numTriangles = 0;
    uint16_t triangleOffset = 0;
    friend bool operator==(const Polygon&, const Polygon&) = default;
};

class NiScreenElementsData : public NiTriShapeData {
    NIF_DECLARE_TYPE(NiScreenElementsData)
public:
    void Sync(NifStream& s) override;
    std::vector<Polygon> polygons;
    std::vector<uint16_t> polygonIndices; // one per polygon
    uint16_t polygonGrowBy = 1;
    uint16_t numPolygons = 0;
    uint16_t maxVertices = 0;
    uint16_t verticesGrowBy = 1;
    uint16_t maxIndices = 0;
    uint16_t indicesGrowBy = 1;
};

class NiEnvMappedTriShape : public NiObjectNET {
    NIF_DECLARE_TYPE(NiEnvMappedTriShape)
public:
    void Sync(NifStream& s) override;
    uint16_t unknown1 = 0;
    Matrix44 unknownMatrix;
    std::vector<Ref<NiAVObject>> children;
    Ref<NiObject> child2;
    Ref<NiObject> child3;
};

class NiEnvMappedTriShapeData : public NiTriShapeData {
    NIF_DECLARE_TYPE(NiEnvMappedTriShapeData)
};

class NiBezierMesh : public NiAVObject {
    NIF_DECLARE_TYPE(NiBezierMesh)
public:
    void Sync(NifStream& s) override;
    std::vector<Ref<NiBezierTriangle4>> bezierTriangles;
    uint32_t unknown3 = 0;
    uint16_t unknown4 = 0;
    std::vector<Vector3> points1;
    uint32_t unknown5 = 0;
    std::vector<TexCoord> points2; // one pair per entry of `Points 1`
    uint32_t unknown6 = 0;
    std::vector<std::array<uint16_t, 4>> data2;
};

class NiBezierTriangle4 : public NiObject {
    NIF_DECLARE_TYPE(NiBezierTriangle4)
public:
    void Sync(NifStream& s) override;
    std::array<uint32_t, 6> unknown1{};
    uint16_t unknown2 = 0;
    Matrix33 matrix;
    Vector3 vector1;
    Vector3 vector2;
    std::array<int16_t, 4> unknown3{};
    uint8_t unknown4 = 0;
    uint32_t unknown5 = 0;
    std::array<int16_t, 24> unknown6{};
};

// Continuous level-of-detail meshes.
class NiClod : public NiTriBasedGeom {
    NIF_DECLARE_TYPE(NiClod)
};

class NiClodData : public NiTriBasedGeomData {
    NIF_DECLARE_TYPE(NiClodData)
public:
    void Sync(NifStream& s) override;
    uint16_t unknownShorts = 0;
    float unknownFloat = 0;
    uint16_t unknownShort = 0;
    std::vector<std::array<uint16_t, 6>> unknownClodShorts1;
    std::vector<uint16_t> unknownClodShorts2;
    std::vector<std::array<uint16_t, 6>> unknownClodShorts3;
};

// `NiAGDDataStream`.
struct AGDDataStream {
    uint32_t type = 0;
    uint32_t unitSize = 0;
    uint32_t totalSize = 0;
    uint32_t stride = 0;
    uint32_t blockIndex = 0;
    uint32_t blockOffset = 0;
    uint8_t flags = 2;
    friend bool operator==(const AGDDataStream&, const AGDDataStream&) = default;
};

// `NiAGDDataBlocks`: one block of additional geometry data, or none.
struct AGDDataBlock {
    static constexpr size_t kMinFileSize = 1;
    bool hasData = false;
    uint32_t blockSize = 0;
    std::vector<uint32_t> blockOffsets;
    std::vector<uint32_t> dataSizes;
    std::vector<uint8_t> data; // `Num Data` x `Block Size` bytes
    void Sync(NifStream& s);
};

class NiAdditionalGeometryData : public AbstractAdditionalGeometryData {
    NIF_DECLARE_TYPE(NiAdditionalGeometryData)
public:
    void Sync(NifStream& s) override;
    uint16_t numVertices = 0;
    std::vector<AGDDataStream> blockInfos;
    std::vector<AGDDataBlock> blocks;
};

} // namespace nif

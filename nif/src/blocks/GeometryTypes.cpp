/*
 * Reads and writes the less common geometry blocks: triangle strips, lines, dynamic and
 * screen-element shapes, early-file types such as Bezier meshes, CLOD data and the
 * environment-mapped shape, and additional geometry data. Each Sync runs its registered base's
 * Sync first and then its own fields in file order. Fixed-size records go through SyncPacked, with
 * the byte size of one record in the file and a pair of lambdas that unpack or pack one record.
 * NiTriStripsData also turns its strips into a triangle list for callers.
 */
#include "nif/GeometryTypes.h"

#include "nif/NifStream.h"
#include "nif/Registry.h"
#include "NetImmerse4.h"

namespace nif {

NIF_DEFINE_BLOCK(NiTriStrips, NiTriBasedGeom)
NIF_DEFINE_BLOCK(NiTriStripsData, NiTriBasedGeomData)
NIF_DEFINE_BLOCK(NiLines, NiTriBasedGeom)
NIF_DEFINE_BLOCK(NiLinesData, NiGeometryData)
NIF_DEFINE_BLOCK(NiTriShapeDynamicData, NiTriShapeData)
NIF_DEFINE_BLOCK(NiScreenElements, NiTriShape)
NIF_DEFINE_BLOCK(NiScreenElementsData, NiTriShapeData)
NIF_DEFINE_BLOCK(NiEnvMappedTriShape, NiObjectNET)
NIF_DEFINE_BLOCK(NiEnvMappedTriShapeData, NiTriShapeData)
NIF_DEFINE_BLOCK(NiBezierMesh, NiAVObject)
NIF_DEFINE_BLOCK(NiBezierTriangle4, NiObject)
NIF_DEFINE_BLOCK(NiClod, NiTriBasedGeom)
NIF_DEFINE_BLOCK(NiClodData, NiTriBasedGeomData)
NIF_DEFINE_BLOCK(NiAdditionalGeometryData, AbstractAdditionalGeometryData)

// ---- NiTriStripsData -------------------------------------------------------

size_t NiTriStripsData::CountTriangles() const
{
    // A strip of k indices makes k − 2 triangles, and shorter strips make none. For example,
    // strips of length 5 and 2 count 3.
    size_t count = 0;
    for (const auto& strip : strips)
        count += strip.size() >= 3 ? strip.size() - 2 : 0;
    return count;
}

std::vector<Triangle> NiTriStripsData::GetTriangles() const
{
    std::vector<Triangle> result;
    // The reserve is an upper bound, because degenerate triangles are skipped below.
    result.reserve(CountTriangles());
    for (const auto& strip : strips) {
        for (size_t i = 2; i < strip.size(); ++i) {
            const uint16_t a = strip[i - 2];
            const uint16_t b = strip[i - 1];
            const uint16_t c = strip[i];
            // A triangle with a repeated index has no area and is skipped, but the strip continues
            // past it.
            if (a == b || b == c || a == c)
                continue;
            // Every odd position swaps the last two indices to keep the winding consistent. The
            // strip {0,1,2,3} gives {0,1,2}, then {1,3,2}.
            result.push_back(i % 2 == 0 ? Triangle{a, b, c} : Triangle{a, c, b});
        }
    }
    return result;
}

void NiTriStripsData::Sync(NifStream& s)
{
    NiTriBasedGeomData::Sync(s);
    // The layout is the strip count, then one length per strip, then an optional presence bool,
    // then the points of each strip.
    uint16_t numStrips = s.CountOf<uint16_t>(strips, "Strips");
    s.Sync(numStrips);
    std::vector<uint16_t> lengths;
    // When writing, the lengths are built from the strips. When reading, SyncArray fills them from
    // the file.
    if (!s.IsReading())
        for (const auto& strip : strips)
            lengths.push_back(s.CountOf<uint16_t>(strip, "Points"));
    s.SyncArray(lengths, numStrips, "Strip Lengths");
    bool hasPoints = s.IsReading() || !strips.empty();
    if (s.Version() >= V10_0_1_3)
        s.SyncBool(hasPoints);
    // If the file says there are no points, the strips list is left empty, so the loop below syncs
    // nothing even though lengths were read.
    if (s.IsReading())
        strips.assign(hasPoints ? numStrips : 0, {});
    // Strip i is synced with lengths[i] entries.
    for (size_t i = 0; i < strips.size(); ++i)
        s.SyncArray(strips[i], lengths[i], "Points");
}

// ---- NiLinesData -----------------------------------------------------------

void NiLinesData::Sync(NifStream& s)
{
    NiGeometryData::Sync(s);
    // One byte per vertex, in 4.0.0.2 files as well.
    s.SyncArray(lines, GetVertexCount(), "Lines");
}

// ---- NiTriShapeDynamicData -------------------------------------------------

void NiTriShapeDynamicData::Sync(NifStream& s)
{
    NiTriShapeData::Sync(s);
    // The active counts exist only in files up to 4.0.0.2.
    if (KnowsNetImmerse4Types(s.Version())) {
        s.Sync(activeVertices);
        s.Sync(activeTriangles);
    }
}

// ---- NiScreenElementsData --------------------------------------------------

void NiScreenElementsData::Sync(NifStream& s)
{
    NiTriShapeData::Sync(s);
    // One count sizes both polygons and polygonIndices, so they must have the same length when
    // writing. Each polygon takes 8 bytes in the file.
    uint16_t maxPolygons = s.CountOf<uint16_t>(polygons, "Polygons");
    s.Sync(maxPolygons);
    s.SyncPacked(
        polygons, maxPolygons, 8, "Polygons",
        [](const uint8_t* p, Polygon& polygon) { LoadPacked(p, polygon); },
        [](const Polygon& polygon, uint8_t* p) { StorePacked(p, polygon); });
    s.SyncArray(polygonIndices, maxPolygons, "Polygon Indices");
    // The grow and limit values are synced as stored, not derived from the lists.
    s.Sync(polygonGrowBy);
    s.Sync(numPolygons);
    s.Sync(maxVertices);
    s.Sync(verticesGrowBy);
    s.Sync(maxIndices);
    s.Sync(indicesGrowBy);
}

// ---- legacy shapes ---------------------------------------------------------

void NiEnvMappedTriShape::Sync(NifStream& s)
{
    // Only the NiObjectNET fields are synced as the base, not NiAVObject ones.
    NiObjectNET::Sync(s);
    s.Sync(unknown1);
    s.Sync(unknownMatrix);
    s.SyncCounted<uint32_t>(children, "Children");
    s.Sync(child2);
    s.Sync(child3);
}

void NiBezierMesh::Sync(NifStream& s)
{
    NiAVObject::Sync(s);
    s.SyncCounted<uint32_t>(bezierTriangles, "Bezier Triangle");
    s.Sync(unknown3);
    // count1 sizes both points1 and points2, so the two must match when writing.
    uint16_t count1 = s.CountOf<uint16_t>(points1, "Points 1");
    s.Sync(count1);
    s.Sync(unknown4);
    s.SyncArray(points1, count1, "Points 1");
    s.Sync(unknown5);
    s.SyncArray(points2, count1, "Points 2");
    s.Sync(unknown6);
    uint16_t count2 = s.CountOf<uint16_t>(data2, "Data 2");
    s.Sync(count2);
    // Each Data 2 entry is four uint16 values packed into 8 bytes.
    s.SyncPacked(
        data2, count2, 8, "Data 2", [](const uint8_t* p, std::array<uint16_t, 4>& d) { LoadPacked(p, d); },
        [](const std::array<uint16_t, 4>& d, uint8_t* p) { StorePacked(p, d); });
}

void NiBezierTriangle4::Sync(NifStream& s)
{
    NiObject::Sync(s);
    // The unknown byte arrays are copied raw at their declared size.
    s.Raw(unknown1.data(), sizeof unknown1);
    s.Sync(unknown2);
    s.Sync(matrix);
    s.Sync(vector1);
    s.Sync(vector2);
    s.Raw(unknown3.data(), sizeof unknown3);
    s.Sync(unknown4);
    s.Sync(unknown5);
    s.Raw(unknown6.data(), sizeof unknown6);
}

void NiClodData::Sync(NifStream& s)
{
    NiTriBasedGeomData::Sync(s);
    s.Sync(unknownShorts);
    // All three counts come before the arrays in the file, so they are taken up front.
    uint16_t count1 = s.CountOf<uint16_t>(unknownClodShorts1, "Unknown Clod Shorts 1");
    uint16_t count2 = s.CountOf<uint16_t>(unknownClodShorts2, "Unknown Clod Shorts 2");
    uint16_t count3 = s.CountOf<uint16_t>(unknownClodShorts3, "Unknown Clod Shorts 3");
    s.Sync(count1);
    s.Sync(count2);
    s.Sync(count3);
    s.Sync(unknownFloat);
    s.Sync(unknownShort);
    // Arrays 1 and 3 share the codec for a 12-byte record of six uint16 values.
    auto load = [](const uint8_t* p, std::array<uint16_t, 6>& a) { LoadPacked(p, a); };
    auto store = [](const std::array<uint16_t, 6>& a, uint8_t* p) { StorePacked(p, a); };
    s.SyncPacked(unknownClodShorts1, count1, 12, "Unknown Clod Shorts 1", load, store);
    s.SyncArray(unknownClodShorts2, count2, "Unknown Clod Shorts 2");
    s.SyncPacked(unknownClodShorts3, count3, 12, "Unknown Clod Shorts 3", load, store);
}

// ---- NiAdditionalGeometryData ----------------------------------------------

void AGDDataBlock::Sync(NifStream& s)
{
    // Without data, the block ends after the bool.
    s.SyncBool(hasData);
    if (!hasData)
        return;
    s.Sync(blockSize);
    s.SyncCounted<uint32_t>(blockOffsets, "Block Offsets");
    uint32_t numData = s.CountOf<uint32_t>(dataSizes, "Data Sizes");
    s.Sync(numData);
    s.SyncArray(dataSizes, numData, "Data Sizes");
    // The size is computed in 64 bits so that the product cannot wrap. For example, 1000 blocks of
    // 4096 bytes need 4,096,000 bytes.
    const uint64_t size = uint64_t(numData) * blockSize;
    if (s.IsReading()) {
        // A count that claims more bytes than remain fails before the buffer is resized.
        if (size > s.Remaining())
            s.Fail("the data of " + std::to_string(numData) + " blocks of " + std::to_string(blockSize)
                   + " bytes does not fit in the " + std::to_string(s.Remaining()) + " bytes left");
        data.resize(static_cast<size_t>(size));
    } else if (data.size() != size) {
        s.Fail("the data has " + std::to_string(data.size()) + " bytes where " + std::to_string(size)
               + " are expected");
    }
    s.Raw(data.data(), data.size());
}

void NiAdditionalGeometryData::Sync(NifStream& s)
{
    AbstractAdditionalGeometryData::Sync(s);
    s.Sync(numVertices);
    uint32_t numBlockInfos = s.CountOf<uint32_t>(blockInfos, "Block Infos");
    s.Sync(numBlockInfos);
    // Each 25-byte record holds six fields at 4-byte steps from offset 0, then the flags byte at
    // offset 24.
    s.SyncPacked(
        blockInfos, numBlockInfos, 25, "Block Infos",
        [](const uint8_t* p, AGDDataStream& d) {
            LoadPacked(p, d.type);
            LoadPacked(p + 4, d.unitSize);
            LoadPacked(p + 8, d.totalSize);
            LoadPacked(p + 12, d.stride);
            LoadPacked(p + 16, d.blockIndex);
            LoadPacked(p + 20, d.blockOffset);
            LoadPacked(p + 24, d.flags);
        },
        [](const AGDDataStream& d, uint8_t* p) {
            StorePacked(p, d.type);
            StorePacked(p + 4, d.unitSize);
            StorePacked(p + 8, d.totalSize);
            StorePacked(p + 12, d.stride);
            StorePacked(p + 16, d.blockIndex);
            StorePacked(p + 20, d.blockOffset);
            StorePacked(p + 24, d.flags);
        });
    s.SyncCounted<uint32_t>(blocks, "Blocks");
}

} // namespace nif

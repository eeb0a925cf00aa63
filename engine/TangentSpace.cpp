// Tangents and binormals of a triangle shape, from positions, normals,
// UV set 0 and triangles. Everything is computed in 32-bit floats; this file
// is built without FP contraction and with SSE math on i686 so that every
// platform gives the same bits.
#include "engine/VantrelUtility.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nif/Geometry.h"

namespace Hespin {
namespace {

using nif::Vector3;

Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 Scale(const Vector3& a, float f) { return {a.x * f, a.y * f, a.z * f}; }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

bool IsZero(const Vector3& a) { return a.x == 0.0f && a.y == 0.0f && a.z == 0.0f; }

// A vector of length 0 (or one whose length is not a number) has no
// direction: it becomes (0, 0, 0) rather than NaN.
Vector3 Normalized(const Vector3& a)
{
    const float length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    if (!(length > 0.0f))
        return {0.0f, 0.0f, 0.0f};
    return {a.x / length, a.y / length, a.z / length};
}

} // namespace

bool VantrelUtility::UpdateTangentSpace(const nif::Ref<nif::NiTriShapeData>& data)
{
    const std::vector<Vector3> vertices = data->GetVertices();
    const std::vector<Vector3> normals = data->GetNormals();
    const std::vector<nif::TexCoord> uvs = data->GetUVSet(0);
    const std::vector<nif::Triangle> triangles = data->GetTriangles();
    const std::size_t n = vertices.size();

    // Triangles that name a vertex the data does not have cannot be used.
    std::size_t counted = 0;
    for (const nif::Triangle& t : triangles)
        if (t.v1 < n && t.v2 < n && t.v3 < n)
            ++counted;

    if (n == 0 || counted == 0 || normals.size() != n || uvs.size() != n) {
        ReportMessage(LogType::Info, "UpdateTangentSpace: No vertices, normals, coords or faces defined.");
        return false;
    }
    if (counted != triangles.size()) {
        ReportMessage(LogType::Warning, "UpdateTangentSpace: " + std::to_string(triangles.size() - counted) + " of "
                                            + std::to_string(triangles.size()) + " triangles name a vertex beyond the "
                                            + std::to_string(n) + " vertices; they are left out.");
    }

    std::vector<Vector3> tangents(n, Vector3{0.0f, 0.0f, 0.0f});
    std::vector<Vector3> binormals(n, Vector3{0.0f, 0.0f, 0.0f});

    for (const nif::Triangle& t : triangles) {
        if (!(t.v1 < n && t.v2 < n && t.v3 < n))
            continue;
        const Vector3 e1 = Sub(vertices[t.v2], vertices[t.v1]);
        const Vector3 e2 = Sub(vertices[t.v3], vertices[t.v1]);
        const float s1 = uvs[t.v2].u - uvs[t.v1].u;
        const float t1 = uvs[t.v2].v - uvs[t.v1].v;
        const float s2 = uvs[t.v3].u - uvs[t.v1].u;
        const float t2 = uvs[t.v3].v - uvs[t.v1].v;

        const float d = s1 * t2 - s2 * t1;
        const float r = d < 0.0f ? -1.0f : 1.0f;

        const Vector3 u = Normalized({(t2 * e1.x - t1 * e2.x) * r,
                                      (t2 * e1.y - t1 * e2.y) * r,
                                      (t2 * e1.z - t1 * e2.z) * r});
        const Vector3 v = Normalized({(s1 * e2.x - s2 * e1.x) * r,
                                      (s1 * e2.y - s2 * e1.y) * r,
                                      (s1 * e2.z - s2 * e1.z) * r});

        // Skyrim's shaders read `Tangents` as the direction in which v grows and
        // `Binormals` as that of u, the reverse of the textbook naming: the
        // v-direction sums are the tangents.
        for (const std::uint16_t corner : {t.v1, t.v2, t.v3}) {
            tangents[corner] = Add(tangents[corner], v);
            binormals[corner] = Add(binormals[corner], u);
        }
    }

    for (std::size_t k = 0; k < n; ++k) {
        const Vector3& normal = normals[k];
        Vector3& tangent = tangents[k];
        Vector3& binormal = binormals[k];
        if (IsZero(tangent) || IsZero(binormal)) {
            tangent = {normal.y, normal.z, normal.x};
            binormal = Cross(normal, tangent);
            continue;
        }
        tangent = Normalized(tangent);
        tangent = Normalized(Sub(tangent, Scale(normal, Dot(normal, tangent))));
        binormal = Normalized(binormal);
        binormal = Sub(binormal, Scale(normal, Dot(normal, binormal)));
        binormal = Normalized(Sub(binormal, Scale(tangent, Dot(tangent, binormal))));
    }

    data->SetBinormals(std::move(binormals));
    data->SetTangents(std::move(tangents));
    return true;
}

} // namespace Hespin

#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace nif {

// The largest float: the unset value of many time and range fields.
inline constexpr float kFloatMax = std::numeric_limits<float>::max();

// Plain value types, laid out as the file stores them (little-endian floats).

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const Vector4&, const Vector4&) = default;
};

struct TexCoord {
    float u = 0, v = 0;
    friend bool operator==(const TexCoord&, const TexCoord&) = default;
};

struct Triangle {
    uint16_t v1 = 0, v2 = 0, v3 = 0;
    friend bool operator==(const Triangle&, const Triangle&) = default;
};

struct Color3 {
    float r = 0, g = 0, b = 0;
    friend bool operator==(const Color3&, const Color3&) = default;
};

struct Color4 {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color4&, const Color4&) = default;
};

struct ByteColor4 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const ByteColor4&, const ByteColor4&) = default;
};

struct Quaternion {
    float w = 1, x = 0, y = 0, z = 0;
    friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

// `NiPlane`: the points p with normal . p = constant.
struct NiPlane {
    Vector3 normal;
    float constant = 0;
    friend bool operator==(const NiPlane&, const NiPlane&) = default;
};

// Row-major in memory; the file stores the columns first (m11 m21 m31 ...).
struct Matrix22 {
    float m[2][2] = {{1, 0}, {0, 1}};
    friend bool operator==(const Matrix22&, const Matrix22&) = default;
};

struct Matrix33 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    friend bool operator==(const Matrix33&, const Matrix33&) = default;
};

struct Matrix44 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    friend bool operator==(const Matrix44&, const Matrix44&) = default;
};

// Tension, bias, continuity of a TBC key.
struct TBC {
    float t = 0, b = 0, c = 0;
    friend bool operator==(const TBC&, const TBC&) = default;
};

// Interpolation of a key group (`KeyType`).
enum KeyType : uint32_t {
    LINEAR_KEY = 1,
    QUADRATIC_KEY = 2,
    TBC_KEY = 3,
    XYZ_ROTATION_KEY = 4,
    CONST_KEY = 5,
};

// One key; `forward`/`backward` are stored for QUADRATIC_KEY, `tbc` for TBC_KEY.
template <class T>
struct Key {
    float time = 0;
    T value{};
    T forward{};
    T backward{};
    TBC tbc;
    friend bool operator==(const Key&, const Key&) = default;
};

// `Num Keys`, `Interpolation` (stored only when there are keys) and `Keys`.
template <class T>
struct KeyGroup {
    uint32_t interpolation = LINEAR_KEY;
    std::vector<Key<T>> keys;
    friend bool operator==(const KeyGroup&, const KeyGroup&) = default;
};

// A rotation key; quaternion keys never have tangents.
struct QuatKey {
    float time = 0;
    Quaternion value;
    TBC tbc;
    friend bool operator==(const QuatKey&, const QuatKey&) = default;
};

} // namespace nif

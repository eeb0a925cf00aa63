#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "nif/NifStream.h"
#include "nif/Types.h"

namespace nif {

// File size of one `Key` of interpolation `type`: time, value, and the two
// tangents of a quadratic key or the TBC of a TBC key.
template <class T>
constexpr size_t KeyFileSize(uint32_t type)
{
    static_assert(IsRawValue<T>, "key values are plain values");
    return 4 + sizeof(T) * (type == QUADRATIC_KEY ? 3 : 1) + (type == TBC_KEY ? sizeof(TBC) : 0);
}

// `count` keys of interpolation `type`, moved in one piece.
template <class T>
void SyncKeys(NifStream& s, std::vector<Key<T>>& keys, size_t count, uint32_t type, const char* what)
{
    const size_t size = KeyFileSize<T>(type);
    const bool quadratic = type == QUADRATIC_KEY;
    const bool tbc = type == TBC_KEY;
    s.SyncPacked(
        keys, count, size, what,
        [quadratic, tbc](const uint8_t* p, Key<T>& key) {
            LoadPacked(p, key.time);
            LoadPacked(p + 4, key.value);
            if (quadratic) {
                LoadPacked(p + 4 + sizeof(T), key.forward);
                LoadPacked(p + 4 + 2 * sizeof(T), key.backward);
            } else if (tbc) {
                LoadPacked(p + 4 + sizeof(T), key.tbc);
            }
        },
        [quadratic, tbc](const Key<T>& key, uint8_t* p) {
            StorePacked(p, key.time);
            StorePacked(p + 4, key.value);
            if (quadratic) {
                StorePacked(p + 4 + sizeof(T), key.forward);
                StorePacked(p + 4 + 2 * sizeof(T), key.backward);
            } else if (tbc) {
                StorePacked(p + 4 + sizeof(T), key.tbc);
            }
        });
}

// A `KeyGroup`: `Num Keys`, `Interpolation` (only when there are keys) and
// the keys.
template <class T>
void SyncKeyGroup(NifStream& s, KeyGroup<T>& group, const char* what)
{
    uint32_t count = s.CountOf<uint32_t>(group.keys, what);
    s.Sync(count);
    if (count != 0)
        s.Sync(group.interpolation);
    SyncKeys(s, group.keys, count, group.interpolation, what);
}

// `count` rotation keys of type `type` (never XYZ_ROTATION_KEY here): time,
// quaternion, and the TBC of a TBC key.
inline void SyncQuatKeys(NifStream& s, std::vector<QuatKey>& keys, size_t count, uint32_t type, const char* what)
{
    const bool tbc = type == TBC_KEY;
    s.SyncPacked(
        keys, count, tbc ? 32 : 20, what,
        [tbc](const uint8_t* p, QuatKey& key) {
            LoadPacked(p, key.time);
            LoadPacked(p + 4, key.value);
            if (tbc)
                LoadPacked(p + 20, key.tbc);
        },
        [tbc](const QuatKey& key, uint8_t* p) {
            StorePacked(p, key.time);
            StorePacked(p + 4, key.value);
            if (tbc)
                StorePacked(p + 20, key.tbc);
        });
}

// Rotation keys: `Num Rotation Keys`, `Rotation Type` (only when there are
// keys), then the quaternion keys or, with XYZ_ROTATION_KEY, `order` (when
// the block has one; up to 10.1.0.0) and three float key groups.
inline void SyncRotationKeys(NifStream& s, uint32_t& rotationType, std::vector<QuatKey>& quaternionKeys,
                             uint32_t& numXYZRotationKeys, float* order,
                             std::array<KeyGroup<float>, 3>& xyzRotations)
{
    const bool xyz = !s.IsReading() && rotationType == XYZ_ROTATION_KEY;
    uint32_t count = xyz ? std::max<uint32_t>(numXYZRotationKeys, 1)
                         : s.CountOf<uint32_t>(quaternionKeys, "Quaternion Keys");
    s.Sync(count);
    if (count != 0)
        s.Sync(rotationType);
    if (rotationType != XYZ_ROTATION_KEY) {
        SyncQuatKeys(s, quaternionKeys, count, rotationType, "Quaternion Keys");
        return;
    }
    if (s.IsReading())
        numXYZRotationKeys = count;
    if (order && s.Version() <= V10_1_0_0)
        s.Sync(*order);
    for (KeyGroup<float>& group : xyzRotations)
        SyncKeyGroup(s, group, "XYZ Rotations");
}

} // namespace nif

#pragma once

#include <cstdint>

#include "nif/NifStream.h"
#include "nif/Types.h"

namespace nif {

// One `Key` of a group whose `Interpolation` is `type`.
template <class T>
void SyncKey(NifStream& s, Key<T>& key, uint32_t type)
{
    s.Sync(key.time);
    s.Sync(key.value);
    if (type == QUADRATIC_KEY) {
        s.Sync(key.forward);
        s.Sync(key.backward);
    } else if (type == TBC_KEY) {
        s.Sync(key.tbc);
    }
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
    const uint32_t type = group.interpolation;
    s.SyncArray(group.keys, count, 4 + MinFileSize<T>(), what,
                [type](NifStream& st, Key<T>& key) { SyncKey(st, key, type); });
}

// A `QuatKey` of rotation type `type` (never XYZ_ROTATION_KEY here).
inline void SyncQuatKey(NifStream& s, QuatKey& key, uint32_t type)
{
    s.Sync(key.time);
    s.Sync(key.value);
    if (type == TBC_KEY)
        s.Sync(key.tbc);
}

} // namespace nif

#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "nif/NifStream.h"

namespace nif {

// An array whose elements the file packs into `FileSize` bytes each, unlike
// their memory layout: one bounds check and a tight loop instead of a stream
// call per field. `decode(const uint8_t*, T&)` and `encode(const T&, uint8_t*)`
// move one element.
template <size_t FileSize, class T, class Decode, class Encode>
void SyncPacked(NifStream& s, std::vector<T>& v, size_t count, const char* what, Decode decode, Encode encode)
{
    switch (s.Mode()) {
    case StreamMode::Read: {
        s.CheckCount(count, FileSize, what);
        const uint8_t* p = s.Take(count * FileSize);
        v.clear();
        v.resize(count);
        for (T& item : v) {
            decode(p, item);
            p += FileSize;
        }
        break;
    }
    case StreamMode::Write: {
        if (v.size() != count)
            s.Fail(std::string(what) + " has " + std::to_string(v.size()) + " entries where "
                   + std::to_string(count) + " are expected");
        std::vector<uint8_t> bytes(count * FileSize);
        uint8_t* p = bytes.data();
        for (const T& item : v) {
            encode(item, p);
            p += FileSize;
        }
        s.Raw(bytes.data(), bytes.size());
        break;
    }
    case StreamMode::Collect:
        break;
    }
}

// Unaligned little-endian field access for decode and encode functions.
template <class F>
inline void Load(const uint8_t* p, F& field)
{
    std::memcpy(&field, p, sizeof(F));
}

template <class F>
inline void Store(uint8_t* p, const F& field)
{
    std::memcpy(p, &field, sizeof(F));
}

} // namespace nif

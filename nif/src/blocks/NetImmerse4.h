#pragma once

#include "nif/NifStream.h"
#include "nif/Version.h"

namespace nif {

// Block types of NetImmerse 4 files that later versions do not know. Those
// that derive from a type the later versions have are written as it there.
inline bool KnowsNetImmerse4Types(uint32_t version)
{
    return version <= V4_0_0_2;
}

// Refuses a block type that later versions cannot store at all.
inline void RequireNetImmerse4(NifStream& s)
{
    if (!KnowsNetImmerse4Types(s.Version()))
        s.Fail("this block type exists only in files up to version 4.0.0.2");
}

} // namespace nif

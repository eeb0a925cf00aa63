/*
 * Packs file versions into integers and names the versions and user version 2 values that other
 * code compares against. MakeVersion puts the first part in the top byte, so plain integer
 * comparison orders versions, and a test such as "version >= V20_2_0_5" selects every later file.
 * IsBethesda202 and IsSkyrim combine the version with the user versions to pick out header
 * variants.
 */
#pragma once

#include <cstdint>

namespace nif {

// A file version a.b.c.d packed as one byte per part, as the header stores it.
constexpr uint32_t MakeVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Each part must be below 256, or its bits spill into the next part's byte. MakeVersion(20, 2,
    // 0, 7) is 0x14020007. MakeVersion(10, 1, 0, 0) is 0x0A010000, which is greater than
    // MakeVersion(10, 0, 1, 8), 0x0A000108, as the versions' order requires.
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// Names drop trailing zero parts: V2_3 is 2.3.0.0.
inline constexpr uint32_t V2_3 = MakeVersion(2, 3, 0, 0);
inline constexpr uint32_t V3_0 = MakeVersion(3, 0, 0, 0);
inline constexpr uint32_t V3_03 = MakeVersion(3, 3, 0, 0);
inline constexpr uint32_t V3_1 = MakeVersion(3, 1, 0, 0);
inline constexpr uint32_t V3_3_0_13 = MakeVersion(3, 3, 0, 13);
inline constexpr uint32_t V3_3_0_15 = MakeVersion(3, 3, 0, 15);
inline constexpr uint32_t V4_0_0_0 = MakeVersion(4, 0, 0, 0);
inline constexpr uint32_t V4_0_0_2 = MakeVersion(4, 0, 0, 2);
inline constexpr uint32_t V4_1_0_12 = MakeVersion(4, 1, 0, 12);
inline constexpr uint32_t V4_2_0_2 = MakeVersion(4, 2, 0, 2);
inline constexpr uint32_t V4_2_1_0 = MakeVersion(4, 2, 1, 0);
inline constexpr uint32_t V4_2_2_0 = MakeVersion(4, 2, 2, 0);
inline constexpr uint32_t V5_0_0_1 = MakeVersion(5, 0, 0, 1);
inline constexpr uint32_t V5_0_0_6 = MakeVersion(5, 0, 0, 6);
inline constexpr uint32_t V10_0_1_0 = MakeVersion(10, 0, 1, 0);
inline constexpr uint32_t V10_0_1_2 = MakeVersion(10, 0, 1, 2);
inline constexpr uint32_t V10_0_1_3 = MakeVersion(10, 0, 1, 3);
inline constexpr uint32_t V10_0_1_4 = MakeVersion(10, 0, 1, 4);
inline constexpr uint32_t V10_0_1_8 = MakeVersion(10, 0, 1, 8);
inline constexpr uint32_t V10_1_0_0 = MakeVersion(10, 1, 0, 0);
inline constexpr uint32_t V10_1_0_101 = MakeVersion(10, 1, 0, 101);
inline constexpr uint32_t V10_1_0_103 = MakeVersion(10, 1, 0, 103);
inline constexpr uint32_t V10_1_0_104 = MakeVersion(10, 1, 0, 104);
inline constexpr uint32_t V10_1_0_106 = MakeVersion(10, 1, 0, 106);
inline constexpr uint32_t V10_1_0_108 = MakeVersion(10, 1, 0, 108);
inline constexpr uint32_t V10_1_0_109 = MakeVersion(10, 1, 0, 109);
inline constexpr uint32_t V10_1_0_111 = MakeVersion(10, 1, 0, 111);
inline constexpr uint32_t V10_1_0_112 = MakeVersion(10, 1, 0, 112);
inline constexpr uint32_t V10_1_0_113 = MakeVersion(10, 1, 0, 113);
inline constexpr uint32_t V10_1_0_114 = MakeVersion(10, 1, 0, 114);
inline constexpr uint32_t V10_2_0_0 = MakeVersion(10, 2, 0, 0);
inline constexpr uint32_t V10_2_0_1 = MakeVersion(10, 2, 0, 1);
inline constexpr uint32_t V10_4_0_1 = MakeVersion(10, 4, 0, 1);
inline constexpr uint32_t V10_4_0_2 = MakeVersion(10, 4, 0, 2);
inline constexpr uint32_t V20_0_0_2 = MakeVersion(20, 0, 0, 2);
inline constexpr uint32_t V20_0_0_3 = MakeVersion(20, 0, 0, 3);
inline constexpr uint32_t V20_0_0_4 = MakeVersion(20, 0, 0, 4);
inline constexpr uint32_t V20_0_0_5 = MakeVersion(20, 0, 0, 5);
inline constexpr uint32_t V20_1_0_0 = MakeVersion(20, 1, 0, 0);
inline constexpr uint32_t V20_1_0_1 = MakeVersion(20, 1, 0, 1);
inline constexpr uint32_t V20_1_0_2 = MakeVersion(20, 1, 0, 2);
inline constexpr uint32_t V20_1_0_3 = MakeVersion(20, 1, 0, 3);
inline constexpr uint32_t V20_2_0_4 = MakeVersion(20, 2, 0, 4);
inline constexpr uint32_t V20_2_0_5 = MakeVersion(20, 2, 0, 5);
inline constexpr uint32_t V20_2_0_6 = MakeVersion(20, 2, 0, 6);
inline constexpr uint32_t V20_2_0_7 = MakeVersion(20, 2, 0, 7);
inline constexpr uint32_t V20_3_0_4 = MakeVersion(20, 3, 0, 4);
inline constexpr uint32_t V20_3_0_7 = MakeVersion(20, 3, 0, 7);
inline constexpr uint32_t V20_3_0_8 = MakeVersion(20, 3, 0, 8);
inline constexpr uint32_t V20_4_0_12 = MakeVersion(20, 4, 0, 12);
inline constexpr uint32_t V20_5_0_0 = MakeVersion(20, 5, 0, 0);
inline constexpr uint32_t V20_5_0_4 = MakeVersion(20, 5, 0, 4);

// User versions.
inline constexpr uint32_t USER_SKYRIM = 12;

// Bethesda stream versions ("BS Version", user version 2; `#BSVER#`) at which
// fields change, named after the games whose files nif.xml lists with them.
inline constexpr uint32_t BS_OBLIVION_10_2 = 9; // the last of Oblivion's 10.2.0.0 files
inline constexpr uint32_t BS_FO3_16 = 16;       // early Fallout 3 files
inline constexpr uint32_t BS_FO3_21 = 21;
inline constexpr uint32_t BS_FO3_26 = 26;
inline constexpr uint32_t BS_FO3 = 34;
inline constexpr uint32_t BS_SKYRIM = 83;
inline constexpr uint32_t BS_SSE = 100;
inline constexpr uint32_t BS_FO4 = 130;
inline constexpr uint32_t BS_FO4_DEV = 139;     // the last of Fallout 4's development files

// `#BS202#`: a Bethesda file of version 20.2.0.7.
constexpr bool IsBethesda202(uint32_t version, uint32_t bsVersion)
{
    // True for any nonzero user version 2, so every variant of these files matches, not only the
    // one IsSkyrim accepts.
    return version == V20_2_0_7 && bsVersion > 0;
}

// The one Bethesda header the library reads and writes: Skyrim's.
constexpr bool IsSkyrim(uint32_t version, uint32_t userVersion, uint32_t bsVersion)
{
    return version == V20_2_0_7 && userVersion == USER_SKYRIM && bsVersion == BS_SKYRIM;
}

} // namespace nif

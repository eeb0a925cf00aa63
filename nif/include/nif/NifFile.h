#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "nif/NiObject.h"
#include "nif/Version.h"

namespace nif {

enum class Endian : uint8_t { Big = 0, Little = 1 };

// The header values of a file.
struct NifInfo {
    uint32_t version = V4_0_0_2;
    uint32_t userVersion = 0;
    uint32_t userVersion2 = 0; // the Bethesda stream version ("BS Version")
    Endian endian = Endian::Little;
    std::string creator;     // "Author"
    std::string exportInfo1; // "Process Script"
    std::string exportInfo2; // "Export Script"
};

// The Skyrim header: 20.2.0.7, user version 12, user version 2 = 83.
NifInfo SkyrimInfo();
// The Morrowind header: 4.0.0.2.
NifInfo MorrowindInfo();

// Reads a whole file; returns its first root. The file must be 4.0.0.2 or
// 20.2.0.7 with user version 12 and user version 2 = 83. Throws NifError.
Ref<NiObject> ReadNifTree(const std::string& path, NifInfo* info = nullptr);
// Every root the footer lists, in order.
std::vector<Ref<NiObject>> ReadNifList(const std::string& path, NifInfo* info = nullptr);

// The same from bytes in memory; `nameForErrors` stands for the file name in
// error messages.
Ref<NiObject> ReadNifTree(std::span<const uint8_t> bytes, const std::string& nameForErrors, NifInfo* info = nullptr);
std::vector<Ref<NiObject>> ReadNifList(std::span<const uint8_t> bytes, const std::string& nameForErrors,
                                       NifInfo* info = nullptr);

// Writes `root` and every block reachable from it through the links that the
// version stores, root first, depth first in field order. The file is made in
// memory first, so a tree that cannot be written leaves the destination as it
// was; it is then written by the rules of files::ReplaceFileContents. Throws
// NifError.
void WriteNifTree(const std::string& path, const Ref<NiObject>& root, const NifInfo& info);
// The bytes of that file.
std::vector<uint8_t> WriteNifTree(const Ref<NiObject>& root, const NifInfo& info);

// Every object that WriteNifTree would write, in file order.
std::vector<Ref<NiObject>> CollectBlocks(const Ref<NiObject>& root, const NifInfo& info);

} // namespace nif

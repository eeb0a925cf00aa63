#pragma once

#include <ostream>
#include <vector>

#include "nif/NifFile.h"

namespace probe {

// Prints the scene graph below each root.
void PrintTree(std::ostream& out, const std::vector<nif::Ref<nif::NiObject>>& roots, const nif::NifInfo& info);

// Moves every extra-data chain below `root` into the list form of `version`.
void ReformatAllExtraData(const nif::Ref<nif::NiObject>& root, uint32_t version);

} // namespace probe

#pragma once

#include "nif/NiObject.h"

namespace nif {

// Base of pixel data blocks.
class NiPixelFormat : public NiObject {
    NIF_DECLARE_TYPE(NiPixelFormat)
};

} // namespace nif

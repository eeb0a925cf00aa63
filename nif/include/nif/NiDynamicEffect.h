#pragma once

#include <cstdint>
#include <vector>

#include "nif/Scene.h"

namespace nif {

class NiNode;

// Base of lights and texture effects.
class NiDynamicEffect : public NiAVObject {
    NIF_DECLARE_TYPE(NiDynamicEffect)
public:
    void Sync(NifStream& s) override;

    bool switchState = true;                        // 10.1.0.106 and later
    std::vector<uint32_t> affectedNodePointers;     // 4.0.0.0 to 4.0.0.2: run-time addresses
    std::vector<Weak<NiNode>> affectedNodes;        // 10.1.0.0 and later
};

} // namespace nif

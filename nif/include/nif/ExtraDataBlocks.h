#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/ExtraData.h"
#include "nif/Types.h"

namespace nif {

// A weight per vertex.
class NiVertWeightsExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiVertWeightsExtraData)
public:
    void Sync(NifStream& s) override;
    std::vector<float> weights;
};

class NiBinaryExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiBinaryExtraData)
public:
    void Sync(NifStream& s) override;
    std::vector<uint8_t> binaryData;
};

class NiColorExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiColorExtraData)
public:
    void Sync(NifStream& s) override;
    Color4 data;
};

class NiIntegersExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiIntegersExtraData)
public:
    void Sync(NifStream& s) override;
    std::vector<uint32_t> data;
};

class NiStringsExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiStringsExtraData)
public:
    void Sync(NifStream& s) override;
    std::vector<std::string> data;
};

class NiVectorExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(NiVectorExtraData)
public:
    void Sync(NifStream& s) override;
    Vector4 vectorData;
};

// Extra data of Morrowind's construction set, without fields of its own;
// later versions write it as NiExtraData.
class BrickNiExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(BrickNiExtraData)
};

// Extra data of Morrowind's engine, without fields of its own; later
// versions write it as NiExtraData.
class TES3ObjectExtraData : public NiExtraData {
    NIF_DECLARE_TYPE(TES3ObjectExtraData)
};

} // namespace nif

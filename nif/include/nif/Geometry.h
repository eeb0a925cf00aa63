#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "nif/Scene.h"

namespace nif {

class NiGeometryData;
class NiSkinInstance;
class NiProperty;

// `MaterialData` of NiGeometry (10.0.1.0 and later).
struct MaterialData {
    bool hasShader = false;          // 10.0.1.0 to 20.1.0.3
    std::string shaderName;
    int32_t shaderExtraData = 0;
    std::vector<std::string> materialNames;  // 20.2.0.5 and later
    std::vector<int32_t> materialExtraData;  // one per name
    int32_t activeMaterial = -1;
    bool materialNeedsUpdate = false; // 20.2.0.7 and later

    void Sync(NifStream& s);
};

// A visible object with vertices.
class NiGeometry : public NiAVObject {
    NIF_DECLARE_TYPE(NiGeometry)
public:
    void Sync(NifStream& s) override;

    Ref<NiGeometryData> GetData() const { return data_; }
    void SetData(Ref<NiGeometryData> data) { data_ = std::move(data); }
    Ref<NiSkinInstance> GetSkinInstance() const { return skinInstance_; }
    void SetSkinInstance(Ref<NiSkinInstance> skin) { skinInstance_ = std::move(skin); }

    // `BS Properties` (Skyrim): slot 0 holds the shader, slot 1 the alpha
    // property. Any other index yields nothing and stores nothing.
    Ref<NiProperty> GetBSProperty(int16_t index) const;
    void SetBSProperty(int16_t index, Ref<NiProperty> property);

    MaterialData materialData;

private:
    Ref<NiGeometryData> data_;
    Ref<NiSkinInstance> skinInstance_;
    Ref<NiProperty> bsProperties_[2];
};

// A mesh made of triangles.
class NiTriBasedGeom : public NiGeometry {
    NIF_DECLARE_TYPE(NiTriBasedGeom)
};

// A mesh whose data is a list of triangles.
class NiTriShape : public NiTriBasedGeom {
    NIF_DECLARE_TYPE(NiTriShape)
};

} // namespace nif

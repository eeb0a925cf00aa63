#pragma once

#include <vector>

#include "nif/NiAVObject.h"

namespace nif {

class NiDynamicEffect;

// Groups child objects.
class NiNode : public NiAVObject {
    NIF_DECLARE_TYPE(NiNode)
public:
    void Sync(NifStream& s) override;
    void AfterRead() override;

    // `Children`, copied, in order.
    std::vector<Ref<NiAVObject>> GetChildren() const { return children_; }
    // Throws NifError when the child already has a parent. Sets the child's
    // parent; a child derived from NiTriBasedGeom goes to the front of
    // `Children`, any other child to the end.
    void AddChild(Ref<NiAVObject> child);
    // Clears every child's parent link, then empties `Children`.
    void ClearChildren();
    // Removes every entry that is this child and clears its parent link.
    void RemoveChild(const Ref<NiAVObject>& child);

    // `Effects` (files before Fallout 4), copied.
    std::vector<Ref<NiDynamicEffect>> GetEffects() const { return effects_; }
    void SetEffects(std::vector<Ref<NiDynamicEffect>> effects) { effects_ = std::move(effects); }

private:
    std::vector<Ref<NiAVObject>> children_;
    std::vector<Ref<NiDynamicEffect>> effects_;
};

// Bethesda fade node; the root of Skyrim models.
class BSFadeNode : public NiNode {
    NIF_DECLARE_TYPE(BSFadeNode)
public:
    BSFadeNode() { flags = 0x8000E; }
};

// Morrowind node that holds the collision mesh. Later versions store it as a
// plain NiNode with the hidden bit of `Flags` set, since collision geometry is
// never drawn; the object keeps its own flags.
class RootCollisionNode : public NiNode {
    NIF_DECLARE_TYPE(RootCollisionNode)
public:
    static constexpr uint32_t kHiddenFlag = 0x1;
    void Sync(NifStream& s) override;
};

} // namespace nif

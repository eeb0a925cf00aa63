/*
 * Converts node trees in place, recursively: each node loses its properties, has its extra data
 * reformatted and gets its converted children back. m_converted records every node and shape
 * already converted, so an object shared by several parents is converted once. m_nodePath holds
 * the ancestors of the node being converted, so a child that is also an ancestor is dropped
 * instead of closing a cycle. AttachChild then adds each result only when it has no parent yet.
 */
#include "engine/VantrelUtility.h"

namespace Hespin {

nif::Ref<nif::NiNode> VantrelUtility::ConvertNode(const nif::Ref<nif::NiNode>& node,
                                                  const nif::Ref<nif::NiTriShape>& templateShape,
                                                  const nif::Ref<nif::NiNode>& outputRoot,
                                                  const nif::Ref<nif::NiAlphaProperty>& alpha)
{
    // Nested calls and calls inside ConvertNif keep the set, so shared objects are converted only
    // once.
    if (!m_inConversion && m_nodePath.empty())
        m_converted.clear();  // a call from outside a conversion starts afresh
    m_converted.insert(node.get());
    m_nodePath.insert(node.get());
    // Removes the node from the ancestor path when the call returns or throws.
    struct PathEnd {
        std::unordered_set<const nif::NiObject*>& path;
        const nif::NiObject* node;
        ~PathEnd() { path.erase(node); }
    } pathEnd{m_nodePath, node.get()};

    // A copy, taken before ClearChildren empties the node's list.
    const std::vector<nif::Ref<nif::NiAVObject>> children = node->GetChildren();

    // The node's own alpha property wins over the inherited one and passes to its whole subtree.
    // It stays usable after ClearProperties because this reference still holds it.
    nif::Ref<nif::NiAlphaProperty> passedAlpha = node->GetPropertyByType<nif::NiAlphaProperty>();
    if (!passedAlpha)
        passedAlpha = alpha;
    node->ClearProperties();
    // The same version that ConvertNif writes the file with.
    node->ReformatExtraData(nif::V20_2_0_7);
    node->ClearChildren();

    for (const nif::Ref<nif::NiAVObject>& child : children) {
        if (nif::Ref<nif::NiTriShape> shape = nif::DynamicCast<nif::NiTriShape>(child))
            AttachChild(node, ConvertChildShape(shape, templateShape, passedAlpha));
        else if (nif::Ref<nif::NiNode> childNode = nif::DynamicCast<nif::NiNode>(child))
            AttachChild(node, ConvertChildNode(childNode, templateShape, outputRoot, passedAlpha));
    }
    return node;
}

nif::Ref<nif::NiTriShape> VantrelUtility::ConvertChildShape(const nif::Ref<nif::NiTriShape>& shape,
                                                            const nif::Ref<nif::NiTriShape>& templateShape,
                                                            const nif::Ref<nif::NiAlphaProperty>& alpha)
{
    // An insert that fails means the shape was converted before: it comes back unchanged, and
    // AttachChild skips it if it already has a parent.
    if (!m_converted.insert(shape.get()).second)
        return shape;
    return ConvertTriShape(shape, templateShape, alpha);
}

nif::Ref<nif::NiNode> VantrelUtility::ConvertChildNode(const nif::Ref<nif::NiNode>& node,
                                                       const nif::Ref<nif::NiTriShape>& templateShape,
                                                       const nif::Ref<nif::NiNode>& outputRoot,
                                                       const nif::Ref<nif::NiAlphaProperty>& alpha)
{
    if (m_nodePath.contains(node.get()))
        return {};  // an ancestor: adding it back would close a cycle
    // A node converted before is returned without walking its subtree again.
    if (m_converted.contains(node.get()))
        return node;
    return ConvertNode(node, templateShape, outputRoot, alpha);
}

void VantrelUtility::AttachChild(const nif::Ref<nif::NiNode>& parent, const nif::Ref<nif::NiAVObject>& child)
{
    // A child that already has a parent was added once already (listed twice
    // in one list, or added below a node converted before this one).
    if (child && !child->GetParent())
        parent->AddChild(child);
}

}  // namespace Hespin

/*
 * Converts a source NIF tree into a file built on a template whose root must be a BSFadeNode. The
 * source root is loaded, with a lone shape wrapped in a new node, and its graph is checked for
 * cycles and depth before anything changes. The template root is emptied and reused as the output
 * root, and its first child, when it is a NiTriShape, serves as the template shape. The source
 * root's children are converted and attached below it, and the result is written with a fixed
 * header version. For the session, m_inConversion and m_converted are set; a guard resets them on
 * every exit, including exceptions.
 */
#include "engine/VantrelUtility.h"

#include <exception>
#include <unordered_map>

namespace Hespin {
namespace {

// Deeper node trees are refused: the conversion recurses once per level.
constexpr std::size_t kMaxNodeDepth = 512;

// Only the texture path can be empty here; the three file paths are checked before logging.
std::string OrNone(const std::string& value) { return value.empty() ? "- none -" : value; }

std::string Describe(const nif::NiNode& node)
{
    return node.GetTypeName() + " '" + node.GetName() + "'";
}

// Walks the nodes that the conversion will visit, in its order, and tells
// why they cannot be converted: a cycle or a too deep tree. Empty when fine.
std::string CheckNodeGraph(const nif::Ref<nif::NiNode>& root)
{
    // Open marks a node on the current path and Done marks a fully walked one. Meeting an Open
    // node again means a cycle; meeting a Done node means a shared subtree, which is not walked
    // twice.
    enum class Mark { Open, Done };
    // Each frame keeps its own copy of the child list and the index of the next child to look at.
    struct Frame {
        const nif::NiNode* node;
        std::vector<nif::Ref<nif::NiAVObject>> children;
        std::size_t next;
    };
    std::unordered_map<const nif::NiNode*, Mark> marks{{root.get(), Mark::Open}};
    std::vector<Frame> stack;
    // An explicit stack keeps this check from recursing, so a tree that is too deep is reported
    // instead of exhausting the call stack.
    stack.push_back({root.get(), root->GetChildren(), 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.children.size()) {
            marks[top.node] = Mark::Done;
            stack.pop_back();
            continue;
        }
        // Only NiNode children are followed; shapes and other objects end the walk there.
        nif::Ref<nif::NiNode> child = nif::DynamicCast<nif::NiNode>(top.children[top.next++]);
        // A RootCollisionNode is skipped only directly below the root (stack size 1), as
        // ConvertNif's own loop skips it only there.
        if (!child || (stack.size() == 1 && nif::DynamicCast<nif::RootCollisionNode>(child)))
            continue;  // not followed by the conversion
        auto [mark, fresh] = marks.try_emplace(child.get(), Mark::Open);
        if (!fresh) {
            if (mark->second == Mark::Open)
                return "the node tree has a cycle through " + Describe(*child);
            continue;
        }
        // With the root at stack size 1, the root plus 512 nested nodes pass; a push at size 513,
        // the 513th nested level, is refused.
        if (stack.size() > kMaxNodeDepth)
            return "the node tree is nested deeper than " + std::to_string(kMaxNodeDepth) + " levels";
        stack.push_back({child.get(), child->GetChildren(), 0});
    }
    return {};
}

}  // namespace

ConvertResult VantrelUtility::ConvertNif(std::string sourcePath, std::string destinationPath,
                                         std::string templatePath)
{
    // This returns before the log is cleared, so the previous call's messages stay.
    if (sourcePath.empty() || destinationPath.empty() || templatePath.empty())
        return ConvertResult::MissingArgument;

    m_messageLog.clear();
    ReportMessage(LogType::Info, "Source:  " + OrNone(sourcePath));
    ReportMessage(LogType::Info, "Template:  " + OrNone(templatePath));
    ReportMessage(LogType::Info, "Destination:  " + OrNone(destinationPath));
    ReportMessage(LogType::Info, "Texture:  " + OrNone(m_texturePath));
    // The texture records are cleared for each call, so missed textures from an earlier file are
    // not reported again.
    m_usedTextures.clear();
    m_missedTextures.clear();

    const std::string cantOpenSource = "Can't open '" + sourcePath + "' as input";
    nif::Ref<nif::NiNode> sourceRoot;
    try {
        // Both a throwing read and an empty result end as SourceNotReadable, before the template
        // is touched.
        sourceRoot = LoadRootNode(sourcePath, "source");
    } catch (const std::exception& e) {
        ReportMessage(LogType::Error, cantOpenSource + ": " + e.what());
        return ConvertResult::SourceNotReadable;
    }
    if (!sourceRoot) {
        ReportMessage(LogType::Error, cantOpenSource);
        return ConvertResult::SourceNotReadable;
    }
    // The check runs before any tree is changed, so a refused source leaves nothing half
    // converted.
    if (std::string problem = CheckNodeGraph(sourceRoot); !problem.empty()) {
        ReportMessage(LogType::Error, cantOpenSource + ": " + problem);
        return ConvertResult::SourceNotReadable;
    }

    const std::string cantOpenTemplate = "Can't open '" + templatePath + "' as template";
    nif::Ref<nif::NiNode> outputRoot;
    try {
        // Any template root other than a BSFadeNode casts to empty and ends as TemplateNotUsable.
        outputRoot = nif::DynamicCast<nif::BSFadeNode>(nif::ReadNifTree(templatePath));
    } catch (const std::exception& e) {
        ReportMessage(LogType::Error, cantOpenTemplate + ": " + e.what());
        return ConvertResult::TemplateNotUsable;
    }
    if (!outputRoot) {
        ReportMessage(LogType::Error, cantOpenTemplate);
        return ConvertResult::TemplateNotUsable;
    }

    const std::vector<nif::Ref<nif::NiAVObject>> templateChildren = outputRoot->GetChildren();
    nif::Ref<nif::NiTriShape> templateShape;
    // Only the first child is tried; a NiTriShape later in the list is not used as the template
    // shape.
    if (!templateChildren.empty())
        templateShape = nif::DynamicCast<nif::NiTriShape>(templateChildren.front());
    // A missing template shape is not fatal: the shapes are converted without a template shader or
    // template alpha.
    if (!templateShape)
        ReportMessage(LogType::Info, "Template has no NiTriShape.");

    try {
        // The template root itself becomes the output. It keeps its type and other data but loses
        // its children and collision object, and it takes the source root's name.
        outputRoot->ClearChildren();
        outputRoot->SetCollisionObject(nullptr);
        outputRoot->SetName(sourceRoot->GetName());

        const std::vector<nif::Ref<nif::NiAVObject>> children = sourceRoot->GetChildren();
        // AttachChild skips children that report a parent, so the source root lets go of them
        // before they are attached below the output root.
        sourceRoot->ClearChildren();

        m_converted.clear();
        m_inConversion = true;
        // The destructor clears the flag and the converted set on normal return and on an
        // exception alike.
        struct SessionEnd {
            VantrelUtility& engine;
            ~SessionEnd()
            {
                engine.m_inConversion = false;
                engine.m_converted.clear();
            }
        } sessionEnd{*this};

        // No alpha at the top level; each node hands its own alpha property down to its subtree.
        const nif::Ref<nif::NiAlphaProperty> noAlpha;
        for (const nif::Ref<nif::NiAVObject>& child : children) {
            // The RootCollisionNode test must come before the NiNode test, because a
            // RootCollisionNode also casts to NiNode. Children of any other type are dropped.
            if (nif::Ref<nif::NiTriShape> shape = nif::DynamicCast<nif::NiTriShape>(child))
                AttachChild(outputRoot, ConvertChildShape(shape, templateShape, noAlpha));
            else if (nif::DynamicCast<nif::RootCollisionNode>(child))
                continue;
            else if (nif::Ref<nif::NiNode> node = nif::DynamicCast<nif::NiNode>(child))
                AttachChild(outputRoot, ConvertChildNode(node, templateShape, outputRoot, noAlpha));
        }
    } catch (const std::exception& e) {
        // Nothing is written, but the source tree and the template root may already be partly
        // changed.
        ReportMessage(LogType::Error, "Can't convert '" + sourcePath + "': " + e.what());
        return ConvertResult::SourceNotReadable;
    }

    // Missed textures are logged only after every shape is converted, and before the write.
    for (const std::string& missed : m_missedTextures)
        ReportMessage(LogType::TextureMissed, missed);

    // These header fields fix the written format; ConvertNode reformats each node's extra data to
    // the same V20_2_0_7.
    nif::NifInfo info;
    info.version = nif::V20_2_0_7;
    info.userVersion = 12;
    info.userVersion2 = 83;
    try {
        // A write failure ends as DestinationNotWritable, after the missed textures are already
        // logged.
        nif::WriteNifTree(destinationPath, outputRoot, info);
    } catch (const std::exception& e) {
        ReportMessage(LogType::Error, "Can't write '" + destinationPath + "': " + e.what());
        return ConvertResult::DestinationNotWritable;
    }
    return ConvertResult::Success;
}

// A NiNode root is returned as it is. A NiTriShape root is wrapped in a new NiNode so that the
// caller's child loop sees it. Any other root logs a warning with `prefix` and returns empty; for
// example, prefix "source" gives "source root is NiNode.".
nif::Ref<nif::NiNode> VantrelUtility::LoadRootNode(const std::string& path, const std::string& prefix)
{
    // A read error throws out of this method; the caller turns it into SourceNotReadable.
    const nif::Ref<nif::NiObject> root = nif::ReadNifTree(path);
    if (nif::Ref<nif::NiNode> node = nif::DynamicCast<nif::NiNode>(root)) {
        ReportMessage(LogType::Info, prefix + " root is NiNode.");
        return node;
    }
    if (nif::Ref<nif::NiTriShape> shape = nif::DynamicCast<nif::NiTriShape>(root)) {
        nif::Ref<nif::NiNode> wrapper = nif::Make<nif::NiNode>();
        wrapper->AddChild(shape);
        ReportMessage(LogType::Info, prefix + " root is NiTriShape.");
        return wrapper;
    }
    ReportMessage(LogType::Warning,
                  prefix + " root has unhandled type: " + (root ? root->GetTypeName() : "(none)"));
    return {};
}

}  // namespace Hespin

#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "nif/Nif.h"

namespace Hespin {

// Type of a log message; also the colour index of the log view.
// Any 32-bit value may be reported; the engine sends only the named ones.
enum class LogType : std::int32_t {
    Info = 0,
    Warning = 1,
    Error = 2,
    TextureUsed = 3,
    TextureMissed = 5,
};

// Receives every reported message; the text is valid only during the call.
using LogHandler = void (*)(LogType type, const char* text);

enum class ConvertResult : std::uint16_t {
    Success = 0,
    MissingArgument = 1,
    DestinationNotWritable = 2,
    SourceNotReadable = 3,
    TemplateNotUsable = 4,
};

// Values of the vertex-colour handling option: what a textured shape without
// vertex colours gets when its new shader asks for them (SLSF2_Vertex_Colors).
// Any other value does neither.
inline constexpr std::int32_t kRemoveVertexColorFlag = 0;   // the flag is cleared
inline constexpr std::int32_t kAddDefaultVertexColors = 1;  // every vertex gets the default colour

// Converts one Morrowind NIF file into a Skyrim NIF file, rebuilt around a
// Skyrim template model.
class VantrelUtility {
public:
    VantrelUtility() = default;
    VantrelUtility(const VantrelUtility&) = delete;
    VantrelUtility& operator=(const VantrelUtility&) = delete;

    virtual ~VantrelUtility() = default;

    virtual ConvertResult ConvertNif(std::string sourcePath, std::string destinationPath,
                                     std::string templatePath);

    virtual void SetTexturePath(std::string path);
    virtual void SetGamePath(std::string path);
    virtual void SetVertexColorHandling(std::int32_t handling);
    virtual void SetDefaultVertexColor(nif::Color4 color);
    virtual void SetUpdateTangentSpace(bool update);
    virtual void SetReorderProperties(bool reorder);
    virtual const std::vector<std::string>& GetMessageLog() const;
    virtual const std::set<std::string>& GetUsedTextures() const;
    virtual const std::set<std::string>& GetMissedTextures() const;
    virtual void SetLogHandler(LogHandler handler);

    // Reads a file's root: a node as it is, a bare shape wrapped in a new
    // node; empty for any other root. Reader errors propagate.
    virtual nif::Ref<nif::NiNode> LoadRootNode(const std::string& path, const std::string& prefix);

    // Converts a node and its subtree in place and returns it. `outputRoot` is
    // not used here, only passed on to every nested call: it is part of the
    // virtual operation so that an override can reach the root that the
    // converted tree will hang below.
    virtual nif::Ref<nif::NiNode> ConvertNode(const nif::Ref<nif::NiNode>& node,
                                              const nif::Ref<nif::NiTriShape>& templateShape,
                                              const nif::Ref<nif::NiNode>& outputRoot,
                                              const nif::Ref<nif::NiAlphaProperty>& alpha);

    // Converts a shape in place and returns it.
    virtual nif::Ref<nif::NiTriShape> ConvertTriShape(const nif::Ref<nif::NiTriShape>& shape,
                                                      const nif::Ref<nif::NiTriShape>& templateShape,
                                                      const nif::Ref<nif::NiAlphaProperty>& alpha);

    // Recomputes tangents and binormals; false (data unchanged) when the data
    // lacks what that needs.
    virtual bool UpdateTangentSpace(const nif::Ref<nif::NiTriShapeData>& data);

    virtual void ReportMessage(LogType type, std::string text);

    // Whether m_gamePath + "\Data\" + relativePath opens for reading.
    virtual bool GameFileExists(std::string relativePath);

protected:
    LogHandler m_logHandler = nullptr;
    std::string m_texturePath;
    std::string m_gamePath;
    std::vector<std::string> m_messageLog;
    std::set<std::string> m_usedTextures;
    std::set<std::string> m_missedTextures;
    std::int32_t m_vertexColorHandling = 0;
    nif::Color4 m_defaultVertexColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_updateTangentSpace = true;
    bool m_reorderProperties = true;

private:
    // The steps of ConvertTriShape, in the order it takes them, and the state
    // that one call carries from step to step.
    struct ShapeConversion;
    void PrepareShape(ShapeConversion& call, const nif::Ref<nif::NiTriShape>& templateShape);
    static void FindTemplateShaderAndAlpha(ShapeConversion& call, const nif::Ref<nif::NiTriShape>& templateShape);
    void ConvertProperties(ShapeConversion& call);
    static void TakeOwnAlpha(ShapeConversion& call, const nif::Ref<nif::NiAlphaProperty>& alpha);
    void ConvertTexturing(ShapeConversion& call, const nif::Ref<nif::NiTexturingProperty>& texturing);
    nif::Ref<nif::BSLightingShaderProperty> NewShader(const ShapeConversion& call,
                                                      const nif::Ref<nif::BSShaderTextureSet>& textureSet);
    void NameTextures(nif::BSShaderTextureSet& textureSet, const std::string& fileName);
    void ApplyVertexColorHandling(const ShapeConversion& call, nif::BSLightingShaderProperty& shader);
    void SettleAlphaAndVertexColors(ShapeConversion& call);
    static void ReorderSlots(nif::NiTriShape& shape);
    static void PlaceInNextSlot(ShapeConversion& call, const nif::Ref<nif::NiProperty>& property);
    void WarnAbout(const ShapeConversion& call, const std::string& what);

    nif::Ref<nif::NiTriShape> ConvertChildShape(const nif::Ref<nif::NiTriShape>& shape,
                                                const nif::Ref<nif::NiTriShape>& templateShape,
                                                const nif::Ref<nif::NiAlphaProperty>& alpha);
    nif::Ref<nif::NiNode> ConvertChildNode(const nif::Ref<nif::NiNode>& node,
                                           const nif::Ref<nif::NiTriShape>& templateShape,
                                           const nif::Ref<nif::NiNode>& outputRoot,
                                           const nif::Ref<nif::NiAlphaProperty>& alpha);
    static void AttachChild(const nif::Ref<nif::NiNode>& parent, const nif::Ref<nif::NiAVObject>& child);

    // Objects converted so far in the running conversion: each is converted
    // once, however often it is listed.
    std::unordered_set<const nif::NiObject*> m_converted;
    // Nodes whose conversion is under way (the ancestors of the current one).
    std::unordered_set<const nif::NiObject*> m_nodePath;
    bool m_inConversion = false;
};

}  // namespace Hespin

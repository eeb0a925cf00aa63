#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/VantrelUtility.h"
#include "nif/Nif.h"
#include "support/Models.h"
#include "support/TempDir.h"

namespace enginetest {

namespace fs = std::filesystem;

struct LogLine {
    Hespin::LogType type;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

inline void PrintTo(const LogLine& line, std::ostream* os)
{
    *os << static_cast<int>(line.type) << " \"" << line.text << '"';
}

// A log handler takes no context, so captured lines go to one list.
inline std::vector<LogLine>& CapturedLines()
{
    static std::vector<LogLine> lines;
    return lines;
}

inline void CaptureLine(Hespin::LogType type, const char* text) { CapturedLines().push_back({type, text}); }

using vantreltest::Alpha;
using vantreltest::Node;
using vantreltest::Shape;
using vantreltest::StringExtra;
using vantreltest::TempDir;
using vantreltest::TemplateRoot;
using vantreltest::Texturing;
using vantreltest::WriteMorrowind;
using vantreltest::WriteSkyrim;

// Alpha properties of a template shape, of a node above a shape and of the
// shape itself, told apart by their values.
constexpr uint16_t kTemplateAlphaFlags = 0x12ED;
constexpr uint8_t kTemplateThreshold = 77;
constexpr uint16_t kNodeAlphaFlags = 0x00ED;
constexpr uint8_t kNodeThreshold = 33;
constexpr uint16_t kOwnAlphaFlags = 0x0001;
constexpr uint8_t kOwnThreshold = 5;

nif::Ref<nif::NiNode> ReadNode(const std::string& path, nif::NifInfo* info = nullptr);

// Reads `root` back from a Morrowind file in which `parent` lists `children`
// in this order: as many entries as it has now, repeats allowed. This gives
// orders and repeats that adding children in memory does not.
nif::Ref<nif::NiNode> WithChildList(const nif::Ref<nif::NiNode>& root, const nif::Ref<nif::NiNode>& parent,
                                    const std::vector<nif::Ref<nif::NiAVObject>>& children);

std::vector<std::string> ChildNames(const nif::Ref<nif::NiNode>& node);
std::vector<std::string> Texts(const std::vector<LogLine>& lines);

// Records the shapes handed to the shape conversion and the alpha property
// handed with each, and otherwise leaves shapes alone.
class RecordingEngine : public Hespin::VantrelUtility {
public:
    struct Call {
        std::string shape;
        nif::Ref<nif::NiAlphaProperty> alpha;
    };

    nif::Ref<nif::NiTriShape> ConvertTriShape(const nif::Ref<nif::NiTriShape>& shape,
                                              const nif::Ref<nif::NiTriShape>& templateShape,
                                              const nif::Ref<nif::NiAlphaProperty>& alpha) override
    {
        calls.push_back({shape->GetName(), alpha});
        templateShapes.push_back(templateShape);
        for (const std::string& missed : missedOnEachShape)
            m_missedTextures.insert(missed);
        return shape;
    }

    std::vector<Call> calls;
    std::vector<nif::Ref<nif::NiTriShape>> templateShapes;
    std::vector<std::string> missedOnEachShape;
};

// One temp folder with the usual three paths, and captured log lines.
class EngineFileTest : public testing::Test {
protected:
    void SetUp() override { CapturedLines().clear(); }

    TempDir dir;
    const std::string source = dir.File("source.nif");
    const std::string templ = dir.File("template.nif");
    const std::string destination = dir.File("out.nif");
};

}  // namespace enginetest

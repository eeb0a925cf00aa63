#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/VantrelUtility.h"
#include "nif/Nif.h"
#include "support/Checker.h"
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

using vantreltest::CheckerFailures;
using vantreltest::TempDir;

// Builders of small models.
nif::Ref<nif::NiNode> Node(const std::string& name, const std::vector<nif::Ref<nif::NiAVObject>>& children = {});
// A shape with one triangle of data.
nif::Ref<nif::NiTriShape> Shape(const std::string& name);
nif::Ref<nif::NiAlphaProperty> Alpha(uint16_t flags, uint8_t threshold);
nif::Ref<nif::NiTexturingProperty> Texturing(const std::string& baseFileName);
nif::Ref<nif::NiStringExtraData> StringExtra(const std::string& text);

// A Skyrim template: a BSFadeNode with BSX flags whose first child is a shape
// carrying a lighting shader with a texture set.
nif::Ref<nif::BSFadeNode> TemplateRoot();

void WriteMorrowind(const std::string& path, const nif::Ref<nif::NiObject>& root);
void WriteSkyrim(const std::string& path, const nif::Ref<nif::NiObject>& root);
nif::Ref<nif::NiNode> ReadNode(const std::string& path, nif::NifInfo* info = nullptr);

// Reads `root` back from a Morrowind file in which `parent` lists `children`
// in this order: as many entries as it has now, repeats allowed. This gives
// orders and repeats that adding children in memory does not.
nif::Ref<nif::NiNode> WithChildList(const nif::Ref<nif::NiNode>& root, const nif::Ref<nif::NiNode>& parent,
                                    const std::vector<nif::Ref<nif::NiAVObject>>& children);

std::vector<std::string> ChildNames(const nif::Ref<nif::NiNode>& node);
std::vector<std::string> Texts(const std::vector<LogLine>& lines);

// The shared real models beside the repository.
fs::path TestData();
// Why the real-model tests cannot run with the Skyrim template `templ`
// (no models, no template); empty when they can.
std::string MissingForRealModels(const fs::path& templ);
// Why the checker cannot run; empty when it can.
std::string MissingChecker();
// The Morrowind models, sorted by name.
std::vector<fs::path> MorrowindModels();
// Skyrim templates of the shared models that real-model tests convert with.
inline constexpr const char* kRealModelTemplates[] = {"pynifly__noblecrate01.nif", "pynifly__dockstepsdownend01.nif",
                                                      "pynifly__noblechest01.nif"};
// A test name for one of them: the part between "pynifly__" and ".nif".
std::string TemplateTestName(const testing::TestParamInfo<const char*>& info);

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

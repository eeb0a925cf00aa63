/*
 * Tests a freshly built VantrelUtility, its message reporting and its game file lookup.
 * OptionsView adds nothing except using declarations, so the tests can read the engine's protected
 * option fields directly. ReportMessage is checked by routing the messages through CaptureLine
 * into the shared CapturedLines list, then comparing that list with the engine's message log and
 * used-texture set. The GameFileExistsTest fixture builds a temporary game folder holding
 * Data/textures/a.dds and an empty Data/textures/sub folder, then points the engine at it before
 * each lookup test.
 */
#include <fstream>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using Hespin::LogType;

// Shows the protected options.
class OptionsView : public Hespin::VantrelUtility {
public:
    using VantrelUtility::m_defaultVertexColor;
    using VantrelUtility::m_gamePath;
    using VantrelUtility::m_logHandler;
    using VantrelUtility::m_reorderProperties;
    using VantrelUtility::m_texturePath;
    using VantrelUtility::m_updateTangentSpace;
    using VantrelUtility::m_vertexColorHandling;
};

TEST(EngineObject, NewObjectHoldsTheDefaults)
{
    OptionsView engine;
    EXPECT_TRUE(engine.GetMessageLog().empty());
    EXPECT_TRUE(engine.GetUsedTextures().empty());
    EXPECT_TRUE(engine.GetMissedTextures().empty());
    // No log handler is set until SetLogHandler is called, and the texture and game paths start
    // empty.
    EXPECT_EQ(engine.m_logHandler, nullptr);
    EXPECT_EQ(engine.m_texturePath, "");
    EXPECT_EQ(engine.m_gamePath, "");
    EXPECT_EQ(engine.m_vertexColorHandling, 0);
    EXPECT_EQ(engine.m_defaultVertexColor.r, 1.0f);
    EXPECT_EQ(engine.m_defaultVertexColor.g, 1.0f);
    EXPECT_EQ(engine.m_defaultVertexColor.b, 1.0f);
    EXPECT_EQ(engine.m_defaultVertexColor.a, 1.0f);
    EXPECT_TRUE(engine.m_updateTangentSpace);
    EXPECT_TRUE(engine.m_reorderProperties);
}

// Every message reaches the handler in order with its type and text. Only non-texture types enter
// the message log, and TextureUsed texts go into a set instead.
TEST(ReportMessage, RecordsByTypeAndHandsEveryMessageToTheHandler)
{
    struct Case {
        LogType type;
        const char* text;
        bool logged;
    };
    const Case cases[] = {
        {LogType::Info, "info", true},
        {LogType::Warning, "warning", true},
        {LogType::Error, "error", true},
        {static_cast<LogType>(4), "four", true},
        {static_cast<LogType>(-1), "minus one", true},
        {LogType::TextureUsed, "Txt-Used: b.dds", false},
        {LogType::TextureUsed, "Txt-Used: a.dds", false},
        {LogType::TextureUsed, "Txt-Used: b.dds", false},
        {LogType::TextureMissed, "Txt-Missed: c.dds", false},
    };
    // CapturedLines is one static list shared by all tests, so it is emptied before the handler is
    // set.
    CapturedLines().clear();
    Hespin::VantrelUtility engine;
    engine.SetLogHandler(&CaptureLine);
    std::vector<LogLine> expectedLines;
    std::vector<std::string> expectedLog;
    for (const Case& c : cases) {
        engine.ReportMessage(c.type, c.text);
        expectedLines.push_back({c.type, c.text});
        if (c.logged)
            expectedLog.push_back(c.text);
    }
    EXPECT_EQ(CapturedLines(), expectedLines);
    EXPECT_EQ(engine.GetMessageLog(), expectedLog);
    // Being a set, it holds the repeated b.dds text once and orders a.dds before b.dds.
    EXPECT_EQ(engine.GetUsedTextures(), (std::set<std::string>{"Txt-Used: a.dds", "Txt-Used: b.dds"}));
    // The TextureMissed message is expected to reach the handler but not to fill the
    // missed-texture set.
    EXPECT_TRUE(engine.GetMissedTextures().empty());
}

TEST(ReportMessage, WithoutHandlerStillRecords)
{
    CapturedLines().clear();
    Hespin::VantrelUtility engine;
    engine.SetLogHandler(&CaptureLine);
    // Setting nullptr removes the earlier handler, so nothing is captured, yet the log and texture
    // set are still filled.
    engine.SetLogHandler(nullptr);
    engine.ReportMessage(LogType::Warning, "kept");
    engine.ReportMessage(LogType::TextureUsed, "Txt-Used: x.dds");
    EXPECT_EQ(engine.GetMessageLog(), std::vector<std::string>{"kept"});
    EXPECT_EQ(engine.GetUsedTextures(), std::set<std::string>{"Txt-Used: x.dds"});
    EXPECT_TRUE(CapturedLines().empty());
}

class GameFileExistsTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir.Path() / "Data" / "textures" / "sub");
        std::ofstream(dir.Path() / "Data" / "textures" / "a.dds") << "dds";
        // The game path is the folder above Data; GameFileExists is expected to look below its
        // Data folder.
        engine.SetGamePath(dir.Path().string());
    }

    TempDir dir;
    Hespin::VantrelUtility engine;
};

TEST_F(GameFileExistsTest, TellsWhetherAFileBelowDataOpens)
{
    const struct {
        const char* relative;
        bool exists;
    } cases[] = {
        {"textures\\a.dds", true},
        {"textures\\b.dds", false},
        {"textures\\sub", false},  // a folder
        {"", false},               // the data folder itself
        {"missing\\a.dds", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.GameFileExists(c.relative), c.exists) << c.relative;
}

TEST_F(GameFileExistsTest, GamePathIsJoinedAsItStands)
{
    // The game path is joined as given: a trailing backslash still finds the file.
    engine.SetGamePath(dir.Path().string() + "\\");
    EXPECT_TRUE(engine.GameFileExists("textures\\a.dds"));
    // A path already ending in Data gets a second Data added, so the lookup fails.
    engine.SetGamePath(dir.Path().string() + "\\Data");
    EXPECT_FALSE(engine.GameFileExists("textures\\a.dds"));
}

TEST_F(GameFileExistsTest, FileHeldOpenForWritingStillCounts)
{
    // The file stays open for appending while GameFileExists runs, and it must still be reported
    // as existing.
    std::ofstream writer(dir.Path() / "Data" / "textures" / "a.dds", std::ios::app);
    ASSERT_TRUE(writer.good());
    EXPECT_TRUE(engine.GameFileExists("textures\\a.dds"));
}

}  // namespace
}  // namespace enginetest

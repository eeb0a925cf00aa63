/*
 * Tests Configuration's settings file. Write puts every member on one line as elements in a fixed
 * order. Read goes through the file line by line and takes a value from the text between the first
 * two occurrences of each key; numbers clamp at the int32 limits, and a bool is true only for the
 * number 1. Further tests check that Write replaces the whole file and leaves no other file
 * behind, that failed writes change nothing in the folder, and that Save uses the path remembered
 * by a successful Read. Settings and Changed let each case compare every member against "the
 * defaults plus one change".
 */
#include "Configuration.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "files/Files.h"
#include "support/FolderSnapshot.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The exact bytes a default-constructed Configuration writes: one line with no declaration and no
// line break, elements in member order, 468 bytes in all.
const std::string kDefaultLine =
    "<Config><PathSkyrim></PathSkyrim><PathNifXML></PathNifXML><PathTemplate></PathTemplate>"
    "<LastTexture></LastTexture><LastTemplate></LastTemplate><DirSource></DirSource>"
    "<DirDestination></DirDestination><DirCollision></DirCollision><MatHandling>0</MatHandling>"
    "<VertexColorHandling>0</VertexColorHandling><UpdateTangentSpace>1</UpdateTangentSpace>"
    "<ReorderProperties>1</ReorderProperties><CollTypeHandling>1</CollTypeHandling>"
    "<CollMaterial>-553455049</CollMaterial></Config>";

// Ties references to the fourteen members under test, so one EXPECT_EQ compares them all by value.
// m_configPath is left out and is checked on its own.
auto Settings(const Configuration& c)
{
    return std::tie(c.PathSkyrim, c.PathNifXML, c.PathTemplate, c.LastTexture, c.LastTemplate,
                    c.DirSource, c.DirDestination, c.DirCollision, c.MatHandling,
                    c.VertexColorHandling, c.UpdateTangentSpace, c.ReorderProperties,
                    c.CollTypeHandling, c.CollMaterial);
}

using Change = std::function<void(Configuration&)>;

// Starts from a default-constructed object, so an expected value only has to state what differs
// from the defaults.
Configuration Changed(const Change& change)
{
    Configuration c;
    change(c);
    return c;
}

// Replaces every occurrence. The next search starts after the inserted text, so a replacement that
// contains `from` is not scanned again: "a\nb" with "\n" to "\r\n" gives "a\r\nb", and the search
// resumes at pos + 2, past the new LF.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

using vantreltest::ReadBytes;
using vantreltest::Snapshot;
using vantreltest::WriteBytes;

// Each test gets a fresh temporary folder, which TempDir owns.
class ConfigurationFile : public ::testing::Test
{
protected:
    // Gives readonly.xml its owner write bit back so the folder can be removed. The error is
    // ignored because most tests never create that file.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(dir_ / "readonly.xml", fs::perms::owner_write, fs::perm_options::add, ignored);
    }

    std::string PathOf(const std::string& name) const { return dir_.File(name); }

    vantreltest::TempDir dir_;
};

// A fresh object must write exactly the default line, byte for byte.
TEST_F(ConfigurationFile, FreshObjectWritesTheDefaultLine)
{
    Configuration config;
    ASSERT_TRUE(config.Write(PathOf("a.xml")));
    const std::string bytes = ReadBytes(PathOf("a.xml"));
    EXPECT_EQ(bytes.size(), 468u);
    EXPECT_EQ(bytes, kDefaultLine);
}

// Each case changes one member, and the expected file is the default line with that member's
// element swapped in. Markup characters such as <, & and quotes are written unescaped. A lone LF
// is written as CR LF, so an existing CR LF becomes CR CR LF.
TEST_F(ConfigurationFile, WritesValuesAsTheyAre)
{
    struct Case {
        Change change;
        std::string element;  // replaces the member's element in the default line
    };
    const Case cases[] = {
        {[](Configuration& c) { c.PathSkyrim = "C:\\Games\\<Sky>&\"rim'"; },
         "<PathSkyrim>C:\\Games\\<Sky>&\"rim'</PathSkyrim>"},
        {[](Configuration& c) { c.LastTexture = "Textures\\\xE9t\xE9\\"; },
         "<LastTexture>Textures\\\xE9t\xE9\\</LastTexture>"},
        {[](Configuration& c) { c.DirSource = "a\nb\r\nc"; }, "<DirSource>a\r\nb\r\r\nc</DirSource>"},
        {[](Configuration& c) { c.MatHandling = -7; }, "<MatHandling>-7</MatHandling>"},
        {[](Configuration& c) { c.VertexColorHandling = 1; }, "<VertexColorHandling>1</VertexColorHandling>"},
        {[](Configuration& c) { c.UpdateTangentSpace = false; }, "<UpdateTangentSpace>0</UpdateTangentSpace>"},
        {[](Configuration& c) { c.ReorderProperties = false; }, "<ReorderProperties>0</ReorderProperties>"},
        {[](Configuration& c) { c.CollTypeHandling = INT_MAX; }, "<CollTypeHandling>2147483647</CollTypeHandling>"},
        {[](Configuration& c) { c.CollMaterial = INT_MIN; }, "<CollMaterial>-2147483648</CollMaterial>"},
    };
    for (const auto& [change, element] : cases) {
        SCOPED_TRACE(element);
        Configuration config = Changed(change);
        ASSERT_TRUE(config.Write(PathOf("a.xml")));
        // The tag runs from after the leading '<' to before the first '>':
        // "<MatHandling>-7</MatHandling>" gives "MatHandling".
        const std::string tag = element.substr(1, element.find('>') - 1);
        const auto begin = kDefaultLine.find("<" + tag + ">");
        // The 3 counts the "</" and ">" around the closing tag's name, so begin..end covers the
        // whole element in the default line.
        const auto end = kDefaultLine.find("</" + tag + ">") + tag.size() + 3;
        std::string expected = kDefaultLine;
        expected.replace(begin, end - begin, element);
        EXPECT_EQ(ReadBytes(PathOf("a.xml")), expected);
    }
}

// Every member written with markup characters, non-ASCII bytes and integer extremes must read back
// equal. Read also records the file in m_configPath.
TEST_F(ConfigurationFile, RoundTripsEveryMember)
{
    Configuration written;
    written.PathSkyrim = "C:\\Program Files (x86)\\Steam\\steamapps\\common\\Skyrim";
    written.PathNifXML = "<nif & \"xml\">";
    written.PathTemplate = "D:\\templates '\xC4\xD6'";
    written.LastTexture = "Textures\\Armor\\";
    written.LastTemplate = "template.nif";
    written.DirSource = "E:\\Morrowind\\Meshes";
    written.DirDestination = "F:\\out";
    written.DirCollision = "G:\\coll";
    written.MatHandling = -1;
    written.VertexColorHandling = 1;
    written.UpdateTangentSpace = false;
    written.ReorderProperties = false;
    written.CollTypeHandling = INT_MIN;
    written.CollMaterial = INT_MAX;
    ASSERT_TRUE(written.Write(PathOf("a.xml")));

    Configuration read;
    ASSERT_TRUE(read.Read(PathOf("a.xml")));
    EXPECT_EQ(Settings(read), Settings(written));
    EXPECT_EQ(read.m_configPath, PathOf("a.xml"));

    // The defaults survive too, CollMaterial's negative bit pattern included.
    ASSERT_TRUE(Configuration().Write(PathOf("b.xml")));
    ASSERT_TRUE(read.Read(PathOf("b.xml")));
    EXPECT_EQ(Settings(read), Settings(Configuration()));
}

// Read keeps the defaults and lets only elements found on a line override them. An empty integer
// element gives 0, and an empty bool element gives false. A later line wins over an earlier one. A
// value whose opening and closing keys are on different lines is never read.
TEST_F(ConfigurationFile, ReadsContent)
{
    struct Case {
        const char* name;
        std::string content;
        Change expected;  // applied to the defaults
    };
    const Case cases[] = {
        {"empty file", "", [](Configuration&) {}},
        {"one element only", "<CollTypeHandling>5</CollTypeHandling>",
         [](Configuration& c) { c.CollTypeHandling = 5; }},
        {"empty integer and bool elements",
         "<CollTypeHandling></CollTypeHandling><ReorderProperties></ReorderProperties>",
         [](Configuration& c) { c.CollTypeHandling = 0; c.ReorderProperties = false; }},
        {"later line overrides, empty string element",
         "<PathSkyrim>C:\\A</PathSkyrim><DirSource>S</DirSource>\n<PathSkyrim></PathSkyrim>",
         [](Configuration& c) { c.DirSource = "S"; }},
        {"one element per line",
         "<Config>\n<PathTemplate>T</PathTemplate>\n<MatHandling>3</MatHandling>\n</Config>\n",
         [](Configuration& c) { c.PathTemplate = "T"; c.MatHandling = 3; }},
        {"last line without line break", "\n\n<LastTemplate>x.nif</LastTemplate>",
         [](Configuration& c) { c.LastTemplate = "x.nif"; }},
        {"line break inside a value",
         "<PathSkyrim>C:\\A</PathSkyrim><PathNifXML>a\nb</PathNifXML><PathTemplate>T</PathTemplate>",
         [](Configuration& c) { c.PathSkyrim = "C:\\A"; c.PathTemplate = "T"; }},
        {"CR not before a LF stays", "<PathSkyrim>a\rb</PathSkyrim>",
         [](Configuration& c) { c.PathSkyrim = "a\rb"; }},
        {"keys on different lines", "<DirCollision>\n</DirCollision>", [](Configuration&) {}},
    };
    for (const auto& [name, content, expected] : cases) {
        // Every case runs once with LF and once with CR LF line ends. Read must drop only a CR
        // that stands before an LF, as the "CR not before a LF stays" case shows.
        for (const std::string lineEnd : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::string(name) + (lineEnd == "\n" ? " (LF)" : " (CR LF)"));
            WriteBytes(PathOf("a.xml"), Replaced(content, "\n", lineEnd));
            Configuration config;
            ASSERT_TRUE(config.Read(PathOf("a.xml")));
            EXPECT_EQ(Settings(config), Settings(Changed(expected)));
            EXPECT_EQ(config.m_configPath, PathOf("a.xml"));
        }
    }
}

// ReadString writes target only when the key occurs twice on the line. The value is the text
// between the end of the first occurrence and the start of the second, less two characters for
// "</": "valueXY" gives "value". When fewer than two characters lie between, the value runs to the
// end of the line. The key has no leading '<', so it also matches inside another element's value.
TEST(ConfigurationTagSearch, FindsTheValueBetweenTheFirstTwoKeys)
{
    struct Case {
        std::string line;
        std::string key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"<Config><PathSkyrim>C:\\S</PathSkyrim></Config>", "PathSkyrim>", "C:\\S"},
        {"<PathSkyrim></PathSkyrim>", "PathSkyrim>", ""},
        {"PathSkyrim>v</PathSkyrim>", "PathSkyrim>", "v"},
        {"#PathSkyrim>valueXYPathSkyrim>", "PathSkyrim>", "value"},
        {"<PathSkyrim>abcPathSkyrim>d</PathSkyrim>", "PathSkyrim>", "a"},
        {"<PathSkyrim>xyPathSkyrim>", "PathSkyrim>", ""},
        {"<PathSkyrim>xPathSkyrim>rest", "PathSkyrim>", "xPathSkyrim>rest"},
        {"<PathSkyrim>PathSkyrim>rest", "PathSkyrim>", "PathSkyrim>rest"},
        {"<DirSource>a</DirSource><DirSource>b</DirSource>", "DirSource>", "a"},
        {"<PathSkyrim>xDirSource>y</PathSkyrim><DirSource>d</DirSource>", "DirSource>", "y</PathSkyrim"},
        {"<PathSkyrim>abc", "PathSkyrim>", std::nullopt},
        {"abc</PathSkyrim>", "PathSkyrim>", std::nullopt},
        {"<PathSkyrim>a</PathSkyrim>", "PathNifXML>", std::nullopt},
        {"", "PathSkyrim>", std::nullopt},
    };
    const Configuration config;
    for (const auto& [line, key, value] : cases) {
        SCOPED_TRACE(line);
        // The sentinel shows whether ReadString wrote target at all.
        std::string target = "before";
        EXPECT_EQ(config.ReadString(line, key, target), value.has_value());
        EXPECT_EQ(target, value.value_or("before"));
    }
}

// Numbers are read like strtol: leading whitespace, then an optional sign, then digits up to the
// first non-digit. Text with no digits gives 0. Values outside int32 clamp to INT_MAX or INT_MIN.
// ReadBool is true only for the number 1, so "2", "-1" and "true" read as false.
TEST(ConfigurationTagSearch, ConvertsNumbersAndBools)
{
    struct Case {
        std::string text;
        std::int32_t number;
    };
    const Case cases[] = {
        {"42", 42}, {"42abc", 42}, {"-7", -7}, {"+12", 12}, {" \t\n\v\f\r12", 12},
        {"1", 1}, {"01", 1}, {"+1", 1}, {" 1x", 1}, {"0", 0}, {"2", 2}, {"-1", -1},
        {"", 0}, {"true", 0}, {"x5", 0}, {"- 5", 0}, {"+-5", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"3741512247", INT_MAX},
        {"99999999999999999999999", INT_MAX}, {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN}, {"-99999999999999999999999", INT_MIN},
        {"000000000000000000000000042", 42},
    };
    const Configuration config;
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE("value \"" + text + "\"");
        const std::string line = "<CollMaterial>" + text + "</CollMaterial>";
        // Every case must return true and overwrite the sentinel, even the empty text, which reads
        // as 0.
        std::int32_t integer = 12345;
        EXPECT_TRUE(config.ReadInt(line, "CollMaterial>", integer));
        EXPECT_EQ(integer, number);
        const bool expected = number == 1;
        // The flag starts opposite to the expected value, so a read that leaves it untouched fails
        // the check.
        bool flag = !expected;
        EXPECT_TRUE(config.ReadBool(line, "CollMaterial>", flag));
        EXPECT_EQ(flag, expected);
    }
}

// The line holds 3 MiB of padding, a 3 MiB value and 2 MiB more padding; 3 << 20 is 3145728 bytes.
// Read must not cap line length, and the element on the next line, after a CR LF, must still be
// read.
TEST_F(ConfigurationFile, ReadsLinesOfSeveralMegabytes)
{
    const std::string value(3 << 20, 'v');
    std::string line = std::string(3 << 20, 'x') + "<PathSkyrim>" + value + "</PathSkyrim>" +
                       "<CollMaterial>17</CollMaterial>" + std::string(2 << 20, 'y');
    WriteBytes(PathOf("a.xml"), line + "\r\n<DirSource>S</DirSource>");

    Configuration config;
    ASSERT_TRUE(config.Read(PathOf("a.xml")));
    EXPECT_TRUE(config.PathSkyrim == value) << "size " << config.PathSkyrim.size();
    EXPECT_EQ(config.CollMaterial, 17);
    EXPECT_EQ(config.DirSource, "S");
}

// Reading a missing file, or a file in a missing folder, fails and keeps the defaults and the
// empty m_configPath. Save then has no path to use, so it fails and creates nothing.
TEST_F(ConfigurationFile, MissingFileKeepsDefaultsAndSaveCreatesNothing)
{
    Configuration config;
    EXPECT_FALSE(config.Read(PathOf("missing.xml")));
    EXPECT_FALSE(config.Read(PathOf("missing/missing.xml")));
    EXPECT_EQ(Settings(config), Settings(Configuration()));
    EXPECT_EQ(config.m_configPath, "");

    EXPECT_FALSE(config.Save());
    EXPECT_TRUE(fs::is_empty(dir_.Path()));
}

// An existing empty file counts as a successful Read, so its path is remembered and Save fills it
// with the default line.
TEST_F(ConfigurationFile, EmptyFileIsRememberedAndSaveFillsIt)
{
    WriteBytes(PathOf("a.xml"), "");
    Configuration config;
    ASSERT_TRUE(config.Read(PathOf("a.xml")));
    EXPECT_EQ(Settings(config), Settings(Configuration()));

    EXPECT_TRUE(config.Save());
    EXPECT_EQ(ReadBytes(PathOf("a.xml")), kDefaultLine);
}

// Writing over a longer file must truncate it, and no temporary file may remain: the snapshot must
// hold exactly these two files.
TEST_F(ConfigurationFile, WriteReplacesTheWholeFileAndLeavesNothingElse)
{
    WriteBytes(PathOf("old.xml"), std::string(5000, 'o'));
    Configuration config;
    ASSERT_TRUE(config.Write(PathOf("old.xml")));
    ASSERT_TRUE(config.Write(PathOf("new.xml")));

    const std::map<fs::path, std::string> expected = {
        {dir_ / "old.xml", kDefaultLine},
        {dir_ / "new.xml", kDefaultLine},
    };
    EXPECT_EQ(Snapshot(dir_.Path()), expected);
}

// An empty path, a path in a missing folder and a path that names a folder all fail for Write, and
// for Save through m_configPath. The folder's snapshot, including folder/inside.txt, must not
// change.
TEST_F(ConfigurationFile, WriteThatCannotOpenChangesNothing)
{
    fs::create_directory(dir_ / "folder");
    WriteBytes(dir_ / "folder" / "inside.txt", "kept");
    const auto before = Snapshot(dir_.Path());
    for (const std::string& target : {std::string(), PathOf("missing/a.xml"), PathOf("folder")}) {
        SCOPED_TRACE(target);
        Configuration config;
        EXPECT_FALSE(config.Write(target));
        config.m_configPath = target;
        EXPECT_FALSE(config.Save());
        EXPECT_EQ(Snapshot(dir_.Path()), before);
    }
}

// The file's read-only mark holds even for a user whom permissions do not bind.
TEST_F(ConfigurationFile, WriteToReadOnlyFileChangesNothing)
{
    // All write bits are removed; TearDown adds the owner's bit back.
    WriteBytes(dir_ / "readonly.xml", "kept");
    fs::permissions(dir_ / "readonly.xml", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    const auto before = Snapshot(dir_.Path());
    EXPECT_FALSE(Configuration().Write(PathOf("readonly.xml")));
    EXPECT_EQ(Snapshot(dir_.Path()), before);
}

// A writable file in a folder where no temporary file can be made beside it
// (every name is taken, as in a folder that refuses new files) is written in place.
TEST_F(ConfigurationFile, WriteWithoutRoomForATemporaryFileWritesInPlace)
{
    WriteBytes(PathOf("a.xml"), std::string(5000, 'o'));
    WriteBytes(PathOf("taken.tmp"), "someone else's");
    Configuration config;
    {
        // The seam is active only inside this block and makes every temporary name "taken.tmp",
        // which already exists. Save must then overwrite a.xml in place and leave the other file
        // alone.
        files::ScopedTemporaryNames seam([] { return "taken.tmp"; });
        ASSERT_TRUE(config.Read(PathOf("a.xml")));
        EXPECT_TRUE(config.Save());
    }
    const std::map<fs::path, std::string> expected = {
        {dir_ / "a.xml", kDefaultLine},
        {dir_ / "taken.tmp", "someone else's"},
    };
    EXPECT_EQ(Snapshot(dir_.Path()), expected);
}

}  // namespace

/*
 * Exercises splitting a path into drive, directory, name and extension, composing it again,
 * normalising it and deciding whether two paths mean the same file. Splitting and composing work
 * on text alone and accept both slash and backslash as separators. Normalising and comparing also
 * depend on the working folder, so their tests run in a fixture that moves the process into a
 * temporary folder. The comparison follows links for existing files and falls back on text for
 * paths that do not exist.
 */
#include "foundation/text/PathNames.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::u16string wide(const std::string& text)
{
    return CString::FromUtf8(text).str();
}

// Turns a path into bytes that a trace message can print.
std::string pathUtf8(const std::u16string& text)
{
    return CString(text).ToUtf8();
}

TEST(PathNamesTest, SplitPathParts)
{
    struct Case {
        const char16_t* path;
        uint16_t flags;
        const char16_t* drive;
        const char16_t* directory;
        const char16_t* name;
        const char16_t* extension;
    };
    // The flags add up: 16 for a drive, 8 for a directory, 4 for a name, 2 for an extension and 1
    // for a wildcard in the name, so 30 is 16 + 8 + 4 + 2. The name flag is set for ".cfg" too,
    // although its name part is empty. Only the last dot after the last separator starts the
    // extension: "name.tar.gz" gives ".gz", and the dot in "us.er" is ignored. Only a colon in
    // second place ends a drive.
    const Case cases[] = {
        {u"D:\\dir\\sub\\file.ext", 30, u"D:", u"\\dir\\sub\\", u"file", u".ext"},
        {u"\\dir\\", 8, u"", u"\\dir\\", u"", u""},
        {u".cfg", 6, u"", u"", u"", u".cfg"},
        {u"*.txt", 7, u"", u"", u"*", u".txt"},
        {u"/home/user/report.rpt", 14, u"", u"/home/user/", u"report", u".rpt"},
        {u"/home/us.er/report", 12, u"", u"/home/us.er/", u"report", u""},
        {u"mixed/dir\\name.tar.gz", 14, u"", u"mixed/dir\\", u"name.tar", u".gz"},
        {u"C:", 16, u"C:", u"", u"", u""},
        {u"C:name", 20, u"C:", u"", u"name", u""},
        {u"a:b:c", 20, u"a:", u"", u"b:c", u""},
        {u"file.", 6, u"", u"", u"file", u"."},
        {u"re?ort", 5, u"", u"", u"re?ort", u""},
        {u"dir*/name", 12, u"", u"dir*/", u"name", u""}, // a star in the directory is no wildcard
        {u"", 0, u"", u"", u"", u""},
        {u":", 4, u"", u"", u":", u""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(pathUtf8(each.path));
        // Old text in the buffers shows that parts missing from the path are emptied. Three units
        // hold a letter, the colon and the terminator.
        char16_t drive[3] = u"xx";
        char16_t directory[256] = u"stale";
        char16_t name[256] = u"stale";
        char16_t extension[256] = u"stale";
        EXPECT_EQ(SplitPath(each.path, drive, 3, directory, 256, name, 256, extension, 256), each.flags);
        EXPECT_EQ(std::u16string(drive), each.drive);
        EXPECT_EQ(std::u16string(directory), each.directory);
        EXPECT_EQ(std::u16string(name), each.name);
        EXPECT_EQ(std::u16string(extension), each.extension);
    }
}

TEST(PathNamesTest, SplitPathOutputsMayBeNull)
{
    // The flags describe the path, so they are the same when no part is asked for.
    EXPECT_EQ(SplitPath(u"D:\\dir\\file.ext", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), 30);
    char16_t name[256] = u"stale";
    EXPECT_EQ(SplitPath(u"/a/.cfg", nullptr, 0, nullptr, 0, name, 256, nullptr, 0), 14);
    EXPECT_EQ(std::u16string(name), u"");
    char16_t extension[256] = u"stale";
    EXPECT_EQ(SplitPath(nullptr, nullptr, 0, nullptr, 0, nullptr, 0, extension, 256), 0);
    EXPECT_EQ(std::u16string(extension), u""); // emptied even for a null path
    char16_t untouched[1] = {u'x'};
    EXPECT_EQ(SplitPath(u"a.b", nullptr, 0, nullptr, 0, untouched, 0, nullptr, 0), 6);
    EXPECT_EQ(untouched[0], u'x'); // a buffer of no size is never written
}

TEST(PathNamesTest, SplitPathCutsPartsToTheirBuffersAndLimits)
{
    const std::u16string longDirectory = u"/" + std::u16string(300, u'd') + u"/";
    const std::u16string longName(300, u'n');
    const std::u16string longExtension = u"." + std::u16string(300, u'e');
    // The directory has 302 units, the name 300 and the extension 301, each above the 255 that a
    // part may have.
    const std::u16string path = longDirectory + longName + longExtension;

    char16_t directory[400];
    char16_t name[400];
    char16_t extension[400];
    EXPECT_EQ(SplitPath(path.c_str(), nullptr, 0, directory, 400, name, 400, extension, 400), 14);
    // Each part is cut at 255 units although the buffer has room for 400, so the directory loses
    // its closing slash.
    EXPECT_EQ(std::u16string(directory), longDirectory.substr(0, 255));
    EXPECT_EQ(std::u16string(name), longName.substr(0, 255));
    EXPECT_EQ(std::u16string(extension), longExtension.substr(0, 255));

    char16_t drive[8];
    char16_t small[4];
    // Small buffers cut further: 4 units hold "/fo" and a terminator. The flags stay at 30, so the
    // return value does not tell that a part was cut.
    EXPECT_EQ(SplitPath(u"Q:/folder/file.ext", drive, 8, small, 4, nullptr, 0, nullptr, 0), 30);
    EXPECT_EQ(std::u16string(drive), u"Q:");
    EXPECT_EQ(std::u16string(small), u"/fo");
    EXPECT_EQ(SplitPath(u"Q:/folder/file.ext", drive, 2, nullptr, 0, nullptr, 0, nullptr, 0), 30);
    EXPECT_EQ(std::u16string(drive), u"Q");

    // The string form keeps the same limit of 255 units for each part.
    CSString outDrive, outDirectory, outName, outExtension;
    EXPECT_EQ(SplitPathStrings(path.c_str(), outDrive, outDirectory, outName, outExtension), 14);
    EXPECT_EQ(outDrive.GetLength(), 0);
    EXPECT_EQ(outDirectory.str(), longDirectory.substr(0, 255));
    EXPECT_EQ(outName.GetLength(), 255);
    EXPECT_EQ(outExtension.GetLength(), 255);
}

TEST(PathNamesTest, SplitPathStrings)
{
    CSString drive(u"stale"), directory(u"stale"), name(u"stale"), extension(u"stale");
    EXPECT_EQ(SplitPathStrings(u"D:\\dir\\sub\\file.ext", drive, directory, name, extension), 30);
    EXPECT_EQ(drive, u"D:");
    EXPECT_EQ(directory, u"\\dir\\sub\\");
    EXPECT_EQ(name, u"file");
    EXPECT_EQ(extension, u".ext");
    // The strings still hold the parts of the previous call, so this also proves that a null path
    // empties them.
    EXPECT_EQ(SplitPathStrings(nullptr, drive, directory, name, extension), 0);
    EXPECT_TRUE(drive.IsEmpty() && directory.IsEmpty() && name.IsEmpty() && extension.IsEmpty());
}

TEST(PathNamesTest, MakePathComposesTheParts)
{
    struct Case {
        const char16_t* drive;
        const char16_t* directory;
        const char16_t* name;
        const char16_t* extension;
        const char16_t* expected;
    };
    // The colon, the separator and the dot are added only where they are missing, and an empty or
    // null part brings none of them. The added separator repeats the last one used in the
    // directory: "one\two/three" gets a slash and "one/two\three" a backslash. A directory without
    // a separator gets a slash.
    const Case cases[] = {
        {u"D", u"\\dir\\sub", u"file", u"ext", u"D:\\dir\\sub\\file.ext"},
        {u"D:", u"\\dir\\sub\\", u"file", u".ext", u"D:\\dir\\sub\\file.ext"},
        {nullptr, u"/home/user", u"report", u"rpt", u"/home/user/report.rpt"},
        {u"", u"/home/user/", u"report", u"", u"/home/user/report"},
        {nullptr, u"folder", u"a", u"b", u"folder/a.b"},
        {nullptr, u"one\\two/three", u"a", nullptr, u"one\\two/three/a"},
        {nullptr, u"one/two\\three", u"a", nullptr, u"one/two\\three\\a"},
        {nullptr, nullptr, u"name", u"txt", u"name.txt"},
        {nullptr, nullptr, nullptr, u".txt", u".txt"},
        {nullptr, nullptr, nullptr, nullptr, u""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(pathUtf8(each.expected));
        char16_t buffer[64] = u"stale";
        EXPECT_TRUE(MakePath(buffer, 64, each.drive, each.directory, each.name, each.extension));
        EXPECT_EQ(std::u16string(buffer), each.expected);
    }
}

TEST(PathNamesTest, MakePathFailsWhenThePathDoesNotFit)
{
    // Nine units hold a path of 8 and its terminator.
    char16_t buffer[9] = u"stale";
    EXPECT_FALSE(MakePath(buffer, 9, nullptr, u"/dir", u"name", u"ext")); // 13 units
    // On failure the buffer is emptied, so no half-made path is left to be used by mistake.
    EXPECT_EQ(buffer[0], 0);
    EXPECT_TRUE(MakePath(buffer, 9, nullptr, u"/d", u"name", nullptr)); // 7 units
    EXPECT_EQ(std::u16string(buffer), u"/d/name");
    EXPECT_TRUE(MakePath(buffer, 9, nullptr, u"/dir", u"abc", nullptr)); // exactly 8 units
    EXPECT_FALSE(MakePath(nullptr, 9, nullptr, u"/d", nullptr, nullptr));
    EXPECT_FALSE(MakePath(buffer, 0, nullptr, u"/d", nullptr, nullptr));
}

TEST(PathNamesTest, SplitAndMakeAgree)
{
    // These paths already have the form that composing produces, so they must come back unit for
    // unit. For "/a/b/" name and extension are empty, and no second separator may be added.
    for (const char16_t* path : {u"D:\\dir\\sub\\file.ext", u"/home/user/report.rpt", u"name.txt", u"/a/b/"}) {
        SCOPED_TRACE(pathUtf8(path));
        CSString drive, directory, name, extension;
        (void)SplitPathStrings(path, drive, directory, name, extension);
        char16_t buffer[300];
        ASSERT_TRUE(MakePath(buffer, 300, drive, directory, name, extension));
        EXPECT_EQ(std::u16string(buffer), path);
    }
}

TEST(PathNamesTest, SlashesToBackslashes)
{
    // An array is needed because the change is made in place. Doubled slashes become doubled
    // backslashes; they are not joined.
    char16_t text[] = u"/a/b\\c//d.e/";
    SlashesToBackslashes(text);
    EXPECT_EQ(std::u16string(text), u"\\a\\b\\c\\\\d.e\\");
    SlashesToBackslashes(nullptr);
}

// Moves the process into a temporary folder, so that relative paths resolve against a known place.
// The working folder belongs to the whole process, so no other test may rely on it at the same
// time.
class WorkingFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.path().empty());
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.path());
        m_working = std::filesystem::current_path();
    }
    // This runs before the members are destroyed, so the process has left the temporary folder by
    // the time m_folder goes away.
    void TearDown() override { std::filesystem::current_path(m_previous); }

    // As the process sees it, links in the temporary folder's path resolved.
    std::u16string folder() const { return wide(m_working.string()); }
    void makeFile(const std::string& relative)
    {
        // Opening a stream does not create missing folders, so the parent has to be made first.
        std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
        std::ofstream(relative) << "x";
    }

    TemporaryFolder m_folder;
    std::filesystem::path m_previous;
    std::filesystem::path m_working;
};

TEST_F(WorkingFolderTest, NormalizePathMakesAnAbsolutePathAndKeepsCase)
{
    struct Case {
        std::u16string path;
        std::u16string expected;
    };
    // The test creates none of these files or folders, so the paths are resolved without having to
    // exist: "Sub/.." drops out although there is no Sub. A closing slash is removed except from
    // the root itself.
    const Case cases[] = {
        {u"Report.RPT", folder() + u"/Report.RPT"},
        {u"./Sub/../Data/A.rpt", folder() + u"/Data/A.rpt"},
        {u"Data//A.rpt", folder() + u"/Data/A.rpt"},
        {u"/Data/x/../A.rpt", u"/Data/A.rpt"},
        {u"/Data/dir/", u"/Data/dir"},
        {u"/", u"/"},
        {u"/a\\b.rpt", u"/a\\b.rpt"}, // a backslash is part of a name here
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(pathUtf8(each.path));
        std::unique_ptr<char16_t[]> normalized = NormalizePath(each.path.c_str());
        // A failure must end the test here, because the next line reads through the pointer.
        ASSERT_NE(normalized, nullptr);
        EXPECT_EQ(std::u16string(normalized.get()), each.expected);
    }
}

TEST_F(WorkingFolderTest, NormalizePathFailsWhereNoFullPathCanBeMade)
{
    EXPECT_EQ(NormalizePath(nullptr), nullptr);
    EXPECT_EQ(NormalizePath(u""), nullptr);
    // A high half without its low half has no UTF-8 form, so no path can be made for the system.
    const std::u16string loneSurrogate{u'/', u'a', 0xD800, u'b'};
    EXPECT_EQ(NormalizePath(loneSurrogate.c_str()), nullptr);

    // The full path may have 259 units, not 260.
    const std::u16string fits = u"/" + std::u16string(258, u'n');
    const std::u16string tooLong = u"/" + std::u16string(259, u'n');
    EXPECT_NE(NormalizePath(fits.c_str()), nullptr);
    EXPECT_EQ(NormalizePath(tooLong.c_str()), nullptr);
    // The limit applies to the finished path, not to the text passed in: the name alone is shorter
    // than 260 units. The folder may have at most 259 units, or the unsigned subtraction would
    // wrap.
    const std::u16string relativeTooLong(260 - folder().size() - 1, u'n'); // folder + "/" + name = 260
    EXPECT_EQ(NormalizePath(relativeTooLong.c_str()), nullptr);
}

TEST_F(WorkingFolderTest, SamePathOnSpellingsOfOneFile)
{
    makeFile("Data/A.rpt");
    std::filesystem::create_directory("Other");
    // The target of a link is resolved from the folder that holds the link, here the working
    // folder.
    std::filesystem::create_symlink("Data/A.rpt", "Link.rpt");
    struct Case {
        std::u16string path1;
        std::u16string path2;
        bool expected;
    };
    // The link and its target have different normalised texts, so they match only because the link
    // is followed. "Other" has to exist for the spelling that passes through it. Where neither
    // file exists the normalised texts decide, and case counts.
    const Case cases[] = {
        {u"Data/A.rpt", folder() + u"/Data/A.rpt", true},
        {u"./Other/../Data//A.rpt", u"Data/A.rpt", true},
        {u"Link.rpt", u"Data/A.rpt", true},
        {u"Data/A.rpt", u"Data/a.rpt", false}, // another name, even if only by case
        {u"Data/A.rpt", u"Data/B.rpt", false},
        {u"Data/New.rpt", u"./Data/New.rpt", true}, // neither exists: the normalised texts
        {u"Data/New.rpt", u"Data/new.rpt", false},
        {u"Data", u"Data/", true},
        {u"Data/A.rpt", u"Other", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(pathUtf8(each.path1) + " | " + pathUtf8(each.path2));
        EXPECT_EQ(SamePath(each.path1.c_str(), each.path2.c_str()), each.expected);
        // Swapping the two paths must not change the answer.
        EXPECT_EQ(SamePath(each.path2.c_str(), each.path1.c_str()), each.expected);
    }
}

TEST_F(WorkingFolderTest, SamePathWithoutANormalisedForm)
{
    // These 301 units exceed the limit of NormalizePath, so there is no normalised form and the
    // texts are compared as given. Null and empty paths are never the same as anything, not even
    // as each other or themselves.
    const std::u16string tooLong = u"/" + std::u16string(300, u'n');
    EXPECT_TRUE(SamePath(tooLong.c_str(), tooLong.c_str()));
    EXPECT_FALSE(SamePath(tooLong.c_str(), (tooLong + u"x").c_str()));
    EXPECT_FALSE(SamePath(tooLong.c_str(), u"/n"));
    EXPECT_FALSE(SamePath(nullptr, nullptr));
    EXPECT_FALSE(SamePath(u"", u""));
    EXPECT_FALSE(SamePath(nullptr, u"a"));
}

} // namespace

// The files a design names, found beside it only, and the blocks of the
// companion file: the data-source name and the pictures.
#include "database/designimport/DSXReference.h"

#include "database/designimport/DesignFiles.h"
#include "tests/database/designimport/DesignFixtureWriter.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using namespace designfixture;

namespace {

// For a refused name, path is empty: the output must be cleared, not left as it was.
struct NameCase {
    const char16_t* name;
    bool resolved;
    DesignNameProblem problem;
    const char16_t* path;
};

class DesignNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DesignNames, ResolveOnlyInsideTheDesignsFolder)
{
    // The old content shows that a refusal really empties the output, and problem starts at None
    // so that a reason must have been set.
    CString resolved(u"old");
    DesignNameProblem problem = DesignNameProblem::None;
    EXPECT_EQ(ResolveDesignName(u"/designs/", GetParam().name, resolved, problem), GetParam().resolved);
    EXPECT_EQ(problem, GetParam().problem);
    EXPECT_EQ(resolved, CString(GetParam().path));
}

// Quotes are stripped and backslashes become slashes before the parts are judged, so both
// spellings of a path get the same answer. ClimbsOut also covers a part that is a single dot or
// empty, as in "a//b".
INSTANTIATE_TEST_SUITE_P(Names, DesignNames,
    ::testing::Values(NameCase{u"\"DataReport1.dsx\"", true, DesignNameProblem::None, u"/designs/DataReport1.dsx"},
        NameCase{u"pictures\\logo.dsx", true, DesignNameProblem::None, u"/designs/pictures/logo.dsx"},
        NameCase{u"../secret", false, DesignNameProblem::ClimbsOut, u""},
        NameCase{u"\"..\\secret\"", false, DesignNameProblem::ClimbsOut, u""},
        NameCase{u"sub/../../secret", false, DesignNameProblem::ClimbsOut, u""},
        NameCase{u".", false, DesignNameProblem::ClimbsOut, u""},
        NameCase{u"a//b", false, DesignNameProblem::ClimbsOut, u""},
        NameCase{u"/etc/passwd", false, DesignNameProblem::Absolute, u""},
        NameCase{u"\"C:\\Designs\\DataReport1.dsx\"", false, DesignNameProblem::Absolute, u""},
        NameCase{u"\\\\server\\share\\x.dsx", false, DesignNameProblem::Absolute, u""},
        NameCase{u"\"\"", false, DesignNameProblem::Empty, u""}));

TEST(DesignFilePaths, TheFolderAndTheLogOfADesign)
{
    // The folder keeps its closing slash, the form in which ResolveDesignName() is given it above.
    // A bare file name yields the current folder.
    EXPECT_EQ(DesignFolderOf(u"/a/b.dsr/DataReport1.dsr"), CString(u"/a/b.dsr/"));
    EXPECT_EQ(DesignFolderOf(u"DataReport1.dsr"), CString(u"./"));
    struct LogCase {
        const char16_t* design;
        const char16_t* log;
    };
    // Only the final name's extension changes, whatever the folders hold.
    for (const LogCase& given : {LogCase{u"/a/b.dsr/DataReport1.dsr", u"/a/b.dsr/DataReport1.log"},
             LogCase{u"/a/Report.DSR", u"/a/Report.log"}, LogCase{u"/a.b/Report", u"/a.b/Report.log"},
             LogCase{u"/a/.hidden", u"/a/.hidden.log"}, LogCase{u"/a/Report.log", u"/a/Report.log.log"}})
        EXPECT_EQ(DesignLogPath(given.design), CString(given.log)) << CString(given.design).ToUtf8();
}

class CompanionFile : public ::testing::Test {
protected:
    // Writes the companion file and returns a reference already resolved to it. The order matters:
    // name and offset first, then the path, and only then can a test read or extract. The .dsr
    // named here is never written, as only its folder is needed.
    DSXReference referenceTo(const Bytes& bytes, uint32_t offset, const char* name = "DataReport1.dsx")
    {
        writeFile(m_folder.path() / name, bytes);
        DSXReference reference;
        reference.setReference(CString(u"\"") + CString::FromUtf8(name) + u"\"", offset);
        DesignNameProblem problem = DesignNameProblem::None;
        EXPECT_TRUE(reference.makePathBesides(CString::FromUtf8((m_folder.path() / "DataReport1.dsr").string()),
            problem));
        return reference;
    }

    // Destroyed after the test body's own references, so the companion file exists for as long as
    // they do.
    TemporaryFolder m_folder;
};

TEST_F(CompanionFile, ReadsTheDataSourceNameAtItsOffset)
{
    // 48 filler bytes that are not zero, so that reading from the start of the file instead of the
    // offset would not find the name.
    Bytes bytes(0x30, 0x55);
    const Bytes block = dataSourceBlock("DataEnvironment1");
    bytes.insert(bytes.end(), block.begin(), block.end());
    DSXReference reference = referenceTo(bytes, 0x30);
    ASSERT_TRUE(reference.readDataSourceName());
    EXPECT_EQ(reference.getResolvedText(), u"DataEnvironment1");
}

TEST_F(CompanionFile, RefusesANameTheFileCutsShort)
{
    Bytes bytes = dataSourceBlock("DataEnvironment1");
    // An empty file, one that ends after eight bytes, and one that lacks only its last byte.
    for (const size_t size : {size_t(0), size_t(8), bytes.size() - 1}) {
        DSXReference reference = referenceTo(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)), 0);
        EXPECT_FALSE(reference.readDataSourceName()) << size;
        EXPECT_TRUE(reference.getResolvedText().IsEmpty());
    }
    // So close to the 32-bit limit that adding a length to it in 32 bits would wrap round to a
    // small offset inside the file.
    DSXReference past = referenceTo(bytes, 0xFFFFFFF0u);
    EXPECT_FALSE(past.readDataSourceName());
    DSXReference missing;
    missing.setReference(u"\"gone.dsx\"", 0);
    DesignNameProblem problem = DesignNameProblem::None;
    // Resolving succeeds without the file, since it deals with names only; the missing file shows
    // when it is read.
    ASSERT_TRUE(missing.makePathBesides(CString::FromUtf8((m_folder.path() / "x.dsr").string()), problem));
    EXPECT_FALSE(missing.readDataSourceName());
}

TEST_F(CompanionFile, CopiesAPictureIntoAPrivateFileAndRemovesIt)
{
    Bytes picture = bitmapFile(10, 10);
    // Makes the data longer than the bitmap itself, so the copy must follow the length in the
    // block and not the size of the image.
    picture.resize(5000, 0x7F);
    Bytes bytes(0x40, 0);
    const Bytes block = pictureBlock(picture, 5000);
    bytes.insert(bytes.end(), block.begin(), block.end());
    DSXReference reference = referenceTo(bytes, 0x40);
    ASSERT_TRUE(reference.extractPicture());
    // After extractPicture() the resolved text is the path of the copy, where readDataSourceName()
    // puts the name it read.
    const std::filesystem::path copy = reference.getResolvedText().ToUtf8();
    EXPECT_EQ(readFile(copy), picture) << "exactly the picture's 5000 bytes";
    struct stat info = {};
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(copy.parent_path(), m_folder.path()) << "in the engine's scratch folder, not beside the design";
    reference.removePicture();
    EXPECT_FALSE(std::filesystem::exists(copy));
    // The path goes together with the file, so no caller is left with the name of a deleted copy.
    EXPECT_TRUE(reference.getResolvedText().IsEmpty());
}

TEST_F(CompanionFile, TakesOnlyBitmapsAndJpegFilesThatTheFileHoldsWhole)
{
    // length is what the block claims and held is how many bytes really follow; a picture is taken
    // only if the file holds all that is claimed.
    struct PictureCase {
        Bytes start;
        uint32_t length;
        size_t held;
        bool taken;
    };
    const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'};
    // Also starts like a JPEG, but with E1 and Exif where the accepted one has E0 and JFIF, and is
    // refused.
    const Bytes otherJpeg = {0xFF, 0xD8, 0xFF, 0xE1, 0, 0x10, 'E', 'x', 'i', 'f'};
    const Bytes text = {'G', 'I', 'F', '8', '9', 'a'};
    for (const PictureCase& given : {PictureCase{jpeg, 10, 10, true}, PictureCase{otherJpeg, 10, 10, false},
             PictureCase{text, 6, 6, false}, PictureCase{jpeg, 4000, 10, false},
             PictureCase{jpeg, 0xFFFFFFFFu, 10, false}}) {
        Bytes held = given.start;
        held.resize(given.held);
        DSXReference reference = referenceTo(pictureBlock(held, given.length), 0);
        EXPECT_EQ(reference.extractPicture(), given.taken) << given.length;
        if (given.taken) {
            EXPECT_EQ(readFile(reference.getResolvedText().ToUtf8()), held);
        }
    }
}

TEST_F(CompanionFile, CopiesNoMorePicturesThanItsBudgetAllows)
{
    const Bytes picture = bitmapFile(4, 4);
    const auto length = static_cast<uint32_t>(picture.size());
    DSXReference reference = referenceTo(pictureBlock(picture, length), 0);
    // One byte short of two copies: the first leaves length - 1, which is too little for the
    // second.
    uint64_t budget = uint64_t(length) * 2 - 1;
    ASSERT_TRUE(reference.extractPicture(budget));
    EXPECT_EQ(budget, uint64_t(length) - 1);
    EXPECT_FALSE(reference.extractPicture(budget)) << "the second copy would pass the budget";
    // A refused copy takes nothing from the budget.
    EXPECT_EQ(budget, uint64_t(length) - 1);
}

TEST_F(CompanionFile, RemovesItsPictureWhenItGoes)
{
    // Declared outside the inner block because the path is still needed once the reference is
    // gone.
    std::filesystem::path copy;
    {
        DSXReference reference = referenceTo(pictureBlock(bitmapFile(2, 2), static_cast<uint32_t>(bitmapFile(2, 2).size())), 0);
        ASSERT_TRUE(reference.extractPicture());
        copy = reference.getResolvedText().ToUtf8();
        ASSERT_TRUE(std::filesystem::exists(copy));
    }
    // No removePicture() was called; the end of the reference's life alone deletes the copy.
    EXPECT_FALSE(std::filesystem::exists(copy));
}

} // namespace

/*
 * Checks lookup, element access, copying and archiving of the string array. The lookup, access and
 * copy tests mostly start from the array threeStrings builds. The archive tests go through two
 * helpers: storedStringArray writes an array to a memory file and hands back its bytes, and
 * loadStringArray reads such bytes into another array and returns the status. Keeping the bytes as
 * a vector in between lets a test shorten or alter them before loading.
 */
#include "foundation/containers/CSStringArray.h"

#include "foundation/object/CSArchive.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CSStringArray threeStrings()
{
    CSStringArray array;
    // The first and last strings differ only in case, so a search for either shows whether case
    // was respected: ignoring it gives 0 for abc, respecting it gives 2.
    for (const char16_t* text : {u"ABC", u"Straße", u"abc"})
        EXPECT_TRUE(array.add(text));
    return array;
}

TEST(CSStringArrayTest, FindWithAndWithoutCase)
{
    struct Case {
        const char16_t* text;
        bool caseSensitive;
        int32_t expected;
    };
    const Case cases[] = {
        {u"abc", false, 0},
        {u"abc", true, 2},
        {u"ABC", true, 0},
        {u"STRASSE", false, -1}, // folding maps letters one to one, never expands
        {u"STRAßE", false, 1},
        {u"straße", true, -1},
        {u"ab", false, -1},
        {u"", false, -1},
    };
    CSStringArray array = threeStrings();
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << CString(each.text).ToUtf8() << " " << each.caseSensitive);
        EXPECT_EQ(array.find(each.text, each.caseSensitive), each.expected);
        EXPECT_EQ(array.contains(each.text, each.caseSensitive), each.expected >= 0);
    }
    // indexOf respects case, since a search that ignored it would stop at ABC and give 0.
    EXPECT_EQ(array.indexOf(u"abc"), 2);
}

TEST(CSStringArrayTest, FindWithoutCaseFoldsLatinLetters)
{
    CSStringArray array;
    ASSERT_TRUE(array.add(u"Ärger"));
    EXPECT_EQ(array.find(u"äRGER", false), 0);
    EXPECT_EQ(array.find(u"äRGER", true), -1);
}

TEST(CSStringArrayTest, GetAtIsTheStoredStringAndElementAtACopy)
{
    CSStringArray array = threeStrings();
    // A reference is held across setAt, so it must show the new text, while the value taken from
    // elementAt keeps the old one.
    const CString& stored = array.getAt(1);
    CString copied = array.elementAt(1);
    array.setAt(1, u"changed");
    EXPECT_EQ(stored, u"changed");
    EXPECT_EQ(copied, u"Straße");
    EXPECT_THROW(array.getAt(3), CInvalidArgException);
    EXPECT_THROW(array.elementAt(-1), CInvalidArgException);
    EXPECT_THROW(array.setAt(3, u"x"), CInvalidArgException);
}

TEST(CSStringArrayTest, CopyConstructionCopiesTheStrings)
{
    CSStringArray source = threeStrings();
    CSStringArray copied(source);
    source.setAt(0, u"other");
    ASSERT_EQ(copied.getSize(), 3);
    EXPECT_EQ(copied.getAt(0), u"ABC");
    EXPECT_EQ(copied.getAt(2), u"abc");
}

std::vector<BYTE> storedStringArray(CSStringArray& array)
{
    CMemFile file;
    {
        // The inner scope ends the archive before the file's bytes are read, so nothing is still
        // waiting in its buffer.
        CSArchive archive(&file, CArchive::store);
        EXPECT_EQ(array.serialize(archive), Status::Ok);
        archive.Close();
    }
    return std::vector<BYTE>(file.data(), file.data() + file.GetLength());
}

// The bytes come in by value because the memory file works on a writable buffer, and the caller's
// vector stays as it was.
uint32_t loadStringArray(std::vector<BYTE> bytes, CSStringArray& array)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CSArchive archive(&file, CArchive::load);
    return array.serialize(archive);
}

TEST(CSStringArrayTest, LegacyArchiveRoundTrip)
{
    CSStringArray array = threeStrings();
    ASSERT_TRUE(array.add(u""));
    std::vector<BYTE> bytes = storedStringArray(array);
    ASSERT_GE(bytes.size(), 4u);
    // The count of four leads the data, low byte first.
    EXPECT_EQ(bytes[0], 4);

    CSStringArray loaded;
    // Loading replaces what the array held, so this element must not be among the four.
    ASSERT_TRUE(loaded.add(u"replaced"));
    ASSERT_EQ(loadStringArray(bytes, loaded), Status::Ok);
    ASSERT_EQ(loaded.getSize(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(loaded.getAt(i), array.getAt(i));
}

TEST(CSStringArrayTest, FailedLoadKeepsTheStringsRead)
{
    CSStringArray array = threeStrings();
    std::vector<BYTE> bytes = storedStringArray(array);
    CSStringArray two;
    ASSERT_TRUE(two.add(u"ABC"));
    ASSERT_TRUE(two.add(u"Straße"));
    // The data still announces three strings but ends one byte into the third, so loading fails
    // only after two whole strings.
    bytes.resize(storedStringArray(two).size() + 1);

    CSStringArray loaded;
    EXPECT_EQ(loadStringArray(bytes, loaded), Status::ArchiveExceptionBase + CArchiveException::endOfFile);
    ASSERT_EQ(loaded.getSize(), 2);
    EXPECT_EQ(loaded.getAt(1), u"Straße");
}

TEST(CSStringArrayTest, LoadRefusesACountBeyondTheData)
{
    CSStringArray array = threeStrings();
    std::vector<BYTE> bytes = storedStringArray(array);
    bytes[2] = 0x10;
    CSStringArray loaded;
    // With no memory to be had, the end-of-file status shows that the count is refused before room
    // is made for it.
    AfxBlockAllocationLimit noMemory(0);
    EXPECT_EQ(loadStringArray(bytes, loaded), Status::ArchiveExceptionBase + CArchiveException::endOfFile);
    EXPECT_EQ(loaded.getSize(), 0);
}

} // namespace

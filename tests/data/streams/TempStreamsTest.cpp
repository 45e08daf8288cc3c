// The document's temporary streams (compound-file streams and temporary
// files, buffered or not) and their sharing by kind and index: counted
// users, the names of the streams, and nothing left on disk once released,
// the files made meanwhile being the user's alone in the private folder.
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFileBuffer.h"
#include "foundation/files/CSOleStreamFile.h"
#include "platform/kernel/TempFolders.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The reason for a failure goes into the test's message. The helper still returns, with whatever
// the folder string then holds.
std::string scratchFolder()
{
    std::string folder;
    TempFolderFailure failure;
    EXPECT_TRUE(EngineTempFolderPath(TempFileUse::Scratch, folder, failure)) << failure.problem;
    return folder;
}

// Lists every entry but "." and "..", whatever its type. A folder that cannot be opened gives the
// same empty set as an empty one.
std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* directory = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(directory);
    }
    return names;
}

// Multiples of 7 alone repeat every 256 bytes, so a block misplaced by 256 would pass unseen. The
// second term breaks that: index 0 gives 0, while index 256 gives 1792 + 1, which is 1 in a byte.
std::vector<uint8_t> patternBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t index = 0; index < count; ++index)
        bytes[index] = static_cast<uint8_t>(index * 7 + index / 251);
    return bytes;
}

// Reads from the start whatever the position was, and leaves it moved. The result is cut to the
// count really read, so a short read shows up as a shorter vector when it is compared.
std::vector<uint8_t> readAll(CSFileBase& file)
{
    std::vector<uint8_t> bytes(file.getLength());
    EXPECT_EQ(file.seekToBegin(), Status::Ok);
    uint32_t got = 0;
    EXPECT_EQ(file.read(bytes.data(), static_cast<uint32_t>(bytes.size()), got), Status::Ok);
    bytes.resize(got);
    return bytes;
}

class TempStreams : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

// Two managers work together: the document's makes the streams, and the shared one on top of it
// finds them by kind and index and counts their users.
TEST_F(TempStreams, OneKindAndIndexIsOneStreamCountedByItsUsersAndReleasedByTheLast)
{
    RDTempStreamMgr documentStreams(nullptr);
    DSTempStreamMgr shared(&documentStreams);
    // Starts at 99 so that the 0 expected below must have been set by the call.
    uint32_t length = 99;
    CSFileBase* first = shared.getTempStream(5, length, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(shared.getUseCount(first), 1);
    const std::vector<uint8_t> bytes = patternBytes(300);
    ASSERT_EQ(first->write(bytes.data(), 300), Status::Ok);

    CSFileBase* again = shared.getTempStream(5, length, 1);
    EXPECT_EQ(again, first);
    // The length reported is the stream's present one, so a later user learns how much is already
    // there.
    EXPECT_EQ(length, 300u);
    EXPECT_EQ(shared.getUseCount(first), 2);
    // Another index or another kind is another stream.
    CSFileBase* otherIndex = shared.getTempStream(5, length, 2);
    CSFileBase* otherKind = shared.getTempStream(7, length, 1);
    ASSERT_NE(otherIndex, nullptr);
    ASSERT_NE(otherKind, nullptr);
    EXPECT_NE(otherIndex, first);
    EXPECT_NE(otherKind, first);
    EXPECT_NE(otherKind, otherIndex);
    // Four requests so far and three streams: the repeated one made nothing new.
    EXPECT_EQ(documentStreams.getStreamCount(), 3u);

    // The path is asked for while the stream is still known, as it is needed to look for the file
    // after the last release.
    const CString path = documentStreams.getTempFilePath(first);
    ASSERT_FALSE(path.IsEmpty());
    struct stat info {};
    // The result says whether the file was known, not how many users remain: both releases return
    // 1 while the count goes from 2 to 1 to 0. The true asks for destruction, which waits for the
    // last user.
    EXPECT_EQ(shared.releaseTempStream(first, true), 1);
    EXPECT_EQ(shared.getUseCount(first), 1);
    EXPECT_EQ(stat(path.ToUtf8().c_str(), &info), 0) << "still used once, the file stays";
    EXPECT_EQ(shared.releaseTempStream(first, true), 1);
    // From here on the pointer serves only to ask the managers about the stream; nothing is read
    // or written through it.
    EXPECT_EQ(shared.getUseCount(first), 0);
    EXPECT_NE(stat(path.ToUtf8().c_str(), &info), 0) << "the last user gone, so is the file";
    EXPECT_EQ(documentStreams.getStreamCount(), 2u);
    EXPECT_EQ(shared.releaseTempStream(first, true), 0) << "no longer shared here";
    EXPECT_EQ(shared.getStreamCount(), 2u);
}

TEST_F(TempStreams, OnlyKindFourIsBuffered)
{
    struct Case {
        uint32_t kind;
        bool buffered;
    };
    const Case cases[] = {{4, true}, {5, false}, {7, false}, {1, false}};
    RDTempStreamMgr documentStreams(nullptr);
    DSTempStreamMgr shared(&documentStreams);
    for (const Case& test : cases) {
        uint32_t length = 0;
        CSFileBase* file = shared.getTempStream(test.kind, length, 0);
        ASSERT_NE(file, nullptr) << test.kind;
        EXPECT_EQ(dynamic_cast<CSFileBuffer*>(file) != nullptr, test.buffered) << "kind " << test.kind;
        EXPECT_FALSE(documentStreams.getTempFilePath(file).IsEmpty()) << "never in the compound file";
    }
    // No stream was asked for in the compound file, so none has been created. It comes into being
    // when the first such stream is wanted.
    EXPECT_EQ(documentStreams.getCompoundFile(), nullptr);
}

TEST_F(TempStreams, ABufferedStreamReadsBackWhatWasWrittenPastItsWindow)
{
    RDTempStreamMgr documentStreams(nullptr);
    // The first argument asks for a stream in the compound file, the second for a buffer around
    // it; this one is a buffered temporary file.
    CSFileBase* file = documentStreams.getStream(false, true);
    ASSERT_NE(file, nullptr);
    // Two full buffers and 17 bytes more, so the window has to move on twice and the last part
    // fills it only partly. Nothing is flushed before the reading, so bytes still in the buffer
    // must count in the length and be read back.
    const std::vector<uint8_t> bytes = patternBytes(RDTempStreamMgr::BufferSize * 2 + 17);
    ASSERT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    EXPECT_EQ(readAll(*file), bytes);
    EXPECT_EQ(documentStreams.releaseStream(file, true), 1);
}

// The stream of kind 2 moves from index 6 to 1 and that of kind 4 from 9 to 1. They do not
// collide, because the kind is part of the key. Kind 5 keeps its index 3.
TEST_F(TempStreams, RenumberingGivesKindsOneToFourTheIndexOne)
{
    RDTempStreamMgr documentStreams(nullptr);
    DSTempStreamMgr shared(&documentStreams);
    uint32_t length = 0;
    CSFileBase* kindTwo = shared.getTempStream(2, length, 6);
    CSFileBase* kindFour = shared.getTempStream(4, length, 9);
    CSFileBase* kindFive = shared.getTempStream(5, length, 3);
    EXPECT_EQ(shared.renumberStreams(), 1);
    uint16_t index = 0;
    ASSERT_TRUE(shared.getIndex(kindTwo, index));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(shared.getIndex(kindFour, index));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(shared.getIndex(kindFive, index));
    EXPECT_EQ(index, 3);
    // The lookup must follow the new index: it finds the same stream and counts a second user
    // instead of making another.
    EXPECT_EQ(shared.getTempStream(2, length, 1), kindTwo);
    EXPECT_EQ(shared.getUseCount(kindTwo), 2);
}

TEST_F(TempStreams, CompoundStreamsAreNamedBySpaceAndCounterFromOne)
{
    RDTempStreamMgr documentStreams(nullptr);
    CSFileBase* first = documentStreams.getStream(true, false);
    CSFileBase* second = documentStreams.getStream(true, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(dynamic_cast<CSFileBuffer*>(second), nullptr);
    // A stream in the compound file has no temporary file of its own, which the empty path tells
    // the caller.
    EXPECT_TRUE(documentStreams.getTempFilePath(first).IsEmpty());
    const std::vector<uint8_t> bytes = patternBytes(1000);
    ASSERT_EQ(first->write(bytes.data(), 1000), Status::Ok);
    // These 10 bytes go through a buffer. The length of 10 found by name further down shows that
    // the release wrote them out.
    ASSERT_EQ(second->write(bytes.data(), 10), Status::Ok);
    IStorage* storage = documentStreams.getCompoundFile();
    ASSERT_NE(storage, nullptr);

    // Released without destroying, the elements stay to be read by name.
    EXPECT_EQ(documentStreams.releaseStream(first, false), 1);
    EXPECT_EQ(documentStreams.releaseStream(second, false), 1);
    CSOleStreamFile named;
    ASSERT_TRUE(named.openStream(storage, u" 1", 0x10));
    EXPECT_EQ(readAll(named), bytes);
    EXPECT_EQ(named.close(), Status::Ok);
    CSOleStreamFile secondNamed;
    ASSERT_TRUE(secondNamed.openStream(storage, u" 2", 0x10));
    EXPECT_EQ(secondNamed.getLength(), 10u);
    EXPECT_EQ(secondNamed.close(), Status::Ok);

    // Destroyed, the element goes.
    CSFileBase* third = documentStreams.getStream(true, false);
    // The counter runs on after releases: the third stream takes the number 3 although the first
    // two have been given back.
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(documentStreams.releaseStream(third, true), 1);
    CSOleStreamFile gone;
    EXPECT_FALSE(gone.openStream(storage, u" 3", 0x10));
    EXPECT_EQ(documentStreams.releaseStream(third, true), 0) << "released once already";
}

TEST_F(TempStreams, TemporaryAndPermanentNamesDifferByTheTrailingLetter)
{
    struct Case {
        const char16_t* base;
        uint32_t number;
        const char16_t* temporary;
        const char16_t* permanent;
    };
    // An empty base name stays empty in the temporary name, leaving a leading space, but becomes
    // "Binary Data" in the permanent one. The last number is the largest of 32 bits and would
    // print as -1 if it were taken as signed.
    const Case cases[] = {
        {u"", 1, u" 1", u"Binary Data 1l"},
        {u"SavedRecordsStream", 42, u"SavedRecordsStream 42", u"SavedRecordsStream 42l"},
        {u"X", 4294967295u, u"X 4294967295", u"X 4294967295l"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(RDTempStreamMgr::compoundStreamName(test.base, test.number), test.temporary);
        CString permanent;
        ASSERT_TRUE(CSDoc::makeNamedStreamName(permanent, test.base, test.number));
        EXPECT_EQ(permanent, test.permanent);
    }
}

TEST_F(TempStreams, ReleasedStreamsLeaveNoFileAndTheFilesMeanwhileAreTheUsersAlone)
{
    const std::string folder = scratchFolder();
    struct stat folderInfo {};
    ASSERT_EQ(stat(folder.c_str(), &folderInfo), 0);
    EXPECT_EQ(folderInfo.st_mode & 0777, 0700u);
    // Other files may already lie in this folder, so every later check is made against this list
    // and not against an empty folder.
    const std::set<std::string> before = filesIn(folder);
    {
        // The inner block ends both managers before the last comparison. The shared one is
        // declared second and so goes first, while the manager it was given still exists.
        RDTempStreamMgr documentStreams(nullptr);
        DSTempStreamMgr shared(&documentStreams);
        uint32_t length = 0;
        CSFileBase* plain = documentStreams.getStream(false, false);
        CSFileBase* buffered = shared.getTempStream(4, length, 1);
        CSFileBase* compound = documentStreams.getStream(true, false);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(buffered, nullptr);
        ASSERT_NE(compound, nullptr);
        const std::vector<uint8_t> bytes = patternBytes(5000);
        for (CSFileBase* file : {plain, buffered, compound})
            ASSERT_EQ(file->write(bytes.data(), 5000), Status::Ok);
        (void)static_cast<CSFileBuffer*>(buffered)->flush();

        const std::set<std::string> during = filesIn(folder);
        std::vector<std::string> made;
        for (const std::string& name : during)
            if (!before.count(name))
                made.push_back(name);
        EXPECT_EQ(made.size(), 3u) << "two temporary files and the compound file";
        for (const std::string& name : made) {
            struct stat info {};
            // Looks at the entry itself without following it, so a symbolic link would fail the
            // check for a regular file even if it led to one.
            ASSERT_EQ(lstat((folder + "/" + name).c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
            EXPECT_EQ(info.st_uid, geteuid()) << name;
        }
        const CString plainPath = documentStreams.getTempFilePath(plain);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the path begins with the folder.
        EXPECT_EQ(plainPath.ToUtf8().rfind(folder + "/", 0), 0u) << "in the private folder";

        EXPECT_EQ(documentStreams.releaseStream(plain, true), 1);
        EXPECT_EQ(shared.releaseTempStream(buffered, true), 1);
        EXPECT_EQ(filesIn(folder).size(), before.size() + 1) << "only the compound file is left";
        // The compound stream is left to the manager, which deletes it and
        // the compound file when it goes.
    }
    // Equal sets mean that nothing made here is left and that nothing which was there before has
    // been removed.
    EXPECT_EQ(filesIn(folder), before);
}

TEST_F(TempStreams, AFileNotHandedOutIsNotReleased)
{
    RDTempStreamMgr documentStreams(nullptr);
    CSFileBuffer stranger(nullptr, 0);
    // The buffer lives on the stack and was not made by a manager, so destroying it as asked would
    // be fatal. It is refused with 0, by the shared manager as well.
    EXPECT_EQ(documentStreams.releaseStream(&stranger, true), 0);
    DSTempStreamMgr shared(&documentStreams);
    EXPECT_EQ(shared.releaseTempStream(&stranger, true), 0);
    // Without a document's manager below it there is nobody to make a stream, so the request gives
    // null and the document counts as not closing.
    DSTempStreamMgr alone(nullptr);
    uint32_t length = 0;
    EXPECT_EQ(alone.getTempStream(5, length, 1), nullptr);
    EXPECT_FALSE(alone.isDocumentClosing());
    EXPECT_FALSE(documentStreams.isDocumentClosing());
}

TEST_F(TempStreams, BothManagersSeeTheDocumentClosing)
{
    RDReportDocument document;
    RDTempStreamMgr documentStreams(&document);
    DSTempStreamMgr shared(&documentStreams);
    EXPECT_FALSE(documentStreams.isDocumentClosing());
    EXPECT_FALSE(shared.isDocumentClosing());
    // The managers were built before this call and still see it, so the state is asked for each
    // time, the shared one going through the document's manager, and is not copied at
    // construction.
    document.setClosing();
    EXPECT_TRUE(documentStreams.isDocumentClosing());
    EXPECT_TRUE(shared.isDocumentClosing());
}

} // namespace

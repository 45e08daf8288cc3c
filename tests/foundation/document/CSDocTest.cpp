// The document tree, its state, the base record, the broadcast and the
// reference counting of the document base.
#include "tests/foundation/document/DocumentTestSupport.h"

#include "foundation/object/CSArchive.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/records/DocumentKey.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/documents/CDocTemplate.h"
#include "platform/mfc/files/CFile.h"

#include <memory>
#include <string>

using namespace doctest;

namespace {

int32_t dayOf(const EngineClockReading& moment)
{
    return DateToDayNumber(moment.year, moment.month, moment.day);
}

int32_t secondsOf(const EngineClockReading& moment)
{
    return TimeToSeconds(moment.hours, moment.minutes, moment.seconds);
}

// An archive whose default version is not the record's, so that the
// version word is written.
constexpr uint16_t archiveVersion = 0x300;

// The base record written by `document` into a plain archive.
Bytes storedRecord(CSDoc& document)
{
    // The archive takes the heap-allocated file over, since no caller frees it here. The default
    // can be switched off with setCloseFileOnDestroy(false), as one of the record tests below
    // does.
    auto* file = new CSMemFile(1 << 12);
    CSRecordArchive archive(file, archiveVersion, 0);
    EXPECT_EQ(document.storeDocument(archive), Status::Ok);
    // The file is read directly through data(), so what the archive still buffers has to be
    // flushed first.
    EXPECT_EQ(archive.flush(), Status::Ok);
    // The bytes are copied out before `archive` goes out of scope, because the file may go with
    // it.
    return Bytes(file->data(), file->data() + file->getLength());
}

// Gives back a loading archive over a private copy of `bytes`, so a test can read the same record
// several times without the readers sharing a position.
std::unique_ptr<CSRecordArchive> recordReader(const Bytes& bytes)
{
    auto* file = new CSMemFile(1 << 12);
    EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
    // Writing leaves the position at the end. Without the rewind the archive would start reading
    // there and find nothing.
    EXPECT_EQ(file->seekToBegin(), Status::Ok);
    return std::make_unique<CSRecordArchive>(file, archiveVersion, 0);
}

// Lists the direct sub-documents' numbers in tree order and does not go deeper, so a comparison
// also checks the order in which loading recreated them.
std::vector<uint32_t> subDocumentNumbers(const CSDoc& document)
{
    std::vector<uint32_t> numbers;
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i)
        numbers.push_back(document.getSubDocument(i)->getNumber());
    return numbers;
}

// A command that adds to a counter and takes it back.
class CountingCommand : public CSCommand {
public:
    // The counter is borrowed, so it must stay alive for as long as the command may still be
    // performed or undone through a history.
    CountingCommand(CSDoc* document, int* counter) : CSCommand(document), m_counter(counter) {}
    BOOL isUndoable() const override { return TRUE; }
    // Performing adds one and undoing takes one away, so the counter equals the number of commands
    // currently in effect: 1 after execute, 0 after undo, 1 again after redo.
    uint32_t perform() override
    {
        ++*m_counter;
        return 0;
    }
    uint32_t undo() override
    {
        --*m_counter;
        return 0;
    }

private:
    int* m_counter;
};

// A top-level document that records the statuses its tree reports.
class ReportingDoc : public CSDoc {
public:
    // Overrides the two error hooks and answers TRUE, so a test can tell that a status raised deep
    // in the tree arrived here and that this answer travelled back down to the caller.
    BOOL reportError(uint32_t status) override
    {
        reported.push_back(status);
        return TRUE;
    }
    BOOL handleError(uint32_t status, uint16_t& handled) override
    {
        handledStatuses.push_back(status);
        // Setting the flag shows that the caller's own variable is passed by reference all the way
        // up the tree.
        handled = 1;
        return TRUE;
    }
    std::vector<uint32_t> reported;
    std::vector<uint32_t> handledStatuses;
};

} // namespace

TEST_F(DocumentTest, TopLevelAndSubDocumentStartAsDescribed)
{
    CSDoc top;
    EXPECT_TRUE(top.isTopLevel());
    EXPECT_EQ(top.getNumber(), 0u);
    EXPECT_EQ(top.getNextSubDocumentNumber(), 1u);
    EXPECT_EQ(top.getObjectCounter(), 1u);
    EXPECT_EQ(top.getHoldCount(), 0);
    EXPECT_EQ(top.getSavePrompt(), 1);
    EXPECT_EQ(top.getOpenState(), CSDoc::OpenReadWrite);
    EXPECT_EQ(top.getSummaryInfo(), nullptr);
    EXPECT_EQ(top.getCommandHistory().getCurrentIndex(), -1);
    EXPECT_TRUE(top.m_bAutoDelete);
    EXPECT_TRUE(top.m_bCompoundFile);
    // The stamp of a new document comes from the engine clock, which here reads FirstMoment, so
    // date and time can be compared exactly.
    EXPECT_EQ(top.getModifiedDate(), dayOf(FirstMoment));
    EXPECT_EQ(top.getModifiedTime(), secondsOf(FirstMoment));
    const CSRecordArchiveDocument& state = top.getArchiveState();
    EXPECT_EQ(state.encipheredWord, 0);
    EXPECT_EQ(state.secondHeaderWord, 1);
    EXPECT_EQ(state.formatWord, 0x100);
    EXPECT_EQ(state.encipherOnSave, 1);
    ASSERT_TRUE(state.hasDocumentKey);
    EXPECT_EQ(state.documentKey, GetDocumentKey());

    // A sub-document takes the parent's header words, key, open state and path.
    top.getArchiveState().secondHeaderWord = 7;
    // Every value set on the parent from here on differs from what a new document starts with. A
    // child that kept its own defaults would therefore fail the checks below.
    top.getArchiveState().formatWord = 0x123;
    top.getArchiveState().encipheredWord = 1;
    // Flipping the bits of one byte makes the key differ from GetDocumentKey(), so equality
    // further down can only come from copying the parent's key.
    top.getArchiveState().documentKey[0] ^= 0xFF;
    top.setOpenState(CSDoc::OpenReadOnlyDenyWrite);
    top.SetPathName(u"/reports/sales.rpt", FALSE);
    CSDoc* child = top.createSubDocument(0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getParentDocument(), &top);
    EXPECT_EQ(child->getTopLevelDocument(), &top);
    // The parent owns its sub-documents, so they must not delete themselves when their last view
    // goes, unlike a top-level document.
    EXPECT_FALSE(child->m_bAutoDelete);
    // This word is the exception to the inheritance: the parent holds 1 and the child still starts
    // with 0.
    EXPECT_EQ(child->getArchiveState().encipheredWord, 0);
    EXPECT_EQ(child->getArchiveState().secondHeaderWord, 7);
    EXPECT_EQ(child->getArchiveState().formatWord, 0x123);
    EXPECT_EQ(child->getArchiveState().documentKey, top.getArchiveState().documentKey);
    EXPECT_EQ(child->getOpenState(), CSDoc::OpenReadOnlyDenyWrite);
    EXPECT_EQ(child->GetPathName(), CString(u"/reports/sales.rpt"));
    EXPECT_EQ(child->getArchiveState().encipherOnSave, 1);
}

// A request of 0 takes the next free number, and any other request is used as it is. The counter
// then becomes the larger of its old value and the new number plus one.
TEST_F(DocumentTest, SubDocumentNumbersRaiseTheCounter)
{
    struct Case {
        uint32_t counterBefore;
        uint32_t requested;
        uint32_t expectedNumber;
        uint32_t expectedCounter;
    };
    // With the counter at 3, asking for 7 gives 7 and moves the counter to 8. With the counter at
    // 9, asking for 5 gives 5 and leaves it at 9, so the counter does not go back.
    const Case cases[] = {
        {3, 7, 7, 8},
        {3, 0, 3, 4},
        {9, 5, 5, 9},
        {1, 0, 1, 2},
        {5, 3, 3, 5},
        {4, 4, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counterBefore << ", number " << c.requested);
        CSDoc top;
        // Creating number counterBefore - 1 brings the counter to counterBefore: for 3,
        // sub-document 2 is made first. A new document already stands at 1, so that case needs no
        // preparation.
        if (c.counterBefore > 1) {
            ASSERT_NE(top.createSubDocument(c.counterBefore - 1), nullptr);
        }
        ASSERT_EQ(top.getNextSubDocumentNumber(), c.counterBefore);
        CSDoc* child = top.createSubDocument(c.requested);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getNumber(), c.expectedNumber);
        EXPECT_EQ(top.getNextSubDocumentNumber(), c.expectedCounter);
        EXPECT_EQ(top.findSubDocument(c.expectedNumber), child);
        // New sub-documents are appended, so the latest one is last even when its number is lower
        // than that of an earlier one, as in the case with 9 and 5.
        EXPECT_EQ(top.getSubDocument(top.getSubDocumentCount() - 1), child);
    }
}

// The second argument of setModified concerns only the document it is called on. The ancestors are
// stamped with the current moment in both cases, while a sibling stays unmarked.
TEST_F(DocumentTest, MarkingASubDocumentModifiedMarksAndStampsEveryAncestor)
{
    struct Case {
        BOOL keepStamp;
        bool ownStampMoves;
    };
    for (const Case c : {Case{TRUE, false}, Case{FALSE, true}}) {
        SCOPED_TRACE(c.keepStamp ? "keeping the stamp" : "with a new stamp");
        // The clock is set back for each case, since the case before left it at SecondMoment and
        // the new tree would start with the wrong stamps.
        EngineClock::setFixedTime(FirstMoment);
        CSDoc top;
        CSDoc* child = top.createSubDocument(0);
        CSDoc* grandchild = child->createSubDocument(0);
        CSDoc* sibling = top.createSubDocument(0);
        // The clock moves only after the tree is built. A document that still shows FirstMoment
        // was therefore not stamped by the call below.
        EngineClock::setFixedTime(SecondMoment);
        grandchild->setModified(TRUE, c.keepStamp);
        for (CSDoc* document : {&top, child, grandchild}) {
            EXPECT_TRUE(document->IsModified());
            EXPECT_TRUE(document->isModifiedTree());
        }
        EXPECT_FALSE(sibling->IsModified());
        EXPECT_EQ(top.getModifiedDate(), dayOf(SecondMoment));
        EXPECT_EQ(top.getModifiedTime(), secondsOf(SecondMoment));
        EXPECT_EQ(child->getModifiedTime(), secondsOf(SecondMoment));
        // Keeping the stamp leaves the grandchild at FirstMoment although its parent and the
        // top-level document have already moved to SecondMoment.
        const EngineClockReading& expected = c.ownStampMoves ? SecondMoment : FirstMoment;
        EXPECT_EQ(grandchild->getModifiedDate(), dayOf(expected));
        EXPECT_EQ(grandchild->getModifiedTime(), secondsOf(expected));
    }
}

TEST_F(DocumentTest, ModifiedTreeLooksAtEveryDepth)
{
    CSDoc top;
    CSDoc* child = top.createSubDocument(0);
    CSDoc* grandchild = child->createSubDocument(0);
    EXPECT_FALSE(top.isModifiedTree());
    // SetModifiedFlag marks this one document, whereas setModified also marks the ancestors. That
    // is why the top-level document's own flag stays clear while its search of the tree, two
    // levels down, finds the change.
    grandchild->SetModifiedFlag(TRUE);
    EXPECT_FALSE(top.IsModified());
    EXPECT_TRUE(top.isModifiedTree());
    EXPECT_TRUE(child->isModifiedTree());
}

// A path reaches sub-documents in two ways: setting it on the top-level document passes it to the
// existing ones, and one created later takes it over when it is made.
TEST_F(DocumentTest, SubDocumentsShareTheTopLevelPath)
{
    CSDoc top;
    CSDoc* first = top.createSubDocument(0);
    CSDoc* second = top.createSubDocument(0);
    top.SetPathName(u"/data/Quarterly.rpt", FALSE);
    for (CSDoc* child : {first, second}) {
        EXPECT_EQ(child->GetPathName(), top.GetPathName());
        // The title follows from the path as its last component, so the children need no title
        // call of their own.
        EXPECT_EQ(child->GetTitle(), CString(u"Quarterly.rpt"));
    }
    CSDoc* later = top.createSubDocument(0);
    EXPECT_EQ(later->GetPathName(), CString(u"/data/Quarterly.rpt"));
}

TEST_F(DocumentTest, OnlyVersion101IsSupported)
{
    CSDoc document;
    // 0x1101 carries 0x101 in its low bits and is still refused, so the whole word is compared and
    // no flag bits are masked off.
    const std::pair<uint16_t, bool> cases[] = {
        {0x100, false}, {0x101, true}, {0x102, false}, {0x000, false}, {0x0101 | 0x1000, false}, {0xFFFF, false}};
    for (const auto& [version, supported] : cases)
        EXPECT_EQ(document.isSupportedVersion(version) != 0, supported) << std::hex << version;
}

TEST_F(DocumentTest, ObjectCounterWrapsAfter99999)
{
    struct Case {
        uint32_t counter;
        uint32_t handedOut;
        uint32_t after;
        bool wrapped;
    };
    // 99999 is the last number handed out and leaves the counter at 100000. The wrap happens on
    // the following call, which hands out 1, leaves 2 and sets the flag. The flag is thus still
    // clear after 99999 itself. Anything above the maximum, up to 0xFFFFFFFF, is treated the same
    // way.
    const Case cases[] = {
        {1, 1, 2, false},
        {99998, 99998, 99999, false},
        {99999, 99999, 100000, false},
        {100000, 1, 2, true},
        {0xFFFFFFFF, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        CSDoc document;
        document.setObjectCounter(c.counter);
        EXPECT_EQ(document.nextObjectNumber(), c.handedOut);
        EXPECT_EQ(document.getObjectCounter(), c.after);
        EXPECT_EQ(document.hasObjectCounterWrapped(), c.wrapped);
    }
}

TEST_F(DocumentTest, BaseRecordRoundTrip)
{
    CSDoc written;
    // The numbers 3 and 8 leave a gap, so the record has to carry the numbers themselves and not
    // just a count.
    ASSERT_NE(written.createSubDocument(3), nullptr);
    ASSERT_NE(written.createSubDocument(8), nullptr);
    written.setObjectCounter(412);
    written.setSavePreviewPicture(TRUE);
    // Moving the clock before storing shows that the record holds the document's modification
    // stamp and not the time of writing.
    EngineClock::setFixedTime(SecondMoment);
    const Bytes bytes = storedRecord(written);
    // The header word with tag 0, version 0x700, a 2-byte length, then the
    // fields: date, time, counter, count, two numbers, the flag.
    ASSERT_EQ(bytes.size(), 2u + 2 + 2 + 4 + 4 + 4 + 2 + 4 * 2 + 2);
    // Only the two low bits of this byte are checked. The rest of the header word is left open.
    EXPECT_EQ(bytes[1] & 0x03, 0);
    EXPECT_EQ(bytes[2], 0x07);
    EXPECT_EQ(bytes[3], 0x00);
    // The length counts the fields without the 6 header bytes, so it reads 24 for this 30-byte
    // record.
    EXPECT_EQ((bytes[4] << 8) | bytes[5], static_cast<int>(bytes.size()) - 6);
    const Bytes fields(bytes.begin() + 6, bytes.end());
    Bytes expectedFields;
    // Builds the expected bytes independently of the archive, highest byte first: 412 is 0x19C and
    // becomes 00 00 01 9C. Using the archive's own writer here would hide a wrong byte order.
    auto bigEndian = [&expectedFields](uint32_t value, int size) {
        for (int i = size - 1; i >= 0; --i)
            expectedFields.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    bigEndian(static_cast<uint32_t>(dayOf(FirstMoment)), 4);
    bigEndian(static_cast<uint32_t>(secondsOf(FirstMoment)), 4);
    bigEndian(412, 4);
    bigEndian(2, 2);
    bigEndian(3, 4);
    bigEndian(8, 4);
    bigEndian(1, 2);
    EXPECT_EQ(fields, expectedFields);

    CSDoc read;
    auto archive = recordReader(bytes);
    uint32_t counter = 0;
    ASSERT_EQ(read.loadDocument(*archive, counter), Status::Ok);
    // The counter reports the bytes consumed including the header, so it equals the full record
    // length and not the length field.
    EXPECT_EQ(counter, bytes.size());
    EXPECT_EQ(read.getModifiedDate(), dayOf(FirstMoment));
    EXPECT_EQ(read.getModifiedTime(), secondsOf(FirstMoment));
    EXPECT_EQ(read.getObjectCounter(), 412u);
    EXPECT_EQ(subDocumentNumbers(read), (std::vector<uint32_t>{3, 8}));
    // The next number is not part of the record. It follows from recreating sub-documents 3 and 8,
    // the larger of which raises it to 9.
    EXPECT_EQ(read.getNextSubDocumentNumber(), 9u);
    EXPECT_EQ(read.getSavePreviewPicture(), 1);
    // Without a storage the summary information is the defaults.
    ASSERT_NE(read.getSummaryInfo(), nullptr);
}

// Storing goes through the same wrap as handing out a number, and it changes the document being
// written: its counter falls from 100000 to 1 and its wrapped flag is set.
TEST_F(DocumentTest, ObjectCounterAboveTheMaximumIsWrittenAsOne)
{
    CSDoc written;
    written.setObjectCounter(100000);
    const Bytes bytes = storedRecord(written);
    EXPECT_TRUE(written.hasObjectCounterWrapped());
    EXPECT_EQ(written.getObjectCounter(), 1u);
    CSDoc read;
    auto archive = recordReader(bytes);
    uint32_t counter = 0;
    ASSERT_EQ(read.loadDocument(*archive, counter), Status::Ok);
    EXPECT_EQ(read.getObjectCounter(), 1u);
}

TEST_F(DocumentTest, RecordsOfOtherShapesAreReadOrRefused)
{
    // Fields after the header: date, time, counter, count, numbers, flag.
    struct Case {
        const char* name;
        uint16_t version;
        int16_t count;
        std::vector<uint32_t> numbers;
        bool withFlag;
        uint32_t expected;
        uint16_t preview;
    };
    // An absent flag reads as 0, and an earlier version is accepted. Version 0x701 is refused even
    // though its fields have the usual shape. A count of 3 followed by one number runs out of data
    // and gives EndOfFile, so the count is not taken as proof that the numbers are there.
    const Case cases[] = {
        {"current record", 0x700, 1, {4}, true, Status::Ok, 1},
        {"older record without the flag", 0x700, 2, {4, 6}, false, Status::Ok, 0},
        {"earlier version", 0x300, 0, {}, false, Status::Ok, 0},
        {"newer version", 0x701, 0, {}, true, Status::BadVersion, 0},
        {"count beyond the numbers", 0x700, 3, {4}, false, Status::EndOfFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* file = new CSMemFile(1 << 12);
        {
            CSRecordArchive writer(file, archiveVersion, 0);
            // The writer must not close the file when it is destroyed, so the file's lifetime is
            // separate from the writer's in this test.
            writer.setCloseFileOnDestroy(false);
            // The record is written by hand through the archive, because storeDocument writes just
            // the current version and consistent counts.
            ASSERT_EQ(writer.beginRecord(CSDoc::RecordTag, c.version, 2), Status::Ok);
            ASSERT_EQ(writer.writeLong(77), Status::Ok);
            ASSERT_EQ(writer.writeLong(3600), Status::Ok);
            ASSERT_EQ(writer.writeDword(12), Status::Ok);
            ASSERT_EQ(writer.writeShort(c.count), Status::Ok);
            for (uint32_t number : c.numbers)
                ASSERT_EQ(writer.writeDword(number), Status::Ok);
            if (c.withFlag) {
                ASSERT_EQ(writer.writeWord(1), Status::Ok);
            }
            ASSERT_EQ(writer.endRecord(), Status::Ok);
            ASSERT_EQ(writer.flush(), Status::Ok);
            const Bytes bytes(file->data(), file->data() + file->getLength());
            CSDoc read;
            auto archive = recordReader(bytes);
            uint32_t counter = 0;
            const uint32_t status = read.loadDocument(*archive, counter);
            EXPECT_EQ(status, c.expected);
            // After a refusal the document may be partly filled, so its contents are not checked.
            if (c.expected != Status::Ok)
                continue;
            EXPECT_EQ(read.getModifiedDate(), 77);
            EXPECT_EQ(read.getModifiedTime(), 3600);
            EXPECT_EQ(read.getObjectCounter(), 12u);
            EXPECT_EQ(subDocumentNumbers(read), c.numbers);
            EXPECT_EQ(read.getSavePreviewPicture(), c.preview);
            EXPECT_EQ(counter, bytes.size());
        }
    }
}

// The older form goes through a CSArchive and starts with a bare version word instead of a record
// header. It wraps the counter on writing too: 100001 comes back as 1.
TEST_F(DocumentTest, LegacyFormRoundTripAndVersionCheck)
{
    CSDoc written;
    written.setObjectCounter(100001);
    CMemFile memory;
    {
        CSArchive archive(&memory, CArchive::store);
        ASSERT_EQ(written.serializeDocument(archive, 0), Status::Ok);
        // Closing the archive pushes its buffer into the memory file. The length taken below would
        // otherwise be too short.
        archive.Close();
    }
    const ULONGLONG length = memory.GetLength();
    // Version, three 4-byte fields and one more 2-byte field make 16 bytes.
    ASSERT_EQ(length, 2u + 4 + 4 + 4 + 2);
    memory.SeekToBegin();
    uint8_t version[2] = {};
    ASSERT_EQ(memory.Read(version, 2), 2u);
    // This form is little-endian, unlike the record above: 0x500 is stored as 00 05.
    EXPECT_EQ(version[0] | (version[1] << 8), 0x500);

    memory.SeekToBegin();
    {
        CSDoc read;
        CSArchive archive(&memory, CArchive::load);
        ASSERT_EQ(read.serializeDocument(archive, 0), Status::Ok);
        EXPECT_EQ(read.getObjectCounter(), 1u);
        EXPECT_EQ(read.getModifiedTime(), secondsOf(FirstMoment));
        EXPECT_EQ(read.getSubDocumentCount(), 0);
    }

    // Any other version word is refused.
    memory.SeekToBegin();
    // Read low byte first, these two bytes are 0x501. Only they are overwritten and the rest of
    // the stored document stays valid, so the refusal can only come from the version check.
    const uint8_t other[2] = {0x01, 0x05};
    memory.Write(other, 2);
    // Writing moved the position past the version word, so the file has to be rewound before the
    // load.
    memory.SeekToBegin();
    CSDoc refused;
    CSArchive archive(&memory, CArchive::load);
    EXPECT_EQ(refused.serializeDocument(archive, 0), Status::BadVersion);
}

TEST_F(DocumentTest, BroadcastReachesTheViewsAndTheParentOnly)
{
    // Views outlive the documents they show.
    RecordingView topViewObject, childViewObject, grandchildViewObject, senderViewObject;
    RecordingView* topView = &topViewObject;
    RecordingView* childView = &childViewObject;
    RecordingView* grandchildView = &grandchildViewObject;
    RecordingView* senderView = &senderViewObject;
    CSDoc top;
    CSDoc* child = top.createSubDocument(0);
    CSDoc* grandchild = child->createSubDocument(0);
    top.AddView(topView);
    child->AddView(childView);
    grandchild->AddView(grandchildView);
    grandchild->AddView(senderView);

    CSChangeData record;
    record.setFlag(5);
    // The document's own views get the hint and the very record passed in, except for the view
    // named as sender. The parent's views get a wrapped form, which also keeps the original
    // sender.
    grandchild->fireChange(senderView, 1017, &record);
    ASSERT_EQ(grandchildView->updates.size(), 1u);
    EXPECT_EQ(grandchildView->updates[0].hint, 1017);
    EXPECT_EQ(grandchildView->updates[0].sender, senderView);
    EXPECT_EQ(grandchildView->updates[0].record, &record);
    EXPECT_TRUE(senderView->updates.empty());
    // The parent hears hint 3 with the child's hint, record and flag inside.
    ASSERT_EQ(childView->updates.size(), 1u);
    const HeardUpdate& heard = childView->updates[0];
    EXPECT_EQ(heard.hint, 3);
    EXPECT_EQ(heard.sender, senderView);
    ASSERT_TRUE(heard.childChange);
    EXPECT_EQ(heard.childHint, 1017);
    EXPECT_EQ(heard.childRecord, &record);
    EXPECT_EQ(heard.flag, 5);
    // The grandparent is not told.
    EXPECT_TRUE(topView->updates.empty());

    // Without a record a default one (flag 0) is made.
    grandchild->fireChange(nullptr, 1020, nullptr);
    // A null sender excludes no view, but senderView's list is not checked from here on.
    ASSERT_EQ(grandchildView->updates.size(), 2u);
    EXPECT_TRUE(grandchildView->updates[1].hadRecord);
    EXPECT_FALSE(grandchildView->updates[1].childChange);
    EXPECT_EQ(grandchildView->updates[1].flag, 0);
    ASSERT_EQ(childView->updates.size(), 2u);
    EXPECT_EQ(childView->updates[1].hint, 3);
    EXPECT_EQ(childView->updates[1].childHint, 1020);

    // While suspended nothing is sent.
    grandchild->setChangesSuspended(true);
    // Suspension stops both routes at the source: the document's own views and the message to its
    // parent. The counts stay at 2 from the broadcast before.
    grandchild->fireChange(nullptr, 1030, &record);
    EXPECT_EQ(grandchildView->updates.size(), 2u);
    EXPECT_EQ(childView->updates.size(), 2u);
    grandchild->setChangesSuspended(false);

    // A top-level document has no parent to tell.
    top.fireChange(nullptr, 1005, &record);
    ASSERT_EQ(topView->updates.size(), 1u);
    EXPECT_EQ(topView->updates[0].hint, 1005);
}

// A document whose view updates are suppressed tells neither its views nor
// its parent's; its parent still tells its own.
TEST_F(DocumentTest, SuppressedViewUpdatesGoNeitherToTheViewsNorToTheParent)
{
    RecordingView topViewObject, childViewObject;
    RecordingView* topView = &topViewObject;
    RecordingView* childView = &childViewObject;
    CSDoc top;
    CSDoc* child = top.createSubDocument(0);
    top.AddView(topView);
    child->AddView(childView);
    EXPECT_EQ(child->getSuppressViewUpdates(), 0);
    CSChangeData record;

    child->setSuppressViewUpdates(1);
    child->fireChange(nullptr, 1040, &record);
    EXPECT_TRUE(childView->updates.empty());
    EXPECT_TRUE(topView->updates.empty());
    // The suppression belongs to the child alone, so the parent still reaches its own view with
    // its own change.
    top.fireChange(nullptr, 1041, &record);
    ASSERT_EQ(topView->updates.size(), 1u) << "the parent's own change is its own";

    child->setSuppressViewUpdates(0);
    child->fireChange(nullptr, 1043, &record);
    ASSERT_EQ(childView->updates.size(), 1u);
    EXPECT_EQ(childView->updates[0].hint, 1043);
    // The first entry is the parent's own hint 1041 and the second is the child's 1043 in wrapped
    // form. Nothing of 1040 was kept for later delivery once the suppression ended.
    ASSERT_EQ(topView->updates.size(), 2u);
    EXPECT_EQ(topView->updates[1].childHint, 1043);
}

TEST_F(DocumentTest, BroadcastToSubDocumentsUsesTheSameArguments)
{
    RecordingView topViewObject, firstViewObject, secondViewObject, grandchildViewObject;
    RecordingView* topView = &topViewObject;
    RecordingView* firstView = &firstViewObject;
    RecordingView* secondView = &secondViewObject;
    RecordingView* grandchildView = &grandchildViewObject;
    CSDoc top;
    CSDoc* first = top.createSubDocument(0);
    CSDoc* second = top.createSubDocument(0);
    CSDoc* grandchild = first->createSubDocument(0);
    top.AddView(topView);
    first->AddView(firstView);
    second->AddView(secondView);
    grandchild->AddView(grandchildView);
    CSChangeData record;
    record.setFlag(2);
    // Going down, hint, record and sender are passed unchanged, whereas going up they are wrapped.
    // The call reaches direct sub-documents only, so neither the grandchild's view nor this
    // document's own view hears it.
    top.fireChangeToSubDocuments(topView, 1072, &record);
    for (RecordingView* view : {firstView, secondView}) {
        ASSERT_EQ(view->updates.size(), 1u);
        EXPECT_EQ(view->updates[0].hint, 1072);
        EXPECT_EQ(view->updates[0].record, &record);
        EXPECT_EQ(view->updates[0].sender, topView);
    }
    EXPECT_TRUE(topView->updates.empty());
    EXPECT_TRUE(grandchildView->updates.empty());
}

TEST_F(DocumentTest, LockingASubDocumentLocksEveryAncestor)
{
    CSDoc top;
    CSDoc* child = top.createSubDocument(0);
    CSDoc* grandchild = child->createSubDocument(0);
    // The counts are compared with these starting values, in the order top, child, grandchild, so
    // the test does not depend on what a new document begins with.
    const LONG before[] = {top.m_dwRef, child->m_dwRef, grandchild->m_dwRef};
    grandchild->lock();
    grandchild->lock();
    EXPECT_EQ(top.m_dwRef, before[0] + 2);
    EXPECT_EQ(child->m_dwRef, before[1] + 2);
    EXPECT_EQ(grandchild->m_dwRef, before[2] + 2);
    // Locking travels upwards only. The child's lock brings the top-level document to three above
    // its start while the grandchild stays at two.
    child->lock();
    EXPECT_EQ(top.m_dwRef, before[0] + 3);
    EXPECT_EQ(grandchild->m_dwRef, before[2] + 2);
    // Each unlock takes back one reference along the same path, so every lock needs an unlock on
    // the same document or the ancestors' counts stay too high.
    child->unlock();
    grandchild->unlock();
    grandchild->unlock();
    EXPECT_EQ(top.m_dwRef, before[0]);
    EXPECT_EQ(child->m_dwRef, before[1]);
    EXPECT_EQ(grandchild->m_dwRef, before[2]);
}

TEST_F(DocumentTest, AutomationReferenceKeepsTheTreeAlive)
{
    int deleted = 0;
    // The document is made with new because it deletes itself when its last reference goes.
    auto* top = new TrackedDoc(&deleted);
    CSDoc* child = top->createSubDocument(0);
    child->lock();
    // Closing the top-level document while a client holds a sub-document
    // keeps both.
    top->OnCloseDocument();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(top->getSubDocumentCount(), 1);
    // The client's release lets the tree go.
    child->unlock();
    EXPECT_EQ(deleted, 2);
}

TEST_F(DocumentTest, TheLastUnlockOfATopLevelDocumentDeletesItOnce)
{
    int deleted = 0;
    auto* top = new TrackedDoc(&deleted);
    // A new document already carries one reference, so this lock and the unlock after it bring the
    // count up by one and back without reaching zero.
    top->lock();
    top->unlock();
    EXPECT_EQ(deleted, 0);
    // The creator's reference, dropped through unlock, is the last: the
    // final release deletes the document, and unlock must not read it after.
    top->unlock();
    EXPECT_EQ(deleted, 1);
}

TEST_F(DocumentTest, RemovedSubDocumentThatIsHeldLivesUntilItsLastUnlock)
{
    int deleted = 0;
    TrackedDoc top(&deleted);
    CSDoc* held = top.createSubDocument(0);
    CSDoc* free = top.createSubDocument(0);
    int viewsDestroyed = 0;
    held->AddView(new RecordingView(&viewsDestroyed));
    free->AddView(new RecordingView(&viewsDestroyed));
    held->lock();
    CSDoc other;
    // A document that belongs to another tree is refused just like a null pointer, and neither
    // call changes this tree.
    EXPECT_FALSE(top.removeSubDocument(other.createSubDocument(0)));
    EXPECT_FALSE(top.removeSubDocument(nullptr));
    EXPECT_TRUE(top.removeSubDocument(free));
    EXPECT_EQ(deleted, 1);
    // Removal destroys the views at once but leaves the locked document alive, so the deletion
    // count stays at the 1 from `free`.
    EXPECT_TRUE(top.removeSubDocument(held));
    EXPECT_EQ(viewsDestroyed, 2);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(top.getSubDocumentCount(), 0);
    // The parent no longer owns the removed document, so it now has to delete itself at its last
    // unlock.
    EXPECT_TRUE(held->m_bAutoDelete);
    const LONG topBefore = top.m_dwRef;
    held->unlock();
    EXPECT_EQ(deleted, 2);
    // The earlier lock also raised the former parent's count, and the last unlock takes that back.
    // The removed document still reaches its former parent then, so the parent has to outlive it.
    EXPECT_EQ(top.m_dwRef, topBefore - 1);
}

TEST_F(DocumentTest, HoldKeepsTheDocumentUntilReleased)
{
    int deleted = 0;
    auto* document = new TrackedDoc(&deleted);
    // Holds are counted, and automatic deletion stays off until the count is back at zero: the
    // first release leaves one hold and the second finds no views and deletes the document.
    document->hold();
    document->hold();
    EXPECT_FALSE(document->m_bAutoDelete);
    EXPECT_EQ(document->getHoldCount(), 2);
    // The framework's close of an unheld document would delete it.
    document->OnChangedViewList();
    EXPECT_EQ(deleted, 0);
    document->release();
    EXPECT_EQ(deleted, 0);
    EXPECT_FALSE(document->m_bAutoDelete);
    document->release();
    EXPECT_EQ(deleted, 1);
}

TEST_F(DocumentTest, HeldDocumentWithViewsWaitsForThem)
{
    int deleted = 0;
    auto* document = new TrackedDoc(&deleted);
    auto* view = new RecordingView;
    document->AddView(view);
    document->hold();
    // The last release turns automatic deletion back on but does not delete, because a view is
    // still attached.
    document->release();
    EXPECT_EQ(deleted, 0);
    EXPECT_TRUE(document->m_bAutoDelete);
    // Removing the last view makes the document delete itself, so it must not be touched after
    // this call. The view is only detached and still has to be deleted by the test.
    document->RemoveView(view);
    delete view;
    EXPECT_EQ(deleted, 1);
}

TEST_F(DocumentTest, ReleaseContentsDropsTheTree)
{
    int deleted = 0;
    TrackedDoc top(&deleted);
    // The document lives on the stack, so it must not delete itself.
    top.m_bAutoDelete = FALSE;
    // Three sub-documents on two levels are made, which accounts for the 3 deletions expected
    // later. The top-level document itself is not among them.
    top.createSubDocument(0)->createSubDocument(0);
    top.createSubDocument(0);
    ASSERT_TRUE(top.newSummaryInfo());
    int counter = 0;
    ASSERT_EQ(top.executeCommand(new CountingCommand(&top, &counter)), Status::Ok);
    top.releaseContents();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(top.getSubDocumentCount(), 0);
    EXPECT_EQ(top.getSummaryInfo(), nullptr);
    EXPECT_TRUE(top.m_bAutoDelete);
    EXPECT_EQ(top.getCommandHistory().getCommandCount(), 0);
    // releaseContents has turned automatic deletion on again, so it is switched off once more
    // before the stack object is destroyed.
    top.m_bAutoDelete = FALSE;
}

TEST_F(DocumentTest, CommandsOfSubDocumentsLandInTheTopLevelHistory)
{
    CSDoc top;
    CSDoc* child = top.createSubDocument(0);
    int counter = 0;
    ASSERT_EQ(child->executeCommand(new CountingCommand(child, &counter)), Status::Ok);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(top.getCommandHistory().getCommandCount(), 1);
    // The addresses are compared: a sub-document answers with the top-level history itself and not
    // with one of its own.
    EXPECT_EQ(&child->getCommandHistory(), &top.getCommandHistory());
    CString name;
    EXPECT_TRUE(top.getUndoCommandName(name));
    // CountingCommand sets no name, so this is the base command's default.
    EXPECT_EQ(name, CString(u"Command"));
    ASSERT_EQ(top.undoCommand(), Status::Ok);
    EXPECT_EQ(counter, 0);
    // The command was undone through the top-level document and is redone through the child, which
    // works because both use the one history.
    ASSERT_EQ(child->redoCommand(), Status::Ok);
    EXPECT_EQ(counter, 1);
    child->clearCommandHistory();
    EXPECT_EQ(top.getCommandHistory().getCommandCount(), 0);
    EXPECT_FALSE(top.getUndoCommandName(name));
}

TEST_F(DocumentTest, ErrorsGoUpToTheTopLevelDocument)
{
    ReportingDoc top;
    CSDoc* child = top.createSubDocument(0);
    CSDoc* grandchild = child->createSubDocument(0);
    // The intermediate child is a plain document and only passes the status on. Both the answer
    // and the handled flag come from ReportingDoc at the top.
    EXPECT_TRUE(grandchild->reportError(14594));
    uint16_t handled = 0;
    EXPECT_TRUE(grandchild->handleError(14540, handled));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(top.reported, (std::vector<uint32_t>{14594}));
    EXPECT_EQ(top.handledStatuses, (std::vector<uint32_t>{14540}));
    CSDoc alone;
    // A start value other than 0 or 1 shows that the base handler really clears the flag when
    // there is nobody to handle the status.
    handled = 7;
    EXPECT_FALSE(alone.handleError(14540, handled));
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(alone.reportError(14540));
}

TEST_F(DocumentTest, ValidFileNames)
{
    CMultiDocTemplate documents(0, RUNTIME_CLASS(CSDoc), nullptr, nullptr);
    // The string's parts are separated by line breaks, and the fifth one, .rpt, is the extension
    // that makeValidFileName adds.
    documents.m_strDocStrings = u"\nReport\nReport\nReports (*.rpt)\n.rpt\nLumora.Report\nReport";
    struct Case {
        const char16_t* path;
        const char16_t* title;
        BOOL forSaving;
        const char16_t* expected;
    };
    // A path wins whatever the purpose. Without one, the name stays empty unless it is for saving.
    // Then the title is cut at its first forbidden character and the extension is added if it is
    // not there: "Sales: Q1" becomes "Sales" and then "Sales.rpt". "My*Report.rpt" loses its
    // extension in the cut and gets it back. A title that begins with a quotation mark leaves just
    // ".rpt".
    const Case cases[] = {
        {u"/r/sales.rpt", u"ignored", TRUE, u"/r/sales.rpt"},
        {u"/r/sales.rpt", u"ignored", FALSE, u"/r/sales.rpt"},
        {u"", u"Sales", FALSE, u""},
        {u"", u"Sales", TRUE, u"Sales.rpt"},
        {u"", u"Sales: Q1", TRUE, u"Sales.rpt"},
        {u"", u"My*Report.rpt", TRUE, u"My.rpt"},
        {u"", u"Report1.rpt", TRUE, u"Report1.rpt"},
        {u"", u"a\\b", TRUE, u"a.rpt"},
        {u"", u"x/y", TRUE, u"x.rpt"},
        {u"", u"\"quoted\"", TRUE, u".rpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << CString(c.title).ToUtf8() << " " << CString(c.path).ToUtf8());
        CSDoc document;
        // The document needs its template here, since the extension comes from the template's
        // strings.
        documents.AddDocument(&document);
        if (*c.path)
            document.SetPathName(c.path, FALSE);
        else
            document.SetTitle(c.title);
        CString name;
        document.makeValidFileName(name, c.forSaving);
        EXPECT_EQ(name, CString(c.expected));
        // The document is a local that ends with this pass, while the template serves all cases.
        documents.RemoveDocument(&document);
    }
}

TEST_F(DocumentTest, FileFilterAndHooks)
{
    CSDoc document;
    CString filter;
    CSStringArray list;
    // The entry left in the list shows that getFileFilter empties it and does not append to it.
    ASSERT_TRUE(list.add(u"left over"));
    document.getFileFilter(filter, list);
    EXPECT_EQ(filter, CString(u"All Files|*.*|"));
    EXPECT_EQ(list.getSize(), 0);
    EXPECT_TRUE(document.setSavePreviewPicture(TRUE));
    EXPECT_EQ(document.getSavePreviewPicture(), 1);
    EXPECT_FALSE(document.querySaveChanges());
    EXPECT_FALSE(document.doSaveAs(u"/x.rpt", TRUE, 0));
    EXPECT_TRUE(document.initNew());
    EXPECT_TRUE(document.isCommandEnabled(CSDoc::ID_FILE_SAVE));
    EXPECT_TRUE(document.isCommandEnabled(CSDoc::ID_FILE_SAVE_AS));
    EXPECT_TRUE(document.isCommandEnabled(CSDoc::ID_FILE_CLOSE));
    EXPECT_FALSE(document.isCommandEnabled(0xE101));
}

TEST_F(DocumentTest, ReservingItemNumbers)
{
    struct Case {
        DWORD next;
        uint32_t reserved;
        DWORD expected;
    };
    // The next number becomes the larger of its old value and the reserved number plus one. From
    // 10, reserving 10 gives 11, while reserving 9 or 5 changes nothing.
    const Case cases[] = {{1, 5, 6}, {10, 5, 10}, {10, 10, 11}, {10, 9, 10}, {1, 0, 1}};
    for (const Case& c : cases) {
        CSDoc document;
        document.m_dwNextItemNumber = c.next;
        document.reserveItemNumber(c.reserved);
        EXPECT_EQ(document.m_dwNextItemNumber, c.expected) << c.next << " " << c.reserved;
    }
}

TEST_F(DocumentTest, ClosingViewsStopsAtTheFirstRefusal)
{
    struct Case {
        std::vector<bool> agreement;
        bool closed;
        int destroyed;
    };
    // The views are asked in the order they were added. With agreement, refusal, agreement, the
    // first is destroyed, the second stops the run and the third is not reached, which gives 1.
    // With no views the call succeeds.
    const Case cases[] = {
        {{true, true, true}, true, 3},
        {{true, false, true}, false, 1},
        {{false, true}, false, 0},
        {{}, true, 0},
    };
    for (const Case& c : cases) {
        int deleted = 0;
        auto* document = new TrackedDoc(&deleted);
        int destroyed = 0;
        for (bool agrees : c.agreement)
            document->AddView(new RecordingView(&destroyed, agrees));
        EXPECT_EQ(document->closeViews() != 0, c.closed);
        EXPECT_EQ(destroyed, c.destroyed);
        // Even when the last view has gone, closeViews does not let the document delete itself,
        // and the check after this one shows that automatic deletion is on again afterwards.
        EXPECT_EQ(deleted, 0);
        EXPECT_TRUE(document->m_bAutoDelete);
        // With automatic deletion off, OnCloseDocument leaves the document in place and the
        // explicit delete below is the only one.
        document->m_bAutoDelete = FALSE;
        document->OnCloseDocument();
        delete document;
    }
}

TEST_F(DocumentTest, ConnectionPointContainerAnswersOnceInitialised)
{
    CSDoc top;
    CSDoc* child = top.createSubDocument(0);
    // The interface is not offered until initConnectionPoints has been given a map.
    EXPECT_EQ(child->GetInterface(IID_IConnectionPointContainer), nullptr);
    CSConnectionMap map;
    child->initConnectionPoints(&map);
    void* part = child->GetInterface(IID_IConnectionPointContainer);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part, static_cast<IConnectionPointContainer*>(&child->getConnectionPointContainer()));
    EXPECT_EQ(child->getConnectionPointContainer().getOwner(), child);

    const LONG topBefore = top.m_dwRef;
    const LONG childBefore = child->m_dwRef;
    void* object = nullptr;
    // A successful query adds a reference to the document and thereby to its parent. The caller
    // gives it back through unlock.
    ASSERT_EQ(child->queryInterfaceAndActivate(IID_IConnectionPointContainer, &object), S_OK);
    EXPECT_EQ(object, part);
    EXPECT_EQ(top.m_dwRef, topBefore + 1);
    EXPECT_EQ(child->m_dwRef, childBefore + 1);
    child->unlock();
    EXPECT_EQ(top.m_dwRef, topBefore);

    EXPECT_EQ(child->getInterfaceAndLock(IID_IConnectionPointContainer, TRUE), part);
    EXPECT_EQ(top.m_dwRef, topBefore + 1);
    child->unlock();
    // With FALSE the same pointer comes back without a reference, so no unlock may follow.
    EXPECT_EQ(child->getInterfaceAndLock(IID_IConnectionPointContainer, FALSE), part);
    EXPECT_EQ(top.m_dwRef, topBefore);
    // A failed query must leave the counts alone, because a caller that gets an error has nothing
    // to release.
    EXPECT_EQ(child->queryInterfaceAndActivate(IID_IStorage, &object), E_NOINTERFACE);
    EXPECT_EQ(top.m_dwRef, topBefore);
}

TEST_F(DocumentTest, DispatchWithoutAnInterfaceFails)
{
    CSDoc document;
    EXPECT_EQ(document.getDispatchIID(), GUID_NULL);
    OLECHAR name[] = u"Title";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(document.getIDsOfNames(GUID_NULL, names, 1, 0, &id), E_FAIL);
    EXPECT_EQ(document.invoke(1, GUID_NULL, 0, 0, nullptr, nullptr, nullptr, nullptr), E_FAIL);
    // GetIDispatch has nothing to give until automation is enabled. FALSE asks for the pointer
    // without an added reference, so the test does not release it.
    document.EnableAutomation();
    IDispatch* dispatch = document.GetIDispatch(FALSE);
    ASSERT_NE(dispatch, nullptr);
    ITypeInfo* typeInfo = nullptr;
    EXPECT_EQ(dispatch->GetTypeInfo(0, 0, &typeInfo), MakeHResult(0x8002802Bu));
    EXPECT_EQ(typeInfo, nullptr);
    EXPECT_EQ(dispatch->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), E_FAIL);
}

// The summary information's lists fail at each of their blocks in turn,
// until they can all be had.
TEST_F(DocumentTest, SummaryInformationThatCannotBeMadeIsMemoryFull)
{
    CSDoc document;
    // Starting with existing information shows that a failed attempt drops the old object as well,
    // so the pointer is null afterwards and not stale.
    ASSERT_TRUE(document.newSummaryInfo());
    int32_t allowed = 0;
    // Each pass allows one more block, so the failure moves through the allocations one by one.
    // The bound of 1000 only keeps the loop finite.
    for (; allowed < 1000; ++allowed) {
        SCOPED_TRACE("blocks allowed: " + std::to_string(allowed));
        // Clearing first makes sure the code read below comes from this attempt and not from an
        // earlier pass.
        ClearCurrentError();
        bool made = false;
        {
            // The limit covers this one call. It ends with the inner scope, before the checks
            // allocate memory of their own.
            const AfxBlockAllocationLimit limit(allowed);
            made = document.newSummaryInfo();
        }
        if (made)
            break;
        EXPECT_EQ(GetCurrentError().getCode(), Status::MemoryFull);
        EXPECT_EQ(document.getSummaryInfo(), nullptr);
    }
    // At least one attempt must have failed, otherwise the checks on the failure path would not
    // have run at all.
    EXPECT_GT(allowed, 0);
    ASSERT_NE(document.getSummaryInfo(), nullptr);
    CString revision;
    EXPECT_TRUE(document.getSummaryInfo()->getText(SummaryProperty::RevisionNumber, revision));
    EXPECT_EQ(revision, CString(u"0"));
}

TEST_F(DocumentTest, TitleAndCommentsComeFromTheSummaryInformation)
{
    CSDoc document;
    // The old text shows that the getter empties its output even when it returns FALSE for want of
    // summary information.
    CString text = u"stale";
    EXPECT_FALSE(document.getTitleProperty(text));
    EXPECT_TRUE(text.IsEmpty());
    ASSERT_TRUE(document.newSummaryInfo());
    ASSERT_TRUE(document.getSummaryInfo()->setTitle(u"Quarterly sales"));
    ASSERT_TRUE(document.getSummaryInfo()->setComments(u"Draft"));
    EXPECT_TRUE(document.getTitleProperty(text));
    EXPECT_EQ(text, CString(u"Quarterly sales"));
    EXPECT_TRUE(document.getCommentsProperty(text));
    EXPECT_EQ(text, CString(u"Draft"));
}

namespace doctest {
namespace {

// A temporary folder where no file can be made: the status says why and
// the message names the folder.
TEST_F(DocumentTest, ANewDocumentWithoutAUsableTemporaryFolderNamesIt)
{
    // No ordinary file can be created under /proc, so making the temporary file fails without the
    // test having to change any permissions.
    const ScopedEnvironment unusable{"TMPDIR", "/proc"};
    CSDoc document;
    EXPECT_FALSE(document.OnNewDocument());
    const CSErrorInfoRef error = GetCurrentError();
    EXPECT_EQ(error.getCode(), Status::InvalidDirectory);
    // The reference may hold no error object, so this stops the test before the detail is read
    // through it.
    ASSERT_NE(error.get(), nullptr);
    EXPECT_EQ(error.get()->getDetail(), CString(u"cannot make a temporary file in the folder /proc"));
}

} // namespace
} // namespace doctest

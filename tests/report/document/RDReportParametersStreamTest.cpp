// The report parameters stream in a report's compound file: what is
// written, how older and damaged streams read, and the clean-up before a
// save.
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/storage/StorageApi.h"
#include "report/document/RDReportParametersStream.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/ViewStateDoubles.h"

#include <string>
#include <vector>

using namespace reporttest;

namespace {

// STGM_CREATE replaces an element of the same name, which lets the helpers write the stream again
// for each case. Streams inside a compound file have to be opened with exclusive sharing.
constexpr DWORD createExclusive = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr const char16_t* streamName = u"ReportParametersStream 0l";

// A plain copy of the values the tests compare, so a result stays valid after the view states it
// came from are gone.
struct SavedSet {
    uint16_t id;
    std::u16string name;
};

std::vector<SavedSet> statesOf(const VSViewStateController* controller)
{
    std::vector<SavedSet> sets;
    // The null check stands in the loop condition, so a host without a controller yields an empty
    // list. The cast below relies on the sets being TestParameterSet objects.
    for (int32_t i = 0; controller && i < controller->getViewStateCount(); ++i) {
        const auto* set = static_cast<const TestParameterSet*>(controller->getViewState(i)->getReportParameters());
        sets.push_back({set->id, std::u16string(set->name.GetString())});
    }
    return sets;
}

// Lets std::vector compare its elements. It is found through the namespace of SavedSet, so it has
// to stay in the same namespace as the type.
bool operator==(const SavedSet& a, const SavedSet& b)
{
    return a.id == b.id && a.name == b.name;
}

class ParametersStreamTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_path = m_folder.path() / "report.lmr";
        IStorage* root = nullptr;
        ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(m_path.string()), createExclusive, 0, &root), S_OK);
        // The document takes over the reference to the storage. A test that releases it early must
        // also set this member to null, or the document would be left with a dangling pointer.
        m_report.document->m_lpRootStg = root;
    }

    IStorage* root() const { return m_report.document->m_lpRootStg; }

    // Any failure to open counts as absence. The stream is released at once, since an exclusive
    // open left standing would block the next one.
    bool streamExists() const
    {
        IStream* stream = nullptr;
        if (FAILED(root()->OpenStream(streamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
            return false;
        stream->Release();
        return true;
    }

    // Returns no bytes both for an absent stream and for an empty one; streamExists tells the two
    // apart.
    Bytes streamBytes() const
    {
        CSOleStreamFile file;
        if (!file.openStream(root(), streamName, STGM_READ | STGM_SHARE_EXCLUSIVE))
            return {};
        Bytes bytes(file.getLength());
        uint32_t read = 0;
        EXPECT_EQ(file.read(bytes.data(), static_cast<uint32_t>(bytes.size()), read), Status::Ok);
        bytes.resize(read);
        return bytes;
    }

    void replaceStream(const Bytes& bytes)
    {
        CSOleStreamFile file;
        ASSERT_TRUE(file.createStream(root(), streamName, createExclusive));
        // With no bytes the stream still exists at length zero, which is a different case from an
        // absent stream: reading the one fails, reading the other succeeds.
        if (!bytes.empty()) {
            ASSERT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        }
        ASSERT_EQ(file.close(), Status::Ok);
    }

    // Writes a stream by hand: record 303 with `first` and, when asked, the
    // second count, then the sets, then record 304.
    void writeHandMadeStream(uint16_t first, bool withSecond, uint16_t second, const std::vector<SavedSet>& sets,
        bool withEnd = true)
    {
        auto file = std::make_unique<CSOleStreamFile>();
        ASSERT_TRUE(file->createStream(root(), streamName, createExclusive));
        // The archive receives a heap-allocated file and, with the next call, closes it when it
        // goes. That must have happened by the time this helper returns, because the stream is
        // opened exclusively and the tests open it again straight away.
        RDReportFileArchive archive(file.release());
        archive.setCloseFileOnDestroy(true);
        archive.setDocument(&m_report.document->getArchiveState());
        ASSERT_EQ(archive.writeHeader(), Status::Ok);
        ASSERT_EQ(archive.beginRecord(RDReportParametersStream::CountsTag, 0x700, 1), Status::Ok);
        ASSERT_EQ(archive.writeWord(first), Status::Ok);
        // Without the second word the counts record is 2 bytes long instead of 4, the older form
        // that the reader must still accept.
        if (withSecond) {
            ASSERT_EQ(archive.writeWord(second), Status::Ok);
        }
        ASSERT_EQ(archive.endRecord(), Status::Ok);
        for (const SavedSet& saved : sets) {
            TestParameterSet set(m_report.document, saved.id, CString(saved.name.c_str()));
            ASSERT_EQ(set.store(archive), Status::Ok);
        }
        if (withEnd) {
            ASSERT_EQ(archive.beginRecord(RDReportParametersStream::EndTag, 0x700, 0), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        }
        // The compressed data has to be finished before the flush, so that its last bytes reach
        // the stream too.
        ASSERT_EQ(archive.finishCompressedWrite(), Status::Ok);
        ASSERT_EQ(archive.flush(), Status::Ok);
    }

    std::filesystem::path m_path;
    TestReport m_report;
    // The members from here on depend on those above: the services and the stream are given
    // m_report's document, and the stream also refers to m_host. Members are built in the order of
    // declaration, so they must not be moved up.
    ScopedParameterSetServices m_services{m_report.document};
    TestHost m_host;
    RDReportParametersStream m_stream{*m_report.document, m_host};
};

TEST_F(ParametersStreamTest, WritesTheSetsOfQualifyingViewStatesAndReadsThemBackIntoViewStates)
{
    // A set is written when its state is complete, or when it has data and is not marked as not to
    // be saved. A state with separate data must also have a view that attaches, and it alone is
    // asked to ensure its data source, once, even if it is then left out.
    struct Case {
        const char16_t* name;
        bool complete;
        bool data;
        bool notToBeSaved;
        bool separateData;
        bool viewAttaches;
        bool written;
        int ensureDataSourceCalls;
    };
    const Case cases[] = {
        {u"complete", true, false, false, false, false, true, 0},
        {u"complete, marked", true, true, true, false, false, true, 0},
        {u"data", false, true, false, false, false, true, 0},
        {u"data, marked", false, true, true, false, false, false, 0},
        {u"neither", false, false, false, false, true, false, 0},
        {u"separate, attaches", true, false, false, true, true, true, 1},
        {u"separate, detached", true, false, false, true, false, false, 1},
        {u"separate, data, attaches", false, true, false, true, true, true, 1},
    };
    std::vector<TestViewState*> states;
    std::vector<SavedSet> expected;
    // The ids run 3, 5, 7 and so on up to 17, and those written are 3, 5, 7, 13 and 17. The gaps
    // show that reading keeps the stored ids and does not count afresh.
    uint16_t id = 3;
    for (const Case& c : cases) {
        TestViewState* state = m_host.addState(m_report.document, id, c.name);
        state->complete = c.complete;
        state->data = c.data;
        state->viewAttaches = c.viewAttaches;
        static_cast<TestParameterSet*>(state->getReportParameters())->notToBeSaved = c.notToBeSaved;
        if (c.separateData)
            m_host.separateDataStates.insert(state);
        states.push_back(state);
        if (c.written)
            expected.push_back({id, c.name});
        id += 2;
    }

    ASSERT_EQ(m_stream.write(RDReportParametersStream::DefaultFormat), Status::Ok);
    ASSERT_TRUE(streamExists());
    for (size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i]->ensureDataSourceCalls, cases[i].ensureDataSourceCalls) << CString(cases[i].name).ToUtf8();
    }
    // The new stream has to be committed and the storage released before the same file can be
    // opened exclusively a second time.
    ASSERT_EQ(root()->Commit(STGC_DEFAULT), S_OK);

    // A second document opens the same compound file and reads the stream.
    root()->Release();
    m_report.document->m_lpRootStg = nullptr;
    TestReport reopened;
    // The loader makes its sets for this static document, so it must name the reopened one before
    // the stream is read.
    TestParameterSet::loadDocument = reopened.document;
    ASSERT_EQ(StgOpenStorage(CString::FromUtf8(m_path.string()), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                  nullptr, 0, &reopened.document->m_lpRootStg),
        S_OK);
    TestHost host;
    RDReportParametersStream stream(*reopened.document, host);
    ASSERT_EQ(stream.read(RDReportParametersStream::DefaultFormat), Status::Ok);
    EXPECT_EQ(statesOf(host.controller.get()), expected);
    for (int32_t i = 0; i < host.controller->getViewStateCount(); ++i) {
        EXPECT_EQ(host.controller->getViewState(i)->getDocument(), reopened.document);
    }
    // Ids read back keep the counter above them.
    EXPECT_EQ(host.controller->getIdCounter(), expected.back().id + 1);
    IStream* gone = nullptr;
    // A successful read also removes the stream from the storage.
    EXPECT_EQ(reopened.document->m_lpRootStg->OpenStream(streamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                  &gone),
        STG_E_FILENOTFOUND);
}

TEST_F(ParametersStreamTest, WithoutQualifyingViewStatesBothCountsAreZeroAndTheEndRecordFollows)
{
    struct Case {
        const char* what;
        bool withController;
    };
    // The case without a controller has to come first: both share m_host, and the state added for
    // the second case stays there.
    for (const Case& c : {Case{"no controller", false}, Case{"only unqualified states", true}}) {
        SCOPED_TRACE(c.what);
        if (c.withController)
            m_host.addState(m_report.document, 1, u"incomplete");
        ASSERT_EQ(m_stream.write(0x1001), Status::Ok);

        auto file = std::make_unique<CSOleStreamFile>();
        ASSERT_TRUE(file->openStream(root(), streamName, STGM_READ | STGM_SHARE_EXCLUSIVE));
        RDReportFileArchive archive(file.release());
        archive.setCloseFileOnDestroy(true);
        archive.setDocument(&m_report.document->getArchiveState());
        ASSERT_EQ(archive.readHeader(), Status::Ok);
        // findRecord takes the version and the length by reference and may change them, which is
        // why the version is set again before the second search.
        uint16_t version = 0x700;
        uint32_t length = 0;
        ASSERT_EQ(archive.findRecord(303, version, 304, length), Status::Ok);
        // Two words of 2 bytes each: the second count is written even when both are zero.
        EXPECT_EQ(length, 4u);
        // Starts from a value other than zero, so a read that left the variable untouched could
        // not pass for a stored zero.
        uint16_t first = 0xAAAA;
        uint16_t second = 0xAAAA;
        ASSERT_EQ(archive.readWord(first), Status::Ok);
        ASSERT_EQ(archive.readWord(second), Status::Ok);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
        ASSERT_EQ(archive.endRecordRead(), Status::Ok);
        version = 0x700;
        ASSERT_EQ(archive.findRecord(304, version, 304, length), Status::Ok);
        EXPECT_EQ(length, 0u);
        ASSERT_EQ(archive.endRecordRead(), Status::Ok);
        EXPECT_EQ(archive.endCompressedRead(), Status::Ok);
    }
}

TEST_F(ParametersStreamTest, OlderAndLaterFormsOfTheCountsRecordLoadEverySet)
{
    struct Case {
        const char* what;
        uint16_t first;
        bool withSecond;
        uint16_t second;
    };
    // The first count covers the first group of sets and the second those that follow. With 1 and
    // 1 the stream holds id 10, "set a", and id 11, "set b", and both must come back in that
    // order.
    const Case cases[] = {
        {"no second count", 2, false, 0},
        {"second count 0", 2, true, 0},
        {"both groups", 1, true, 1},
        {"only the second group", 0, true, 2},
        {"no sets", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<SavedSet> sets;
        for (uint16_t i = 0; i < c.first + c.second; ++i)
            sets.push_back({static_cast<uint16_t>(10 + i), u"set " + std::u16string(1, char16_t(u'a' + i))});
        writeHandMadeStream(c.first, c.withSecond, c.second, sets);
        // A new host for each case, since the sets read are added to its controller and those of
        // an earlier case would spoil the comparison.
        TestHost host;
        RDReportParametersStream stream(*m_report.document, host);
        ASSERT_EQ(stream.read(0x1001), Status::Ok);
        EXPECT_EQ(statesOf(host.controller.get()), sets);
        EXPECT_FALSE(streamExists());
    }
}

TEST_F(ParametersStreamTest, AnAbsentStreamIsNotAnErrorAndASubDocumentHasNone)
{
    ASSERT_EQ(m_stream.read(0x1001), Status::Ok);
    // A report without the stream is left as it was: reading does not even create a controller.
    EXPECT_EQ(m_host.controller, nullptr);
    ASSERT_EQ(m_stream.readLegacy(), Status::Ok);
    EXPECT_EQ(m_host.controller, nullptr);

    auto* sub = new RDReportDocument(m_report.document, 0);
    TestHost host;
    // The state is complete and would be written for a top-level document, so the missing stream
    // below is due to the document being a subreport's.
    host.addState(sub, 1, u"sub")->complete = true;
    RDReportParametersStream stream(*sub, host);
    EXPECT_EQ(stream.write(0x1001), Status::Ok);
    EXPECT_FALSE(streamExists());
    // Now the main report has a stream. The sub-document must neither load the set from it, so its
    // count stays 1, nor remove it as a normal read would.
    writeHandMadeStream(1, true, 0, {{4, u"main"}});
    EXPECT_EQ(stream.read(0x1001), Status::Ok);
    EXPECT_EQ(host.controller->getViewStateCount(), 1);
    EXPECT_TRUE(streamExists());
}

TEST_F(ParametersStreamTest, AStreamThatCannotBeCreatedOrWrittenIsAStoreFailureAndLeavesNoStream)
{
    // The first set stores without trouble, so the failure of the second strikes when part of the
    // stream has already been written.
    m_host.addState(m_report.document, 1, u"first")->complete = true;
    TestViewState* failing = m_host.addState(m_report.document, 2, u"second");
    failing->complete = true;
    // A set whose store fails half-way through the stream.
    struct FailingSet : TestParameterSet {
        using TestParameterSet::TestParameterSet;
        // Records the error as well as returning it, so DiskFull can be found as the root cause
        // beneath the code that the stream itself reports.
        uint32_t store(CSRecordArchive&) override { return ReportError(Status::DiskFull); }
    };
    failing->set = std::make_unique<FailingSet>(m_report.document, 2, CString(u"second"));

    EXPECT_EQ(m_stream.write(0x1001), RDReportParametersStream::StoreFailed);
    EXPECT_EQ(currentErrorCode(), RDReportParametersStream::StoreFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::DiskFull);
    // The part already written is taken away again, so a later reader does not meet a cut stream.
    EXPECT_FALSE(streamExists());

    // Without this the error check at the end could be met by the code left over from the first
    // failure.
    ClearCurrentError();
    root()->Release();
    m_report.document->m_lpRootStg = nullptr;
    // With no root storage there is nowhere to create the stream, which gives the same code as a
    // failed write.
    EXPECT_EQ(m_stream.write(0x1001), RDReportParametersStream::StoreFailed);
    EXPECT_EQ(currentErrorCode(), RDReportParametersStream::StoreFailed);
}

TEST_F(ParametersStreamTest, ADamagedStreamIsALoadFailureAndIsKept)
{
    writeHandMadeStream(2, true, 0, {{1, u"first parameter set"}, {2, u"second parameter set"}});
    const Bytes good = streamBytes();
    // The damage below cuts to 6 bytes and changes the byte 8 places from the end, so the sound
    // stream has to be long enough for both positions to exist.
    ASSERT_GT(good.size(), 40u);

    struct Case {
        const char* what;
        // Takes the bytes by value, so every case damages a fresh copy of the sound stream and not
        // the result of the case before.
        std::function<Bytes(Bytes)> damage;
    };
    const Case cases[] = {
        {"empty", [](Bytes) { return Bytes(); }},
        {"only the header's first bytes", [](Bytes b) { b.resize(6); return b; }},
        {"cut in the body", [](Bytes b) { b.resize(b.size() / 2); return b; }},
        {"last byte missing", [](Bytes b) { b.pop_back(); return b; }},
        {"body byte flipped", [](Bytes b) { b[b.size() - 8] ^= 0x5A; return b; }},
        {"first byte flipped", [](Bytes b) { b[0] ^= 0xFF; return b; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replaceStream(c.damage(good));
        ClearCurrentError();
        TestHost host;
        RDReportParametersStream stream(*m_report.document, host);
        EXPECT_EQ(stream.read(0x1001), RDReportParametersStream::LoadFailed);
        EXPECT_EQ(currentErrorCode(), RDReportParametersStream::LoadFailed);
        // Unlike a successful read, a failed one leaves the stream in the storage.
        EXPECT_TRUE(streamExists());
    }

    // A stream whose counts promise more sets than it holds, or that lacks
    // its end record.
    const struct {
        const char* what;
        uint16_t first;
        uint16_t second;
        bool withEnd;
    } shortStreams[] = {{"too few sets", 3, 0, true}, {"second group missing", 2, 1, true}, {"no end", 2, 0, false}};
    for (const auto& c : shortStreams) {
        SCOPED_TRACE(c.what);
        // Each stream holds two sets. The first case promises 3 and the second 2 + 1, so the
        // reader runs out of sets; in the last the counts are right and just record 304 is absent.
        writeHandMadeStream(c.first, true, c.second, {{1, u"one"}, {2, u"two"}}, c.withEnd);
        TestHost host;
        RDReportParametersStream stream(*m_report.document, host);
        EXPECT_EQ(stream.read(0x1001), RDReportParametersStream::LoadFailed);
        EXPECT_TRUE(streamExists());
    }
}

TEST_F(ParametersStreamTest, WithoutAParameterSetLoaderTheStreamCannotBeRead)
{
    writeHandMadeStream(1, true, 0, {{1, u"one"}});
    // The stream is sound, so the failure can only come from the loaders taken away here.
    ReportParameterSet::setLoaders(nullptr, nullptr);
    EXPECT_EQ(m_stream.read(0x1001), RDReportParametersStream::LoadFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotSupported);
}

TEST_F(ParametersStreamTest, TheLegacyStreamReadsItsCountedSetsAndIsRemoved)
{
    struct Case {
        const char* what;
        uint16_t count;
        std::vector<SavedSet> sets;
        uint32_t expected;
    };
    const Case cases[] = {
        {"none", 0, {}, Status::Ok},
        {"two", 2, {{7, u"seven"}, {9, u"nine"}}, Status::Ok},
        {"count beyond the sets", 3, {{7, u"seven"}}, RDReportParametersStream::LoadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The block closes the file before readLegacy opens the same stream. The archive is
            // declared after the file and so is destroyed before it.
            CSOleStreamFile file;
            ASSERT_TRUE(file.createStream(root(), streamName, createExclusive));
            CSArchive archive(&file, CArchive::store);
            // The legacy form has neither a header nor records: a word with the count, then for
            // each set its id as a word and its name as a string.
            ASSERT_EQ(archive.writeWordSafe(c.count), Status::Ok);
            for (const SavedSet& set : c.sets) {
                ASSERT_EQ(archive.writeWordSafe(set.id), Status::Ok);
                ASSERT_EQ(archive.writeStringSafe(CString(set.name.c_str())), Status::Ok);
            }
            // Closing the archive writes out what it still buffers, so this has to happen while
            // the file is open.
            archive.Close();
        }
        TestHost host;
        RDReportParametersStream stream(*m_report.document, host);
        ASSERT_EQ(stream.readLegacy(), c.expected);
        if (c.expected == Status::Ok) {
            EXPECT_EQ(statesOf(host.controller.get()), c.sets);
            EXPECT_FALSE(streamExists());
        } else {
            // The count promises 3 sets and the stream holds one. That set is read without trouble
            // but must not be kept: a load that fails part-way leaves no controller behind.
            EXPECT_EQ(host.controller, nullptr);
            EXPECT_TRUE(streamExists());
        }
    }
}

TEST_F(ParametersStreamTest, CleanUpBeforeSavingRenumbersIdsThatReachedTheLimit)
{
    struct Case {
        const char* what;
        uint16_t counterId;
        uint16_t firstId;
        bool reset;
    };
    // A single id that is too high renumbers every set. With 5 and 0xFFF8 nothing changes, while 5
    // and 0xFFF9 become 0 and 1.
    const Case cases[] = {
        {"well below", 100, 5, false},
        {"counter just below", 0xFFF8, 5, false},
        {"counter at the limit", 0xFFF9, 5, true},
        {"a set at the limit", 6, 0xFFFA, true},
        {"a set without id", 6, ReportParameterSet::NoId, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHost host;
        // The order of adding matters: new ids are given in the order of the view states, so this
        // set gets 0 and the next one 1.
        host.addState(m_report.document, c.firstId, u"first");
        host.addState(m_report.document, c.counterId, u"second");
        RDReportParametersStream stream(*m_report.document, host);
        ASSERT_EQ(stream.cleanUpBeforeSaving(), Status::Ok);
        // The host is asked to prepare once in every case, also when no id has to change.
        EXPECT_EQ(host.prepareCalls, 1);
        const std::vector<SavedSet> expected = c.reset
            ? std::vector<SavedSet>{{0, u"first"}, {1, u"second"}}
            : std::vector<SavedSet>{{c.firstId, u"first"}, {c.counterId, u"second"}};
        EXPECT_EQ(statesOf(host.controller.get()), expected);
    }

    TestHost failing;
    failing.addState(m_report.document, 0xFFFA, u"first");
    failing.prepareStatus = Status::DiskFull;
    RDReportParametersStream stream(*m_report.document, failing);
    EXPECT_EQ(stream.cleanUpBeforeSaving(), Status::DiskFull);
    // The id is high enough to be renumbered, yet it stays: a failed preparation ends the clean-up
    // before any id is touched, and its status is returned unchanged.
    EXPECT_EQ(statesOf(failing.controller.get()), (std::vector<SavedSet>{{0xFFFA, u"first"}}));

    TestHost empty;
    RDReportParametersStream noController(*m_report.document, empty);
    // A report without a controller has no ids to look at, which counts as success.
    EXPECT_EQ(noController.cleanUpBeforeSaving(), Status::Ok);
}

} // namespace

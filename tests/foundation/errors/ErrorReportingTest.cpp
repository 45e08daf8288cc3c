/*
 * Drives the error reporting calls through the calling thread's current error: codes are reported
 * with their causes, turned from and into exceptions, exchanged with COM and shown in message
 * boxes. Most tests share a fixture that keeps a module alive to hold the current error, collects
 * message boxes in a headless sink, and leaves neither a current error nor a COM error object
 * behind. The tests outside the fixture cover record lifetime, the mapping of OLE results and the
 * behaviour when no module exists. That last case needs every module of an earlier test to be
 * gone.
 */
#include "foundation/errors/ErrorReporting.h"

#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ErrorInfo.h"
#include "platform/user/MessageBox.h"
#include "tests/foundation/errors/ErrorChainHelpers.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class ErrorReportingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old sink is kept so that TearDown can put it back before `m_sink` is destroyed with
        // the fixture; otherwise the global setting would point at a dead object.
        m_previousSink = SetHostMessageSink(&m_sink);
        ClearCurrentError();
    }
    void TearDown() override
    {
        ClearCurrentError();
        // GetErrorInfo takes the object off the thread and hands its reference to the caller, so
        // fetching and releasing it is what empties the slot for the next test. With nothing there
        // it returns S_FALSE.
        IErrorInfo* left = nullptr;
        if (GetErrorInfo(0, &left) == S_OK)
            left->Release();
        SetHostMessageSink(m_previousSink);
    }

    // Declared first, so it is made before the other members and destroyed after them. Without a
    // module the current error has nowhere to live.
    TestModule m_module;
    HeadlessMessageSink m_sink;
    IHostMessageSink* m_previousSink = nullptr;
};

// Replaces the record allocation with one that always fails, for one scope.
class FailingAllocations {
public:
    // The allocator is global, so the previous one must come back at the end of the scope or later
    // tests would fail to make records.
    FailingAllocations() : m_previous(SetErrorRecordAllocator(&fail)) {}
    ~FailingAllocations() { SetErrorRecordAllocator(m_previous); }

private:
    // Returns null as an allocation failure would, and takes no reference to the cause passed in.
    static CSErrorInfo* fail(uint32_t, CSErrorInfo*, const CString&) { return nullptr; }
    ErrorRecordAllocator m_previous;
};

// A named cause is compared with the head alone. FileNotFound lies deeper in the starting chain,
// so naming it pushes a second FileNotFound on top of EndOfFile and the chain grows from two
// records to four.
TEST_F(ErrorReportingTest, ReportingBuildsExtendsAndRestartsTheChain)
{
    struct Case {
        const char* name;
        uint32_t code;
        uint32_t causeCode;
        std::vector<uint32_t> expected;
    };
    // Each starts from the chain 14543 <- 14531 (head first).
    const Case cases[] = {
        {"cause 0 starts afresh", Status::InvalidReportSchema, 0, {Status::InvalidReportSchema}},
        {"cause is the head", Status::InvalidReportSchema, Status::EndOfFile,
         {Status::InvalidReportSchema, Status::EndOfFile, Status::FileNotFound}},
        {"cause is deeper than the head", Status::InvalidReportSchema, Status::FileNotFound,
         {Status::InvalidReportSchema, Status::FileNotFound, Status::EndOfFile, Status::FileNotFound}},
        {"cause is new", Status::InvalidReportSchema, Status::InvalidTlvRecord,
         {Status::InvalidReportSchema, Status::InvalidTlvRecord, Status::EndOfFile, Status::FileNotFound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cause 0 discards whatever the previous case left, which gives each case the same
        // starting chain.
        EXPECT_EQ(ReportError(Status::FileNotFound, 0, u"a.rpt"), Status::FileNotFound);
        EXPECT_EQ(ReportError(Status::EndOfFile, Status::FileNotFound), Status::EndOfFile);
        // A bare pointer that holds no reference. It is compared only in the case where the new
        // chain still contains the old head; starting afresh frees that record.
        const CSErrorInfo* oldHead = GetCurrentError().get();

        EXPECT_EQ(ReportError(c.code, c.causeCode, u"detail"), c.code);
        CSErrorInfoRef chain = GetCurrentError();
        EXPECT_EQ(codesOf(chain), c.expected);
        EXPECT_EQ(chain->getDetail(), u"detail");
        if (c.causeCode == Status::EndOfFile) {
            // The same record becomes the cause, not a new one with the same code.
            EXPECT_EQ(chain->getCause(), oldHead);
        }
        if (c.causeCode == Status::InvalidTlvRecord) {
            // The detail goes to the reported code; a cause record pushed on the way gets none.
            EXPECT_TRUE(chain->getCause()->getDetail().IsEmpty());
        }
    }
}

TEST_F(ErrorReportingTest, MakeErrorInfoPushesOnlyWhenTheHeadDiffers)
{
    // The first call finds no current error and pushes a record. The second finds its code already
    // at the head and returns that same record, so the chain does not grow.
    CSErrorInfoRef first = MakeErrorInfo(Status::FileNotFound);
    CSErrorInfoRef second = MakeErrorInfo(Status::FileNotFound);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(codesOf(GetCurrentError()), (std::vector<uint32_t>{Status::FileNotFound}));

    CSErrorInfoRef third = MakeErrorInfo(Status::UserCancelled);
    EXPECT_EQ(codesOf(third), (std::vector<uint32_t>{Status::UserCancelled, Status::FileNotFound}));
    EXPECT_EQ(GetCurrentError().get(), third.get());
}

TEST_F(ErrorReportingTest, CodeZeroAndClearingLeaveNoError)
{
    (void)ReportError(Status::FileNotFound, 0, u"a.rpt");
    // Code 0 means success: it makes no record and also clears the error reported just before.
    EXPECT_TRUE(MakeErrorInfo(0).isEmpty());
    EXPECT_TRUE(GetCurrentError().isEmpty());

    (void)ReportError(Status::FileNotFound, 0, u"a.rpt");
    EXPECT_EQ(ClearCurrentError(), 0u);
    // Starts with a text so that the checks show the output being emptied, not merely left alone.
    CString text = u"stale";
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), 0u);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), 0u);
    GetRootCauseMessage(GetCurrentError(), text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ErrorReportingTest, ShownTextAddsDetailsOnlyWhenTheTextLacksThem)
{
    struct Case {
        uint32_t code;
        const char16_t* detail;
        const char16_t* expected;
    };
    // The detail "not found" already occurs in "File not found.", so it is not added. Code 4445
    // shows its detail alone, without a leading line break, while a code with no entry in the
    // table shows nothing even when it has a detail.
    const Case cases[] = {
        {Status::FileNotFound, u"a.rpt", u"File not found.\nDetails: a.rpt"},
        {Status::FileNotFound, u"not found", u"File not found."},
        {Status::FileNotFound, u"", u"File not found."},
        {0x10000u + Status::FileNotFound, u"", u"File not found."}, // only the low 16 bits name the text
        {4445, u"a.rpt", u"Details: a.rpt"},
        {Status::FileExceptionBase, u"a.rpt", u""}, // no text in the table
    };
    for (const Case& c : cases) {
        // Built directly, not reported, so the current error plays no part here.
        CSErrorInfoRef record(new CSErrorInfo(c.code, nullptr, c.detail));
        EXPECT_EQ(record->getMessage(), c.expected) << c.code;
    }
}

TEST_F(ErrorReportingTest, ErrorMessageIsTheFirstRecordWithAText)
{
    (void)ReportError(Status::FileNotFound, 0, u"a.rpt");
    (void)ReportError(Status::FileExceptionBase, Status::FileNotFound);
    (void)ReportError(Status::ArchiveExceptionBase + 3, Status::FileExceptionBase);
    CString text;
    // The archive and file base records at the top have no text, so the search goes down to
    // FileNotFound and returns the code of the record that supplied the text.
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), Status::FileNotFound);
    EXPECT_EQ(text, u"File not found.\nDetails: a.rpt");
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::FileNotFound);
    GetRootCauseMessage(GetCurrentError(), text);
    EXPECT_EQ(text, u"File not found.\nDetails: a.rpt");

    (void)ReportError(Status::FileExceptionBase, 0, u"a.rpt");
    (void)ReportError(Status::ArchiveExceptionBase, Status::FileExceptionBase);
    // No record has a text here: the result is the code of the last record searched, the root
    // cause, and an empty string. The detail "a.rpt" does not count as a text.
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), Status::FileExceptionBase);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ErrorReportingTest, ExceptionsBecomeRecords)
{
    struct Case {
        const char* name;
        const CException* exception;
        uint32_t expected;
        bool isStatic;
    };
    // The file name given here does not reach the record; the loop expects an empty detail for
    // each converted exception.
    const CFileException fileNotFound(CFileException::fileNotFound, 2, u"a.rpt");
    const CUserException cancel;
    const CMemoryException memory;
    const CResourceException resources;
    const CNotSupportedException notSupported;
    const CArchiveException badSchema(CArchiveException::badSchema);
    const CArchiveException endOfArchive(CArchiveException::endOfFile);
    const CInvalidArgException invalidArgument;
    // Codes that have a static record do not always use it: ArchiveBadSchema has one, yet its
    // conversion makes a new record. Memory, resource and not-supported exceptions do use theirs,
    // which needs no allocation.
    const Case cases[] = {
        {"file", &fileNotFound, Status::FileNotFound, false},
        {"user cancel", &cancel, 0, false},
        {"memory", &memory, Status::MemoryFull, true},
        {"resources", &resources, Status::NoSystemResources, true},
        {"not supported", &notSupported, Status::NotImplemented, true},
        {"archive schema", &badSchema, Status::ArchiveBadSchema, false},
        {"archive end", &endOfArchive, Status::ArchiveExceptionBase + 3, false},
        {"other", &invalidArgument, 0, false},
        {"none", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)ReportError(Status::InvalidTlvRecord, 0, u"earlier");
        EXPECT_EQ(ErrorCodeFromException(c.exception), c.expected);
        CSErrorInfoRef current = GetCurrentError();
        // A cancel, an exception of another kind and a null pointer all give 0, and they clear the
        // earlier error instead of leaving it in place.
        if (c.expected == 0) {
            EXPECT_TRUE(current.isEmpty());
            continue;
        }
        // A converted exception starts its own chain.
        EXPECT_EQ(codesOf(current), (std::vector<uint32_t>{c.expected}));
        EXPECT_TRUE(current->getDetail().IsEmpty());
        // StaticErrorRecord gives null for a code without a static record, and `current` is not
        // null here, so the comparison is then false as the table expects.
        EXPECT_EQ(current.get() == StaticErrorRecord(c.expected), c.isStatic);
    }
    // The reference overload must give the same answer when it sees only the base class, so the
    // choice rests on the run-time kind.
    EXPECT_EQ(ErrorCodeFromException(static_cast<const CException&>(fileNotFound)), Status::FileNotFound);
}

TEST_F(ErrorReportingTest, OleExceptionsCarryTheirStatus)
{
    // E_FAIL is 0x80004005. The record's code is the general OleError, and the status itself
    // survives in the derived record and in the detail text.
    const COleException failure(E_FAIL);
    EXPECT_EQ(ErrorCodeFromException(failure), Status::OleError);
    CSErrorInfoRef current = GetCurrentError();
    // Checked with ASSERT because the cast on the next line is valid only for this kind of record.
    ASSERT_TRUE(current->IsKindOf(RUNTIME_CLASS(CSOleErrorInfo)));
    EXPECT_EQ(static_cast<CSOleErrorInfo*>(current.get())->getOleStatus(), E_FAIL);
    EXPECT_EQ(current->getDetail(), u"OLE Error 0x80004005");
    EXPECT_EQ(current->getCause(), nullptr);
}

TEST_F(ErrorReportingTest, ReturnExceptionsGiveBackTheirChain)
{
    (void)ReportError(Status::InvalidReportSchema, Status::FileNotFound, u"a.rpt");
    CSErrorInfoRef chain = GetCurrentError();
    const CSReturnException thrown(chain);
    // The exception holds its own reference to the chain, so clearing the current error does not
    // free it. Converting the exception makes the very same records current again, details
    // included.
    ClearCurrentError();
    EXPECT_EQ(ErrorCodeFromException(thrown), Status::InvalidReportSchema);
    EXPECT_EQ(GetCurrentError().get(), chain.get());
}

// What a caught exception carried, copied out before the exception goes away. A field its kind
// does not have keeps its zero, and a null `kind` means nothing was thrown.
struct Thrown {
    const CRuntimeClass* kind = nullptr;
    int cause = 0;
    LONG osError = 0;
    HRESULT status = 0;
    // Not a counted reference: it can be compared only while the caller still holds the chain.
    const CSErrorInfo* chain = nullptr;
};

// Throws the chain and sorts the result by run-time class, since one handler for the base class
// catches each MFC kind. Given an empty chain it returns the untouched defaults.
Thrown throwAndCatch(const CSErrorInfoRef& chain)
{
    Thrown thrown;
    try {
        ThrowErrorRecord(chain);
    } catch (const CException& exception) {
        thrown.kind = exception.GetRuntimeClass();
        if (exception.IsKindOf(RUNTIME_CLASS(CArchiveException)))
            thrown.cause = static_cast<const CArchiveException&>(exception).m_cause;
        if (exception.IsKindOf(RUNTIME_CLASS(CFileException))) {
            thrown.cause = static_cast<const CFileException&>(exception).m_cause;
            thrown.osError = static_cast<const CFileException&>(exception).m_lOsError;
        }
        if (exception.IsKindOf(RUNTIME_CLASS(COleException)))
            thrown.status = static_cast<const COleException&>(exception).m_sc;
        if (exception.IsKindOf(RUNTIME_CLASS(CSReturnException)))
            thrown.chain = static_cast<const CSReturnException&>(exception).m_chain.get();
    }
    return thrown;
}

TEST_F(ErrorReportingTest, ChainsAreThrownAsTheMatchingException)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> codes; // root cause first
        const CRuntimeClass* kind;
        int cause;
    };
    // Memory, resource and not-implemented codes count even below the head, and memory wins over
    // resources wherever it stands. Archive and file codes count only at the head, with the cause
    // being the code's distance from its base: FileNotFound gives 2, InvalidTlvRecord 34. Whatever
    // is left travels as a CSReturnException.
    const Case cases[] = {
        {"memory at the root", {Status::MemoryFull, Status::FileNotFound, Status::InvalidReportSchema}, RUNTIME_CLASS(CMemoryException), 0},
        {"memory before resources", {Status::NoSystemResources, Status::MemoryFull}, RUNTIME_CLASS(CMemoryException), 0},
        {"resources", {Status::NoSystemResources, Status::FileNotFound}, RUNTIME_CLASS(CResourceException), 0},
        {"not implemented", {Status::NotImplemented, Status::InvalidReportSchema}, RUNTIME_CLASS(CNotSupportedException), 0},
        {"archive first", {Status::ArchiveExceptionBase}, RUNTIME_CLASS(CArchiveException), 0},
        {"archive last", {Status::FileNotFound, Status::ArchiveLastCause}, RUNTIME_CLASS(CArchiveException), 9},
        {"file first", {Status::FileExceptionBase}, RUNTIME_CLASS(CFileException), 0},
        {"file not found", {Status::FileNotFound}, RUNTIME_CLASS(CFileException), 2},
        {"file last", {Status::InvalidTlvRecord}, RUNTIME_CLASS(CFileException), 34},
        {"past the file codes", {Status::InvalidReportSchema}, RUNTIME_CLASS(CSReturnException), 0},
        {"not supported is no exception of its own", {Status::NotSupported}, RUNTIME_CLASS(CSReturnException), 0},
        {"archive code below the head", {Status::ArchiveBadSchema, Status::Not4xReport}, RUNTIME_CLASS(CSReturnException), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCurrentError();
        // The first code is reported with cause 0 and each later one names the head just made, so
        // a case gets one record per code. {FileNotFound, ArchiveLastCause} ends with
        // ArchiveLastCause at the head.
        uint32_t cause = 0;
        for (uint32_t code : c.codes) {
            (void)ReportError(code, cause);
            cause = code;
        }
        CSErrorInfoRef chain = GetCurrentError();
        Thrown thrown = throwAndCatch(chain);
        EXPECT_EQ(thrown.kind, c.kind);
        EXPECT_EQ(thrown.cause, c.cause);
        if (c.kind == RUNTIME_CLASS(CFileException)) {
            // A record keeps no system error number, so the exception carries -1, the MFC value
            // for none.
            EXPECT_EQ(thrown.osError, -1);
        }
        if (c.kind == RUNTIME_CLASS(CSReturnException)) {
            // This kind carries the whole chain, so nothing is lost between throwing and catching.
            EXPECT_EQ(thrown.chain, chain.get());
        }
    }
    EXPECT_EQ(throwAndCatch(CSErrorInfoRef()).kind, nullptr);
}

TEST_F(ErrorReportingTest, OleRecordsAreThrownWithTheirStatus)
{
    // The status means out of memory, yet it stays an OLE exception: the record's code is
    // OleError, and the status is not searched for a memory code.
    CSErrorInfoRef ole(new CSOleErrorInfo(STG_E_INSUFFICIENTMEMORY));
    Thrown thrown = throwAndCatch(ole);
    EXPECT_EQ(thrown.kind, RUNTIME_CLASS(COleException));
    EXPECT_EQ(thrown.status, STG_E_INSUFFICIENTMEMORY);
}

TEST_F(ErrorReportingTest, ThrowingCodesAndTheCurrentError)
{
    // With no current error, or with code 0, both calls return normally, so callers can use them
    // without testing first.
    EXPECT_NO_THROW(ThrowCurrentError());
    EXPECT_NO_THROW(ThrowErrorCode(0));

    (void)ReportError(Status::InvalidReportSchema, 0, u"a.rpt");
    try {
        // The code is pushed onto the current chain before the throw. FileNotFound at the head
        // selects CFileException, while InvalidReportSchema remains below it as the cause.
        ThrowErrorCode(Status::FileNotFound);
        ADD_FAILURE() << "nothing thrown";
    } catch (const CFileException& exception) {
        EXPECT_EQ(exception.m_cause, CFileException::fileNotFound);
    }
    EXPECT_EQ(codesOf(GetCurrentError()), (std::vector<uint32_t>{Status::FileNotFound, Status::InvalidReportSchema}));

    try {
        ThrowCurrentError();
        ADD_FAILURE() << "nothing thrown";
    } catch (const CException& exception) {
        // A file exception carries only its cause number, so the code is worked out again from
        // that: base plus 2 is FileNotFound.
        EXPECT_EQ(ErrorCodeFromException(exception), Status::FileNotFound);
    }
}

TEST(StatusFromOleResultTest, MapsOutOfMemoryAndEverythingElse)
{
    struct Case {
        HRESULT result;
        uint32_t expected;
    };
    // S_OK alone gives 0. S_FALSE is a success code in COM, but here it maps to NotSupported like
    // the failures.
    const Case cases[] = {
        {S_OK, 0},
        {STG_E_INSUFFICIENTMEMORY, Status::MemoryFull},
        {E_OUTOFMEMORY, Status::MemoryFull},
        {E_FAIL, Status::NotSupported},
        {E_NOTIMPL, Status::NotSupported},
        {S_FALSE, Status::NotSupported},
        {E_INVALIDARG, Status::NotSupported},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusFromOleResult(c.result), c.expected) << std::hex << c.result;
}

TEST_F(ErrorReportingTest, OutOfMemoryKeepsTheCauseChain)
{
    (void)ReportError(Status::FileNotFound, 0, u"a.rpt");
    // Stays valid without a reference because the failed reports that compare against it leave the
    // old chain current.
    const CSErrorInfo* cause = GetCurrentError().get();
    {
        FailingAllocations failing;
        // The caller still gets the code it reported, although the record for it could not be made
        // and the head is unchanged.
        EXPECT_EQ(ReportError(Status::InvalidReportSchema, Status::FileNotFound, u"b.rpt"), Status::InvalidReportSchema);
        EXPECT_EQ(GetCurrentError().get(), cause);

        // The cause record cannot be pushed either: the old chain stays.
        EXPECT_EQ(ReportError(Status::InvalidReportSchema, Status::EndOfFile), Status::InvalidReportSchema);
        EXPECT_EQ(GetCurrentError().get(), cause);

        // Cause 0 gives up the old chain, so there is nothing to fall back on. The static
        // MemoryFull record stands in, as it exists without an allocation.
        EXPECT_EQ(ReportError(Status::InvalidReportSchema, 0, u"b.rpt"), Status::InvalidReportSchema);
        EXPECT_EQ(GetCurrentError().get(), StaticErrorRecord(Status::MemoryFull));
    }
    // With the real allocator back, starting afresh replaces the static record and leaves no
    // MemoryFull in the chain.
    EXPECT_EQ(ReportError(Status::InvalidReportSchema, 0, u"b.rpt"), Status::InvalidReportSchema);
    EXPECT_EQ(codesOf(GetCurrentError()), (std::vector<uint32_t>{Status::InvalidReportSchema}));
}

TEST_F(ErrorReportingTest, CreateErrorRecordOfCodeZeroMakesNothing)
{
    CSErrorInfoRef cause = MakeErrorInfo(Status::FileNotFound);
    EXPECT_EQ(CreateErrorRecord(0, cause, u"x"), nullptr);
    // The call returns a bare record with no references yet; the reference made here is what keeps
    // it and frees it.
    CSErrorInfoRef record(CreateErrorRecord(Status::InvalidReportSchema, cause, u"x"));
    EXPECT_EQ(record->getCause(), cause.get());
    EXPECT_EQ(cause->getRefCount(), 3); // current error, `cause`, the new record
}

TEST_F(ErrorReportingTest, ShowErrorShowsEveryRecordWithATextAndClears)
{
    (void)ReportError(Status::FileNotFound, 0, u"a.rpt");
    (void)ReportError(Status::FileExceptionBase, Status::FileNotFound);
    (void)ReportError(Status::InvalidReportSchema, Status::FileExceptionBase, u"b.rpt");

    // The code is already at the head, so nothing is pushed. Three records give two boxes, head
    // first, because FileExceptionBase has no text and is passed over.
    EXPECT_EQ(ShowError(Status::InvalidReportSchema), 0u);
    const auto& shown = m_sink.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"Invalid report schema.\nDetails: b.rpt");
    EXPECT_EQ(shown[1].text, u"File not found.\nDetails: a.rpt");
    for (const MessageBoxRequest& box : shown) {
        EXPECT_EQ(box.caption, u"Lumora Test");
        // With no owner window to disable, the box is made task modal; the next test shows the
        // flag gone when an owner is given.
        EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        EXPECT_EQ(box.owner, nullptr);
    }
    EXPECT_TRUE(GetCurrentError().isEmpty());
}

TEST_F(ErrorReportingTest, ShowErrorPushesItsCodeAndUsesTheOwner)
{
    (void)ReportError(Status::FileNotFound, 0, u"a.rpt");
    // Only a number to recognise in the recorded request; no window stands behind it.
    HWND owner = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    // UserCancelled is not at the head, so it is pushed first and gets its own box above the
    // earlier failure.
    EXPECT_EQ(ShowError(Status::UserCancelled, owner), 0u);
    const auto& shown = m_sink.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"User cancelled.");
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(shown[1].text, u"File not found.\nDetails: a.rpt");
    EXPECT_TRUE(GetCurrentError().isEmpty());

    m_sink.clear();
    // The call above cleared the current error, so code 0 has nothing to push and nothing to show.
    EXPECT_EQ(ShowError(0), 0u);
    EXPECT_TRUE(m_sink.shown().empty());
}

TEST_F(ErrorReportingTest, ShowErrorUsesThePreloadedOutOfMemoryMessage)
{
    ASSERT_TRUE(PreloadOutOfMemoryTexts());
    ShowOutOfMemoryMessage();
    ASSERT_EQ(m_sink.shown().size(), 1u);
    // A copy, because the sink's list is emptied on the next line and filled again below.
    MessageBoxRequest outOfMemory = m_sink.shown()[0];
    m_sink.clear();

    (void)ReportError(Status::FileNotFound, Status::MemoryFull);
    // The chain is FileNotFound over MemoryFull. The second box must equal the one
    // ShowOutOfMemoryMessage produced, in both text and caption.
    EXPECT_EQ(ShowError(Status::FileNotFound), 0u);
    const auto& shown = m_sink.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"File not found.");
    EXPECT_EQ(shown[1].text, outOfMemory.text);
    EXPECT_EQ(shown[1].caption, outOfMemory.caption);
}

TEST_F(ErrorReportingTest, SetComErrorInfoInstallsTheThreadsErrorObject)
{
    constexpr IID iid = {0x9F0D4A31, 0x11E2, 0x4C8B, {0xA5, 0x3D, 0x6E, 0x12, 0x80, 0x4F, 0xC7, 0x09}};
    HRESULT result = SetComErrorInfo(iid, Status::FileNotFound, u"File not found.");
    // FileNotFound is 14531; adding 0x200 gives 15043, or 0x3AC3, and the interface facility bits
    // make it 0x80043AC3. COM keeps the codes below 0x200 in that facility for itself.
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80040000u | (Status::FileNotFound + 0x200u));
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80043AC3u);

    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    GUID guid;
    EXPECT_EQ(info->GetGUID(&guid), S_OK);
    EXPECT_EQ(guid, iid);
    BSTR text = nullptr;
    EXPECT_EQ(info->GetDescription(&text), S_OK);
    EXPECT_EQ(std::u16string_view(text), u"File not found.");
    // Each string returned belongs to the caller, so it is freed before `text` is used for the
    // next one.
    SysFreeString(text);
    // The component's name (string 21207), not the host application's.
    EXPECT_EQ(info->GetSource(&text), S_OK);
    EXPECT_EQ(std::u16string_view(text), u"Lumora Reports Designer Component");
    SysFreeString(text);
    EXPECT_EQ(info->GetHelpFile(&text), S_OK);
    EXPECT_EQ(text, nullptr);
    // Starts at a value other than 0 so that the check proves the call wrote it.
    DWORD context = 7;
    EXPECT_EQ(info->GetHelpContext(&context), S_OK);
    EXPECT_EQ(context, 0u);
    info->Release();
}

TEST_F(ErrorReportingTest, ReportComErrorAddsTheComDescription)
{
    struct Case {
        const char16_t* description; // null: no error object
        const char16_t* text;
        const char16_t* expected;
    };
    // A text that is not empty is followed by " :" even when there is no description to add. An
    // empty text gives the description alone, without the separator.
    const Case cases[] = {
        {u"Access is denied.", u"Opening a.rpt", u"Opening a.rpt :Access is denied."},
        {u"Access is denied.", u"", u"Access is denied."},
        {nullptr, u"Opening a.rpt", u"Opening a.rpt :"},
        {nullptr, u"", u""},
        {u"", u"Opening a.rpt", u"Opening a.rpt :"},
    };
    for (const Case& c : cases) {
        // A null description installs nothing, and the case before has already used up its object,
        // so the call under test finds none.
        if (c.description)
            (void)SetComErrorInfo(IID_IUnknown, Status::NotSupported, c.description);
        EXPECT_EQ(ReportComError(Status::InvalidReportSchema, 0, c.text), Status::InvalidReportSchema);
        CSErrorInfoRef current = GetCurrentError();
        EXPECT_EQ(current->getDetail(), c.expected);
        IErrorInfo* left = nullptr;
        // Reporting must take the COM object off the thread; left there, its description would
        // turn up in a later, unrelated report.
        EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "the error object is taken";
        if (left)
            left->Release();
    }
}

TEST_F(ErrorReportingTest, ThreadsKeepSeparateCurrentErrors)
{
    (void)ReportError(Status::FileNotFound, 0, u"main");
    std::vector<uint32_t> before;
    std::vector<uint32_t> after;
    // The worker writes both vectors through references, and they are read only after join. An
    // empty `before` shows that the main thread's error is not visible to it.
    std::thread worker([&] {
        before = codesOf(GetCurrentError());
        (void)ReportError(Status::InvalidReportSchema, Status::EndOfFile, u"worker");
        after = codesOf(GetCurrentError());
        // The codes were copied out as plain numbers first, so the checks below do not need the
        // worker's chain once it has detached.
        CSModule::getModule()->detachThread();
    });
    worker.join();
    EXPECT_TRUE(before.empty());
    EXPECT_EQ(after, (std::vector<uint32_t>{Status::InvalidReportSchema, Status::EndOfFile}));
    EXPECT_EQ(codesOf(GetCurrentError()), (std::vector<uint32_t>{Status::FileNotFound}));
    EXPECT_EQ(GetCurrentError()->getDetail(), u"main");
}

TEST(ErrorReportingWithoutModuleTest, ThereIsNoStateToHoldAnError)
{
    // Stops the test at once if a module is still alive, since the checks below hold only without
    // one.
    ASSERT_EQ(CSModule::getModule(), nullptr);
    // The refusal shows in the result: NotSupported, though the record itself is valid.
    EXPECT_EQ(SetCurrentError(CSErrorInfoRef(StaticErrorRecord(Status::UserCancelled))), Status::NotSupported);
    EXPECT_TRUE(GetCurrentError().isEmpty());
    // Reporting still returns the code, so a caller can pass it on even though nothing was
    // recorded.
    EXPECT_EQ(ReportError(Status::FileNotFound, 0, u"a.rpt"), Status::FileNotFound);
    EXPECT_TRUE(GetCurrentError().isEmpty());
}

TEST(CSErrorInfoTest, StaticRecordsExistAndAreNeverDeleted)
{
    for (uint32_t code : {Status::NotImplemented, Status::MemoryFull, Status::NoSystemResources, Status::NotSupported,
                          Status::UserCancelled, Status::ArchiveBadSchema}) {
        CSErrorInfo* record = StaticErrorRecord(code);
        ASSERT_NE(record, nullptr) << code;
        EXPECT_TRUE(record->IsKindOf(RUNTIME_CLASS(CSStaticErrorInfo)));
        EXPECT_EQ(record->getCode(), code);
        EXPECT_EQ(record->getCause(), nullptr);
        EXPECT_TRUE(record->getDetail().IsEmpty());
    }
    EXPECT_EQ(StaticErrorRecord(Status::FileNotFound), nullptr);

    // More releases than references: a static record survives them.
    CSErrorInfo* record = StaticErrorRecord(Status::UserCancelled);
    uint16_t count = record->getRefCount();
    // The loop bound includes `count`, so there is one release more than there are references: a
    // count of 1 gets two. An ordinary record would be deleted on the way.
    for (uint16_t i = 0; i <= count; ++i)
        record->release();
    EXPECT_EQ(record->getCode(), Status::UserCancelled);
    // Adds back exactly as many references as were released. The record is shared by the whole
    // program, so later tests need its count as it was.
    for (uint16_t i = 0; i <= count; ++i)
        record->addRef();
    EXPECT_EQ(record->getRefCount(), count);
}

TEST(CSErrorInfoTest, ReferencesCountAndDeleteTheChain)
{
    bool causeDeleted = false;
    bool headDeleted = false;
    auto* cause = new TrackedRecord(Status::FileNotFound, nullptr, causeDeleted);
    auto* head = new TrackedRecord(Status::InvalidReportSchema, cause, headDeleted);
    // A new record starts with no references, while its cause is counted once from construction,
    // for the link that the head holds.
    EXPECT_EQ(head->getRefCount(), 0);
    EXPECT_EQ(cause->getRefCount(), 1);
    {
        CSErrorInfoRef first(head);
        CSErrorInfoRef second(first);
        EXPECT_EQ(head->getRefCount(), 2);
        // Assigning the record already held, through a reference or a bare pointer, must leave the
        // count at 2.
        second = first;
        second = head;
        EXPECT_EQ(head->getRefCount(), 2);
        second = nullptr;
        EXPECT_FALSE(headDeleted);
        // The head is the only holder of its cause: moving the last
        // reference from the head to the cause must not free the cause.
        first = head->getCause();
        EXPECT_TRUE(headDeleted);
        EXPECT_FALSE(causeDeleted);
        // The head's reference went with the head, and the one left belongs to `first`.
        EXPECT_EQ(cause->getRefCount(), 1);
    }
    EXPECT_TRUE(causeDeleted);
}

TEST(CSErrorInfoTest, HasCodeSearchesTheWholeChain)
{
    CSErrorInfoRef root(new CSErrorInfo(Status::FileNotFound, nullptr, CString()));
    CSErrorInfoRef head(new CSErrorInfo(Status::InvalidReportSchema, root.get(), CString()));
    EXPECT_TRUE(head->hasCode(Status::InvalidReportSchema));
    EXPECT_TRUE(head->hasCode(Status::FileNotFound));
    EXPECT_FALSE(head->hasCode(Status::MemoryFull));
    // Links lead from a failure to its cause only, so the root cannot see the head above it.
    EXPECT_FALSE(root->hasCode(Status::InvalidReportSchema));
}

TEST(CSErrorInfoTest, OleRecordsFormatTheirStatus)
{
    CSErrorInfoRef record(new CSOleErrorInfo(E_OUTOFMEMORY));
    // Even an out-of-memory status keeps the general code OleError; the status appears only in the
    // detail, as eight hexadecimal digits padded with zeros.
    EXPECT_EQ(record->getCode(), Status::OleError);
    EXPECT_EQ(record->getDetail(), u"OLE Error 0x8007000E");
    EXPECT_EQ(CSOleErrorInfo(0).getDetail(), u"OLE Error 0x00000000");
}

} // namespace

// The automation's answers to a host: statuses and string ids as error
// information and HRESULTs, texts as new BSTRs, and the one mutex that
// makes automation calls run one at a time.
#include "foundation/automation/AutomationResults.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ErrorInfo.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Two different ids, so that a test can tell from the error object which call set it.
constexpr IID SomeInterface = {0x1B2C3D4E, 0x5F60, 0x4172, {0x83, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xF0}};
constexpr IID SomeOtherInterface = {0x6A7B8C9D, 0x0E1F, 0x4A2B, {0x9C, 0x3D, 0x4E, 0x5F, 0x60, 0x71, 0x82, 0x93}};

// The thread's error object, taken; its IID and description.
bool takeErrorInfo(GUID& iid, std::u16string& description)
{
    // GetErrorInfo hands over the thread's error object and clears it. The reference must be
    // released here, and a second take without a new error returns false.
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return false;
    BSTR text = nullptr;
    info->GetGUID(&iid);
    info->GetDescription(&text);
    // A null description is read as an empty string, so callers can't tell the two apart. The
    // length comes from the BSTR itself, not from a search for a closing zero.
    description = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    info->Release();
    return true;
}

class AutomationErrorsTest : public ::testing::Test {
protected:
    // The error object belongs to the thread, not to the fixture, so one left by an earlier test
    // would be taken for this test's result.
    void SetUp() override { SetErrorInfo(0, nullptr); }
    void TearDown() override
    {
        SetErrorInfo(0, nullptr);
        // The chain of reported errors is separate from the COM error object and has to be cleared
        // as well; otherwise the next test's status would be chained onto it.
        ClearCurrentError();
    }
    TestModule m_module;
};

// An error object a host was given by an earlier call.
void installEarlierErrorInfo(const char16_t* description)
{
    (void)SetComErrorInfo(SomeOtherInterface, Status::FileNotFound, description);
}

TEST_F(AutomationErrorsTest, MemoryAndNotImplementedBecomeTheirResultsAndLeaveEarlierErrorInformation)
{
    struct Case {
        uint32_t status;
        HRESULT result;
    };
    for (const Case& c : {Case{Status::MemoryFull, E_OUTOFMEMORY}, Case{Status::NotImplemented, E_NOTIMPL}}) {
        SCOPED_TRACE(c.status);
        // Installed anew for each row, because takeErrorInfo removes it. It carries the other
        // interface's id, so finding that id afterwards proves that the call replaced nothing.
        installEarlierErrorInfo(u"earlier");
        EXPECT_EQ(SetAutomationErrorFromStatus(SomeInterface, c.status), c.result);
        GUID iid{};
        std::u16string description;
        ASSERT_TRUE(takeErrorInfo(iid, description));
        EXPECT_EQ(iid, SomeOtherInterface);
        EXPECT_EQ(description, u"earlier");
    }
}

TEST_F(AutomationErrorsTest, NotSupportedIsItsOwnCodeWithItsMessageAndTheComponentAsSource)
{
    const HRESULT result = SetAutomationErrorFromStatus(SomeInterface, Status::NotSupported);
    // The code is offset by 0x200 within the 0x80040000 range: NotSupported is 14596, or 0x3904,
    // and 0x3904 + 0x200 is 0x3B04.
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80043B04u);
    // The object is read by hand here because takeErrorInfo doesn't return the source.
    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(info->GetDescription(&text), S_OK);
    EXPECT_EQ(std::u16string_view(text, SysStringLen(text)), u"Not supported.");
    SysFreeString(text);
    ASSERT_EQ(info->GetSource(&text), S_OK);
    EXPECT_EQ(std::u16string_view(text, SysStringLen(text)), u"Lumora Reports Designer Component");
    SysFreeString(text);
    info->Release();
    // The status became the thread's current error.
    EXPECT_EQ(GetCurrentError().getCode(), Status::NotSupported);
}

TEST_F(AutomationErrorsTest, AChainedCauseWithAMessageGivesItsMessageAndItsCode)
{
    const uint32_t cause = ReportError(Status::FileNotFound, 0, u"orders.db");
    // The returned status of the first report is passed as the cause of the second, so the chain
    // runs from NotSupported down to the missing file.
    const uint32_t status = ReportError(Status::NotSupported, cause);
    const CString expected = FormatErrorMessage(Status::FileNotFound, u"orders.db");
    ASSERT_FALSE(expected.IsEmpty());
    // The status matches the current record, so the existing chain is used. The innermost message
    // decides both text and code: the host hears about the file, not the outer NotSupported.
    const HRESULT result = SetAutomationErrorFromStatus(SomeInterface, status);
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80040200u + Status::FileNotFound);
    GUID iid{};
    std::u16string description;
    ASSERT_TRUE(takeErrorInfo(iid, description));
    EXPECT_EQ(iid, SomeInterface);
    EXPECT_EQ(description, std::u16string(expected.GetString(), static_cast<size_t>(expected.GetLength())));
}

TEST_F(AutomationErrorsTest, AStatusOtherThanTheCurrentOnesGetsARecordAboveIt)
{
    (void)ReportError(Status::FileNotFound, 0, u"orders.db");
    // 14596 is not the current record's status: a record for it is made on
    // top, whose cause (the file) names the failure.
    const HRESULT result = SetAutomationErrorFromStatus(SomeInterface, Status::NotSupported);
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80040200u + Status::FileNotFound);
    // The host's result names the cause, while the thread's current error is the record just put
    // on top.
    EXPECT_EQ(GetCurrentError().getCode(), Status::NotSupported);
}

// The codes are listed from the innermost cause outwards, so the last one becomes the current
// error. The expected code is that of the record chosen, which may be without text.
struct ChainMessageCase {
    const char* what;
    std::vector<uint32_t> codesFromRoot;
    uint32_t code;
    bool hasText;
};

class AutomationChainMessageTest : public AutomationErrorsTest,
                                   public ::testing::WithParamInterface<ChainMessageCase> {};

// 0xFF01 and 0xFF02 have no string and so no message.
TEST_P(AutomationChainMessageTest, TheInnermostRecordWithAMessageWins)
{
    const ChainMessageCase& c = GetParam();
    uint32_t current = 0;
    // Each report takes the one before it as its cause; the first has 0, which means no cause.
    for (const uint32_t code : c.codesFromRoot)
        current = ReportError(code, current);
    CString text;
    EXPECT_EQ(GetErrorChainMessage(GetCurrentError(), text), c.code) << c.what;
    EXPECT_EQ(!text.IsEmpty(), c.hasText) << c.what;
}

// A root without a message is passed over for the nearest record that has one. When none has, the
// code falls back to the head, 0xFF02, and not to the root, and the text stays empty. An empty
// chain gives 0.
INSTANTIATE_TEST_SUITE_P(Chains, AutomationChainMessageTest,
    ::testing::Values(ChainMessageCase{"none", {}, 0, false},
        ChainMessageCase{"one with a message", {Status::NotSupported}, Status::NotSupported, true},
        ChainMessageCase{"root with a message", {Status::FileNotFound, Status::NotSupported}, Status::FileNotFound, true},
        ChainMessageCase{"root without one", {0xFF01, Status::NotSupported}, Status::NotSupported, true},
        ChainMessageCase{"no message anywhere: the head", {0xFF01, 0xFF02}, 0xFF02, false}));

TEST_F(AutomationErrorsTest, AStatusWithoutAnyMessageGivesItsOwnCodeAndAnEmptyDescription)
{
    const HRESULT result = SetAutomationErrorFromStatus(SomeInterface, 0xFF01);
    EXPECT_EQ(static_cast<uint32_t>(result), 0x80040000u | (0xFF01u + 0x200u));
    GUID iid{};
    std::u16string description;
    // An error object must still be there although its text is empty; a missing one would fail
    // here.
    ASSERT_TRUE(takeErrorInfo(iid, description));
    EXPECT_TRUE(description.empty());
}

TEST_F(AutomationErrorsTest, AStringIdGivesItsTextAndItsLowSixteenBitsAsTheResult)
{
    // 0x10000 + 0x3904 is 0x13904. Only its low sixteen bits, 0x3904, enter the result, which is
    // therefore the same as for the plain id.
    EXPECT_EQ(static_cast<uint32_t>(SetAutomationErrorFromStringId(SomeInterface, 0x10000u + Status::NotSupported)),
        0x80043B04u);
    // Drops what the first call left, so the text and id taken below can only come from the
    // second.
    SetErrorInfo(0, nullptr);
    CString expected;
    ASSERT_TRUE(expected.LoadString(Status::NotSupported));
    EXPECT_EQ(SetAutomationErrorFromStringId(SomeInterface, Status::NotSupported),
        static_cast<HRESULT>(0x80040000u | (Status::NotSupported + 0x200u)));
    GUID iid{};
    std::u16string description;
    ASSERT_TRUE(takeErrorInfo(iid, description));
    EXPECT_EQ(iid, SomeInterface);
    EXPECT_EQ(description, std::u16string(expected.GetString(), static_cast<size_t>(expected.GetLength())));
}

TEST_F(AutomationErrorsTest, ReturnBstrHandsOutACopy)
{
    CString text(u"Data File");
    BSTR out = nullptr;
    ASSERT_EQ(ReturnBstr(&out, text), S_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::u16string(out, SysStringLen(out)), u"Data File");
    // The host frees the BSTR with SysFreeString, so it must never be given the CString's own
    // buffer.
    EXPECT_NE(static_cast<const char16_t*>(out), text.GetString());
    SysFreeString(out);
    ASSERT_EQ(ReturnBstr(&out, CString()), S_OK);
    // SysStringLen is 0 for a null BSTR as well, so this accepts either form of an empty text.
    EXPECT_EQ(SysStringLen(out), 0u);
    SysFreeString(out);
    // With nowhere to put the text the call fails with E_POINTER instead of writing.
    EXPECT_EQ(ReturnBstr(nullptr, text), E_POINTER);
}

TEST(AutomationLockTest, OneThreadAtATimeAndAgainOnTheOwningThread)
{
    // The same thread locks twice below. With a mutex that isn't recursive the inner lock would
    // never be granted.
    AutomationLock outer;
    {
        AutomationLock inner; // a member calling another member
        // Starts as the wrong answer, so the test passes only if the other thread ran and was
        // refused.
        bool otherGotIt = true;
        std::thread other([&] {
            // The attempt has to come from another thread, since the owning one would be let in
            // again. try_lock returns at once, where a blocking lock would hang the join.
            otherGotIt = GetAutomationMutex().try_lock();
            if (otherGotIt)
                GetAutomationMutex().unlock();
        });
        other.join();
        EXPECT_FALSE(otherGotIt);
    }
    // The inner lock has gone but one level remains, so leaving a nested call must not open the
    // mutex to others.
    bool otherGotIt = true;
    std::thread other([&] {
        otherGotIt = GetAutomationMutex().try_lock();
        if (otherGotIt)
            GetAutomationMutex().unlock();
    });
    other.join();
    EXPECT_FALSE(otherGotIt) << "the outer call still holds it";
}

TEST(AutomationLockTest, TheLastLeavingCallFreesIt)
{
    {
        AutomationLock outer;
        AutomationLock inner;
    }
    // Starts false, the opposite of the test above, because here the other thread is expected to
    // succeed. It unlocks again itself, as a mutex must be released by the thread that took it.
    bool otherGotIt = false;
    std::thread other([&] {
        otherGotIt = GetAutomationMutex().try_lock();
        if (otherGotIt)
            GetAutomationMutex().unlock();
    });
    // Joining first makes the other thread's write to the plain bool visible here and keeps the
    // two from racing.
    other.join();
    EXPECT_TRUE(otherGotIt);
}

} // namespace

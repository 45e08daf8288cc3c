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

namespace {

constexpr IID SomeInterface = {0x1B2C3D4E, 0x5F60, 0x4172, {0x83, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xF0}};

// The thread's error object, taken; its IID and description.
bool takeErrorInfo(GUID& iid, std::u16string& description)
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return false;
    BSTR text = nullptr;
    info->GetGUID(&iid);
    info->GetDescription(&text);
    description = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    info->Release();
    return true;
}

class AutomationErrorsTest : public ::testing::Test {
protected:
    void SetUp() override { SetErrorInfo(0, nullptr); }
    void TearDown() override
    {
        SetErrorInfo(0, nullptr);
        ClearCurrentError();
    }
    TestModule m_module;
};

TEST_F(AutomationErrorsTest, MemoryAndNotImplementedBecomeTheirResultsWithoutErrorInformation)
{
    struct Case {
        uint32_t status;
        HRESULT result;
    };
    for (const Case& c : {Case{Status::MemoryFull, E_OUTOFMEMORY}, Case{Status::NotImplemented, E_NOTIMPL}}) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(SetAutomationErrorFromStatus(SomeInterface, c.status), c.result);
        GUID iid{};
        std::u16string description;
        EXPECT_FALSE(takeErrorInfo(iid, description));
    }
}

TEST_F(AutomationErrorsTest, AnyOtherStatusGivesTheFirstMessageOfItsChain)
{
    const uint32_t cause = ReportError(Status::FileNotFound, 0, u"orders.db");
    const uint32_t status = ReportError(Status::NotSupported, cause);
    CString expected;
    const uint32_t code = GetErrorMessage(GetCurrentError(), expected);
    ASSERT_FALSE(expected.IsEmpty());
    const HRESULT result = SetAutomationErrorFromStatus(SomeInterface, status);
    EXPECT_EQ(result, static_cast<HRESULT>(0x80040000u | (code + 0x200u)));
    GUID iid{};
    std::u16string description;
    ASSERT_TRUE(takeErrorInfo(iid, description));
    EXPECT_EQ(iid, SomeInterface);
    EXPECT_EQ(description, std::u16string(expected.GetString(), static_cast<size_t>(expected.GetLength())));
}

TEST_F(AutomationErrorsTest, AStringIdGivesItsTextAndItsResult)
{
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
    EXPECT_NE(static_cast<const char16_t*>(out), text.GetString());
    SysFreeString(out);
    ASSERT_EQ(ReturnBstr(&out, CString()), S_OK);
    EXPECT_EQ(SysStringLen(out), 0u);
    SysFreeString(out);
    EXPECT_EQ(ReturnBstr(nullptr, text), E_POINTER);
}

TEST(AutomationLockTest, OneThreadAtATimeAndAgainOnTheOwningThread)
{
    AutomationLock outer;
    {
        AutomationLock inner; // a member calling another member
        bool otherGotIt = true;
        std::thread other([&] {
            otherGotIt = GetAutomationMutex().try_lock();
            if (otherGotIt)
                GetAutomationMutex().unlock();
        });
        other.join();
        EXPECT_FALSE(otherGotIt);
    }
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
    bool otherGotIt = false;
    std::thread other([&] {
        otherGotIt = GetAutomationMutex().try_lock();
        if (otherGotIt)
            GetAutomationMutex().unlock();
    });
    other.join();
    EXPECT_TRUE(otherGotIt);
}

} // namespace

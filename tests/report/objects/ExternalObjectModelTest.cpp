/*
 * Checks how flags and HRESULTs are converted at the border to the external object model, and how
 * the one installed model is set and replaced.
 */
#include "report/objects/ExternalObjectModel.h"

#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

class ExternalObjectModelTest : public ReportTest {};

TEST_F(ExternalObjectModelTest, FlagsReadBackTrueOnlyForTheAutomationTrue)
{
    EXPECT_EQ(ToAutomationBoolean(1), -1);
    EXPECT_EQ(ToAutomationBoolean(0x8000), -1);
    EXPECT_EQ(ToAutomationBoolean(0), 0);
    EXPECT_EQ(FromAutomationBoolean(-1), 1);
    // A plain 1 reads back as 0, so a flag has to pass through ToAutomationBoolean first to read
    // back as set.
    EXPECT_EQ(FromAutomationBoolean(1), 0);
    EXPECT_EQ(FromAutomationBoolean(0), 0);
}

TEST_F(ExternalObjectModelTest, AFailedExchangeBecomesNotSupportedNamingTheResult)
{
    EXPECT_EQ(StatusFromExternalModelResult(S_OK), Status::Ok);
    EXPECT_EQ(StatusFromExternalModelResult(S_FALSE), Status::Ok);
    EXPECT_EQ(StatusFromExternalModelResult(E_FAIL), Status::NotSupported);
    // E_FAIL is 0x80004005, and the failed conversion above must have left that number in the
    // current error's message.
    CString text;
    (void)GetErrorMessage(GetCurrentError(), text);
    EXPECT_NE(std::u16string(static_cast<const char16_t*>(text)).find(u"0x80004005"), std::u16string::npos);
}

TEST_F(ExternalObjectModelTest, NoModelIsInstalledUntilAHostInstallsOne)
{
    class NoObjects final : public ExternalObjectModel {
    public:
        HRESULT createObject(const CLSID&, const IID&, ExternalModelObject*& object) override
        {
            object = nullptr;
            return E_FAIL;
        }
        HRESULT toXml(ExternalModelObject&, CString&) override { return E_UNEXPECTED; }
    } model;
    EXPECT_EQ(GetExternalObjectModel(), nullptr);
    EXPECT_EQ(SetExternalObjectModel(&model), nullptr);
    EXPECT_EQ(GetExternalObjectModel(), &model);
    // The setter returns the model it replaces. Null goes in last, so no pointer to this stack
    // object stays installed after the test.
    EXPECT_EQ(SetExternalObjectModel(nullptr), &model);
    EXPECT_EQ(GetExternalObjectModel(), nullptr);
}

} // namespace

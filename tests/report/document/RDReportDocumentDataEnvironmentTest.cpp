// A data environment's command added to a report: the command path split
// into its parts, and the answers for a missing document, data environment
// or data interface.
#include "report/document/RDReportDocument.h"

#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

namespace {

// A data environment that is never asked anything.
class SilentEnvironment final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        // ADD_FAILURE marks the test as failed but lets it run on, so the error code below still
        // goes back to the caller.
        ADD_FAILURE() << "the environment was asked for a name";
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        ADD_FAILURE() << "the environment was asked for a property";
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    // With a private destructor the object can't live on the stack; it has to be made with new and
    // held through its reference count, as the ComPtr below does.
    ~SilentEnvironment() override = default;
};

// Only the first two dots divide: Sales.Orders.Lines.Items gives Sales, Orders and Lines.Items,
// with the later dot kept in the rest. An absent part comes back empty, so the path Sales gives
// the same answer with or without a dot at its end, and an empty path gives three empty parts.
TEST(DataEnvironmentPath, ThePathSplitsAtItsFirstTwoDots)
{
    struct Case {
        const char16_t* path;
        const char16_t* environment;
        const char16_t* command;
        const char16_t* rest;
    };
    const Case cases[] = {
        {u"Sales.Orders", u"Sales", u"Orders", u""},
        {u"Sales.Orders.Lines.Items", u"Sales", u"Orders", u"Lines.Items"},
        {u"Sales", u"Sales", u"", u""},
        {u"Sales.", u"Sales", u"", u""},
        {u".Orders", u"", u"Orders", u""},
        {u"", u"", u"", u""},
    };
    for (const Case& item : cases) {
        const RDReportDocument::DataEnvironmentPath path = RDReportDocument::splitDataEnvironmentPath(item.path);
        EXPECT_EQ(path.environment, CString(item.environment)) << CString(item.path).ToUtf8();
        EXPECT_EQ(path.command, CString(item.command)) << CString(item.path).ToUtf8();
        EXPECT_EQ(path.rest, CString(item.rest)) << CString(item.path).ToUtf8();
    }
}

TEST(AddingADataEnvironment, ADocumentAndADataEnvironmentWithADataInterfaceAreNeeded)
{
    TestModule module;
    auto environment = ComPtr<SilentEnvironment>::adopt(new SilentEnvironment);
    EXPECT_EQ(RDReportDocument::addDataEnvironment(nullptr, environment.get(), u"Sales.Orders"), E_INVALIDARG);
    RDReportDocument document;
    // The definition is dereferenced further down, so the test ends here if the document can't be
    // set up.
    ASSERT_TRUE(document.OnNewDocument());
    EXPECT_EQ(RDReportDocument::addDataEnvironment(&document, nullptr, u"Sales.Orders"), E_INVALIDARG);
    // E_UNEXPECTED below depends on this null: both pointers are given there, and the missing data
    // interface is what turns the call down.
    ASSERT_EQ(document.getReportDefinition()->getDataInterface(), nullptr) << "no database layer in these tests";
    EXPECT_EQ(RDReportDocument::addDataEnvironment(&document, environment.get(), u"Sales.Orders"), E_UNEXPECTED);
}

} // namespace

// A data environment's command added to a report that has a data
// interface: a path without a command name is refused, and one with a
// command answers "Not supported.", there being no development environment
// to read the commands from.
#include "database/interface/DBDataInterface.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/database/MemoryEngineFixture.h"

#include <memory>

namespace {

// An object standing for a data environment; nothing reads it here.
class DataEnvironmentObject final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    // Private, so the object can't be put on the stack or deleted directly; it ends when its last
    // reference is released.
    ~DataEnvironmentObject() override = default;
};

class AddingADataEnvironment : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        // Setting a null maker hands back the one in place, which is kept for TearDown. This has
        // to come before installMaker, or the previous maker would be lost.
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
        // The document is made after the maker is installed, since its report definition is
        // expected to have a data interface as soon as the new document is ready.
        m_document = std::make_unique<RDReportDocument>();
        m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        ASSERT_NE(m_document->getReportDefinition()->getDataInterface(), nullptr);
    }
    void TearDown() override
    {
        // The document goes before the maker is put back and the engine fixture is torn down, the
        // reverse of the order in SetUp.
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousMaker);
        MemoryEngineFixture::TearDown();
    }

    RDDataInterfaceBase::Maker m_previousMaker = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    ComPtr<DataEnvironmentObject> m_environment = ComPtr<DataEnvironmentObject>::adopt(new DataEnvironmentObject);
};

TEST_F(AddingADataEnvironment, APathWithoutACommandIsRefused)
{
    // "Sales" has no dot, "Sales." has nothing behind it and the empty path has neither part.
    for (const char16_t* path : {u"Sales", u"Sales.", u""}) {
        EXPECT_EQ(RDReportDocument::addDataEnvironment(m_document.get(), m_environment.get(), path), E_INVALIDARG)
            << CString(path).ToUtf8();
    }
    EXPECT_EQ(m_document->getReportDefinition()->getDataInterface()->getNumberOfTables(), 0);
}

TEST_F(AddingADataEnvironment, ACommandIsNotSupportedWithoutADevelopmentEnvironment)
{
    // Cleared first, so the error read below can only come from this call.
    ClearCurrentError();
    EXPECT_EQ(RDReportDocument::addDataEnvironment(m_document.get(), m_environment.get(), u"Sales.Orders.Lines"),
        E_NOTIMPL);
    CString message;
    // GetErrorMessage fills in the text and returns the error's own status, so NotSupported is the
    // expected answer here and no failure of the lookup.
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), message), Status::NotSupported);
    // The message names environment and command; the third part, "Lines", doesn't make the path
    // invalid.
    EXPECT_GE(message.Find(u"Sales.Orders"), 0) << message.ToUtf8();
    EXPECT_EQ(m_document->getReportDefinition()->getDataInterface()->getNumberOfTables(), 0);
    ClearCurrentError();
}

} // namespace

#pragma once
// A new report driven as a host drives it: its IReport, IDatabase and
// IDatabaseTables, with tables of the built sample SQLite database added
// through IDatabaseTables::Add, and a view that hears the document's hints.
#include "automation/database/DatabaseAutomation.h"
#include "database/interface/DBDataInterface.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/module/PEApp.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IEnumVARIANT.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IDatabaseTable.h"
#include "typelib/Lumora/IDatabaseTables.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Hears the document's change broadcasts.
class DatabaseHintView final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// Arguments as a host passes them.
inline VARIANT dbArgText(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}
inline VARIANT dbArgLong(LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}
inline VARIANT dbArgShort(SHORT number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I2;
    value.iVal = number;
    return value;
}
inline VARIANT dbArgObject(IDispatch* object)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = object;
    return value;
}
// An optional argument the host left out.
inline VARIANT dbArgMissing()
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

// A BSTR that frees itself.
struct DbHostString {
    BSTR text = nullptr;
    explicit DbHostString(const char16_t* value = nullptr) : text(value ? SysAllocString(value) : nullptr) {}
    ~DbHostString() { SysFreeString(text); }
    DbHostString(const DbHostString&) = delete;
    DbHostString& operator=(const DbHostString&) = delete;
    std::u16string str() const { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }
};

// The description of the thread's error information, taken from it.
inline std::u16string takeDbErrorDescription()
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return {};
    BSTR description = nullptr;
    info->GetDescription(&description);
    info->Release();
    std::u16string text = description ? std::u16string(description, SysStringLen(description)) : std::u16string();
    SysFreeString(description);
    return text;
}

// Appends the items the enumerator of `collection` walks to `walked`, each
// as `Interface` (of `iid`); a fatal failure where the enumerator is missing
// or an item does not answer `iid`.
template <typename Interface, typename Collection>
void walkDbEnumerator(Collection& collection, const IID& iid, std::vector<ComPtr<Interface>>& walked)
{
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(collection.get__NewEnum(unknown.out()), S_OK);
    auto enumerator = ComPtr<IEnumVARIANT>::query(unknown.get(), IID_IEnumVARIANT);
    ASSERT_TRUE(enumerator);
    VARIANT element;
    ULONG fetched = 0;
    while (enumerator->Next(1, &element, &fetched) == S_OK && fetched == 1) {
        auto item = ComPtr<Interface>::query(element.pdispVal, iid);
        VariantClear(&element);
        ASSERT_TRUE(item);
        walked.push_back(item);
    }
}

class DatabaseAutomationTest : public ::testing::Test {
protected:
    DatabaseAutomationTest()
    {
        // The messages of error information come from the module's string
        // table.
        AfxSetInstanceHandle(ModuleInstanceHandle());
        m_previousProxyMaker = DBDataInterfaceProxyOwner::setProxyMaker(nullptr);
        InstallDatabaseAutomation();
        document = new RDReportDocument;
    }
    ~DatabaseAutomationTest() override
    {
        document->RemoveView(&view);
        document->ExternalRelease();
        (void)DBDataInterfaceProxyOwner::setProxyMaker(m_previousProxyMaker);
        ClearCurrentError();
    }

    void SetUp() override
    {
        ASSERT_TRUE(document->OnNewDocument());
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        document->SetModifiedFlag(FALSE);
        IReport* face = nullptr;
        ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        report = ComPtr<IReport>::adopt(face);
        ASSERT_EQ(report->get_Database(database.out()), S_OK);
        ASSERT_TRUE(database);
        ASSERT_EQ(database->get_Tables(tables.out()), S_OK);
        ASSERT_TRUE(tables);
    }

    static std::u16string samplePath() { return FromUtf8(LUMORA_SAMPLE_DATABASE); }

    // Adds the sample database's table `name` in the file form.
    HRESULT addSampleTable(const char16_t* name)
    {
        DbHostString location(samplePath().c_str());
        VARIANT subLocation = dbArgText(name);
        VARIANT driver = dbArgText(u"lmdb_sqlite");
        const HRESULT result = tables->Add(location.text, subLocation, dbArgMissing(), dbArgMissing(), driver,
            dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing());
        VariantClear(&subLocation);
        VariantClear(&driver);
        return result;
    }
    ComPtr<IDatabaseTable> item(LONG index)
    {
        ComPtr<IDatabaseTable> table;
        EXPECT_EQ(tables->get_Item(index, table.out()), S_OK);
        return table;
    }
    LONG count()
    {
        LONG counted = -1;
        EXPECT_EQ(tables->get_Count(&counted), S_OK);
        return counted;
    }
    static std::u16string nameOf(IDatabaseTable* table)
    {
        DbHostString name;
        EXPECT_EQ(table->get_Name(&name.text), S_OK);
        return name.str();
    }
    DBDataInterface* dataInterface() const
    {
        return dynamic_cast<DBDataInterface*>(document->getReportDefinition()->getDataInterface());
    }
    // The report's table aliases in their order.
    std::vector<std::u16string> aliases() const
    {
        std::vector<std::u16string> found;
        const DBDatabaseTableList& list = dataInterface()->getTables();
        for (int32_t index = 0; index < list.getSize(); ++index)
            found.push_back(list.getTable(index)->getAlias().str());
        return found;
    }
    // The document as clean as a freshly opened one.
    void forgetChanges()
    {
        view.hints.clear();
        document->SetModifiedFlag(FALSE);
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    DBDataInterfaceProxyOwner::ProxyMaker m_previousProxyMaker = nullptr;
    RDReportDocument* document = nullptr;
    DatabaseHintView view;
    ComPtr<IReport> report;
    ComPtr<IDatabase> database;
    ComPtr<IDatabaseTables> tables;
};

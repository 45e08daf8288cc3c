// A host that knows no interface but IDispatch: it makes the application
// through its class factory, opens a report file that holds a table of the
// sample database and walks Database, Tables, Item(1) and
// ConnectionProperties by the members' names alone, as a script would.
#include "automation/application/CMApplication.h"
#include "automation/database/DatabaseAutomation.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "foundation/module/PEApp.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/AfxState.h"
#include "report/document/RDReportDocument.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr LCID HostLocale = 0x409;

// A VARIANT that clears itself.
struct HostValue {
    VARIANT value;
    HostValue() { VariantInit(&value); }
    ~HostValue() { VariantClear(&value); }
    HostValue(const HostValue&) = delete;
    HostValue& operator=(const HostValue&) = delete;
};

VARIANT hostText(const std::u16string& text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text.c_str());
    return value;
}

VARIANT hostLong(LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

// Calls `name` on `object` with `arguments` in the order a script writes
// them; the result goes to `result`.
HRESULT callByName(IDispatch* object, const char16_t* name, WORD flags, std::vector<VARIANT> arguments,
    VARIANT& result)
{
    std::u16string member(name);
    LPOLESTR names[] = {member.data()};
    DISPID id = 0;
    HRESULT found = object->GetIDsOfNames(GUID_NULL, names, 1, HostLocale, &id);
    if (FAILED(found))
        return found;
    // IDispatch takes the last argument first.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    const HRESULT called = object->Invoke(id, GUID_NULL, HostLocale, flags, &parameters, &result, nullptr, nullptr);
    for (VARIANT& argument : reversed)
        VariantClear(&argument);
    return called;
}

// The object a property or method answered, with the caller's reference.
ComPtr<IDispatch> objectOf(VARIANT& value)
{
    if (value.vt != VT_DISPATCH || !value.pdispVal)
        return {};
    ComPtr<IDispatch> object = ComPtr<IDispatch>::adopt(value.pdispVal);
    value.vt = VT_EMPTY;
    return object;
}

std::u16string hostTextOf(const VARIANT& value)
{
    return value.vt == VT_BSTR && value.bstrVal ? std::u16string(value.bstrVal, SysStringLen(value.bstrVal))
                                                : std::u16string();
}

class HostByNamesTest : public ::testing::Test {
protected:
    HostByNamesTest()
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        m_previousProxyMaker = DBDataInterfaceProxyOwner::setProxyMaker(nullptr);
        InstallDatabaseAutomation();
    }
    ~HostByNamesTest() override { (void)DBDataInterfaceProxyOwner::setProxyMaker(m_previousProxyMaker); }

    // A report file with the sample database's orders table, made as a host
    // would through NewReport and Tables.Add, then saved.
    std::u16string reportWithOrders(IDispatch* application)
    {
        HostValue made;
        EXPECT_EQ(callByName(application, u"NewReport", DISPATCH_METHOD, {}, made.value), S_OK);
        ComPtr<IDispatch> report = objectOf(made.value);
        HostValue database;
        EXPECT_EQ(callByName(report.get(), u"Database", DISPATCH_PROPERTYGET, {}, database.value), S_OK);
        HostValue tables;
        EXPECT_EQ(callByName(objectOf(database.value).get(), u"Tables", DISPATCH_PROPERTYGET, {}, tables.value), S_OK);
        HostValue added;
        EXPECT_EQ(callByName(objectOf(tables.value).get(), u"Add", DISPATCH_METHOD,
                      {hostText(FromUtf8(LUMORA_SAMPLE_DATABASE)), hostText(u"orders"), VARIANT{}, VARIANT{},
                          hostText(u"lmdb_sqlite")},
                      added.value),
            S_OK);
        const std::u16string path = FromUtf8((m_folder.path() / "orders.rpt").string());
        auto* owner = static_cast<CMApplication*>(CSDualObject::fromInterface(application));
        RDReportDocument* document = owner ? owner->getReportDocument(0) : nullptr;
        EXPECT_TRUE(document && document->saveByPath(path.c_str(), 0));
        return path;
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    TemporaryFolder m_folder;
    DBDataInterfaceProxyOwner::ProxyMaker m_previousProxyMaker = nullptr;
};

TEST_F(HostByNamesTest, OpenReportThenDatabaseTablesItemAndConnectionPropertiesByName)
{
    auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
    IDispatch* made = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&made)), S_OK);
    ComPtr<IDispatch> application = ComPtr<IDispatch>::adopt(made);
    const std::u16string path = reportWithOrders(application.get());

    HostValue opened;
    ASSERT_EQ(callByName(application.get(), u"openreport", DISPATCH_METHOD, {hostText(path)}, opened.value), S_OK);
    ComPtr<IDispatch> report = objectOf(opened.value);
    ASSERT_TRUE(report);
    HostValue database;
    ASSERT_EQ(callByName(report.get(), u"Database", DISPATCH_PROPERTYGET, {}, database.value), S_OK);
    HostValue tables;
    ASSERT_EQ(callByName(objectOf(database.value).get(), u"Tables", DISPATCH_PROPERTYGET, {}, tables.value), S_OK);
    ComPtr<IDispatch> tableList = objectOf(tables.value);
    HostValue count;
    ASSERT_EQ(callByName(tableList.get(), u"Count", DISPATCH_PROPERTYGET, {}, count.value), S_OK);
    ASSERT_EQ(count.value.vt, VT_I4);
    EXPECT_EQ(count.value.lVal, 1);

    HostValue item;
    ASSERT_EQ(callByName(tableList.get(), u"Item", DISPATCH_PROPERTYGET, {hostLong(1)}, item.value), S_OK);
    ComPtr<IDispatch> table = objectOf(item.value);
    HostValue name;
    ASSERT_EQ(callByName(table.get(), u"Name", DISPATCH_PROPERTYGET, {}, name.value), S_OK);
    EXPECT_EQ(hostTextOf(name.value), u"orders");
    HostValue outside;
    EXPECT_EQ(callByName(tableList.get(), u"Item", DISPATCH_PROPERTYGET, {hostLong(2)}, outside.value),
        DISP_E_BADINDEX);

    HostValue properties;
    ASSERT_EQ(callByName(table.get(), u"ConnectionProperties", DISPATCH_PROPERTYGET, {}, properties.value), S_OK);
    ComPtr<IDispatch> pairs = objectOf(properties.value);
    ASSERT_TRUE(pairs);
    HostValue names;
    ASSERT_EQ(callByName(pairs.get(), u"NameIDs", DISPATCH_PROPERTYGET, {}, names.value), S_OK);
    ASSERT_EQ(names.value.vt, VT_ARRAY | VT_BSTR);
    LONG lower = 0;
    LONG upper = -1;
    ASSERT_EQ(SafeArrayGetLBound(names.value.parray, 1, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(names.value.parray, 1, &upper), S_OK);
    std::vector<std::u16string> listed;
    for (LONG index = lower; index <= upper; ++index) {
        BSTR entry = nullptr;
        ASSERT_EQ(SafeArrayGetElement(names.value.parray, &index, &entry), S_OK);
        listed.emplace_back(entry, SysStringLen(entry));
        SysFreeString(entry);
    }
    HostValue counted;
    ASSERT_EQ(callByName(pairs.get(), u"Count", DISPATCH_PROPERTYGET, {}, counted.value), S_OK);
    EXPECT_EQ(counted.value.lVal, static_cast<LONG>(listed.size()));
    ASSERT_FALSE(listed.empty());

    // The table's data file is one of its properties, and reads back as the
    // sample database the table was added from.
    HostValue dataFile;
    ASSERT_EQ(callByName(pairs.get(), u"Item", DISPATCH_PROPERTYGET, {hostText(listed.front())}, dataFile.value),
        S_OK);
    ComPtr<IDispatch> first = objectOf(dataFile.value);
    ASSERT_TRUE(first);
    HostValue firstName;
    ASSERT_EQ(callByName(first.get(), u"Name", DISPATCH_PROPERTYGET, {}, firstName.value), S_OK);
    EXPECT_EQ(hostTextOf(firstName.value), listed.front());
    bool sawTheFile = false;
    for (const std::u16string& property : listed) {
        HostValue found;
        ASSERT_EQ(callByName(pairs.get(), u"Item", DISPATCH_PROPERTYGET, {hostText(property)}, found.value), S_OK);
        HostValue value;
        ASSERT_EQ(callByName(objectOf(found.value).get(), u"Value", DISPATCH_PROPERTYGET, {}, value.value), S_OK);
        sawTheFile = sawTheFile || hostTextOf(value.value) == FromUtf8(LUMORA_SAMPLE_DATABASE);
    }
    EXPECT_TRUE(sawTheFile);
}

} // namespace

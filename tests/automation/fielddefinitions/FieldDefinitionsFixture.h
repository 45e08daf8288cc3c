#pragma once
// A new report document as the summary and running-total tests reach it:
// its IReport, its field manager with database fields of each kind of value
// and its groups, the hints its views hear, and the error text of the last
// failing call.
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fielddefinitionstest {

// The HRESULT of a string-table refusal.
constexpr HRESULT stringIdResult(uint32_t id)
{
    return static_cast<HRESULT>(0x80040000u | (id + 0x200));
}

class FieldDefinitionsModule : public TestModule {
public:
    GUID getLIBID() const override { return LIBID_LumoraDesignRunTime; }
};

class FieldDefinitionsHintView final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// An undoable step, so that the history has something to lose.
class FieldDefinitionsKeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

inline std::string takeFieldDefinitionsText(BSTR text)
{
    std::string utf8 = CString(text ? text : u"").ToUtf8();
    SysFreeString(text);
    return utf8;
}

inline std::string lastFieldDefinitionsError()
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return "";
    BSTR text = nullptr;
    (void)info->GetDescription(&text);
    info->Release();
    return takeFieldDefinitionsText(text);
}

inline VARIANT textArgument(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}

inline VARIANT dispatchArgument(IUnknown* object)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = nullptr;
    if (object)
        (void)object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&value.pdispVal));
    return value;
}

inline VARIANT integerArgument(LONG number, VARTYPE type = VT_I4)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    if (type == VT_I2)
        value.iVal = static_cast<SHORT>(number);
    else if (type == VT_R8)
        value.dblVal = number;
    else
        value.lVal = number;
    return value;
}

class FieldDefinitionsTest : public ::testing::Test {
protected:
    FieldDefinitionsTest() { document = new RDReportDocument; }
    ~FieldDefinitionsTest() override
    {
        document->RemoveView(&view);
        document->ExternalRelease();
    }
    void SetUp() override
    {
        ClearCurrentError();
        RDFieldDefinitionProxy::install();
        ASSERT_TRUE(document->OnNewDocument());
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        IReport* face = nullptr;
        ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        report = ComPtr<IReport>::adopt(face);
        amount = addColumn(u"amount", RDFieldDefinition::NumberType);
        city = addColumn(u"city", RDFieldDefinition::StringType);
        notes = addColumn(u"notes", RDFieldDefinition::TransientMemoType);
    }
    void TearDown() override { ClearCurrentError(); }

    RDFieldManager& manager()
    {
        return *static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    }
    RDDatabaseFieldDefinition* addColumn(const char16_t* name, int32_t type)
    {
        auto* made = new RDDatabaseFieldDefinition(&manager(), u"orders", name, type);
        EXPECT_TRUE(manager().addField(made));
        made->addHold();
        return made;
    }
    void addGroups(int32_t count)
    {
        RDReportDefinition* definition = document->getReportDefinition();
        for (int32_t i = 0; i < count; ++i)
            ASSERT_TRUE(definition->insertGroupAreaPair(
                new RDGroupAreaPair(static_cast<uint16_t>(definition->getNGroups()), definition)));
    }
    // Gives the history a step and forgets what was heard and changed.
    void markQuiet()
    {
        ASSERT_EQ(document->executeCommand(new FieldDefinitionsKeptStep(document)), Status::Ok);
        document->SetModifiedFlag(FALSE);
        view.hints.clear();
    }
    bool hasUndo()
    {
        CString name;
        return document->getUndoCommandName(name);
    }

    FieldDefinitionsModule m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    FieldDefinitionsHintView view;
    ComPtr<IReport> report;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* city = nullptr;
    RDDatabaseFieldDefinition* notes = nullptr;
};

} // namespace fielddefinitionstest

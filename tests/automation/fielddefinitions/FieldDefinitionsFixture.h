#pragma once
// What the tests of the field definitions' automation objects share: a new
// report reached as a host reaches it (IReport), with a view that hears its
// hints and one undoable step in its history; a designer host whose dialogs
// answer as the test scripts them; a message sink that answers boxes as
// scripted and records them; the texts of BSTRs and error information and
// the arguments hosts pass; and, for the summary and running-total tests,
// the same report with database fields of each kind of value and groups.
#include "automation/fielddefinitions/FieldDefinitionAutomation.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/documents/CView.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/sections/RDAreaPair.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace fielddefinitionstest {

// A module with the engine's string table and type library, so errors
// carry their messages and the dispatch halves answer by the library's
// names.
class FieldDefinitionsModule : public TestModule {
public:
    GUID getLIBID() const override { return LIBID_LumoraDesignRunTime; }
};

// Hears the document's change broadcasts.
class HintView final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(static_cast<int32_t>(hint)); }
    std::vector<int32_t> hints;
};

// An undoable step, so that the history has something to lose.
class KeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

// A designer host whose field-name dialog answers with the scripted button
// and name, and which records what its dialogs were asked.
class ScriptedDesignerHost final : public RDDesignerHostInterface {
public:
    void sectionRemoving(RDSection*) override {}
    int runFieldNameDialog(FieldNameDialogRequest& request) override
    {
        askedParent = request.parent;
        askedFields = request.fieldManager;
        askedKind = request.fieldKind;
        offeredName = request.name;
        if (nameAnswer == IDOK)
            request.name = enteredName;
        return nameAnswer;
    }
    void browseFieldValues(HWND parent, RDFieldManagerInterface* fields, RDFieldDefinitionInterface* field) override
    {
        askedParent = parent;
        askedFields = fields;
        browsed = field;
        browsedUseCount = field ? field->getUseCount() : 0;
    }
    FormulaWorkshopOutcome RunFormulaWorkshop(const FormulaWorkshopRequest& request) override
    {
        workshopField = request.field;
        askedParent = request.parent;
        if (workshopText.IsEmpty())
            return FormulaWorkshopOutcome::Cancelled;
        request.field->setFormulaText(workshopText, request.field->getSyntax());
        return FormulaWorkshopOutcome::Accepted;
    }

    int nameAnswer = IDCANCEL;
    CString enteredName;
    CString workshopText;
    HWND askedParent = nullptr;
    RDFieldManagerInterface* askedFields = nullptr;
    int32_t askedKind = -1;
    CString offeredName;
    RDFieldDefinitionInterface* browsed = nullptr;
    uint16_t browsedUseCount = 0;
    RDFieldDefinitionInterface* workshopField = nullptr;
};

// Answers message boxes in the scripted order (then with the default
// button) and keeps their texts; installed while it lives.
class ScriptedMessages final : public IHostMessageSink {
public:
    ScriptedMessages() : m_previous(SetHostMessageSink(this)) {}
    ~ScriptedMessages() override { (void)SetHostMessageSink(m_previous); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    int showMessageBox(const MessageBoxRequest& request) override
    {
        texts.push_back(request.text);
        if (answers.empty())
            return DefaultButtonOf(request.style);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<int> answers;
    std::vector<std::u16string> texts;

private:
    IHostMessageSink* m_previous;
};

inline std::u16string takeFieldText(BSTR text)
{
    std::u16string copy = text ? std::u16string(text) : std::u16string();
    SysFreeString(text);
    return copy;
}

inline std::u16string fieldErrorText()
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return u"";
    BSTR text = nullptr;
    (void)info->GetDescription(&text);
    info->Release();
    return takeFieldText(text);
}

// The HRESULT of string-table message `id`.
constexpr HRESULT messageResult(uint32_t id)
{
    return static_cast<HRESULT>(0x80040000u | (id + 0x200));
}

// The summary and running-total tests compare UTF-8 texts.
inline std::string takeFieldDefinitionsText(BSTR text)
{
    return CString(takeFieldText(text).c_str()).ToUtf8();
}

inline std::string lastFieldDefinitionsError()
{
    return CString(fieldErrorText().c_str()).ToUtf8();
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

// A new report reached through IReport, with a view and one undoable step.
class FieldDefinitionsReport : public ::testing::Test {
protected:
    FieldDefinitionsReport() : previousServices(SetFormulaServices(nullptr))
    {
        // Formulas compile with the formula language, as in the module.
        installFormulaLanguage();
        document = new RDReportDocument;
    }
    ~FieldDefinitionsReport() override
    {
        report.reset();
        document->setDesignerHost(nullptr);
        document->RemoveView(&view);
        document->ExternalRelease();
        (void)SetFormulaServices(previousServices);
    }
    void SetUp() override
    {
        InstallFieldDefinitionAutomation();
        ClearCurrentError();
        ASSERT_TRUE(document->OnNewDocument());
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        keepOneStep();
        IReport* face = nullptr;
        ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        report = ComPtr<IReport>::adopt(face);
    }
    void TearDown() override { ClearCurrentError(); }

    void keepOneStep()
    {
        ASSERT_EQ(document->executeCommand(new KeptStep(document)), Status::Ok);
        document->SetModifiedFlag(FALSE);
        view.hints.clear();
    }
    bool hasUndo()
    {
        CString name;
        return document->getUndoCommandName(name);
    }
    RDFieldManager& manager()
    {
        return *static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    }

    FormulaServices* previousServices;
    FieldDefinitionsModule module;
    AutomationTestReports reports;
    RDReportDocument* document = nullptr;
    HintView view;
    ComPtr<IReport> report;
};

// The report with database fields of each kind of value (amount, city,
// notes) and a way to add groups, as the summary and running-total tests
// use it.
class FieldDefinitionsTest : public FieldDefinitionsReport {
protected:
    void SetUp() override
    {
        FieldDefinitionsReport::SetUp();
        RDFieldDefinitionProxy::install();
        amount = addColumn(u"amount", RDFieldDefinition::NumberType);
        city = addColumn(u"city", RDFieldDefinition::StringType);
        notes = addColumn(u"notes", RDFieldDefinition::TransientMemoType);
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
    void markQuiet() { keepOneStep(); }

    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* city = nullptr;
    RDDatabaseFieldDefinition* notes = nullptr;
};

} // namespace fielddefinitionstest

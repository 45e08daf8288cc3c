#pragma once
// A new report with a number of groups, a listening view, a clean modified
// flag and one undoable step in its history, reached as a host reaches it:
// through IReport::Areas and the areas it hands out.
#include "automation/report/CMReportFace.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDChangeNameData.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/IAreas.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One broadcast the views heard: the hint and what its record names.
struct AreasHeardChange {
    int32_t hint;
    const CObject* subject;
    CString oldName;
};

class AreasHintView final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        AreasHeardChange change{static_cast<int32_t>(hint), nullptr, CString()};
        if (auto* removed = dynamic_cast<RDRemoveSectionData*>(record))
            change.subject = removed->getSection();
        else if (auto* hidden = dynamic_cast<RDHideAreaData*>(record))
            change.subject = hidden->getArea();
        else if (auto* renamed = dynamic_cast<RDChangeNameData*>(record)) {
            change.subject = renamed->getSubject();
            change.oldName = renamed->getOldName();
        }
        changes.push_back(change);
    }
    std::vector<int32_t> hints() const
    {
        std::vector<int32_t> list;
        for (const AreasHeardChange& change : changes)
            list.push_back(change.hint);
        return list;
    }
    std::vector<AreasHeardChange> changes;
};

// An undoable step, so that the history has something to lose.
class AreasKeptStep final : public CSCommand {
public:
    using CSCommand::CSCommand;
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return Status::Ok; }
    uint32_t undo() override { return Status::Ok; }
};

class AreasAutomationFixture : public ::testing::Test {
protected:
    AreasAutomationFixture()
    {
        // The messages of the error information come from the module's
        // string table.
        AfxSetInstanceHandle(ModuleInstanceHandle());
        document = new RDReportDocument;
    }
    ~AreasAutomationFixture() override
    {
        document->RemoveView(&view);
        document->ExternalRelease();
    }

    void initialise(int32_t groups)
    {
        ClearCurrentError();
        ASSERT_TRUE(document->OnNewDocument());
        definition = document->getReportDefinition();
        ASSERT_NE(definition, nullptr);
        for (int32_t i = 0; i < groups; ++i)
            addGroup();
        // The view comes and goes; the document's last reference ends it.
        document->m_bAutoDelete = FALSE;
        document->AddView(&view);
        ASSERT_EQ(document->executeCommand(new AreasKeptStep(document)), Status::Ok);
        document->SetModifiedFlag(FALSE);
    }

    // A new innermost group.
    void addGroup()
    {
        auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(definition->getNGroups()), definition);
        ASSERT_TRUE(definition->insertGroupAreaPair(pair));
    }

    ComPtr<IAreas> areas()
    {
        IReport* face = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        const ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
        IAreas* made = nullptr;
        EXPECT_EQ(report->get_Areas(&made), S_OK);
        return ComPtr<IAreas>::adopt(made);
    }

    ComPtr<IArea> area(const char16_t* shortName)
    {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_BSTR;
        index.bstrVal = SysAllocString(shortName);
        IArea* found = nullptr;
        EXPECT_EQ(areas()->get_Item(index, &found), S_OK) << CString(shortName).ToUtf8();
        VariantClear(&index);
        return ComPtr<IArea>::adopt(found);
    }

    bool hasUndo()
    {
        CString name;
        return document->getUndoCommandName(name);
    }

    // Nothing of the change reached the report's views, flag or history.
    void expectUntouched()
    {
        EXPECT_TRUE(view.changes.empty());
        EXPECT_FALSE(document->IsModified());
        EXPECT_TRUE(hasUndo());
    }
    // The change reached them as an automation change does.
    void expectChanged(const std::vector<int32_t>& hints)
    {
        EXPECT_EQ(view.hints(), hints);
        EXPECT_TRUE(document->IsModified());
        EXPECT_FALSE(hasUndo()) << "an automation change empties the history";
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    RDReportDefinition* definition = nullptr;
    AreasHintView view;
};

// The description and interface of the thread's error information, taken.
inline std::string AreasErrorText(GUID* guid = nullptr)
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return "";
    BSTR text = nullptr;
    (void)info->GetDescription(&text);
    if (guid)
        (void)info->GetGUID(guid);
    info->Release();
    std::string utf8 = CString(text ? text : u"").ToUtf8();
    SysFreeString(text);
    return utf8;
}

inline VARIANT AreasIndex(LONG value)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = value;
    return index;
}

// A text index; the caller clears it.
inline VARIANT AreasName(const char16_t* text)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_BSTR;
    index.bstrVal = SysAllocString(text);
    return index;
}

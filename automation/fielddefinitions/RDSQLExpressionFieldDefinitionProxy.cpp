/*
 * Answers COM callers about one SQL expression field of a report. Calls arrive on nested interface
 * parts, which forward to the outer proxy; that one reaches the field through readMember for
 * queries and changeMember for a new text. The maker registered by install is what ties the field
 * class to this proxy. A new text has to pass checkText before the report definition stores it,
 * and the designer's edit, rename and delete go to the host's workshop or to shared steps that are
 * handed a command factory.
 */
#include "automation/fielddefinitions/RDSQLExpressionFieldDefinitionProxy.h"

#include "automation/fielddefinitions/FieldDefinitionDesignerSteps.h"
#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDSQLExpressionCommands.h"
#include "database/interface/DBDataInterface.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDSQLExpressionFieldDefinitionProxy, RDFieldDefinitionProxy)

namespace {

// A shortage of memory comes back as a null proxy, not as an exception.
CSProxy* makeSQLExpressionFieldProxy(RDSQLExpressionFieldDefinition* field)
{
    return new (std::nothrow) RDSQLExpressionFieldDefinitionProxy(field);
}

// Whether the report's database connections open, as the formula workshop
// needs them to offer the database's functions and fields.
bool opensExpressionConnections(RDReportDefinition& definition)
{
    // The cast gives null both for a report without a data interface and for an interface of
    // another kind, and either counts as connections that do not open. The prompted count is only
    // there to be filled in; the answer rests on the status being zero.
    auto* data = dynamic_cast<DBDataInterface*>(definition.getDataInterface());
    uint16_t prompted = 0;
    return data && data->openDatabaseConnections(false, prompted, false, false) == 0;
}

} // namespace

RDSQLExpressionFieldDefinitionProxy::RDSQLExpressionFieldDefinitionProxy(RDSQLExpressionFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

void RDSQLExpressionFieldDefinitionProxy::install()
{
    // The initializer of a local static runs once, on the first call, and other threads arriving
    // meanwhile wait for it. Later calls therefore do not set the maker again.
    static const bool installed = [] {
        (void)RDSQLExpressionFieldDefinition::setProxyMaker(&makeSQLExpressionFieldProxy);
        return true;
    }();
    (void)installed;
}

RDSQLExpressionFieldDefinition* RDSQLExpressionFieldDefinitionProxy::getExpression() const
{
    // The unchecked cast holds because the constructor accepts no other kind of field. The result
    // is null once the field is gone, so the members here call it inside a readMember body.
    return static_cast<RDSQLExpressionFieldDefinition*>(getFieldDefinition());
}

void* RDSQLExpressionFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    // A late-bound caller asking for IDispatch has to land on this dual interface, so the
    // identifier is tested here, ahead of the base class, which gets whatever is left over.
    if (iid == IID_ISQLExpressionFieldDefinition || iid == IID_IDispatch)
        return static_cast<ISQLExpressionFieldDefinition*>(&m_xSQLExpressionFieldDefinition);
    if (iid == IID_IDSQLExpressionFieldDefinition)
        return static_cast<IDSQLExpressionFieldDefinition*>(&m_xDesignerSQLExpressionFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_Kind(LMFieldKind* kind)
{
    return outer()->answerKind(lmSQLExpressionField, kind);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_Value(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISQLExpressionFieldDefinition, CurrentRecord);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISQLExpressionFieldDefinition, PreviousRecord);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_ISQLExpressionFieldDefinition, NextRecord);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_SQLExpressionFieldName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // The output is already null at this point, so a failure inside readMember leaves the caller a
    // BSTR that can be freed without harm.
    return outer()->readMember([&](RDFieldDefinition& field) { return ReturnBstr(name, field.getName()); });
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::get_Text(BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    return outer()->readMember(
        [&](RDFieldDefinition&) { return ReturnBstr(text, outer()->getExpression()->getText()); });
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::put_Text(BSTR text)
{
    return outer()->changeMember([&](RDFieldDefinition& field) {
        // Both the check and the storing need the report definition, so a field that has none is
        // refused before the text is looked at.
        RDReportDefinition* definition = field.getReportDefinition();
        if (!definition)
            return E_POINTER;
        // By COM convention a null BSTR is the empty string, so it is turned into one instead of
        // being refused as a bad pointer.
        const CString sql(text ? text : u"");
        // Any status other than zero returns from here, before changeSQLExpressionText is reached,
        // so a refused text leaves the stored one as it was.
        if (const uint32_t status = RDSQLExpressionFieldDefinition::checkText(definition, sql))
            return SetAutomationErrorFromStatus(IID_ISQLExpressionFieldDefinition, status);
        return SetAutomationErrorFromStatus(IID_ISQLExpressionFieldDefinition,
            definition->changeSQLExpressionText(&field, sql));
    });
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XSQLExpressionFieldDefinition::Check(VARIANT_BOOL* ok, BSTR* message)
{
    if (!ok || !message)
        return E_POINTER;
    *ok = VARIANT_TRUE;
    *message = nullptr;
    // The expression is compiled anew on each call and no verdict is kept here, so the answer
    // belongs to the text held at that moment.
    return outer()->readMember([&](RDFieldDefinition&) {
        return AnswerFieldCheck(outer()->getExpression()->compileWithDatabase(), ok, message);
    });
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XDesignerSQLExpressionFieldDefinition::QueryInterface(REFIID iid,
    void** object)
{
    // This part carries its own IUnknown methods and passes all three to the outer proxy, so that
    // its references count on the one object. What addRefAndLock takes, ExternalRelease gives
    // back.
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDSQLExpressionFieldDefinitionProxy::XDesignerSQLExpressionFieldDefinition::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDSQLExpressionFieldDefinitionProxy::XDesignerSQLExpressionFieldDefinition::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XDesignerSQLExpressionFieldDefinition::editSQLExpressionField(LONG hWnd)
{
    return outer()->readMember([&](RDFieldDefinition& field) {
        RDReportDocument* document = outer()->getReportDocument();
        RDDesignerHostInterface* host = document ? document->getDesignerHost() : nullptr;
        RDReportDefinition* definition = field.getReportDefinition();
        // The order matters: the connections are opened last, so a report without a designer host
        // is not made to connect for a workshop that cannot be shown. A missing piece ends quietly
        // with S_OK.
        if (!host || !definition || !opensExpressionConnections(*definition))
            return S_OK;
        FormulaWorkshopRequest request;
        request.field = &field;
        request.fieldManager = field.getFieldManagerInterface();
        request.parent = parentWindowOf(hWnd);
        (void)host->RunFormulaWorkshop(request);
        // The workshop's own result is dropped above, so the caller cannot tell a cancelled edit
        // from a finished one.
        return S_OK;
    });
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XDesignerSQLExpressionFieldDefinition::renameSQLExpressionField(
    LONG hWnd)
{
    // The shared step calls the factory with the old and the new name. The command is given those
    // names and the document, not the field pointer, and a null from the factory means that memory
    // ran out.
    return RenameFieldThroughDialog(*outer(), RDFieldDefinition::SQLExpressionKind, hWnd,
        [](RDReportDocument* document, const CString& oldName, const CString& newName) -> CSCommand* {
            return new (std::nothrow) RDChangeSQLExpressionNameCommand(document, oldName, newName);
        },
        IID_IDSQLExpressionFieldDefinition);
}

HRESULT RDSQLExpressionFieldDefinitionProxy::XDesignerSQLExpressionFieldDefinition::deleteSQLExpressionField()
{
    return DeleteFieldWithQuestions(*outer(), true,
        [](RDReportDocument* document, RDFieldDefinition& field) -> CSCommand* {
            // The command receives the name and the formula text, not the field itself, so
            // building it needs the field while it still exists.
            return new (std::nothrow) RDDeleteSQLExpressionCommand(document, field.getName(), field.getFormulaText());
        },
        IID_IDSQLExpressionFieldDefinition);
}

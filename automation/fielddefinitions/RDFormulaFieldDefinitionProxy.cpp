/*
 * Answers the host and designer interfaces of a formula by forwarding from two nested interface
 * parts to the outer proxy. Members that need the formula run as lambdas inside readMember or
 * changeMember, which hand them the live field. Reading and writing the text share state in the
 * document: a read records the syntax of the formula it returned, a write uses the syntax the
 * document is set to. The designer's rename and delete go through the shared steps, with lambdas
 * here that only build the commands.
 */
#include "automation/fielddefinitions/RDFormulaFieldDefinitionProxy.h"

#include "automation/fielddefinitions/FieldDefinitionDesignerSteps.h"
#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "commands/formulas/RDFormulaFieldCommands.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormulaFieldDefinitionProxy, RDFieldDefinitionProxy)

namespace {

// Answers null when memory runs out, since the allocation does not throw.
CSProxy* makeFormulaFieldProxy(RDFormulaFieldDefinition* field)
{
    return new (std::nothrow) RDFormulaFieldDefinitionProxy(field);
}

} // namespace

RDFormulaFieldDefinitionProxy::RDFormulaFieldDefinitionProxy(RDFormulaFieldDefinition* field)
    : RDFieldDefinitionProxy(field)
{
}

void RDFormulaFieldDefinitionProxy::install()
{
    // The initializer of a function-local static runs once, even when several threads arrive
    // together, so later calls leave the registered maker alone.
    static const bool installed = [] {
        (void)RDFormulaFieldDefinition::setProxyMaker(&makeFormulaFieldProxy);
        return true;
    }();
    (void)installed;
}

RDFormulaFieldDefinition* RDFormulaFieldDefinitionProxy::getFormula() const
{
    // The cast is unchecked and relies on the constructor, which accepts nothing but a formula
    // field.
    return static_cast<RDFormulaFieldDefinition*>(getFieldDefinition());
}

void* RDFormulaFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    // IDispatch is answered with the formula's own dual interface, so late-bound callers reach
    // Text and Check too and not just the members of the base proxy.
    if (iid == IID_IFormulaFieldDefinition || iid == IID_IDispatch)
        return static_cast<IFormulaFieldDefinition*>(&m_xFormulaFieldDefinition);
    if (iid == IID_IDFormulaFieldDefinition)
        return static_cast<IDFormulaFieldDefinition*>(&m_xDesignerFormulaFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    // Whatever is not named above is left to the base proxy.
    return RDFieldDefinitionProxy::GetInterfaceHook(iid);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_Kind(LMFieldKind* kind)
{
    return outer()->answerKind(lmFormulaField, kind);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_Value(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IFormulaFieldDefinition, CurrentRecord);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_FormulaFieldName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // The output is cleared before the field is looked up, so it holds null on every failing path
    // after the pointer check.
    return outer()->readMember([&](RDFieldDefinition& field) { return ReturnBstr(name, field.getName()); });
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_Text(BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    return outer()->readMember([&](RDFieldDefinition& field) {
        // Records the syntax next to the text it belongs to, so that a host can ask the document
        // which syntax it has just read. Without a document the text is still returned.
        if (RDReportDocument* document = outer()->getReportDocument())
            document->setLastFormulaSyntax(field.getSyntax());
        return ReturnBstr(text, field.getFormulaText());
    });
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::put_Text(BSTR text)
{
    // A null BSTR counts as empty text, as is usual in COM. The syntax is the document's current
    // one, not the one the formula had before, so a host that writes back a text it has read must
    // set the syntax to match first.
    return outer()->changeMember([&](RDFieldDefinition& field) {
        RDReportDocument* document = outer()->getReportDocument();
        RDReportDefinition* definition = document->getReportDefinition();
        if (!definition)
            return E_POINTER;
        // The text is stored whatever its compile answers; the error stays
        // with the formula, and Check tells it.
        (void)definition->changeFormulaText(&field, CString(text ? text : u""), document->getFormulaSyntax());
        // S_OK means the text was handed over, not that it compiles.
        return S_OK;
    });
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IFormulaFieldDefinition, PreviousRecord);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IFormulaFieldDefinition, NextRecord);
}

HRESULT RDFormulaFieldDefinitionProxy::XFormulaFieldDefinition::Check(VARIANT_BOOL* ok, BSTR* message)
{
    if (!ok || !message)
        return E_POINTER;
    *ok = VARIANT_TRUE;
    *message = nullptr;
    // The outputs are preset to success, but a field that cannot be reached fails through the
    // HRESULT, so callers must look at that before they read ok.
    return outer()->readMember(
        [&](RDFieldDefinition& field) { return AnswerFieldCheck(field.compile(), ok, message); });
}

HRESULT RDFormulaFieldDefinitionProxy::XDesignerFormulaFieldDefinition::QueryInterface(REFIID iid, void** object)
{
    // The three IUnknown methods go to the outer proxy, so this part shares its identity and
    // reference count and never lives or dies by itself.
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDFormulaFieldDefinitionProxy::XDesignerFormulaFieldDefinition::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDFormulaFieldDefinitionProxy::XDesignerFormulaFieldDefinition::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDFormulaFieldDefinitionProxy::XDesignerFormulaFieldDefinition::editFormula(LONG hWnd)
{
    return outer()->readMember([&](RDFieldDefinition& field) {
        RDReportDocument* document = outer()->getReportDocument();
        return document ? document->editFormulaInWorkshop(&field, parentWindowOf(hWnd)) : E_POINTER;
    });
}

HRESULT RDFormulaFieldDefinitionProxy::XDesignerFormulaFieldDefinition::deleteFormula()
{
    // False means that a formula without uses skips the step that removes uses and is deleted by
    // the command below at once.
    return DeleteFieldWithQuestions(*outer(), false,
        [](RDReportDocument* document, RDFieldDefinition& field) -> CSCommand* {
            // The command is given the formula's name, text and syntax instead of the field
            // itself. They are read here while the field still exists.
            return new (std::nothrow)
                RDDeleteFormulaCommand(document, field.getName(), field.getFormulaText(), field.getSyntax());
        },
        IID_IDFormulaFieldDefinition);
}

HRESULT RDFormulaFieldDefinitionProxy::XDesignerFormulaFieldDefinition::renameFormula(LONG hWnd)
{
    // The dialog is told the field kind, and the command finds the formula by its old name. A null
    // from the failed allocation becomes E_OUTOFMEMORY in RunFieldDefinitionCommand.
    return RenameFieldThroughDialog(*outer(), RDFieldDefinition::FormulaKind, hWnd,
        [](RDReportDocument* document, const CString& oldName, const CString& newName) -> CSCommand* {
            return new (std::nothrow) RDChangeFormulaNameCommand(document, oldName, newName);
        },
        IID_IDFormulaFieldDefinition);
}

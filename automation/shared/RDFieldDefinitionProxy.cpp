/*
 * Answers automation calls on a field definition through small interface parts that forward to
 * shared readers on the proxy. A call such as get_Value goes from the part to outer(), whose
 * reader checks the out pointer and then runs its body in readMember, under the automation lock
 * and with the live definition. The parts are members of the proxy and share its lifetime. Record
 * values also need the document's formatting context, so those readers depend on more state than
 * the others.
 */
#include "automation/shared/RDFieldDefinitionProxy.h"

#include "automation/shared/FieldValueTypes.h"
#include "data/records/DSDataContext.h"
#include "data/values/DSDataValue.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/FormattingContext.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFieldDefinitionProxy, CSProxy)

namespace {

CSProxy* makeFieldDefinitionProxy(RDFieldDefinition* field)
{
    // A failed allocation gives a null pointer here instead of an exception passing through the
    // maker callback.
    return new (std::nothrow) RDFieldDefinitionProxy(field);
}

// Long values and values of no scalar type are never handed out.
bool isValueHandedOut(const RDFieldDefinition& field)
{
    return !field.isMemoField() && !field.isBlobField() && !field.isBlobOrGraphicField();
}

// The value the data context lent or made for the caller, given back once
// the conversion is done.
class HeldFieldValue {
public:
    HeldFieldValue() = default;
    // Two holders of one owned value would each release it, so copying is barred.
    HeldFieldValue(const HeldFieldValue&) = delete;
    HeldFieldValue& operator=(const HeldFieldValue&) = delete;
    ~HeldFieldValue()
    {
        // A lent value arrives with m_owned false and is left alone. Releasing in the destructor
        // covers every way out of the reader, including the return after a failed getValuePointer.
        if (m_value && m_owned)
            m_value->release();
    }

    DSFieldDataValue* m_value = nullptr;
    bool m_owned = false;
};

} // namespace

RDFieldDefinitionProxy::RDFieldDefinitionProxy(RDFieldDefinition* field) : CSProxy(field) {}

void RDFieldDefinitionProxy::install()
{
    // The static's initialiser runs once, even with concurrent first calls. Later calls therefore
    // leave the slot as it is, even if another maker was set in between.
    static const bool installed = [] {
        (void)RDFieldDefinition::setProxyMaker(&makeFieldDefinitionProxy);
        return true;
    }();
    (void)installed;
}

void* RDFieldDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    // The cast to the interface comes before the conversion to void*, because the caller will use
    // the raw address as exactly that interface. IDispatch shares the dual part, so late-bound
    // calls reach the same members as early-bound ones.
    if (iid == IID_IFieldDefinition || iid == IID_IDispatch)
        return static_cast<IFieldDefinition*>(&m_xFieldDefinition);
    if (iid == IID_IDFieldDefinition)
        return static_cast<IDFieldDefinition*>(&m_xDesignerFieldDefinition);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSProxy::GetInterfaceHook(iid);
}

RDFieldDefinition* RDFieldDefinitionProxy::getFieldDefinition() const
{
    // The cast gives null both for a missing model object and for one of another class; readMember
    // turns either into E_POINTER.
    return dynamic_cast<RDFieldDefinition*>(m_modelObject);
}

RDReportDocument* RDFieldDefinitionProxy::getReportDocument() const
{
    // The runtime class test has to come first, since the static_cast checks nothing itself.
    return m_document && m_document->IsKindOf(RUNTIME_CLASS(RDReportDocument))
        ? static_cast<RDReportDocument*>(m_document)
        : nullptr;
}

bool RDFieldDefinitionProxy::acceptsAutomationEdits(const CSDoc* document)
{
    // The tests run left to right, so the flag is read only from a document known to be a report
    // document. Any other document counts as refusing edits, which changeMember reports as
    // E_ACCESSDENIED.
    return document && document->IsKindOf(RUNTIME_CLASS(RDReportDocument))
        && static_cast<const RDReportDocument*>(document)->allowsAutomationChanges();
}

bool RDFieldDefinitionProxy::kindOf(const RDFieldDefinition& field, LMFieldKind& kind)
{
    // A custom function is formula-based but no formula of the report.
    if (field.isDatabaseField())
        kind = lmDatabaseField;
    else if (field.isFormulaField())
        kind = lmFormulaField;
    else if (field.isSpecialVarField())
        kind = lmSpecialVarField;
    else if (field.isGroupNameField())
        kind = lmGroupNameField;
    else if (field.isParameterField())
        kind = lmParameterField;
    else if (field.isSummaryField())
        kind = lmSummaryField;
    else if (field.isRunningTotalField())
        kind = lmRunningTotalField;
    else if (field.isSQLExpressionField())
        kind = lmSQLExpressionField;
    else
        return false;
    return true;
}

HRESULT RDFieldDefinitionProxy::getKind(LMFieldKind* kind) const
{
    // E_POINTER has two meanings in these readers: no out pointer, as here, or a definition that
    // is gone, from readMember.
    if (!kind)
        return E_POINTER;
    return readMember([&](RDFieldDefinition& field) {
        (void)kindOf(field, *kind);
        return S_OK;
    });
}

HRESULT RDFieldDefinitionProxy::answerKind(LMFieldKind constant, LMFieldKind* kind) const
{
    if (!kind)
        return E_POINTER;
    return readMember([&](RDFieldDefinition&) {
        *kind = constant;
        return S_OK;
    });
}

HRESULT RDFieldDefinitionProxy::getValueType(LMFieldValueType* type) const
{
    if (!type)
        return E_POINTER;
    *type = lmUnknownField;
    // The out value was set before this call, so an orphan's caller still finds lmUnknownField
    // next to the error.
    return readMember([&](RDFieldDefinition& field) {
        *type = static_cast<LMFieldValueType>(ToAutomationFieldValueType(field.getValueType()));
        return S_OK;
    });
}

HRESULT RDFieldDefinitionProxy::getNumberOfBytes(SHORT* bytes) const
{
    if (!bytes)
        return E_POINTER;
    *bytes = 0;
    // SHORT is signed, so a length above 32767 reaches the caller as negative: 40000 arrives as
    // -25536, and reading it as unsigned 16 bits gives 40000 again.
    return readMember([&](RDFieldDefinition& field) {
        // The definition keeps the length in a 16-bit field.
        *bytes = static_cast<SHORT>(static_cast<uint16_t>(field.getValueLength()));
        return S_OK;
    });
}

HRESULT RDFieldDefinitionProxy::getName(BSTR* name) const
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    return readMember([&](RDFieldDefinition& field) { return ReturnBstr(name, field.getFormulaForm()); });
}

HRESULT RDFieldDefinitionProxy::getParent(IReport** report) const
{
    if (!report)
        return E_POINTER;
    *report = nullptr;
    // The body does not use the definition, but going through readMember makes an orphan answer
    // E_POINTER even while m_document is still set.
    return readMember([&](RDFieldDefinition&) {
        return m_document ? m_document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report))
                          : E_POINTER;
    });
}

HRESULT RDFieldDefinitionProxy::getUseCount(LONG* count) const
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return readMember([&](RDFieldDefinition& field) {
        *count = static_cast<LONG>(field.getUseCount());
        return S_OK;
    });
}

HRESULT RDFieldDefinitionProxy::getFieldValue(VARIANT* value, REFIID iid, int32_t which) const
{
    if (!value)
        return E_POINTER;
    // This initialises without freeing, so earlier contents of the variant are overwritten, not
    // cleared. It also makes each later return of S_OK without a value hand back an empty variant.
    VariantInit(value);
    return readMember([&](RDFieldDefinition& field) {
        // Fields nothing uses are not read by the data engine.
        if (field.getUseCount() == 0 || !isValueHandedOut(field))
            return S_OK;
        // The context is reached in three steps, and a null at any of them ends in the same empty
        // answer with S_OK rather than an error.
        const RDReportDocument* document = getReportDocument();
        FormattingContext* formatting = document ? document->getFormattingContext() : nullptr;
        DSDataContext* context = formatting ? formatting->getRecordDataContext() : nullptr;
        if (!context)
            return S_OK;
        // Declared ahead of the read so that it outlives the conversion below: raw is obtained
        // from the held value, which must not be released before FieldValueToVariant is done.
        HeldFieldValue held;
        // Any nonzero status is a failure. The iid passed on is that of the interface the caller
        // used, so a derived kind's error is reported under its own interface.
        if (const uint32_t status = context->getFieldValue(&field, held.m_value, which, held.m_owned))
            return SetAutomationErrorFromStatus(iid, status);
        // A read can succeed and still yield no value; that stays an empty variant.
        if (!held.m_value)
            return S_OK;
        const void* raw = nullptr;
        if (const uint32_t status = held.m_value->getValuePointer(raw))
            return SetAutomationErrorFromStatus(iid, status);
        // raw carries no type of its own, so the definition's value type decides how the bytes are
        // read.
        return FieldValueToVariant(field.getValueType(), raw, value);
    });
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_Kind(LMFieldKind* kind)
{
    return outer()->getKind(kind);
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_ValueType(LMFieldValueType* type)
{
    return outer()->getValueType(type);
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_NumberOfBytes(SHORT* bytes)
{
    return outer()->getNumberOfBytes(bytes);
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_Name(BSTR* name)
{
    return outer()->getName(name);
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_Value(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IFieldDefinition, CurrentRecord);
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_Parent(IReport** report)
{
    return outer()->getParent(report);
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IFieldDefinition, PreviousRecord);
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, IID_IFieldDefinition, NextRecord);
}

HRESULT RDFieldDefinitionProxy::XFieldDefinition::get_UseCount(LONG* count)
{
    return outer()->getUseCount(count);
}

HRESULT RDFieldDefinitionProxy::XDesignerFieldDefinition::QueryInterface(REFIID iid, void** object)
{
    // Identity and counting belong to the whole proxy: a query through this part can reach the
    // proxy's other interfaces, and a reference taken here keeps all of them alive.
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDFieldDefinitionProxy::XDesignerFieldDefinition::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDFieldDefinitionProxy::XDesignerFieldDefinition::Release()
{
    // The last release may destroy the proxy and this part with it, so nothing here may touch a
    // member after the call.
    return outer()->ExternalRelease();
}

HRESULT RDFieldDefinitionProxy::XDesignerFieldDefinition::getFormulaName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    return outer()->readMember([&](RDFieldDefinition& field) { return ReturnBstr(name, field.getFormulaName()); });
}

// The IReport member that binds unbound field objects to database fields
// by name: each database field of the report's tables, reached through the
// report's own automation objects, names the unbound field object whose
// name is that field name's letters and digits.
#include "automation/report/CMReportFace.h"

#include "automation/shared/UnboundFieldSource.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "foundation/automation/VariantHelpers.h"
#include "platform/com/ComPtr.h"
#include "platform/nls/CharacterTypes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDAreaPair.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"
#include "typelib/Lumora/IDatabaseTable.h"
#include "typelib/Lumora/IDatabaseTables.h"

namespace {

CString bstrText(BSTR text)
{
    // The length comes from the BSTR's own prefix, so embedded null characters are kept; a null
    // BSTR, which stands for an empty string, becomes an empty text.
    return text ? CString(std::u16string_view(text, SysStringLen(text))) : CString();
}

// A BSTR out-parameter freed with the holder.
class HeldBstr {
public:
    HeldBstr() = default;
    // Two holders of one BSTR would free it twice, so copying is ruled out.
    HeldBstr(const HeldBstr&) = delete;
    HeldBstr& operator=(const HeldBstr&) = delete;
    ~HeldBstr() { SysFreeString(value); }
    // Handing out the address does not free what is already held, so a holder serves one call; the
    // loops below make a new one on each pass.
    BSTR* out() { return &value; }
    CString text() const { return bstrText(value); }

private:
    BSTR value = nullptr;
};

// The name an unbound field object has for a database field: the field
// name's letters and digits.
CString objectNameOf(const CString& fieldName)
{
    // For example, "Order ID #2" gives "OrderID2". Different fields can give the same name: "Order
    // ID" and "Order_ID" both become "OrderID" and so look up the same object.
    CString name;
    for (int32_t i = 0; i < fieldName.GetLength(); ++i)
        if (IsCharAlphaNumericW(fieldName[i]))
            name += CString(std::u16string_view(&fieldName.view()[static_cast<size_t>(i)], 1));
    return name;
}

// The unbound field that the object named `name` shows: a formula read
// with the records; none otherwise.
RDFieldDefinitionInterface* unboundFieldNamed(RDReportDocument& document, const CString& name)
{
    // The cast gives null both when nothing has that name and when the thing found is not a report
    // object, so one test covers both.
    auto* object = dynamic_cast<RDReportObject*>(document.findObject(name));
    RDFieldDefinitionInterface* field = object && object->isFieldObject() ? object->getFieldDefinition() : nullptr;
    return field && field->isFormulaField() && field->isWhileReadingRecords() ? field : nullptr;
}

// A number unbound field takes any numeric database field; any other needs
// the database field's own value type.
bool valueTypesFit(int32_t unboundType, int32_t databaseType)
{
    // This relies on the numeric types being numbered from 0 up to NumberType; a value type added
    // inside that range would be accepted here as well.
    if (unboundType == RDFieldDefinitionInterface::NumberType)
        return databaseType >= 0 && databaseType <= RDFieldDefinitionInterface::NumberType;
    return unboundType == databaseType;
}

// The first field object showing `field`, over the area pairs in order,
// headers before footers.
RDReportObject* firstFieldObjectOf(const RDReportDefinition& definition, const RDFieldDefinitionInterface* field)
{
    for (int32_t i = 0; i < definition.getAreaPairCount(); ++i)
        if (RDAreaPair* pair = definition.getAreaPair(i))
            if (RDReportObject* object = pair->findFieldObject(field))
                return object;
    return nullptr;
}

} // namespace

// Fields without a fitting object are skipped, while a failing automation call ends the method at
// once. Bindings made before such a failure stay in place, since nothing is rolled back.
HRESULT CMReportFace::XReport::AutoSetUnboundFieldSource(LMBindingMatchType matchType, VARIANT bindSubReports)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(definition); FAILED(editable))
        return editable;
    RDReportDocument& document = outer()->m_document;
    ComPtr<IDatabase> database;
    if (const HRESULT result = get_Database(database.out()); FAILED(result))
        return result;
    ComPtr<IDatabaseTables> tables;
    if (const HRESULT result = database->get_Tables(tables.out()); FAILED(result))
        return result;
    LONG tableCount = 0;
    if (const HRESULT result = tables->get_Count(&tableCount); FAILED(result))
        return result;
    // Automation collections count from 1, so three tables are items 1, 2 and 3; the field loop
    // below counts the same way.
    for (LONG t = 1; t <= tableCount; ++t) {
        ComPtr<IDatabaseTable> table;
        if (const HRESULT result = tables->get_Item(t, table.out()); FAILED(result))
            return result;
        ComPtr<IDatabaseFieldDefinitions> fields;
        if (const HRESULT result = table->get_Fields(fields.out()); FAILED(result))
            return result;
        HeldBstr tableName;
        if (const HRESULT result = table->get_Name(tableName.out()); FAILED(result))
            return result;
        LONG fieldCount = 0;
        if (const HRESULT result = fields->get_Count(&fieldCount); FAILED(result))
            return result;
        for (LONG f = 1; f <= fieldCount; ++f) {
            ComPtr<IDatabaseFieldDefinition> field;
            if (const HRESULT result = fields->get_Item(f, field.out()); FAILED(result))
                return result;
            HeldBstr fieldName;
            if (const HRESULT result = field->get_DatabaseFieldName(fieldName.out()); FAILED(result))
                return result;
            RDFieldDefinitionInterface* unbound = unboundFieldNamed(document, objectNameOf(fieldName.text()));
            if (!unbound)
                continue;
            // Other match types settle for the name alone. Here the value types must fit too, and
            // a field whose model object cannot be reached is passed over rather than reported as
            // an error.
            if (matchType == lmBMTNameAndValue) {
                auto* model = dynamic_cast<RDFieldDefinitionInterface*>(GetModelObject(field.get()));
                if (!model || !valueTypesFit(unbound->getValueType(), model->getValueType()))
                    continue;
            }
            // The source is set through a report object, so a formula that no area pair shows is
            // skipped; when several objects show it, the first one stands for it.
            RDReportObject* target = firstFieldObjectOf(*definition, unbound);
            if (!target)
                continue;
            // The source uses the names as the database gives them, not the stripped object name:
            // field "Order ID" of table "Orders" gives "{Orders.Order ID}", although the object is
            // called "OrderID".
            const CString source = CString(u"{") + tableName.text() + CString(u".") + fieldName.text() + CString(u"}");
            if (const HRESULT result = SetUnboundFieldSource(*target, source, IID_IReport); FAILED(result))
                return result;
        }
    }
    // An optional argument that the caller leaves out arrives as VT_ERROR. It means the same as an
    // explicit false: the main report alone is bound.
    if (bindSubReports.vt == VT_ERROR || bindSubReports.vt == VT_EMPTY)
        return S_OK;
    if (!IsVariantBoolLike(bindSubReports))
        return E_INVALIDARG;
    if (VariantToShort(bindSubReports) == VARIANT_FALSE)
        return S_OK;
    // Each subreport is bound through its own IReport face, with its own tables and objects. The
    // first one that fails ends the walk.
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i) {
        RDReportDocument* subDocument = document.getSubDocument(i);
        IReport* face = nullptr;
        // A subdocument that is null counts as a failure too, so the face is valid once this test
        // is passed.
        if (const HRESULT result = subDocument
                ? subDocument->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face))
                : E_POINTER;
            FAILED(result))
            return result;
        // The query already added a reference for the caller; adopting takes that one over without
        // adding another, and it is released at the end of the pass.
        const ComPtr<IReport> subreport = ComPtr<IReport>::adopt(face);
        if (const HRESULT result = subreport->AutoSetUnboundFieldSource(matchType, bindSubReports); FAILED(result))
            return result;
    }
    return S_OK;
}

/*
 * Lists a report's field definitions of one kind through its automation interfaces.
 * PrintFieldDefinitions() picks the way by the kind: six kinds have a collection on IReport and go
 * through writeCollection(), special and database fields are walked in the field manager by
 * writeManagerKind(). Both pass each object to writeDefinition(), which appends one line to the
 * shared text `out`. Along the way `what` is set to the member about to be called, so when an
 * HRESULT fails it names the call that failed.
 */
#include "tools/lumora/report/FieldDefinitionListing.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/ReportListing.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/IFormulaFieldDefinition.h"
#include "typelib/Lumora/IFormulaFieldDefinitions.h"
#include "typelib/Lumora/IGroupNameFieldDefinition.h"
#include "typelib/Lumora/IGroupNameFieldDefinitions.h"
#include "typelib/Lumora/IParameterFieldDefinition.h"
#include "typelib/Lumora/IParameterFieldDefinitions.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IRunningTotalFieldDefinition.h"
#include "typelib/Lumora/IRunningTotalFieldDefinitions.h"
#include "typelib/Lumora/ISQLExpressionFieldDefinition.h"
#include "typelib/Lumora/ISQLExpressionFieldDefinitions.h"
#include "typelib/Lumora/ISummaryFieldDefinition.h"
#include "typelib/Lumora/ISummaryFieldDefinitions.h"

#include <string>

namespace {

// The order is the meaning: automation value 1 is the first name. Inserting or moving a name
// relabels those after it.
constexpr const char* kFieldKindNames[] = {"lmDatabaseField", "lmFormulaField", "lmSummaryField",
    "lmSpecialVarField", "lmGroupNameField", "lmParameterField", "lmRunningTotalField", "lmSQLExpressionField"};

// Also in order of automation value from 1, so 12 is lmStringField and 22, the last,
// lmUnknownField.
constexpr const char* kFieldValueTypeNames[] = {"lmInt8sField", "lmInt8uField", "lmInt16sField", "lmInt16uField",
    "lmInt32sField", "lmInt32uField", "lmNumberField", "lmCurrencyField", "lmBooleanField", "lmDateField",
    "lmTimeField", "lmStringField", "lmTransientMemoField", "lmPersistentMemoField", "lmBlobField",
    "lmDateTimeField", "lmBitmapField", "lmIconField", "lmPictureField", "lmOleField", "lmChartField",
    "lmUnknownField"};

// The constant's name of automation value `value` (from 1), else the number.
template <size_t Count> std::string constantName(const char* const (&names)[Count], int32_t value)
{
    // The lower bound is tested first, so a negative value never reaches the cast to size_t, where
    // it would turn huge. With the eight kind names, 2 gives lmFormulaField, while 0 and 9 print
    // as "0" and "9".
    return value >= 1 && static_cast<size_t>(value) <= Count ? names[value - 1] : std::to_string(value);
}

// One line of `field`: Name, Kind and ValueType as IFieldDefinition answers.
HRESULT writeDefinition(IUnknown& item, std::string& out, const char*& what)
{
    // Asks for the common interface, so one function serves every kind of definition. The ComPtr
    // releases it on each return.
    ComPtr<IFieldDefinition> field;
    what = "IFieldDefinition";
    if (HRESULT result = item.QueryInterface(IID_IFieldDefinition, reinterpret_cast<void**>(field.out()));
        FAILED(result))
        return result;
    BSTR name = nullptr;
    LMFieldKind kind{};
    LMFieldValueType type{};
    what = "Name";
    if (HRESULT result = field->get_Name(&name); FAILED(result))
        return result;
    // A null BSTR stands for an empty string and is read as one. The text is copied before the
    // BSTR is freed, which by COM's rules is the caller's job, and freed before the next call that
    // can return early.
    const std::string text = CString(name ? name : u"").ToUtf8();
    SysFreeString(name);
    what = "Kind";
    if (HRESULT result = field->get_Kind(&kind); FAILED(result))
        return result;
    what = "ValueType";
    if (HRESULT result = field->get_ValueType(&type); FAILED(result))
        return result;
    // Appended after the last call that can fail, so a failing definition adds no partial line.
    // Kind 2 with value type 12 gives the name, then lmFormulaField and lmStringField.
    out += TerminalSafe(text) + '\t' + constantName(kFieldKindNames, kind) + '\t'
        + constantName(kFieldValueTypeNames, type) + '\n';
    return S_OK;
}

// Every item of a field-definition collection of the report, in its order.
template <class Collection, class Item>
HRESULT writeCollection(IReport& report, HRESULT (IReport::*get)(Collection**), const char* name, std::string& out,
    const char*& what)
{
    // `get` points to the IReport member that returns the collection, so the six kinds differ just
    // in their types, that member and the `name` used for reporting it.
    ComPtr<Collection> collection;
    what = name;
    if (HRESULT result = (report.*get)(collection.out()); FAILED(result))
        return result;
    LONG count = 0;
    what = "Count";
    if (HRESULT result = collection->get_Count(&count); FAILED(result))
        return result;
    // The collection is indexed from 1: a count of 3 asks for items 1, 2 and 3. An empty one
    // writes nothing and succeeds.
    for (LONG index = 1; index <= count; ++index) {
        ComPtr<Item> item;
        // Set again in each round, because writeDefinition() leaves its own last member name in
        // `what`.
        what = "Item";
        if (HRESULT result = collection->get_Item(index, item.out()); FAILED(result))
            return result;
        if (HRESULT result = writeDefinition(*item, out, what); FAILED(result))
            return result;
    }
    return S_OK;
}

// The definitions of a model kind IReport has no collection of, through
// each one's automation object.
HRESULT writeManagerKind(RDReportDocument& document, int32_t kind, std::string& out, const char*& what)
{
    what = "ReportDefinition";
    RDReportDefinition* definition = document.getReportDefinition();
    // A missing definition and a missing manager both end in E_POINTER, reported under
    // "ReportDefinition".
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    if (!fields)
        return E_POINTER;
    // The manager counts from 0, unlike the automation collections above.
    for (int32_t index = 0; index < fields->getNFields(kind); ++index) {
        RDFieldDefinitionInterface* field = fields->getField(kind, index);
        // An index without a field is skipped and does not fail the listing.
        if (!field)
            continue;
        // Held as IUnknown although IFieldDefinition is asked for; every COM interface derives
        // from IUnknown, and writeDefinition() queries for the one it needs.
        ComPtr<IUnknown> item;
        what = "IFieldDefinition";
        if (HRESULT result = field->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(item.out()));
            FAILED(result))
            return result;
        if (HRESULT result = writeDefinition(*item, out, what); FAILED(result))
            return result;
    }
    return S_OK;
}

} // namespace

bool IsFieldDefinitionKind(const std::string& kind)
{
    // Keep these words in step with the branches of PrintFieldDefinitions().
    return kind == "formula" || kind == "sql" || kind == "special" || kind == "group-name" || kind == "database"
        || kind == "summary" || kind == "running-total" || kind == "parameter";
}

int PrintFieldDefinitions(const std::string& file, const std::string& kind)
{
    return PrintReportDocumentListing(file,
        [&kind](RDReportDocument& document, IReport& report, std::string& out, const char*& what) -> HRESULT {
            // Each branch names the collection type, its item type and the IReport member that
            // returns it; the three must belong together.
            if (kind == "formula")
                return writeCollection<IFormulaFieldDefinitions, IFormulaFieldDefinition>(report,
                    &IReport::get_FormulaFields, "FormulaFields", out, what);
            if (kind == "sql")
                return writeCollection<ISQLExpressionFieldDefinitions, ISQLExpressionFieldDefinition>(report,
                    &IReport::get_SQLExpressionFields, "SQLExpressionFields", out, what);
            if (kind == "group-name")
                return writeCollection<IGroupNameFieldDefinitions, IGroupNameFieldDefinition>(report,
                    &IReport::get_GroupNameFields, "GroupNameFields", out, what);
            if (kind == "summary")
                return writeCollection<ISummaryFieldDefinitions, ISummaryFieldDefinition>(report,
                    &IReport::get_SummaryFields, "SummaryFields", out, what);
            if (kind == "running-total")
                return writeCollection<IRunningTotalFieldDefinitions, IRunningTotalFieldDefinition>(report,
                    &IReport::get_RunningTotalFields, "RunningTotalFields", out, what);
            if (kind == "parameter")
                return writeCollection<IParameterFieldDefinitions, IParameterFieldDefinition>(report,
                    &IReport::get_ParameterFields, "ParameterFields", out, what);
            // What is left is special or database. The kind isn't checked again here, so a word
            // that IsFieldDefinitionKind() refuses would be listed as database fields; callers
            // must ask it first.
            return writeManagerKind(document,
                kind == "special" ? RDFieldDefinition::SpecialVarKind : RDFieldDefinition::DatabaseKind, out, what);
        });
}

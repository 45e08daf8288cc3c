#include "tools/lumora/data/ParameterDefinitionsListing.h"

#include "automation/shared/FieldValueTypes.h"
#include "database/engine/VariantDates.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"
#include "typelib/Lumora/IParameterFieldDefinition.h"
#include "typelib/Lumora/IParameterFieldDefinitions.h"
#include "typelib/Lumora/IReport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const DefinitionTypeNames[] = {"int8", "uint8", "int16", "uint16", "int32", "uint32", "number",
    "currency", "boolean", "date", "time", "string", "memo", "memo", "blob", "date-time"};

const char* const DefinitionKindNames[] = {"discrete", "range", "discrete and range"};

// Takes the text.
std::string definitionText(BSTR text)
{
    const std::string safe = TerminalSafe(std::u16string_view(text ? text : u""));
    SysFreeString(text);
    return safe;
}

std::string definitionValueText(const VARIANT& value)
{
    char number[40];
    switch (value.vt) {
    case VT_EMPTY:
        return "(none)";
    case VT_UI1:
        return std::to_string(value.bVal);
    case VT_I2:
        return std::to_string(value.iVal);
    case VT_I4:
        return std::to_string(value.lVal);
    case VT_R8:
        std::snprintf(number, sizeof number, "%.15g", value.dblVal);
        return number;
    case VT_BOOL:
        return value.boolVal ? "true" : "false";
    case VT_DATE:
        return FormatVariantDate(value.date).ToUtf8();
    case VT_BSTR:
        return "\"" + TerminalSafe(std::u16string_view(value.bstrVal ? value.bstrVal : u"")) + "\"";
    default:
        return "?";
    }
}

// Reads one field into its line; a failing member's HRESULT, with `what`
// naming it.
HRESULT describeDefinition(IParameterFieldDefinition& field, std::string& line, const char*& what)
{
    BSTR text = nullptr;
    what = "ParameterFieldName";
    if (const HRESULT result = field.get_ParameterFieldName(&text); FAILED(result))
        return result;
    line = "    " + definitionText(text) + ": ";
    LMFieldValueType type{};
    what = "ValueType";
    if (const HRESULT result = field.get_ValueType(&type); FAILED(result))
        return result;
    line += ParameterValueTypeName(FromAutomationFieldValueType(type));
    what = "Prompt";
    if (const HRESULT result = field.get_Prompt(&text); FAILED(result))
        return result;
    line += ", prompt \"" + definitionText(text) + "\"";
    LMDiscreteOrRangeKind kind{};
    what = "DiscreteOrRangeKind";
    if (const HRESULT result = field.get_DiscreteOrRangeKind(&kind); FAILED(result))
        return result;
    line += std::string(", ") + (kind >= 0 && kind <= 2 ? DefinitionKindNames[kind] : "?");
    SHORT count = 0;
    what = "NumberOfDefaultValues";
    if (const HRESULT result = field.get_NumberOfDefaultValues(&count); FAILED(result))
        return result;
    line += count == 0 ? ", no default values" : ", defaults ";
    what = "GetNthDefaultValue";
    for (SHORT index = 1; index <= count; ++index) {
        VARIANT value;
        VariantInit(&value);
        if (const HRESULT result = field.GetNthDefaultValue(index, &value); FAILED(result))
            return result;
        line += (index > 1 ? ", " : "") + definitionValueText(value);
        VariantClear(&value);
    }
    VARIANT_BOOL limited = VARIANT_FALSE;
    what = "EnableRangeLimit";
    if (const HRESULT result = field.get_EnableRangeLimit(&limited); FAILED(result))
        return result;
    if (!limited) {
        line += "; no range limit\n";
        return S_OK;
    }
    VARIANT minimum;
    VARIANT maximum;
    VariantInit(&minimum);
    VariantInit(&maximum);
    what = "MinimumValue";
    HRESULT result = field.get_MinimumValue(&minimum);
    if (SUCCEEDED(result)) {
        what = "MaximumValue";
        result = field.get_MaximumValue(&maximum);
    }
    if (SUCCEEDED(result))
        line += "; range limit " + definitionValueText(minimum) + " .. " + definitionValueText(maximum) + "\n";
    VariantClear(&minimum);
    VariantClear(&maximum);
    return result;
}

// The lines of one report's parameter fields.
HRESULT describeDefinitions(RDReportDocument& document, std::string& out, const char*& what)
{
    ComPtr<IReport> report;
    what = "IReport";
    if (const HRESULT result = document.queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out()));
        FAILED(result))
        return result;
    ComPtr<IParameterFieldDefinitions> fields;
    what = "ParameterFields";
    if (const HRESULT result = report->get_ParameterFields(fields.out()); FAILED(result))
        return result;
    LONG count = 0;
    what = "Count";
    if (const HRESULT result = fields->get_Count(&count); FAILED(result))
        return result;
    const std::string title = document.isTopLevel()
        ? std::string("report")
        : "subreport " + TerminalSafe(std::u16string_view(document.getSubreportName().GetString()));
    out += "  " + title + ": " + std::to_string(count) + " parameter field" + (count == 1 ? "" : "s") + "\n";
    for (LONG index = 1; index <= count; ++index) {
        ComPtr<IParameterFieldDefinition> field;
        what = "Item";
        if (const HRESULT result = fields->get_Item(index, field.out()); FAILED(result))
            return result;
        std::string line;
        if (const HRESULT result = describeDefinition(*field, line, what); FAILED(result))
            return result;
        out += line;
    }
    return S_OK;
}

void reportDefinitionFailure(const std::string& file, const char* what, HRESULT result)
{
    std::string detail;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description && *description)
            detail = ": " + TerminalSafe(std::u16string_view(description));
        SysFreeString(description);
        info->Release();
    }
    ReportCommandError("%s: %s failed%s (0x%08X)", TerminalSafe(file).c_str(), what, detail.c_str(),
        static_cast<unsigned>(result));
}

} // namespace

std::string ParameterValueTypeName(int32_t type)
{
    return type >= 0 && type < 16 ? DefinitionTypeNames[type] : "type " + std::to_string(type);
}

int ListParameterDefinitions(RDReportDocument& document, const std::string& file)
{
    std::vector<RDReportDocument*> documents{&document};
    for (int32_t index = 0; index < document.getSubDocumentCount(); ++index) {
        if (RDReportDocument* sub = document.getSubDocument(index))
            documents.push_back(sub);
    }
    std::string out = "parameter definitions:\n";
    for (RDReportDocument* one : documents) {
        const char* what = "";
        if (const HRESULT result = describeDefinitions(*one, out, what); FAILED(result)) {
            reportDefinitionFailure(file, what, result);
            return 1;
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

/*
 * Prints each table's connection properties as a tree, read through the automation objects rather
 * than from the connection itself. ListConnectionProperties opens the report read-only and, table
 * by table, wraps the connection's property bag, puts the log-on pairs into it and hands it to
 * PropertyLister. There list and print call each other to go down through child properties. Output
 * is written as it is read, so tables listed before a failure stay printed.
 */
#include "tools/lumora/data/ConnectionPropertiesListing.h"

#include "automation/database/CMConnectionProperties.h"
#include "automation/database/CMConnectionProperty.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/document/CSDoc.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IEnumVARIANT.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>

namespace {

std::u16string propertyText(BSTR text)
{
    // The length comes from the BSTR itself, so zeros inside the text are kept. The text stays the
    // caller's to free.
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// "lumora: tables: FILE: WHAT failed (HRESULT)", with the error object's
// text when the member left one.
void reportMemberFailure(const std::string& file, const std::string& what, HRESULT result)
{
    std::string detail;
    IErrorInfo* info = nullptr;
    // Fetching the error object also clears it, so a later failure cannot pick up this
    // description.
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description && *description)
            detail = ": " + TerminalSafe(propertyText(description));
        SysFreeString(description);
        info->Release();
    }
    ReportCommandError("%s: %s failed%s (0x%08X)", TerminalSafe(file).c_str(), what.c_str(), detail.c_str(),
        static_cast<unsigned>(result));
}

// Whether the property is secret; a property whose flags cannot be read
// counts as secret, so that a failure never shows a value.
bool isSecretProperty(IConnectionProperty* property)
{
    // An object of another class gives null here and so counts as secret.
    auto* wrapper = dynamic_cast<CMConnectionProperty*>(CSDualObject::fromInterface(property));
    return !wrapper || wrapper->isSecret();
}

// The value as the listing shows it.
std::string valueText(IConnectionProperty* property, HRESULT& result)
{
    VARIANT value;
    VariantInit(&value);
    // The result goes back through the parameter, because an empty return is also what an empty
    // value gives.
    result = property->get_Value(&value);
    if (FAILED(result))
        return {};
    VARIANT text;
    VariantInit(&text);
    std::string shown;
    // Tested before the conversion, which is left to values that can have a text; objects are
    // named as such and not converted.
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        shown = "";
    else if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN)
        shown = "(object)";
    else if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)))
        shown = TerminalSafe(propertyText(text.bstrVal));
    else
        shown = "(no text)";
    // Both are cleared on every path that got a value; text is still empty when no conversion ran,
    // which VariantClear accepts.
    VariantClear(&text);
    VariantClear(&value);
    return shown;
}

class PropertyLister {
public:
    explicit PropertyLister(const std::string& file) : m_file(file) {}

    // Lists the pairs, and their children one level deeper each; false on a
    // failure, reported.
    bool list(INameValuePairs* pairs, int depth)
    {
        IUnknown* made = nullptr;
        HRESULT result = pairs->get__NewEnum(&made);
        if (FAILED(result)) {
            reportMemberFailure(m_file, "_NewEnum", result);
            return false;
        }
        // The query takes its own reference, so the one from get__NewEnum is released whether or
        // not the interface was found.
        auto items = ComPtr<IEnumVARIANT>::query(made, IID_IEnumVARIANT);
        made->Release();
        if (!items) {
            reportMemberFailure(m_file, "_NewEnum", E_NOINTERFACE);
            return false;
        }
        // Two spaces for the top level, four for its children: depth 0 gives 2, depth 1 gives 4.
        const std::string indent(static_cast<size_t>(2 * (depth + 1)), ' ');
        VARIANT item;
        ULONG fetched = 0;
        // The end of the enumeration is a success code other than S_OK, so after the loop only a
        // real failure code is reported.
        while ((result = items->Next(1, &item, &fetched)) == S_OK && fetched == 1) {
            auto property = ComPtr<IConnectionProperty>::query(item.pdispVal, IID_IConnectionProperty);
            // Cleared only after property holds its own reference; done earlier, the query would
            // work on a pointer already given up.
            VariantClear(&item);
            if (!property || !print(property.get(), indent, depth))
                return false;
        }
        if (FAILED(result)) {
            reportMemberFailure(m_file, "the enumeration of the connection properties", result);
            return false;
        }
        return true;
    }

private:
    bool print(IConnectionProperty* property, const std::string& indent, int depth)
    {
        BSTR name = nullptr;
        HRESULT result = property->get_Name(&name);
        if (FAILED(result)) {
            reportMemberFailure(m_file, "Name", result);
            return false;
        }
        const std::string shownName = TerminalSafe(propertyText(name));
        SysFreeString(name);
        std::string shownValue = "(hidden)";
        // The secret test comes before any read of the value, so a secret is not even fetched.
        if (!isSecretProperty(property)) {
            shownValue = valueText(property, result);
            if (FAILED(result)) {
                reportMemberFailure(m_file, "Value of " + shownName, result);
                return false;
            }
        }
        std::printf("%s%s = %s\n", indent.c_str(), shownName.c_str(), shownValue.c_str());
        INameValuePairs* children = nullptr;
        result = property->get_ChildProperties(&children);
        if (FAILED(result)) {
            reportMemberFailure(m_file, "ChildProperties of " + shownName, result);
            return false;
        }
        // Takes over the reference the getter returned, so each return below releases it.
        const auto held = ComPtr<INameValuePairs>::adopt(children);
        LONG count = 0;
        if (FAILED(result = held->get_Count(&count))) {
            reportMemberFailure(m_file, "Count of " + shownName, result);
            return false;
        }
        if (count == 0)
            return true;
        // Depths 0 to 7 are listed: a property at depth 7 gives 8 here and only the number of its
        // children is printed. This also bounds the recursion of print and list.
        if (depth + 1 >= MaxListedPropertyDepth) {
            std::printf("%s  (%d child properties left out)\n", indent.c_str(), static_cast<int>(count));
            return true;
        }
        return list(held.get(), depth + 1);
    }

    // A reference, so the string must outlive the lister.
    const std::string& m_file;
};

// Puts one log-on pair into the pairs: a "...Password" one through Item,
// which makes it secret when it is missing; any other into the property of
// its name, made when it is missing.
HRESULT putLogonPair(INameValuePairs* pairs, const std::u16string& name, const std::u16string& value)
{
    BSTR key = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    VARIANT given;
    VariantInit(&given);
    given.vt = VT_BSTR;
    given.bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    // Either allocation may have failed; freeing a null BSTR, directly or through the VARIANT,
    // does nothing.
    if (!key || !given.bstrVal) {
        SysFreeString(key);
        VariantClear(&given);
        return E_OUTOFMEMORY;
    }
    VARIANT found;
    VariantInit(&found);
    HRESULT result = pairs->get_Item(key, &found);
    // An ordinary name that is missing is added. A password name is never added this way, as that
    // would not mark it secret; if Item still answers that it is missing, that failure is
    // returned.
    if (result == DISP_E_BADINDEX && !CMConnectionProperties::isPasswordName(CString(name.data(), static_cast<int>(name.size()))))
        result = pairs->Add(key, given);
    else if (SUCCEEDED(result)) {
        // The pair exists, or Item has just made it, so only its value is set.
        auto property = ComPtr<IConnectionProperty>::query(found.pdispVal, IID_IConnectionProperty);
        result = property ? property->put_Value(given) : E_NOINTERFACE;
    }
    VariantClear(&found);
    VariantClear(&given);
    SysFreeString(key);
    return result;
}

} // namespace

int ListConnectionProperties(const std::string& file, const LogonPairs& logon)
{
    ReportHost host;
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    const RDReportDefinition* definition = document->getReportDefinition();
    // One message serves a missing definition and a data interface of another kind.
    auto* data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    if (!data) {
        ReportCommandError("%s: the report has no database side", TerminalSafe(file).c_str());
        return 1;
    }
    const DBDatabaseTableList& tables = data->getTables();
    for (int32_t index = 0; index < tables.getSize(); ++index) {
        const DBDatabaseTable& table = *tables.getTable(index);
        // As the table object hands them out: the bag of the table's engine
        // connection.
        DBDatabaseConnection connection(data);
        ComPtr<IQECollection> bag;
        uint32_t status = table.getConnection(connection);
        if (!status)
            status = connection.getPropertyBag(bag);
        if (status) {
            ReportHostFailure(file, status);
            return 1;
        }
        ComPtr<INameValuePairs> pairs;
        if (const HRESULT result = CMConnectionProperties::create(document.get(), bag.get(), pairs.out());
            FAILED(result)) {
            reportMemberFailure(file, "the connection properties", result);
            return 1;
        }
        // The pairs go into each table's own properties before these are listed, so the listing
        // shows them. Nothing here saves the report.
        for (const auto& [name, value] : logon) {
            if (const HRESULT result = putLogonPair(pairs.get(), name, value); FAILED(result)) {
                reportMemberFailure(file, "setting the log-on property " + TerminalSafe(name), result);
                return 1;
            }
        }
        std::printf("%s (%s):\n", TerminalSafe(table.getAlias().view()).c_str(),
            TerminalSafe(table.getName().view()).c_str());
        if (!PropertyLister(file).list(pairs.get(), 0))
            return 1;
    }
    // printf only buffers, so a failed write, such as to a full disk, may first show at this
    // flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

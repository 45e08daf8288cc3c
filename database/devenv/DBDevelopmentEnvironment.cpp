/*
 * Reads automation objects by member name and, on top of that, climbs from a command to its
 * topmost parent. FindRootCommand reads its properties through ReadDispatchTextProperty, which
 * goes through InvokeDispatchMember; a failed HRESULT is turned into an engine status by
 * propertyFailure. The installed data environments are shared through one atomic pointer that
 * EnumerateDataEnvironments copies from.
 */
#include "database/devenv/DBDevelopmentEnvironment.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <atomic>
#include <set>
#include <string>

namespace {

// The atomic covers the pointer, not the lists behind it. Whoever installs them must keep them
// alive and unchanged while a call to EnumerateDataEnvironments may be copying them.
std::atomic<const DataEnvironmentLists*> installedDataEnvironments{nullptr};

uint32_t propertyFailure(HRESULT result)
{
    return ReportError(StatusFromOleResult(result));
}

} // namespace

HRESULT InvokeDispatchMember(IDispatch* object, const char16_t* name, WORD flags, VARIANT* arguments, UINT count,
    VARIANT& result)
{
    // Initialised before the first return, so callers can pass result to VariantClear whatever
    // this function answers. S_FALSE passes SUCCEEDED, so a caller that may hold a null object has
    // to compare with S_OK.
    VariantInit(&result);
    if (!object)
        return S_FALSE;
    // GetIDsOfNames takes names through a non-const pointer, hence the local copy.
    std::u16string member(name);
    LPOLESTR names[] = {member.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT found = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(found))
        return found;
    DISPPARAMS parameters{};
    parameters.rgvarg = arguments;
    parameters.cArgs = count;
    return object->Invoke(id, IID_NULL, 0, flags, &parameters, &result, nullptr, nullptr);
}

HRESULT ReadDispatchTextProperty(IDispatch* object, const char16_t* name, CString& text)
{
    text.Empty();
    if (!object)
        return E_POINTER;
    VARIANT value;
    HRESULT result = InvokeDispatchMember(object, name, DISPATCH_PROPERTYGET, nullptr, 0, value);
    // Empty and null values skip the conversion, because VariantChangeType cannot turn a null into
    // a string and would make a failure of it. They succeed with an empty text; a VT_I4 of 7
    // becomes the text 7.
    if (SUCCEEDED(result) && value.vt != VT_BSTR && value.vt != VT_EMPTY && value.vt != VT_NULL)
        result = VariantChangeType(&value, &value, 0, VT_BSTR);
    if (SUCCEEDED(result) && value.vt == VT_BSTR && value.bstrVal)
        text = value.bstrVal;
    // Runs on failure too, and after text has been filled, since it frees the string that bstrVal
    // points to.
    VariantClear(&value);
    return result;
}

const DataEnvironmentLists* SetDataEnvironmentLists(const DataEnvironmentLists* lists)
{
    return installedDataEnvironments.exchange(lists);
}

uint32_t EnumerateDataEnvironments(CDEIDispatchList& commands, CDEIDispatchList& connections,
    CDEIDispatchList& environments)
{
    // Emptied before the lists are looked up, so a caller that gets NotSupported holds no entries
    // from an earlier call.
    commands.removeAll();
    connections.removeAll();
    environments.removeAll();
    const DataEnvironmentLists* lists = installedDataEnvironments.load();
    if (!lists)
        return ReportError(Status::NotSupported);
    commands = lists->commands;
    connections = lists->connections;
    environments = lists->environments;
    return Status::Ok;
}

uint32_t SetDevelopmentEnvironmentObject(IDispatch*)
{
    return ReportError(Status::NotSupported);
}

uint32_t SetDevelopmentEnvironmentProject(IDispatch*)
{
    return ReportError(Status::NotSupported);
}

uint32_t ListProjectDataSets(IDispatch*, std::vector<CString>& names, bool)
{
    names.clear();
    return ReportError(Status::NotSupported);
}

uint32_t FindRootCommand(const CDEIDispatchList& commands, const CString& connectionName,
    const CString& commandName, CString& rootName)
{
    rootName.Empty();
    // Names already searched for, so that a chain of parents that loops is
    // seen when it closes.
    std::set<std::u16string> passed;
    CString wanted = commandName;
    for (;;) {
        // With A under B and B under A, the names A and B go in, and the second A is refused and
        // reported. Each round adds a new name, so the walk ends.
        if (!passed.insert(std::u16string(wanted.GetString())).second)
            return ReportError(Status::InvalidArgument, 0, wanted);
        // A borrowed pointer: the entry in commands holds the reference while the parent is read.
        IDispatch* found = nullptr;
        for (size_t index = 0; index < commands.getSize() && !found; ++index) {
            IDispatch* command = commands.getAt(index);
            CString connection;
            if (const HRESULT result = ReadDispatchTextProperty(command, u"ConnectionName", connection); FAILED(result))
                return propertyFailure(result);
            if (connection != connectionName)
                continue;
            CString name;
            if (const HRESULT result = ReadDispatchTextProperty(command, u"Name", name); FAILED(result))
                return propertyFailure(result);
            if (name == wanted) {
                rootName = name;
                found = command;
            }
        }
        // With Items under Orders and Orders under Customers, the rounds set rootName to each in
        // turn and it ends as Customers. If Customers is not on the list, the walk ends here with
        // Orders and still returns Ok.
        if (!found)
            return Status::Ok;
        CString parent;
        if (const HRESULT result = ReadDispatchTextProperty(found, u"ParentCommandName", parent); FAILED(result))
            return propertyFailure(result);
        if (parent.IsEmpty())
            return Status::Ok;
        wanted = parent;
    }
}

// Between two non-empty texts the order is that of CString::Compare; two empty ones are equal.
int CompareTexts(const CString& first, const CString& second)
{
    if (first.IsEmpty() || second.IsEmpty())
        return first.IsEmpty() == second.IsEmpty() ? 0 : (first.IsEmpty() ? -1 : 1);
    return first.Compare(second);
}

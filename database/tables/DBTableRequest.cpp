/*
 * Turns a caller's arguments into a table request whose connection properties form a list with one
 * entry per name. Both builders reset the request, fill it and send every property through set, so
 * a later value replaces an earlier one of the same name. applyTo then passes the list to a
 * connection. A failure leaves whatever was filled or applied before it.
 */
#include "database/tables/DBTableRequest.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/QEConnectionText.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/text/PathNames.h"

#include <new>

namespace {

bool holdsControlCharacter(const CString& text)
{
    for (int index = 0; index < text.GetLength(); ++index) {
        if (text[index] < 0x20 || text[index] == 0x7F)
            return true;
    }
    return false;
}

} // namespace

uint32_t DBConnectionPropertyList::set(const CString& name, const CString& value)
{
    for (DBConnectionProperty& entry : m_entries) {
        if (entry.name.CompareNoCase(name) == 0) {
            // Only the value changes: the entry keeps its place, and so its turn in applyTo, and
            // its first spelling of the name.
            entry.value = value;
            return Status::Ok;
        }
    }
    try {
        m_entries.push_back({name, value});
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DBConnectionPropertyList::addConnectText(const CString& text)
{
    // The engine's own reading of a connection text, so that a braced value
    // (one holding ";" or "=") is one value without its braces.
    QEConnectionPairs pairs;
    if (!ParseConnectionText(text.str(), pairs))
        return ReportError(Status::InvalidArgument);
    for (const auto& [name, value] : pairs) {
        // Only names are tested; a value may hold control characters. Pairs set before a refused
        // one stay in the list.
        if (holdsControlCharacter(CString(name)))
            return ReportError(Status::InvalidArgument);
        if (const uint32_t status = set(CString(name), CString(value)))
            return status;
    }
    return Status::Ok;
}

bool DBConnectionPropertyList::find(const CString& name, CString& value) const
{
    for (const DBConnectionProperty& entry : m_entries) {
        if (entry.name.CompareNoCase(name) == 0) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

uint32_t DBConnectionPropertyList::applyTo(DBDatabaseConnection& connection) const
{
    for (const DBConnectionProperty& entry : m_entries) {
        if (const uint32_t status = connection.setStringProperty(entry.name, entry.value, 0))
            return status;
    }
    return Status::Ok;
}

uint32_t BuildTableRequest(const CString& serverType, const CString& server, const CString& database,
    const CString& user, const CString& password, const CString& name, int32_t kindHint, IUnknown* dataObject,
    const CString& connectText, DBTableRequest& request)
{
    request = DBTableRequest();
    // A data object outranks the hint: hint 5 with an object still gives the command table kind. A
    // hint other than 5 gives 1.
    request.kind = dataObject ? DBCommandTableKind : (kindHint == DBStoredProcedureKind ? DBStoredProcedureKind : 1);
    request.name = name;
    request.secondName = name;
    request.dataObject = ComPtr<IUnknown>(dataObject);
    // Goes in first so that the separate arguments win: a text with "UserId=a" and a user "b" end
    // as "b".
    if (const uint32_t status = request.properties.addConnectText(connectText))
        return status;
    // The rows refer to the caller's strings instead of copying them, so the array must not
    // outlive this call.
    const struct {
        const char16_t* property;
        const CString& value;
    } given[] = {{u"PreQEServerType", serverType}, {u"PreQEServerName", server}, {u"PreQEDatabaseName", database},
        {u"UserId", user}, {u"Password", password}};
    for (const auto& entry : given) {
        // An empty argument means not given and must not wipe out a value from the connection
        // text.
        if (entry.value.IsEmpty())
            continue;
        if (const uint32_t status = request.properties.set(entry.property, entry.value))
            return status;
    }
    return Status::Ok;
}

uint32_t BuildFileTableRequest(const CString& path, const CString& name, DBTableRequest& request)
{
    request = DBTableRequest();
    request.kind = 1;
    request.flag = 1;
    request.name = name;
    if (name.IsEmpty()) {
        CSString drive;
        CSString folder;
        CSString baseName;
        CSString extension;
        // The base name is taken only when the split reports one; otherwise the name stays empty.
        // A path ending in "sales.mdb" gives "sales".
        if (SplitPathStrings(path, drive, folder, baseName, extension) & SPLITPATH_NAME)
            request.name = baseName;
    }
    // Copied after the fallback, so both names agree.
    request.secondName = request.name;
    return request.properties.set(u"Data File", path);
}

/*
 * Turns a host's driver name into a library name in a fixed order: empty names and paths are
 * refused first, then the name is mapped, and the mapped result, not the host's text, is checked
 * against the allow-list. A refusal leaves the library empty.
 */
#include "database/engine/DBDriverNameCheck.h"

#include "database/engine/DBLegacyDriverNames.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/QEDriverCatalog.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

bool namesAPath(const CString& name)
{
    // Two dots are refused anywhere, so "a..b" fails too although it has no separator.
    return name.Find(u'/') >= 0 || name.Find(u'\\') >= 0 || name.Find(u"..") >= 0;
}

} // namespace

uint32_t CheckHostDriverName(const CString& name, CString& library)
{
    library.Empty();
    if (name.IsEmpty())
        return ReportError(Status::InvalidArgument, 0, u"No database driver is named.");
    // The name is never repeated: it comes from outside.
    if (namesAPath(name))
        return ReportError(Status::InvalidArgument, 0, u"A database driver is named by its name, not by a path.");
    const CString mapped = MapLegacyDriverName(name);
    if (mapped.IsEmpty() || !QEDriverCatalog().isAllowed(mapped.str()))
        return ReportError(Status::InvalidArgument, 0, u"The database driver is not one this engine has.");
    library = mapped;
    return Status::Ok;
}

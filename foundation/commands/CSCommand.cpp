/*
 * Supplies the default behaviour of a command, which derived classes override; perform alone has
 * no default.
 */
#include "foundation/commands/CSCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(CSCommand, CSObject)

namespace {
constexpr UINT DefaultCommandNameId = 4131;
}

uint32_t CSCommand::setup()
{
    return Status::Ok;
}

BOOL CSCommand::isUndoable() const
{
    return FALSE;
}

BOOL CSCommand::isNotUndoable() const
{
    return !isUndoable();
}

void CSCommand::getName(CString& name) const
{
    // Ids kept in 16 bits come back as 0xFFFF for "no name".
    UINT id = m_nameId == -1 || m_nameId == 0xFFFF ? DefaultCommandNameId : static_cast<UINT>(m_nameId);
    // Both -1 and 65535 load string 4131; a missing or empty text gives way to the literal, so the
    // name is never empty.
    if (!name.LoadString(id) || name.IsEmpty())
        name = u"Command";
}

uint32_t CSCommand::undo()
{
    return ReportError(Status::NotImplemented);
}

uint32_t CSCommand::redo()
{
    return perform();
}

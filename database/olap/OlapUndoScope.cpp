/*
 * Pairs the opening of an undo unit with its closing. Both members are set only while a scope is
 * open, which is how the destructor knows whether a close is still due.
 */
#include "database/olap/OlapUndoScope.h"

#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ClassFactory.h"

OlapUndoScope::~OlapUndoScope()
{
    if (m_manager && m_unit)
        (void)m_manager->close(m_unit.get(), FALSE);
}

uint32_t OlapUndoScope::open(IOlapUndoManager* manager)
{
    if (FAILED(CreateOlapComponentObject(CLSID_OlapUndoUnit, CLSCTX_INPROC_SERVER, IID_IOlapUndoUnit,
            reinterpret_cast<void**>(m_unit.out()))))
        return ReportError(OlapStatus::UndoFailed);
    if (!manager || FAILED(manager->open(m_unit.get()))) {
        // Dropping the unit keeps a failed open from looking like an open scope.
        m_unit = ComPtr<IOlapUndoUnit>();
        return ReportError(OlapStatus::UndoFailed);
    }
    m_manager = ComPtr<IOlapUndoManager>(manager);
    return Status::Ok;
}

uint32_t OlapUndoScope::close()
{
    if (!m_manager || !m_unit || FAILED(m_manager->close(m_unit.get(), FALSE)))
        return ReportError(OlapStatus::UndoFailed);
    // Emptied only after a successful close; after a failed one both stay, and the destructor
    // tries again.
    m_manager = ComPtr<IOlapUndoManager>();
    m_unit = ComPtr<IOlapUndoUnit>();
    return Status::Ok;
}

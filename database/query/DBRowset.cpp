#include "database/query/DBRowset.h"

#include "database/engine/QEFailures.h"
#include "database/processing/DBProcessingDone.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(DBRowset, CSObject)

uint32_t DBRowset::hold(IQERowset* rowset, std::shared_ptr<DBProcessingDone> done)
{
    release();
    auto cursor = ComPtr<IQERecordCursor>::query(rowset, IID_IQERecordCursor);
    if (!cursor)
        return ReportError(Status::NotSupported);
    LONG count = 0;
    if (const uint32_t status = GetErrorInfoText(cursor->getValueCount(&count)))
        return status;
    if (count < 0)
        return ReportError(Status::NotSupported);
    m_rowset = ComPtr<IQERowset>(rowset);
    m_cursor = std::move(cursor);
    m_done = std::move(done);
    m_valueCount = static_cast<int32_t>(count);
    return Status::Ok;
}

void DBRowset::release()
{
    m_cursor.reset();
    m_rowset.reset();
    m_done.reset();
    m_valueCount = 0;
}

uint32_t DBRowset::moveNext(bool& atEnd)
{
    atEnd = true;
    if (!m_cursor)
        return ReportError(Status::NotSupported);
    VARIANT_BOOL end = VARIANT_TRUE;
    const DBProcessingCancelScope cancelScope(m_done.get());
    const HRESULT result = m_cursor->moveNext(&end);
    if (result == E_ABORT)
        return ReportError(Status::UserCancelled);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    atEnd = end != VARIANT_FALSE;
    return Status::Ok;
}

uint32_t DBRowset::getValue(int32_t index, VARIANT& value) const
{
    VariantInit(&value);
    if (!m_cursor)
        return ReportError(Status::NotSupported);
    return GetErrorInfoText(m_cursor->getValue(index, &value));
}

uint32_t DBRowset::cancel()
{
    if (!m_rowset)
        return Status::Ok;
    return GetErrorInfoText(m_rowset->cancel());
}

uint32_t DBRowset::rewind()
{
    if (!m_rowset)
        return ReportError(Status::NotSupported);
    const DBProcessingCancelScope cancelScope(m_done.get());
    return GetErrorInfoText(m_rowset->rewind());
}

/*
 * Lays out the recurring database fields of a report state, opens the query over them and decides
 * whether a record passes the selection. The layout is built on first use and kept until
 * refreshLayout() asks for it again; openQuery() takes its fields from there. A successful
 * openQuery() also settles whether the selection counts as applied by the server, so that answer
 * holds only after the query is open.
 */
#include "data/sources/DSReportReading.h"

#include "data/items/DSDataFieldOffsetItem.h"
#include "data/records/RecordSlots.h"
#include "data/sources/DSQueryRowset.h"
#include "data/state/DSReportState.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

uint32_t BuildReadingLayout(DSReportState& state, DSReadingLayout& layout)
{
    layout = DSReadingLayout();
    const uint32_t length = state.getLengths().databaseRecord;
    // The least length also keeps the unsigned `length - 4` below from wrapping round.
    if (length < 4)
        return ReportError(Status::NotSupported);
    layout.databaseRecordLength = length;
    DSDatabaseFieldOffsets& fields = state.getDatabaseFields();
    try {
        for (int32_t i = 0; i < fields.getSize(); ++i) {
            DSDataFieldOffsetItem* item = fields.item(i);
            RDFieldDefinition* definition = item ? item->getFieldDefinition() : nullptr;
            if (!definition || item->isBeforeReading())
                continue;
            DSReadingField field;
            field.fieldNumber = item->getFieldNumber();
            field.offset = item->getRecordOffset();
            field.width = RecordSlotWidth(definition, true);
            field.valueType = definition->getValueType();
            field.definition = definition;
            // A place outside the record is the state's fault, not a value's.
            if (field.offset > length - 4 || field.width > length - 4 - field.offset)
                return ReportError(Status::NotSupported);
            // Reached only by a field that ends before the last 4 bytes: in a record of 20, offset
            // 10 takes a width of 6 but not of 7. Comparing with what is left, not with a sum,
            // cannot overflow.
            layout.databaseFields.push_back(field);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

DSReportReading::DSReportReading(DSReportState& state, DBDataInterface* data, DSTempStreamMgr* streams,
    QueryConfiguration configure)
    : m_state(state), m_data(data), m_streams(streams), m_configure(std::move(configure))
{
}

const DSReadingLayout& DSReportReading::getLayout()
{
    if (!m_layoutBuilt) {
        if (BuildReadingLayout(m_state, m_layout) != Status::Ok) {
            (void)ClearCurrentError();
            // A failed build may have left some fields behind; they are dropped, and the empty
            // layout is kept without another try.
            m_layout = DSReadingLayout();
        }
        m_layoutBuilt = true;
    }
    return m_layout;
}

uint32_t DSReportReading::openQuery(std::unique_ptr<DSDataSourceRowset>& rowset)
{
    rowset.reset();
    if (!m_data)
        return ReportError(Status::NotSupported);
    const DSReadingLayout& layout = getLayout();
    // Success with no rowset: the caller must test `rowset` as well as the status.
    if (layout.databaseFields.empty())
        return Status::Ok;
    std::unique_ptr<DSQueryRowset> made;
    bool onServer = true;
    const auto configure = [this, &onServer](DBDatabaseQuery& query) -> uint32_t {
        return m_configure ? m_configure(query, onServer) : Status::Ok;
    };
    if (const uint32_t status = DSQueryRowset::open(*m_data, layout.databaseFields, configure, made))
        return status;
    // Taken over only once the query is open; a failed open leaves the former answer.
    m_selectionOnServer = onServer;
    rowset = std::move(made);
    return Status::Ok;
}

uint32_t DSReportReading::evaluateRecordSelection(DSRecurringRecord& record, bool local, bool& passes)
{
    (void)record;
    // Set before every exit, so it is true even when the read is refused; the status has to be
    // looked at first.
    passes = true;
    if (!local)
        return Status::Ok;
    const RDReportDefinition* definition = m_state.getDefinition();
    const RDFieldDefinitionInterface* selection
        = definition ? definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection) : nullptr;
    if (!selection || selection->getFormulaText().IsEmpty())
        return Status::Ok;
    return ReportError(Status::NotSupported);
}

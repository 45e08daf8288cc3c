// The constant record of a reading data source: made anew when a read
// begins, with the special values (print date, record selection text,
// report title and the like) behind the constant database values; and the
// print date and time renewed alone when a change needs no new data.
#include "data/sources/source/DSDataSource.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/items/DSFieldOffsetItem.h"
#include "data/records/DSSpecialFieldValues.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

// What the special values ask of the data source that keeps them.
class DSDataSourceSpecialFieldHost final : public DSSpecialFieldHost {
public:
    explicit DSDataSourceSpecialFieldHost(DSDataSource& source) : m_source(source) {}

    RDReportDefinition* getSpecialFieldDefinition() override
    {
        // The report state's definition when the data source was given no
        // definition interface of its own.
        if (DSReportDefinitionInterface* definition = m_source.getDefinition())
            return definition->getDefinition();
        DSReportState* state = m_source.getReportState();
        return state ? state->getDefinition() : nullptr;
    }
    DSConstantRecord* getSpecialFieldRecord() override { return &m_source.m_constantRecord; }
    uint32_t getConstantDatabaseLength() override
    {
        DSReportState* state = m_source.getReportState();
        return state ? state->getLengths().constantDatabase : 0;
    }
    uint32_t getDataDate() override { return static_cast<uint32_t>(m_source.m_dataDate); }
    uint32_t getDataTime() override { return static_cast<uint32_t>(m_source.m_dataTime); }
    void setDataDateTime(uint32_t date, uint32_t time) override
    {
        m_source.m_dataDate = static_cast<int32_t>(date);
        m_source.m_dataTime = static_cast<int32_t>(time);
    }
    bool isFirstReadFromDatabase() override { return m_source.isFirstReadFromDatabase(); }
    uint32_t getSpecialFieldOffset(RDFieldDefinition* field, uint16_t& index) override
    {
        index = 0;
        DSFieldOffsetItem* item = nullptr;
        if (const uint32_t status = m_source.getFieldOffsetItem(field, item))
            return status;
        if (!item)
            return ReportError(Status::NotSupported);
        index = item->getFieldNumber();
        return Status::Ok;
    }
    void dataSourceErrorCleanup() override { (void)m_source.dataSourceErrorCleanup(Status::Ok); }

private:
    DSDataSource& m_source;
};

bool DSDataSource::isFirstReadFromDatabase() const
{
    return m_reading && !m_reading->usesDummyValues() && m_reading->hasDataInterface() && !m_readFromDatabaseBefore
        && !m_oldSavedData;
}

uint32_t DSDataSource::refreshConstantRecord(bool withDatabase, bool withFormulas)
{
    (void)withFormulas;
    // The constant database values are not read apart from the records:
    // the record part is made anew and the special values placed behind
    // its length.
    (void)withDatabase;
    m_constantRecord.clearRowValues();
    DSDataSourceSpecialFieldHost host(*this);
    // Without a report document there are no special fields to place.
    RDReportDefinition* definition = host.getSpecialFieldDefinition();
    if (!definition || !definition->getDocument())
        return Status::Ok;
    // A failure is already 29743 with its cause, the cleanup done.
    m_specialValuesBuilt = 0;
    if (const uint32_t status = DSSpecialFieldValues::buildSpecialFieldValues(host))
        return status;
    m_specialValuesBuilt = 1;
    return Status::Ok;
}

uint32_t DSDataSource::refreshPrintDateTime()
{
    DSDataSourceSpecialFieldHost host(*this);
    return DSSpecialFieldValues::refreshPrintDateTime(host);
}

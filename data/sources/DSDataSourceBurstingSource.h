/*
 * Adapts a DSDataSourceReading to the interface through which a bursting index manager asks for
 * fields and streams. For a field it returns the offset, presence bit and slot size that locate
 * the value in a record's raw bytes. The reading is held by reference and must outlive this
 * object, as this object must outlive a manager built on it.
 */
#pragma once
#include "data/bursting/SRBurstingIndexManager.h"
#include "data/sources/DSDataSourceReading.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

// What a data source's bursting index manager asks of it: the reading's
// bursting fields, their places in the database record layout (database
// fields only) and the reading's temporary streams.
class DSDataSourceBurstingSource : public SRBurstingDataSource {
public:
    explicit DSDataSourceBurstingSource(DSDataSourceReading& reading)
        : m_reading(reading), m_streams(reading.getTempStreamManager())
    {
    }

    const RDBurstingFieldList* getBurstingFields() override { return m_reading.getBurstingFields(); }
    [[nodiscard]] uint32_t locateField(SRBursting::Group group, RDFieldDefinitionInterface* field,
        SRBurstingFieldPlace& place) override
    {
        if (group != SRBursting::DatabaseGroup)
            return ReportError(Status::NotSupported);
        // Fields match by object identity, not by name. Layout entries without a definition are
        // skipped, so a null field matches none of them and ends in NotSupported.
        for (const DSReadingField& reading : m_reading.getLayout().databaseFields) {
            if (reading.definition && static_cast<RDFieldDefinitionInterface*>(reading.definition) == field) {
                place.offset = reading.offset;
                place.presenceBit = reading.fieldNumber;
                place.slotSize = reading.width;
                return Status::Ok;
            }
        }
        return ReportError(Status::NotSupported);
    }
    CSFileBase* getTempStream(uint32_t kind, uint32_t& regionStart) override
    {
        return m_streams.getTempStream(kind, regionStart);
    }
    void releaseTempStream(uint32_t, CSFileBase* stream) override { m_streams.releaseTempStream(stream, true); }

private:
    DSDataSourceReading& m_reading;
    SRBurstingTempStreams m_streams;
};

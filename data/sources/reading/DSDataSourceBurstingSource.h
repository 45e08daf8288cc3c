#pragma once
#include "data/bursting/SRBurstingIndexManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/source/DSDataSourceReading.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

// What a data source's bursting index manager asks of it: the reading's
// bursting fields, their places in the database record layout (database
// fields only) and the data source's temporary streams. The reading is
// asked each time: indexes loaded with saved data come before it.
class DSDataSourceBurstingSource : public SRBurstingDataSource {
public:
    DSDataSourceBurstingSource(const DSDataSource& dataSource, DSTempStreamMgr* streams)
        : m_dataSource(dataSource), m_streams(streams)
    {
    }

    const RDBurstingFieldList* getBurstingFields() override
    {
        DSDataSourceReading* reading = m_dataSource.getReading();
        return reading ? reading->getBurstingFields() : nullptr;
    }
    [[nodiscard]] uint32_t locateField(SRBursting::Group group, RDFieldDefinitionInterface* field,
        SRBurstingFieldPlace& place) override
    {
        DSDataSourceReading* reading = m_dataSource.getReading();
        if (group != SRBursting::DatabaseGroup || !reading)
            return ReportError(Status::NotSupported);
        for (const DSReadingField& known : reading->getLayout().databaseFields) {
            if (known.definition && static_cast<RDFieldDefinitionInterface*>(known.definition) == field) {
                place.offset = known.offset;
                place.presenceBit = known.fieldNumber;
                place.slotSize = known.width;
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
    const DSDataSource& m_dataSource;
    SRBurstingTempStreams m_streams;
};

// Saved data of a much older format as the source of a first pass: its
// records take the place of the database's, each converted into the
// current layout through the report state's plan, its memo and BLOB values
// read from its memo stream, and its formula values kept when its records
// hold them. Once every record is read the old data goes.
#include "data/sources/source/DSDataSource.h"

#include "data/older/DSOldSavedData.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

void DSDataSource::setOldSavedData(std::unique_ptr<DSOldSavedData> data)
{
    m_oldSavedData = std::move(data);
    if (!m_oldSavedData) {
        m_oldSavedDataKept = 0;
        return;
    }
    m_oldSavedDataKept = 1;
    m_readingOldRecords = 1;
    // The records and the totals are made from the old records by the next
    // pass, in the current layout.
    m_recordsConverted = 0;
    m_totallerConverted = 0;
    m_savedRecordsValid = 0;
    m_totallerValid = 0;
    m_firstPassFinished = 0;
    m_recordsRead = 0;
    m_recordsSaved = 0;
    m_recordsSelected = 0;
    m_inputPosition = 0;
    m_endOfRecords = 0;
    m_maximumRecordsExpected = m_oldSavedData->getRecordCount();
    m_dataDate = m_oldSavedData->getDataDate();
    m_dataTime = m_oldSavedData->getDataTime();
}

bool DSDataSource::oldSavedDataHasFormulas() const
{
    return m_oldSavedData && !m_oldSavedData->isFormulaPartAbsent() && m_oldSavedData->getFormulaItems().getSize() > 0;
}

void DSDataSource::dropOldSavedData()
{
    if (!m_oldSavedData)
        return;
    m_oldSavedData.reset();
    m_oldSavedDataKept = 0;
    // What was read is in the current layout now.
    m_recordsConverted = 1;
    m_totallerConverted = 1;
}

uint32_t DSDataSource::fetchOldSavedRecord(bool& read)
{
    read = false;
    DSReportState* state = getReportState();
    if (!state)
        return ReportError(Status::NotSupported);
    const bool formulas = oldSavedDataHasFormulas();
    if (const uint32_t status = prepareRecordBuffers(m_currentRecord, true, true))
        return status;
    const bool useIndex = m_oldSavedData->getIndex() != nullptr;
    if (const uint32_t status
        = m_oldSavedData->readNextRecord(*state, m_databaseBuffer, formulas ? &m_formulaBuffer : nullptr, read, useIndex))
        return status;
    if (!read)
        return Status::Ok;
    // The converted row keeps at least the record number's 4 bytes.
    if (m_databaseBuffer.size() < 4)
        m_databaseBuffer.resize(4, 0);
    if (formulas) {
        m_currentRecord.setFormulaBuffer(m_formulaBuffer.empty() ? nullptr : m_formulaBuffer.data(),
            static_cast<uint32_t>(m_formulaBuffer.size()));
        m_currentRecord.setFormulasLoaded(1);
    }
    return Status::Ok;
}

#include "data/older/DSOldSavedDataReceiver.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/state/DSReportState.h"
#include "data/state/DSStateChange.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/FileHelpers.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <algorithm>
#include <map>
#include <new>

namespace {

// A record's database part ends with its 4-byte tag.
constexpr uint32_t rowTagBytes = 4;
// A memo or BLOB value's slot holds its place in the memo stream.
constexpr uint32_t memoSlotBytes = 4;
constexpr uint32_t largestValueWidth = 512;
// The message shown when saved data is dropped, under the engine's error
// caption.
constexpr UINT errorCaption = 14592;
constexpr UINT savedDataDiscardedText = 26564;

bool isMemoOrBlob(const RDFieldDefinitionInterface& field)
{
    return field.isMemoField() || field.isBlobField();
}

uint32_t doesNotFit()
{
    return ReportError(DSOldSavedDataReceiver::SavedDataDoesNotFit);
}

std::unique_ptr<convert4x::SavedDataReceiver> makeReceiver(uint16_t parameter1, uint16_t parameter2)
{
    return std::unique_ptr<convert4x::SavedDataReceiver>(
        new (std::nothrow) DSOldSavedDataReceiver(parameter1, parameter2));
}

} // namespace

DSOldSavedDataReceiver::DSOldSavedDataReceiver(uint16_t firstRecordOffset, uint16_t recordLength)
    : m_data(new (std::nothrow) DSOldSavedData(firstRecordOffset, recordLength))
{
}

DSOldSavedDataReceiver::~DSOldSavedDataReceiver()
{
    // The files stay open in the old data while it is read; their names go
    // now, their bytes when it closes them.
    for (const CString& path : m_filesToRemove)
        (void)removeFile(path);
}

uint32_t DSOldSavedDataReceiver::oldValueWidth(const RDFieldDefinitionInterface& field)
{
    if (isMemoOrBlob(field))
        return memoSlotBytes;
    const uint32_t width = std::min(field.getValueLength(), largestValueWidth);
    return field.getValueType() == RDFieldDefinitionInterface::StringType ? width / 2 : width;
}

void DSOldSavedDataReceiver::describe(const convert4x::SavedDataDescription& description)
{
    if (!m_data)
        return;
    m_data->setConstantLengths(static_cast<uint16_t>(description.parameter3 & 0xFFFF),
        static_cast<uint16_t>(description.parameter3 >> 16));
    m_data->setFormulaPartAbsent(description.firstVersion);
    m_data->setDataDateTime(description.date == 0xFFFFFFFF ? -1 : static_cast<int32_t>(description.date),
        description.date == 0xFFFFFFFF ? -1 : static_cast<int32_t>(description.time));
}

uint32_t DSOldSavedDataReceiver::registerField(RDFieldDefinitionInterface& field, uint16_t word1, uint16_t word2)
{
    if (!m_data)
        return ReportError(DSOldSavedData::CreateItemFailed, ReportError(Status::MemoryFull));
    RDFieldDefinition* definition = field.asFieldDefinition();
    const int32_t kind = field.getFieldKind();
    try {
        // A field referred to again keeps the place it was first given.
        if (kind == RDFieldDefinitionInterface::DatabaseKind) {
            const int32_t before = m_data->getDatabaseItems().getSize();
            if (const uint32_t status = m_data->addDatabaseField(definition, word1, word2))
                return status;
            if (m_data->getDatabaseItems().getSize() > before)
                m_databaseSlots.push_back({&field, word1, word2});
        } else if (kind == RDFieldDefinitionInterface::FormulaKind && !m_data->isFormulaPartAbsent()) {
            const int32_t before = m_data->getFormulaItems().getSize();
            if (const uint32_t status = m_data->addFormulaField(definition, word1, word2))
                return status;
            if (m_data->getFormulaItems().getSize() > before)
                m_formulaSlots.push_back({&field, word1, word2});
        }
    } catch (const std::bad_alloc&) {
        return ReportError(DSOldSavedData::CreateItemFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

uint32_t DSOldSavedDataReceiver::readThirdBlock(const CString& path, uint32_t size)
{
    if (!m_data)
        return ReportError(Status::MemoryFull);
    // An index of a partial entry tells no record's place: the check at
    // attaching refuses it.
    m_indexBytes = size;
    m_hasIndex = true;
    if (size % SavedRecordsIndex::EntryBytes != 0)
        return Status::Ok;
    // An index that cannot be read leaves the data without one, which the
    // check refuses: the report still converts.
    if (m_data->buildIndex(path, size / SavedRecordsIndex::EntryBytes) != Status::Ok)
        ClearCurrentError();
    return Status::Ok;
}

void DSOldSavedDataReceiver::takeFiles(std::unique_ptr<CSFile> first, std::unique_ptr<CSFile> second)
{
    try {
        for (const std::unique_ptr<CSFile>* file : {&first, &second}) {
            if (*file)
                m_filesToRemove.push_back((*file)->getPath());
        }
    } catch (const std::bad_alloc&) {
        m_data.reset();
    }
    if (m_data)
        m_data->setStreams(std::move(first), nullptr, std::move(second));
}

uint32_t DSOldSavedDataReceiver::check(const RDReportDefinition& definition)
{
    if (!m_data || !m_data->hasDatabaseStream())
        return ReportError(Status::NotSupported);
    // Every database field the report uses has its value in the records.
    const RDFieldManagerInterface* fields = definition.getFieldManager();
    int32_t inUse = 0;
    for (int32_t i = 0; fields && i < fields->getNFields(RDFieldDefinitionInterface::DatabaseKind); ++i) {
        const RDFieldDefinitionInterface* field = fields->getField(RDFieldDefinitionInterface::DatabaseKind, i);
        if (field && field->getUseCount() > 0)
            ++inUse;
    }
    if (inUse != m_data->countRecurringDatabaseFields() + m_data->countConstantDatabaseFields())
        return doesNotFit();
    // Each value lies inside the record's database part, after the present
    // bits and before the record's tag.
    const uint32_t databasePart = m_data->getFormulaStart();
    const auto slotCount = static_cast<uint32_t>(m_databaseSlots.size());
    const uint32_t presentBytes = (slotCount + 7) / 8;
    if (databasePart < presentBytes + rowTagBytes)
        return doesNotFit();
    for (const Slot& slot : m_databaseSlots) {
        const uint32_t width = oldValueWidth(*slot.field);
        if (slot.index >= slotCount || slot.offset < presentBytes
            || slot.offset + width > databasePart - rowTagBytes)
            return doesNotFit();
    }
    std::map<const RDFieldDefinition*, uint32_t> formulaWidths;
    for (const Slot& slot : m_formulaSlots)
        formulaWidths[slot.field->asFieldDefinition()] = oldValueWidth(*slot.field);
    if (const uint32_t status = m_data->computeLayout(&definition, formulaWidths))
        return status;
    // A changed formula list leaves no formula value where it was.
    if (m_formulaCountChanged)
        m_data->setFormulaPartAbsent(true);
    if (const uint32_t status = checkIndex())
        return status;
    return m_data->checkMemoPlaces();
}

uint32_t DSOldSavedDataReceiver::checkIndex() const
{
    if (!m_hasIndex)
        return Status::Ok;
    SavedRecordsIndex* index = m_data->getIndex();
    const uint32_t count = m_data->getRecordCount();
    if (!index || m_indexBytes / SavedRecordsIndex::EntryBytes != count)
        return doesNotFit();
    for (uint32_t record = 0; record < count; ++record) {
        SavedRecordsIndexEntry entry;
        if (index->lookup(record, entry) != Status::Ok
            || static_cast<uint64_t>(entry.batch) * DSOldSavedData::RecordsPerBatch + entry.position >= count) {
            ClearCurrentError();
            return doesNotFit();
        }
    }
    return Status::Ok;
}

uint32_t DSOldSavedDataReceiver::joinDataSource(RDReportDocument& document)
{
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document.getDataSourceManager());
    if (!manager)
        return ReportError(Status::NotSupported);
    DSDataSourceParameters parameters(&document, nullptr);
    DSDataSource* dataSource = nullptr;
    if (const uint32_t status = manager->getOrCreateDataSource(parameters, dataSource))
        return status;
    DSDataSet* set = nullptr;
    if (const uint32_t status = manager->findDataSetForDataSource(*dataSource, set))
        return status;
    if (!set->getReportState()) {
        if (const uint32_t status = set->prepare())
            return status;
    }
    DSReportState* state = set->getReportState();
    if (!state)
        return ReportError(Status::NotSupported);
    // The state takes the old records' items and lengths, then plans the
    // conversion of each record into the current layout.
    const bool formulas = !m_data->isFormulaPartAbsent() && m_data->getFormulaItems().getSize() > 0;
    state->setOldStateReader(m_data.get());
    DSStateChange change;
    uint32_t status = state->checkForChanges(nullptr, change, 0, false);
    state->setOldStateReader(nullptr);
    DSLayoutChangeSet* plan = nullptr;
    if (status == Status::Ok)
        status = state->getConversionPlan(plan, true,
            DSReportState::KeepDatabaseRecords | (formulas ? DSReportState::KeepRecurringFormulas : 0));
    if (status == Status::Ok && !plan)
        status = ReportError(Status::NotSupported);
    if (status != Status::Ok)
        return status;
    if (!dataSource->getReportState())
        dataSource->setReportState(state);
    dataSource->setOldSavedData(std::move(m_data));
    document.setSaveDataWithReport(true);
    return Status::Ok;
}

bool DSOldSavedDataReceiver::attach(RDReportDocument& document)
{
    const RDReportDefinition* definition = document.getReportDefinition();
    // Data that does not fit the report goes, and the user is told; a host
    // without the data engine keeps no saved data of any report.
    if (!definition || check(*definition) != Status::Ok) {
        ClearCurrentError();
        (void)MessageBoxFromResources(errorCaption, savedDataDiscardedText, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (joinDataSource(document) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    return true;
}

void InstallOldSavedDataReceiver()
{
    (void)convert4x::installSavedDataMaker(&makeReceiver);
}

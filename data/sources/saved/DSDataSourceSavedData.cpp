// A reading data source saved with the report: its records in the
// data-source archive and its constant records and totals in numbered
// streams of the report's storage.
#include "data/sources/source/DSDataSource.h"

#include "data/bursting/SRBurstingIndexManager.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/records/RecordSlots.h"
#include "data/saved/SRSavedRecords.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/saved/DSDataSourceSavedStreams.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "data/view/DSDataView.h"
#include "formula/state/FLFormulaVariableState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/alerts/RDReportAlert.h"
#include "report/document/RDReportDocument.h"

#include <memory>
#include <new>

namespace {

// The bytes of one part of the constant record, packed when it holds its
// values as copies; empty otherwise.
uint32_t packedConstantPart(DSConstantRecord& record, bool formulas, std::vector<uint8_t>& image)
{
    image.clear();
    if (formulas ? !record.isFormulaUnpacked() : !record.isRowUnpacked())
        return Status::Ok;
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    const uint32_t status = formulas ? record.packFormulaBuffer(buffer, size) : record.packRowBuffer(buffer, size);
    if (status != Status::Ok)
        return status;
    try {
        if (buffer)
            image.assign(buffer, buffer + size);
    } catch (const std::bad_alloc&) {
        FreeRecordBuffer(buffer);
        return ReportError(Status::MemoryFull);
    }
    FreeRecordBuffer(buffer);
    return Status::Ok;
}

} // namespace

std::vector<DSDataSource::SavedDataStream> DSDataSource::getSavedDataStreams() const
{
    std::vector<SavedDataStream> streams;
    const DSDataSourceBodyRecord& body = m_savedBody;
    if (body.constantStreamNumber != 0 && body.constantLength != 0)
        streams.push_back({DSSavedStreams::ConstantRecordsName, body.constantStreamNumber, body.constantLength});
    if (m_totallerValid != 0 && body.totallerStreamNumber != 0)
        streams.push_back({DSSavedStreams::TotallerName, body.totallerStreamNumber, body.totallerLength});
    if (m_savedRecords && m_savedRecordsValid != 0) {
        for (uint32_t index = 0; index < SRSavedRecords::StreamCount; ++index) {
            const DSPmtStreamInfo& info = m_savedRecords->getStreamInfo(static_cast<SRSavedRecords::StreamIndex>(index));
            if (info.streamNumber != 0)
                streams.push_back({info.baseName, info.streamNumber, info.second});
        }
    }
    return streams;
}

uint32_t DSDataSource::getSqlQueryStatements(std::vector<CString>& statements)
{
    if (!m_reading)
        return Status::Ok;
    return m_reading->getSqlStatements(statements);
}

uint32_t DSDataSource::getSqlQueryText(CString& text)
{
    text.Empty();
    std::vector<CString> statements;
    if (const uint32_t status = getSqlQueryStatements(statements))
        return status;
    CString joined;
    for (const CString& statement : statements) {
        joined += statement;
        joined += u"\r\n\r\n";
    }
    text = joined;
    return Status::Ok;
}

void DSDataSource::setConstantImages(std::vector<uint8_t> formulaImage, std::vector<uint8_t> databaseImage)
{
    m_constantFormulaImage = std::move(formulaImage);
    m_constantDatabaseImage = std::move(databaseImage);
}

IStorage* DSDataSource::savedDataStorage() const
{
    DSEngineDataSourceManager* manager = getManager();
    return manager ? manager->getStorage() : nullptr;
}

CSDoc* DSDataSource::savedDataDocument() const
{
    DSEngineDataSourceManager* manager = getManager();
    return manager ? manager->getDocument() : nullptr;
}

DSTempStreamMgr* DSDataSource::savedDataTempStreams()
{
    if (m_reading)
        return m_reading->getTempStreamManager();
    if (!m_ownTempStreams) {
        DSEngineDataSourceManager* manager = getManager();
        m_ownTempFiles.reset(new (std::nothrow) RDTempStreamMgr(manager ? manager->getDocument() : nullptr));
        if (!m_ownTempFiles)
            return nullptr;
        m_ownTempStreams.reset(new (std::nothrow) DSTempStreamMgr(m_ownTempFiles.get()));
    }
    return m_ownTempStreams.get();
}

uint32_t DSDataSource::fillSavedBody()
{
    DSDataSourceBodyRecord& body = m_savedBody;
    if (m_reading) {
        const DSReadingLayout& layout = m_reading->getLayout();
        body.counts[DSDataSourceBodyRecord::RecurringDatabaseFields] =
            static_cast<uint16_t>(layout.databaseFields.size());
        body.counts[DSDataSourceBodyRecord::RecurringFormulaFields] = static_cast<uint16_t>(layout.formulaFields.size());
        body.counts[DSDataSourceBodyRecord::MemoFields] = layout.databaseMemoCount();
        body.lengths[DSDataSourceBodyRecord::DatabaseLength] = layout.databaseRecordLength;
        body.lengths[DSDataSourceBodyRecord::RecurringFormulaLength] = layout.formulaRecordLength;
        body.counts[DSDataSourceBodyRecord::ConstantFormulaFields] =
            static_cast<uint16_t>(getConstantItemCount(true));
        body.counts[DSDataSourceBodyRecord::ConstantDatabaseFields] =
            static_cast<uint16_t>(getConstantItemCount(false));
        // The images the constant record holds now are the ones saved.
        std::vector<uint8_t> formula;
        std::vector<uint8_t> database;
        if (const uint32_t status = packedConstantPart(m_constantRecord, true, formula))
            return ReportError(Codes::LoadFailed, status);
        if (const uint32_t status = packedConstantPart(m_constantRecord, false, database))
            return ReportError(Codes::LoadFailed, status);
        if (!formula.empty())
            m_constantFormulaImage = std::move(formula);
        if (!database.empty())
            m_constantDatabaseImage = std::move(database);
    }
    // What is written is what a reader takes back: the constant images
    // as long as they are, the special values counted in the database one.
    body.lengths[DSDataSourceBodyRecord::ConstantFormulaLength] = static_cast<uint32_t>(m_constantFormulaImage.size());
    body.lengths[DSDataSourceBodyRecord::ConstantDatabaseLength] =
        static_cast<uint32_t>(m_constantDatabaseImage.size());
    body.lengths[DSDataSourceBodyRecord::SpecialFieldLength] = 0;
    // A part is written exactly when it has an image; a part whose items
    // are not known here (no report state) still counts as holding fields.
    for (const auto& [count, image] :
        {std::pair{DSDataSourceBodyRecord::ConstantFormulaFields, &m_constantFormulaImage},
            std::pair{DSDataSourceBodyRecord::ConstantDatabaseFields, &m_constantDatabaseImage}}) {
        if (image->empty())
            body.counts[count] = 0;
        else if (body.counts[count] == 0)
            body.counts[count] = 1;
    }
    if (m_reading || readsRecords()) {
        body.recordsSaved = m_recordsSaved;
        body.dataDate = m_dataDate;
        body.dataTime = m_dataTime;
        body.savedRecordsValid = m_savedRecordsValid != 0 && m_savedRecords ? 1 : 0;
        body.formulasValid = static_cast<int16_t>(m_formulasValid);
        body.sortValid = static_cast<int16_t>(m_sortValid);
    }
    // Totals are written only by a totaller that keeps a saved form, or
    // kept where they lie in the file; totals dropped since they were
    // loaded are neither, with a reading or without one.
    body.totallerValid = m_totallerValid != 0 && (m_totaller || isTotallerOnDisk()) ? 1 : 0;
    // The snapshot follows the saved records when the formulas are valid
    // and their variables have values to keep.
    body.savedFormulaStateFollows = m_formulasValid != 0 && m_formulaStateSnapshot &&
            m_formulaStateSnapshot->hasValuesFor(nullptr) && savedDataVariables()
        ? 1
        : 0;
    body.hasDatabaseOffsets = !m_constantRecord.getRowOffsets().empty();
    body.databaseOffsets = m_constantRecord.getRowOffsets();
    body.hasFormulaOffsets = true;
    body.formulaOffsets.clear();

    DSDataSourceBaseRecord& base = m_savedBase;
    base.children.clear();
    // Each child by its document's number and its place in that
    // document's manager (-1 when it is not there).
    try {
        for (int32_t index = 0; index < getChildCount(); ++index) {
            const DSDataSourceBase* child = getChild(index);
            const DSEngineDataSourceManager* owner = child->getManager();
            const RDReportDocument* document = owner ? owner->getDocument() : child->getDocument();
            DSDataSourceBaseRecord::Child entry;
            entry.documentNumber = document ? document->getNumber() : 0;
            for (int32_t at = 0; owner && at < owner->getDataSourceCount() && at < 0x7FFF; ++at) {
                if (owner->getDataSource(at) == child)
                    entry.index = static_cast<int16_t>(at);
            }
            base.children.push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    base.recordsConverted = static_cast<int16_t>(m_recordsConverted);
    base.totallerConverted = static_cast<int16_t>(m_totallerConverted);
    base.alertNames.clear();
    base.alertCounts.clear();
    for (int32_t index = 0, at = 0; index < getTriggeredAlertCount(false); ++index) {
        at = index;
        RDReportAlert* alert = getTriggeredAlert(at, false);
        if (!alert)
            continue;
        base.alertNames.push_back(alert->getName());
        base.alertCounts.push_back(getAlertTriggerCount(alert, false));
    }
    return Status::Ok;
}

uint32_t DSDataSource::storeConstantRecords()
{
    const DSSavedStreams::Place place{m_permanentStreams, savedDataDocument(), savedDataStorage()};
    DSDataSourceBodyRecord& body = m_savedBody;
    const bool any = body.counts[DSDataSourceBodyRecord::ConstantFormulaFields] != 0 ||
                     body.counts[DSDataSourceBodyRecord::ConstantDatabaseFields] != 0;
    uint32_t old = body.constantStreamNumber;
    if (!any)
        return Status::Ok;
    if (!place.manager || !place.document)
        return ReportError(Status::MemoryFull);
    // A new number on every store: the previous element goes once its last
    // holder lets go.
    const uint32_t fresh = place.document->nextObjectNumber();
    if (const uint32_t status = place.manager->addRef(fresh, DSSavedStreams::ConstantRecordsName, place.storage))
        return status;
    if (old != 0) {
        // A number the manager does not list (read from a file whose
        // holder went) is released by destroying its element directly.
        if (place.manager->releasePermStream(old, DSSavedStreams::ConstantRecordsName, place.storage, place.document,
                true) != Status::Ok) {
            ClearCurrentError();
            CString element;
            if (place.storage && CSDoc::makeNamedStreamName(element, DSSavedStreams::ConstantRecordsName, old))
                place.storage->DestroyElement(element.GetString());
        }
    }
    body.constantStreamNumber = fresh;
    body.constantOldForm = false;
    CSFileBase* stream = place.manager->openPermStream(fresh, DSSavedStreams::ConstantRecordsName,
        DSPmtStreamMgr::CreateMode, place.document, place.storage);
    if (!stream)
        return ReportError(Codes::LoadFailed);
    return DSSavedStreams::writeConstantRecords(*stream, m_constantFormulaImage, m_constantDatabaseImage,
        body.constantStart, body.constantLength);
}

uint32_t DSDataSource::storeTotallerStream()
{
    const DSSavedStreams::Place place{m_permanentStreams, savedDataDocument(), savedDataStorage()};
    const DSDataSourceBodyRecord& body = m_savedBody;
    if (!place.manager || !place.document)
        return ReportError(Status::MemoryFull);
    if (isTotallerOnDisk() && body.totallerOldForm)
        return ConvertTotallerV60ToV70(place);
    // A totaller in memory is written anew only when there is none on disk
    // in this storage: unchanged totals are never compressed twice.
    const bool hadNumber = body.totallerStreamNumber != 0;
    if (hadNumber && m_totallerStorage == place.storage)
        return Status::Ok;
    if (hadNumber && isTotallerOnDisk())
        return copyTotallerStream(place);
    return compressTotallerStream(place);
}

uint32_t DSDataSource::storeSavedData(CSRecordArchive& archive)
{
    DiagnosticLogger trace;
    trace.start(u"Storing the data source", 0);
    DSDataSourceParameters* parameters = getParameters();
    if (const uint32_t status = writeKindRecord(archive, getKind(), parameters ? 1 : 0))
        return status;
    if (const uint32_t status = fillSavedBody())
        return status;
    if (m_savedBody.totallerValid != 0) {
        if (const uint32_t status = storeTotallerStream())
            return status;
        trace.writeNumberEntry(u"TotallerStream ID", m_savedBody.totallerStreamNumber);
        trace.writeNumberEntry(u"TotallerStream type", DSDataSourceRecords::TotallerStreamVersion);
    }
    trace.writeNumberEntry(u"Number of constant formula fields", m_savedBody.counts[DSDataSourceBodyRecord::ConstantFormulaFields]);
    if (const uint32_t status = storeConstantRecords())
        return ReportError(Codes::LoadFailed, status);
    if (const uint32_t status = DSDataSourceRecords::storeBody(archive, m_savedBody, m_savedBase))
        return status;
    // The reader always reads a parameters object here.
    std::unique_ptr<DSDataSourceParameters> none;
    if (!parameters) {
        none.reset(new (std::nothrow) DSDataSourceParameters());
        if (!none)
            return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = (parameters ? parameters : none.get())->store(archive))
        return status;
    if (m_savedBody.savedRecordsValid != 0) {
        const SRPermanentStreams target{m_permanentStreams, savedDataDocument(), savedDataStorage()};
        // Only complete bursting indexes are stored with the records they
        // index. Indexes a first pass still feeds would miss the batch the
        // save closes: they go, to be built when next asked.
        if (!m_burstingComplete)
            dropBurstingIndexes();
        m_savedRecords->setIndexes(m_burstingIndexes.get());
        const uint32_t saved = m_savedRecords->Save(archive, target);
        m_savedRecords->setIndexes(nullptr);
        if (saved != Status::Ok)
            return saved;
        (void)markSavedDataStored();
    }
    if (const uint32_t status = storeFormulaState(archive))
        return status;
    // The view's order and filter go with the records they are of.
    if (m_savedBody.savedRecordsValid != 0 && m_dataView) {
        const SRPermanentStreams target{m_permanentStreams, savedDataDocument(), savedDataStorage()};
        if (const uint32_t status = m_dataView->store(archive, target))
            return status;
    }
    // Records still read from the file they were loaded from are taken in
    // now, while that file is open: a save to another file lets it go, and
    // one in place replaces it, before the save is over.
    if (const uint32_t status = reattachSavedData())
        return status;
    return DSDataSourceRecords::storeEnd(archive);
}

uint32_t DSDataSource::loadConstantRecords()
{
    DSDataSourceBodyRecord& body = m_savedBody;
    const bool formulas = body.counts[DSDataSourceBodyRecord::ConstantFormulaFields] != 0;
    const bool database = body.counts[DSDataSourceBodyRecord::ConstantDatabaseFields] != 0;
    if (!formulas && !database)
        return Status::Ok;
    const DSSavedStreams::Place place{m_permanentStreams, savedDataDocument(), savedDataStorage()};
    if (!place.manager)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status =
            place.manager->addRef(body.constantStreamNumber, DSSavedStreams::ConstantRecordsName, place.storage))
        return status;
    CSFileBase* stream = place.manager->openPermStream(body.constantStreamNumber, DSSavedStreams::ConstantRecordsName,
        DSPmtStreamMgr::ReadMode, place.document, place.storage);
    if (!stream)
        return ReportError(Codes::LoadFailed);
    const uint32_t formulaLength = formulas ? body.constantFormulaImageLength : 0;
    const uint64_t databaseLength = database
        ? static_cast<uint64_t>(body.lengths[DSDataSourceBodyRecord::ConstantDatabaseLength]) +
              body.lengths[DSDataSourceBodyRecord::SpecialFieldLength]
        : 0;
    if (databaseLength > 0xFFFFFFFFu)
        return ReportError(Codes::LoadFailed, ReportError(Status::InvalidTlvRecord));
    return DSSavedStreams::readConstantRecords(*stream, body.constantStart, formulaLength,
        static_cast<uint32_t>(databaseLength), m_constantFormulaImage, m_constantDatabaseImage);
}

uint32_t DSDataSource::loadSavedDataRecords(CSRecordArchive& archive, uint16_t hasParameters)
{
    (void)hasParameters;
    if (const uint32_t status = DSDataSourceRecords::loadBody(archive, m_savedBody, m_savedBase))
        return status;
    attachStoredChildren();
    const DSDataSourceBodyRecord& body = m_savedBody;
    m_recordsSaved = body.recordsSaved;
    m_dataDate = body.dataDate;
    m_dataTime = body.dataTime;
    m_formulasValid = body.formulasValid != 0 ? 1 : 0;
    m_sortValid = body.sortValid != 0 ? 1 : 0;
    m_totallerValid = body.totallerValid != 0 ? 1 : 0;
    m_recordsConverted = m_savedBase.recordsConverted != 0 ? 1 : 0;
    m_totallerConverted = m_savedBase.totallerConverted != 0 ? 1 : 0;
    // The totals stay on disk until first used.
    if (body.totallerValid != 0) {
        m_totallerInMemory = 0;
        m_totallerStorage = savedDataStorage();
    }
    bool parametersNext = false;
    if (const uint32_t status = archive.peekRecordTag(DSDataSourceParameters::RecordTag, parametersNext))
        return status;
    if (!parametersNext)
        return ReportError(Status::TslvRecordNotFound);
    std::unique_ptr<DSDataSourceParameters> none;
    DSDataSourceParameters* parameters = getParameters();
    if (!parameters) {
        none.reset(new (std::nothrow) DSDataSourceParameters());
        if (!none)
            return ReportError(Status::MemoryFull);
        parameters = none.get();
    }
    if (const uint32_t status = parameters->loadRecord(archive))
        return status;
    m_savedRecordsValid = 0;
    if (body.savedRecordsValid != 0) {
        SRSavedRecordsLayout layout;
        layout.recordLength = body.lengths[DSDataSourceBodyRecord::DatabaseLength];
        layout.formulaRecordLength = body.lengths[DSDataSourceBodyRecord::RecurringFormulaLength];
        layout.databaseMemoCount = body.counts[DSDataSourceBodyRecord::MemoFields];
        DSTempStreamMgr* temporary = savedDataTempStreams();
        SRSavedRecords* made = temporary ? SRSavedRecords::create(layout, temporary) : nullptr;
        if (!made)
            return ReportError(Status::MemoryFull);
        const SRPermanentStreams source{m_permanentStreams, savedDataDocument(), savedDataStorage()};
        // The batches are made from their headers; none is read until a
        // record of it is asked for. The archive carries the file's
        // saved-data format: older data is exploded into batches.
        // Bursting indexes stored with the records come back complete; a
        // file without them leaves them to be built when first asked.
        const uint16_t format = archive.getOptionWord() != 0 ? archive.getOptionWord() : SRSavedRecords::CurrentFormat;
        std::unique_ptr<SRBurstingIndexManager> indexes = makeBurstingIndexManager();
        made->setIndexes(indexes.get());
        uint32_t status = made->loadSavedRecords(archive, source, format);
        made->setIndexes(nullptr);
        if (status == Status::Ok)
            status = made->prepareLoadedData();
        if (status != Status::Ok) {
            made->release();
            return status;
        }
        dropBurstingIndexes();
        if (indexes && (!indexes->getIndexes(SRBursting::DatabaseGroup).empty() ||
                           !indexes->getIndexes(SRBursting::FormulaGroup).empty())) {
            m_burstingIndexes = std::move(indexes);
            m_burstingComplete = true;
        }
        adoptLoadedSavedRecords(made);
    }
    if (const uint32_t status = loadFormulaState(archive))
        return status;
    if (const uint32_t status = loadDataView(archive))
        return status;
    if (const uint32_t status = DSDataSourceRecords::loadEnd(archive))
        return status;
    if (!m_permanentStreams)
        return ReportError(Status::MemoryFull);
    if (body.totallerValid != 0 && body.totallerStreamNumber != 0) {
        if (const uint32_t status =
                m_permanentStreams->addRef(body.totallerStreamNumber, DSSavedStreams::TotallerName, savedDataStorage()))
            return status;
    }
    if (const uint32_t status = loadConstantRecords())
        return status;
    m_recordsSelected = !m_savedRecordsValid ? 0 : m_dataView ? m_dataView->getRecordCount() : m_recordsSaved;
    return Status::Ok;
}

void DSDataSource::adoptLoadedSavedRecords(SRSavedRecords* records)
{
    if (m_savedRecords)
        m_savedRecords->release();
    m_savedRecords = records;
    m_savedRecordsValid = 1;
    m_firstPassFinished = 1;
    // Formula records the file could not bring whole (older data without
    // them, batches that do not line up) are computed again from the
    // records on the next pass.
    if (records->areFormulasInvalid()) {
        m_formulasValid = 0;
        requestFormulaRefresh();
    }
}

void DSDataSource::attachStoredChildren()
{
    // Children are found only from a top-level document: among its
    // sub-documents, by number, at their place in that one's manager.
    DSEngineDataSourceManager* manager = getManager();
    RDReportDocument* document = manager ? manager->getDocument() : nullptr;
    if (!document || !document->isTopLevel())
        return;
    for (const DSDataSourceBaseRecord::Child& child : m_savedBase.children) {
        for (int32_t index = 0; index < document->getSubDocumentCount(); ++index) {
            RDReportDocument* subDocument = document->getSubDocument(index);
            if (!subDocument || subDocument->getNumber() != child.documentNumber)
                continue;
            auto* owner = dynamic_cast<DSEngineDataSourceManager*>(subDocument->getDataSourceManager());
            if (owner && child.index >= 0 && child.index < owner->getDataSourceCount())
                addChildDataSource(owner->getDataSource(child.index));
            break;
        }
    }
}

uint32_t DSDataSource::loadDataView(CSRecordArchive& archive)
{
    bool viewNext = false;
    if (const uint32_t status = archive.peekRecordTag(DSDataView::RecordTag, viewNext))
        return status;
    // Saved without a view: one is made when the records are first read.
    if (!viewNext)
        return Status::Ok;
    DSDataView* view = m_savedRecordsValid != 0 ? makeDataView() : nullptr;
    if (!view) {
        // A view of no records is passed by.
        if (m_savedRecordsValid != 0)
            return ReportError(Status::MemoryFull);
        uint16_t version = DSDataView::RecordVersion;
        uint32_t length = 0;
        if (const uint32_t status = archive.findRecord(DSDataView::RecordTag, version, 0xFFFF, length))
            return status;
        return archive.skipRestOfRecord();
    }
    const SRPermanentStreams source{m_permanentStreams, savedDataDocument(), savedDataStorage()};
    uint32_t status = view->load(archive, source);
    if (status == Status::Ok)
        status = view->prepareAfterLoad();
    if (status != Status::Ok) {
        dropDataView();
        return status;
    }
    // A filter the view could not keep is made again by the next pass.
    if (view->wasFilterDropped())
        m_filterValid = 0;
    return Status::Ok;
}

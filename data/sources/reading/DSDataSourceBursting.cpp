// The bursting indexes of a data source's saved records and the bursting
// filter taken from them: the indexes are fed each batch as it closes
// during the first pass, or loaded with the saved data, or else built once
// the saved records hold every record, batch by batch through the data
// view. A changed record selection asks them for the records it selects
// before the recycle pass evaluates it. Any failure on the way leaves the filter in mode 3,
// where the selection is evaluated on every record.
#include "data/sources/reading/DSDataSourceBurstingSource.h"
#include "data/sources/source/DSDataSource.h"

#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/bursting/SRBurstingIndexManager.h"
#include "data/view/DSDataView.h"
#include "data/view/DVBurstingFilter.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "report/fields/RDBurstingField.h"

#include <new>

namespace {

// One batch of the saved records as the indexes read it: its records'
// database parts through the data view.
class ViewBurstingBatch : public SRBurstingBatch {
public:
    ViewBurstingBatch(DSDataView& view, const DSBatchView& batch) : m_view(view), m_batch(batch) {}
    uint16_t getBatchNumber() const override { return m_batch.batchNumber; }
    uint32_t getRecordCount() const override { return static_cast<uint32_t>(m_batch.recordCount); }
    [[nodiscard]] uint32_t getRecord(uint32_t record, const uint8_t*& bytes, uint32_t& size) override
    {
        if (const uint32_t status = m_view.readStoredRecord(m_batch.batchNumber, record, m_database, m_formula))
            return status;
        bytes = m_database.data();
        size = static_cast<uint32_t>(m_database.size());
        return Status::Ok;
    }

private:
    DSDataView& m_view;
    const DSBatchView& m_batch;
    std::vector<uint8_t> m_database;
    std::vector<uint8_t> m_formula;
};

bool hasBurstingFields(DSDataSourceReading* reading)
{
    const RDBurstingFieldList* fields = reading ? reading->getBurstingFields() : nullptr;
    return fields && fields->getSize() > 0;
}

} // namespace

std::unique_ptr<SRBurstingIndexManager> DSDataSource::makeBurstingIndexManager()
{
    if (!m_burstingSource) {
        m_burstingSource.reset(new (std::nothrow) DSDataSourceBurstingSource(*this, savedDataTempStreams()));
        if (!m_burstingSource)
            return nullptr;
    }
    auto manager =
        std::unique_ptr<SRBurstingIndexManager>(new (std::nothrow) SRBurstingIndexManager(*m_burstingSource));
    if (manager && m_burstingFailAt != 0)
        manager->failValueForTesting(m_burstingFailAt);
    return manager;
}

void DSDataSource::startBurstingIndexes()
{
    dropBurstingIndexes();
    if (!m_savedRecords || !hasBurstingFields(m_reading.get()))
        return;
    m_burstingIndexes = makeBurstingIndexManager();
    if (m_burstingIndexes)
        m_savedRecords->setIndexes(m_burstingIndexes.get());
}

void DSDataSource::finishBurstingIndexes()
{
    if (!m_burstingIndexes || !m_savedRecords || m_savedRecords->getIndexes() != m_burstingIndexes.get())
        return;
    // Every batch is indexed once the worker has written it; a failure of
    // the worker is the records' own, answered when they are read.
    if (m_savedRecords->drainCompressionQueues() != Status::Ok) {
        ClearCurrentError();
        dropBurstingIndexes();
        return;
    }
    m_savedRecords->setIndexes(nullptr);
    // An index that fails to complete stays failed and answers nothing.
    if (m_burstingIndexes->completeAll() != Status::Ok)
        ClearCurrentError();
    m_burstingComplete = true;
}

SRBurstingIndexManager* DSDataSource::getBurstingIndexManager(bool build)
{
    if (m_burstingComplete || !build)
        return m_burstingIndexes.get();
    dropBurstingIndexes();
    if (!hasBurstingFields(m_reading.get()) || !m_savedRecordsValid)
        return nullptr;
    DSDataView* view = makeDataView();
    if (!view || view->buildBatchViews() != Status::Ok)
        return nullptr;
    std::unique_ptr<SRBurstingIndexManager> manager = makeBurstingIndexManager();
    if (!manager)
        return nullptr;
    // A batch that fails leaves its indexes failed; they answer nothing, so
    // the filter falls back to evaluating the selection.
    for (const auto& batch : view->getBatchViews()) {
        ViewBurstingBatch records(*view, *batch);
        (void)manager->indexBatch(SRBursting::DatabaseGroup, records);
    }
    (void)manager->completeAll();
    ClearCurrentError();
    m_burstingIndexes = std::move(manager);
    m_burstingComplete = true;
    return m_burstingIndexes.get();
}

void DSDataSource::dropBurstingIndexes()
{
    if (m_savedRecords && m_burstingIndexes && m_savedRecords->getIndexes() == m_burstingIndexes.get())
        m_savedRecords->setIndexes(nullptr);
    m_burstingIndexes.reset();
    m_burstingComplete = false;
}

uint32_t DSDataSource::updateBurstingFilter()
{
    if (!m_selectionChanged)
        return Status::Ok;
    m_burstingFilterMode = DVBurstingFilter::EvaluateAll;
    if (hasBurstingFields(m_reading.get())) {
        uint32_t mode = DVBurstingFilter::EvaluateAll;
        if (const uint32_t status = computeBurstingFilter(mode))
            return status;
        m_burstingFilterMode = mode;
    }
    m_selectionChanged = 0;
    return Status::Ok;
}

uint32_t DSDataSource::computeBurstingFilter(uint32_t& mode)
{
    mode = DVBurstingFilter::EvaluateAll;
    if (!m_reading || !getSavedRecords(true))
        return Status::Ok;
    DiagnosticLogger trace;
    trace.start(u"computeBurstingFilter", 0);
    SRBurstingIndexManager* manager = getBurstingIndexManager(true);
    // Indexes loaded with the saved data come without batch views.
    DSDataView* view = manager ? makeDataView() : nullptr;
    if (!view || (view->getBatchViews().empty() && view->buildBatchViews() != Status::Ok))
        return Status::Ok;
    std::vector<uint32_t> counts;
    for (const auto& batch : view->getBatchViews())
        counts.push_back(static_cast<uint32_t>(batch->recordCount));
    BurstingFieldRangeTree tree(manager, static_cast<uint16_t>(counts.size()), false,
        m_savedRecords->getRecordCount());
    bool built = false;
    if (const uint32_t status = m_reading->buildSelectionRanges(tree, built))
        return status;
    if (!built)
        return Status::Ok;
    if (const uint32_t status = tree.updateFilterFromBurstingIndex())
        return status;
    const uint16_t state = tree.getFilterState();
    trace.writeNumberEntry(u"Filter state", state);
    if (state == DVBurstingFilter::EvaluateAll)
        return Status::Ok;
    const uint8_t* bitmap = nullptr;
    if (const uint32_t status = tree.evaluate(bitmap, counts))
        return status;
    if (!bitmap)
        return Status::Ok;
    if (!view->hasFilter()) {
        if (const uint32_t status = view->createFilter())
            return status;
    }
    if (const uint32_t status = view->setPassBits(bitmap, tree.getBitmapSize()))
        return status;
    mode = state;
    return Status::Ok;
}

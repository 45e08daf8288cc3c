// The bursting indexes of a data source's saved records and the bursting
// filter taken from them: the indexes are built once the saved records
// hold every record, batch by batch through the data view, and a changed
// record selection asks them for the records it selects before the recycle
// pass evaluates it. Any failure on the way leaves the filter in mode 3,
// where the selection is evaluated on every record.
#include "data/sources/DSDataSource.h"
#include "data/sources/DSDataSourceBurstingSource.h"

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

SRBurstingIndexManager* DSDataSource::getBurstingIndexManager(bool build)
{
    if (m_burstingIndexes || !build)
        return m_burstingIndexes.get();
    if (!hasBurstingFields(m_reading.get()) || !m_savedRecordsValid)
        return nullptr;
    DSDataView* view = makeDataView();
    if (!view || view->buildBatchViews() != Status::Ok)
        return nullptr;
    auto source = std::unique_ptr<DSDataSourceBurstingSource>(new (std::nothrow) DSDataSourceBurstingSource(*m_reading));
    if (!source)
        return nullptr;
    auto manager = std::unique_ptr<SRBurstingIndexManager>(new (std::nothrow) SRBurstingIndexManager(*source));
    if (!manager)
        return nullptr;
    if (m_burstingFailAt != 0)
        manager->failValueForTesting(m_burstingFailAt);
    // A batch that fails leaves its indexes failed; they answer nothing, so
    // the filter falls back to evaluating the selection.
    for (const auto& batch : view->getBatchViews()) {
        ViewBurstingBatch records(*view, *batch);
        (void)manager->indexBatch(SRBursting::DatabaseGroup, records);
    }
    (void)manager->completeAll();
    ClearCurrentError();
    m_burstingSource = std::move(source);
    m_burstingIndexes = std::move(manager);
    return m_burstingIndexes.get();
}

void DSDataSource::dropBurstingIndexes()
{
    m_burstingIndexes.reset();
    m_burstingSource.reset();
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
    DSDataView* view = m_dataView.get();
    if (!manager || !view)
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

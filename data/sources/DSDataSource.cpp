/*
 * Keeps the shared life of a data source and picks the implementation that is created.
 * MakeDSDataSource hands creation to the maker in a file-wide pointer or, while that is null,
 * builds a DSStoredDataSource. Use and hold counts decide when releaseUse() returns the object to
 * its manager, and the destructor announces the end to dependents. DSDataSourceWatcher hears that
 * and drops its pointer before it dangles.
 */
#include "data/sources/DSDataSource.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/DSEngineDataSourceManager.h"
#include "data/sources/DSStoredDataSource.h"
#include "foundation/records/CSRecordArchive.h"

#include <new>

IMPLEMENT_DYNAMIC(DSDataSource, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(DSDataSourceWatcher, CSObjectWithDependencies)

namespace {

DSDataSourceMaker installedDataSourceMaker = nullptr;

} // namespace

DSDataSource::DSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base)
    : m_kind(kind), m_parameters(parameters), m_base(base)
{
}

DSDataSource::~DSDataSource()
{
    // The derived part is already destroyed here, so an observer may compare the sender's address
    // but not call the implementation's overrides.
    notifyDependents(DestroyedHint, nullptr);
}

uint16_t DSDataSource::getLevel() const
{
    return m_parameters ? m_parameters->getGroupPath().getCount() : 0;
}

bool DSDataSource::hasActiveParameters() const
{
    return m_parameters
        && (m_parameters->getDrillDownParameters() || m_parameters->getNumberOfParameters(true, false) > 0);
}

void DSDataSource::releaseUse()
{
    if (m_useCount > 0)
        --m_useCount;
    if (m_useCount == 0 && m_holdCount == 0 && m_manager)
        m_manager->releaseDataSource(this);
}

uint32_t DSDataSource::writeKindRecord(CSRecordArchive& archive, uint16_t kind, uint16_t value)
{
    if (const uint32_t status = archive.beginRecord(KindRecordTag, RecordVersion, 4))
        return status;
    if (const uint32_t status = archive.writePackedWord(static_cast<uint32_t>(kind)))
        return status;
    if (const uint32_t status = archive.writeWord(value))
        return status;
    return archive.endRecord();
}

DSDataSourceWatcher::DSDataSourceWatcher(DSDataSource* dataSource)
    : m_armed(dataSource ? 1 : 0), m_dataSource(dataSource)
{
    if (m_dataSource)
        m_dataSource->addDependent(this);
}

DSDataSourceWatcher::~DSDataSourceWatcher()
{
    if (m_dataSource)
        m_dataSource->removeDependent(this);
}

void DSDataSourceWatcher::update(CSObject* sender, int32_t hint, void*)
{
    // Clearing the pointer keeps the destructor from calling removeDependent() on a destroyed
    // object; m_armed stays 1, which tells this case from a watcher built on null.
    if (hint == DSDataSource::DestroyedHint && m_dataSource && sender == m_dataSource)
        m_dataSource = nullptr;
}

DSDataSourceMaker SetDSDataSourceMaker(DSDataSourceMaker maker)
{
    const DSDataSourceMaker previous = installedDataSourceMaker;
    installedDataSourceMaker = maker;
    return previous;
}

DSDataSource* MakeDSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base,
    DSDataSet& set)
{
    // An installed maker gets the kind unchecked and must itself delete the parameters when it
    // makes nothing.
    if (installedDataSourceMaker)
        return installedDataSourceMaker(kind, parameters, base, set);
    if (kind != DSDataSource::KindDataSource && kind != DSDataSource::KindDrillDown) {
        delete parameters;
        return nullptr;
    }
    auto* made = new (std::nothrow) DSStoredDataSource(kind, parameters, base);
    // When the nothrow allocation fails the constructor never runs, so the parameters still belong
    // to this function.
    if (!made)
        delete parameters;
    return made;
}

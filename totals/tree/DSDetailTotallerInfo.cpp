/*
 * Makes a totaller info for a chart or grid by presenting its description to the inherited builder
 * as if it were a report. The description is read only during create; what is kept afterwards is
 * the analysis object and the function that lists its current summaries. Registration with the
 * object comes after a successful build and is undone either by the hint that the object goes away
 * or by the destructor, whichever comes first.
 */
#include "totals/tree/DSDetailTotallerInfo.h"

#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/containers/CSObjectWithDependencies.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"

#include <new>

namespace {

// The description as the builder reads a report.
class DetailDescriptionSource final : public DSTotallerInfoSource {
public:
    // Keeps a reference, not a copy, so the source must not outlive the description; create uses
    // it as a temporary for one call of build.
    explicit DetailDescriptionSource(const DSDetailTotallerInfo::Description& description) : m_description(description)
    {
    }
    uint16_t getGroupCount() const override { return static_cast<uint16_t>(m_description.groupings.size()); }
    std::vector<RDSummaryFieldDefinition*> getSummaries(uint16_t level) const override
    {
        // Every group of the chart's own levels is charted with its own
        // results, the whole as well.
        return level <= m_description.groupings.size() ? m_description.summaries
                                                       : std::vector<RDSummaryFieldDefinition*>();
    }
    const RDGroupOptions* getGroupOptions(uint16_t level) const override
    {
        // Level 1 is groupings[0]; level 0, the whole, has no group options.
        return level >= 1 && level <= m_description.groupings.size() ? m_description.groupings[level - 1] : nullptr;
    }
    uint16_t getSectionOption(uint16_t) const override { return 0; }
    int32_t getRecordSortFieldCount() const override { return static_cast<int32_t>(m_description.sortFields.size()); }
    // The index is not checked and must lie from 0 to getRecordSortFieldCount() - 1.
    RDSortField* getRecordSortField(int32_t index) const override { return m_description.sortFields[index]; }
    uint16_t getSpillLevelCount() const override { return 0; }
    DSStringCompareRoutine getStringCompare(uintptr_t& context) const override
    {
        context = m_description.compareContext;
        return m_description.compareRoutine;
    }

private:
    const DSDetailTotallerInfo::Description& m_description;
};

} // namespace

uint32_t DSDetailTotallerInfo::create(const Description& description, DSDetailTotallerInfo*& made)
{
    made = nullptr;
    // Checked before the build, so the group count always fits its 16 bits.
    if (description.groupings.size() > 25)
        return ReportError(Status::NotSupported);
    auto* info = new (std::nothrow) DSDetailTotallerInfo;
    if (!info)
        return ReportError(Status::MemoryFull);
    uint32_t status = Status::Ok;
    try {
        status = info->build(DetailDescriptionSource(description));
        info->m_currentSummaries = description.currentSummaries;
    } catch (const std::bad_alloc&) {
        status = ReportError(Status::MemoryFull);
    }
    if (status != Status::Ok) {
        // Deleted directly because no use has been taken yet. m_object is still null here, so the
        // destructor does not unregister an info that was never registered.
        delete info;
        return status;
    }
    info->m_object = description.object;
    if (info->m_object)
        info->m_object->addDependent(info);
    info->addRef();
    made = info;
    return Status::Ok;
}

DSDetailTotallerInfo::~DSDetailTotallerInfo()
{
    if (m_object)
        m_object->removeDependent(this);
}

void DSDetailTotallerInfo::update(CSObject* sender, int32_t hint, void*)
{
    // After the object has gone, or for another sender, a hint means nothing here.
    if (!m_object || sender != m_object)
        return;
    if (hint == 2) {
        // Forgetting the object keeps the destructor from calling into it once it is gone.
        m_object->removeDependent(this);
        m_object = nullptr;
    } else if (hint == SummariesChangedHint) {
        refreshSummaries();
    }
}

void DSDetailTotallerInfo::refreshSummaries()
{
    if (!m_currentSummaries)
        return;
    const std::vector<RDSummaryFieldDefinition*> current = m_currentSummaries();
    DSSummaryInfoList& infos = *getSubtotalInfo(0)->getSummaryInfos();
    // Summaries are matched by place, up to the shorter list: with 3 infos and 2 current summaries
    // the third info is left alone.
    for (uint16_t i = 0; i < infos.getSize() && i < current.size(); ++i) {
        DSSummaryInfo* old = infos.getAt(i);
        // The same field pointer needs no new info, and an empty place keeps the old one.
        if (old->getSummaryField() == current[i] || !current[i])
            continue;
        DSSummaryInfo* replacement = nullptr;
        // A summary that cannot be made keeps the old info.
        if (DSSummaryInfo::create(current[i], old->getCompareRoutine(), old->getCompareContext(), replacement) ==
            Status::Ok)
            infos.replaceAt(i, replacement);
    }
}

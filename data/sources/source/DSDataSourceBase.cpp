#include "data/sources/source/DSDataSourceBase.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/reading/DSReadingLimits.h"
#include "data/sources/source/DSReadingTicks.h"
#include "data/state/DSReportState.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/module/CSModule.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/utilities/CSStatusSink.h"
#include "platform/user/MessageBox.h"
#include "report/alerts/RDReportAlert.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(DSDataSourceBase, CSObjectWithDependencies)

namespace {

// The documents let the event loop run only while each of them and every
// document above it allows background work.
bool backgroundWorkAllowed(const RDReportDocument* document)
{
    if (!document)
        return false;
    for (; document; document = document->getParentReportDocument()) {
        if (!document->getBackgroundWork())
            return false;
    }
    return true;
}

class DefaultProcessingHost final : public DSProcessingHost {
public:
    uint32_t getTickCount() override { return ReadingTickCount(); }
    bool runEventLoopStep(RDReportDocument* document) override { return document && document->yieldToHost(); }
    bool isPumpingAllowed(RDReportDocument* document) override
    {
        return CSModule::getModule() != nullptr && backgroundWorkAllowed(document);
    }
};

// However many events keep arriving, one poll hands back to the read.
constexpr uint32_t MostEventsAPoll = 10000;

} // namespace

DSProcessingHost& GetDefaultProcessingHost()
{
    static DefaultProcessingHost host;
    return host;
}

DSDataSourceBase::DSDataSourceBase(uint16_t kind, DSDataSourceParameters* parameters, DSDataSourceBase* base)
    : m_kind(kind), m_parameters(parameters), m_base(base), m_host(&GetDefaultProcessingHost())
{
}

DSDataSourceBase::~DSDataSourceBase()
{
    // The children go; the manager's other data sources are its own business
    // while a data source is being deleted.
    while (!m_children.empty())
        releaseChild(m_children.size() - 1);
    if (m_statusSink)
        m_statusSink->release(&m_statusSink);
    DSDataSourceBase::setReportState(nullptr);
    setDefinition(nullptr);
    dropLinks();
    clearTriggeredAlerts();
}

void DSDataSourceBase::replaceParameters(DSDataSourceParameters* parameters)
{
    m_parameters.reset(parameters);
}

uint16_t DSDataSourceBase::getLevel() const
{
    return m_parameters ? m_parameters->getGroupPath().getCount() : 0;
}

bool DSDataSourceBase::hasActiveParameters() const
{
    return m_parameters
        && (m_parameters->getDrillDownParameters() || m_parameters->getNumberOfParameters(true, false) > 0);
}

bool DSDataSourceBase::hasParameters() const
{
    return m_parameters
        && (m_parameters->getDrillDownParameters() || m_parameters->getNumberOfParameters(false, false) > 0);
}

void DSDataSourceBase::releaseUse()
{
    if (m_useCount > 0)
        --m_useCount;
    if (m_useCount == 0 && m_holdCount == 0 && m_manager)
        m_manager->releaseDataSource(this);
}

void DSDataSourceBase::setDefinition(DSReportDefinitionInterface* definition)
{
    m_definition = definition;
    if (definition && !m_document)
        m_document = definition->getDocument();
}

void DSDataSourceBase::setReportState(DSReportState* state)
{
    if (state == m_reportState)
        return;
    if (state)
        state->addRef();
    DSReportState* old = m_reportState;
    m_reportState = state;
    if (old)
        old->release();
}

void DSDataSourceBase::setStatusSink(CSStatusSink* sink)
{
    if (sink == m_statusSink)
        return;
    if (sink)
        sink->addRef();
    CSStatusSink* old = m_statusSink;
    m_statusSink = sink;
    if (old)
        old->release();
}

void DSDataSourceBase::setProcessingHost(DSProcessingHost* host)
{
    m_host = host ? host : &GetDefaultProcessingHost();
}

// ---- attachments and links ----

void DSDataSourceBase::releaseAttachment()
{
    if (m_attachCount == 0)
        return;
    if (--m_attachCount == 0 && m_manager)
        m_manager->releaseDataSource(this);
}

void DSDataSourceBase::setMasterDataSource(DSDataSourceBase* source)
{
    if (source == m_master)
        return;
    if (DSDataSourceBase* old = m_master) {
        m_master = nullptr;
        old->removeDependent(this);
        old->releaseAttachment();
    }
    m_master = source;
    if (!source)
        return;
    if (source == m_linked) {
        // The link's registration and attachment serve the master now.
        m_linked = nullptr;
        return;
    }
    source->addDependent(this);
    source->addAttachment();
}

void DSDataSourceBase::setLinkedDataSource(DSDataSourceBase* source)
{
    if (source == m_linked)
        return;
    if (DSDataSourceBase* old = m_linked) {
        m_linked = nullptr;
        old->removeDependent(this);
        old->releaseAttachment();
    }
    if (!source || source == m_master)
        return;
    m_linked = source;
    source->addDependent(this);
    source->addAttachment();
}

DSDataSourceBase* DSDataSourceBase::getMasterDataSource()
{
    return hasParameters() && m_master ? m_master : this;
}

void DSDataSourceBase::dropLinks()
{
    setMasterDataSource(nullptr);
    setLinkedDataSource(nullptr);
}

void DSDataSourceBase::addChildDataSource(DSDataSourceBase* child)
{
    if (!child || child == this)
        return;
    child->setParentNumber(m_number);
    m_children.push_back(child);
    child->addDependent(this);
    child->addAttachment();
}

void DSDataSourceBase::releaseChild(size_t index)
{
    DSDataSourceBase* child = m_children[index];
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->removeDependent(this);
    child->releaseAttachment();
}

void DSDataSourceBase::releaseSubreportDataSources(int32_t mode, RDReportDocument* document)
{
    DiagnosticLogger trace;
    trace.start(u"Releasing subreport data sources", 0);
    for (size_t i = m_children.size(); i-- > 0;) {
        if (i >= m_children.size())
            continue;
        DSDataSourceBase* child = m_children[i];
        if (!child)
            break;
        const bool ofDocument = !document || child->getDocument() == document;
        const bool qualifies = mode == 0 || (mode == 1 && child->getParentNumber() < m_number);
        if (ofDocument && qualifies)
            releaseChild(i);
    }
    if (m_document && m_manager)
        m_manager->deleteUnattachedSubreportDataSources(m_document);
}

void DSDataSourceBase::update(CSObject* sender, int32_t hint, void* data)
{
    (void)data;
    if (hint != DestroyedHint || !sender)
        return;
    if (sender == m_master) {
        // The master already goes away: its registration is gone with it.
        m_master = nullptr;
        if (!hasParameters())
            return;
        ++m_attachCount;
        notifyDependents(DestroyedHint, nullptr);
        releaseAttachment();
        return;
    }
    if (sender == m_linked) {
        m_linked = nullptr;
        return;
    }
    const auto found = std::find(m_children.begin(), m_children.end(), sender);
    if (found == m_children.end())
        return;
    DSDataSourceBase* child = *found;
    m_children.erase(found);
    child->removeDependent(this);
    child->releaseAttachment();
}

void DSDataSourceBase::convertGroupPathBack(const GroupPath& in, GroupPath& out) const
{
    out = in;
    if (!m_parameters)
        return;
    const GroupPath& base = m_parameters->getGroupPath();
    for (uint16_t level = 1; level <= base.getCount(); ++level)
        out.setEntry(level, in.getEntry(level) + base.getEntry(level));
}

// ---- run numbers ----

uint16_t DSDataSourceBase::renewDataSourceNumber()
{
    if (m_document)
        m_number = m_document->nextSequenceNumber();
    else
        m_number = ++m_ownRunCounter;
    return m_number;
}

void DSDataSourceBase::propagateDataSourceNumber()
{
    for (DSDataSourceBase* child : m_children) {
        if (child)
            child->setParentNumber(m_number);
    }
}

// ---- cancellation and polling ----

uint32_t DSDataSourceBase::setPollInterval(uint32_t milliseconds)
{
    const uint32_t previous = m_pollInterval;
    m_pollInterval = milliseconds;
    return previous;
}

bool DSDataSourceBase::isStatusDue() const
{
    return m_lastStatusTick == 0 || m_currentTick < m_lastStatusTick
        || m_currentTick - m_lastStatusTick >= m_statusInterval;
}

bool DSDataSourceBase::pollForCancel(bool force)
{
    const bool due = force || m_currentTick < m_lastPollTick || m_currentTick - m_lastPollTick > m_pollInterval;
    if (due) {
        m_lastPollTick = m_currentTick;
        ++m_pumpDepth;
        ++m_pumpCount;
        if (m_host->isPumpingAllowed(m_document)) {
            for (uint32_t step = 0; step < MostEventsAPoll && !m_cancelled && !m_haltRequested; ++step) {
                if (!m_host->runEventLoopStep(m_document))
                    break;
            }
        }
        --m_pumpDepth;
    }
    m_currentTick = m_host->getTickCount();
    bool keep = false;
    if (!m_cancelled) {
        const bool limit = checkProcessingLimits(getNumberOfRecords(), false, false);
        m_cancelled = limit ? 1 : 0;
        if (!limit)
            return false;
        keep = true;
    }
    return handleCancel(keep);
}

bool DSDataSourceBase::handleCancel(bool keep)
{
    (void)keep;
    return m_cancelled != 0;
}

void DSDataSourceBase::setCancelled(bool value, bool children)
{
    m_cancelled = value ? 1 : 0;
    if (children) {
        for (DSDataSourceBase* child : m_children) {
            if (child)
                child->setCancelled(value, true);
        }
    }
}

int DSDataSourceBase::askUser(const CString& caption, const CString& text, uint32_t style)
{
    return MessageBoxW(nullptr, text.GetString(), caption.GetString(), style);
}

bool DSDataSourceBase::checkProcessingLimits(uint32_t recordsRead, bool atEnd, bool fromDatabase)
{
    (void)recordsRead;
    (void)atEnd;
    (void)fromDatabase;
    return false;
}

// ---- triggered alerts ----

bool DSDataSourceBase::addTriggeredAlert(RDReportAlert* alert)
{
    if (!alert)
        return false;
    const auto found = std::find(m_triggeredAlerts.begin(), m_triggeredAlerts.end(), alert);
    if (found != m_triggeredAlerts.end()) {
        ++m_triggerCounts[static_cast<size_t>(found - m_triggeredAlerts.begin())];
        return true;
    }
    m_triggeredAlerts.push_back(alert);
    m_triggerCounts.push_back(1);
    return true;
}

bool DSDataSourceBase::removeTriggeredAlert(RDReportAlert* alert, bool recurse)
{
    const auto found = std::find(m_triggeredAlerts.begin(), m_triggeredAlerts.end(), alert);
    if (found != m_triggeredAlerts.end()) {
        const auto index = found - m_triggeredAlerts.begin();
        m_triggeredAlerts.erase(found);
        m_triggerCounts.erase(m_triggerCounts.begin() + index);
        return true;
    }
    bool any = false;
    for (DSDataSourceBase* child : m_children) {
        if (recurse && child && child->removeTriggeredAlert(alert, true))
            any = true;
    }
    return any;
}

int32_t DSDataSourceBase::getTriggeredAlertCount(bool recurse) const
{
    int32_t count = static_cast<int32_t>(m_triggeredAlerts.size());
    for (const DSDataSourceBase* child : m_children) {
        if (recurse && child)
            count += child->getTriggeredAlertCount(true);
    }
    return count;
}

RDReportAlert* DSDataSourceBase::getTriggeredAlert(int32_t& index, bool recurse) const
{
    if (index < 0)
        return nullptr;
    const auto own = static_cast<int32_t>(m_triggeredAlerts.size());
    if (index < own)
        return m_triggeredAlerts[static_cast<size_t>(index)];
    index -= own;
    if (!recurse)
        return nullptr;
    for (const DSDataSourceBase* child : m_children) {
        if (!child)
            continue;
        if (RDReportAlert* alert = child->getTriggeredAlert(index, true))
            return alert;
    }
    return nullptr;
}

bool DSDataSourceBase::isAlertTriggered(const RDReportAlert* alert, bool recurse) const
{
    if (std::find(m_triggeredAlerts.begin(), m_triggeredAlerts.end(), alert) != m_triggeredAlerts.end())
        return true;
    for (const DSDataSourceBase* child : m_children) {
        if (recurse && child && child->isAlertTriggered(alert, true))
            return true;
    }
    return false;
}

uint32_t DSDataSourceBase::getAlertTriggerCount(const RDReportAlert* alert, bool recurse) const
{
    // A subreport's data sources fire the same alert each for its own
    // records: the count is theirs and this one's together.
    const auto found = std::find(m_triggeredAlerts.begin(), m_triggeredAlerts.end(), alert);
    uint32_t sum = found != m_triggeredAlerts.end()
        ? m_triggerCounts[static_cast<size_t>(found - m_triggeredAlerts.begin())]
        : 0;
    for (const DSDataSourceBase* child : m_children) {
        if (recurse && child)
            sum += child->getAlertTriggerCount(alert, true);
    }
    return sum;
}

void DSDataSourceBase::clearTriggeredAlerts()
{
    for (RDReportAlert* alert : m_triggeredAlerts)
        alert->setAlertMessage(CString());
    m_triggeredAlerts.clear();
    m_triggerCounts.clear();
}

uint32_t DSDataSourceBase::writeKindRecord(CSRecordArchive& archive, uint16_t kind, uint16_t value)
{
    if (const uint32_t status = archive.beginRecord(KindRecordTag, RecordVersion, 1))
        return status;
    if (const uint32_t status = archive.writePackedWord(static_cast<uint32_t>(kind)))
        return status;
    if (const uint32_t status = archive.writeWord(value))
        return status;
    return archive.endRecord();
}

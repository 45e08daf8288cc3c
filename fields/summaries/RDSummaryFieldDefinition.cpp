/*
 * Implements a summary field that knows where it is taken: an area pair it watches, or a cross-tab
 * or value grid known by a location kind. The area pair pointer drives group numbers, formula
 * texts and identity. For storage it is turned into a kind and a group number, and after reading
 * resolveLocation turns these back into a pair once the report's areas exist. The pair and the
 * summarized fields report changes through update, which can end in the summary announcing itself
 * gone. A summary listed by its field manager deletes itself when its use and hold counts both
 * reach zero, so callers must not touch it after a release.
 */
#include "fields/summaries/RDSummaryFieldDefinition.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/manager/RDFieldManager.h"
#include "report/sections/RDGroupOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "fields/summaries/RDSummaryGrid.h"
#include "fields/summaries/RDSummaryOperation.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDSummaryFieldDefinition, RDSummaryFieldDefinitionBase)

namespace {

// Constant initialization makes the slot ready before any dynamic initializer runs, so a maker can
// be installed from static initialization elsewhere.
constinit ProxyMakerSlot<RDSummaryFieldDefinition::ProxyMaker> summaryFieldProxyMaker;

} // namespace

RDSummaryFieldDefinition::ProxyMaker RDSummaryFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return summaryFieldProxyMaker.set(maker);
}

CSProxy* RDSummaryFieldDefinition::createProxy()
{
    return summaryFieldProxyMaker.make(this, [this] { return RDFieldDefinition::createProxy(); });
}

namespace {

// The field a group area pair groups on; none for other pairs.
RDFieldDefinition* groupFieldOf(const RDAreaPair* pair)
{
    // The cast also yields null for a null pair, so callers may pass a summary's pair without
    // testing it first.
    const auto* group = dynamic_cast<const RDGroupAreaPair*>(pair);
    return group ? static_cast<RDFieldDefinition*>(group->getGroupOptions().getConditionField()) : nullptr;
}

// The group as a formula names it; empty for other pairs.
CString groupText(const RDAreaPair* pair)
{
    const auto* group = dynamic_cast<const RDGroupAreaPair*>(pair);
    return group ? group->getConditionText(true) : CString();
}

// The name a summary's display name uses for `field`.
CString displayNamePart(const RDFieldDefinition* field)
{
    if (!field)
        return CString();
    // Only a database field has a database display name; formulas and other summaries go by their
    // short name.
    return field->isDatabaseField() ? field->getDatabaseDisplayName(false, false) : field->getShortName();
}

} // namespace

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* manager) : RDSummaryFieldDefinitionBase(manager)
{
}

RDSummaryFieldDefinition::RDSummaryFieldDefinition(RDFieldManager* manager, const CString& name,
    RDFieldDefinition* summarizedField, RDAreaPair* areaPair)
    : RDSummaryFieldDefinitionBase(manager)
{
    // The setters are used rather than plain assignments because they also take the use of the
    // field and register the summary with field and pair.
    setName(name);
    setSummarizedField(summarizedField);
    setAreaPair(areaPair);
}

RDSummaryFieldDefinition::~RDSummaryFieldDefinition()
{
    // Grid and pair hold the summary's address, so both must let go of it here. The two summarized
    // fields are released afterwards by the base destructor.
    if (m_grid)
        m_grid->releaseSummary(*this);
    setAreaPair(nullptr);
}

uint32_t RDSummaryFieldDefinition::createCopyAt(RDAreaPair* areaPair, RDSummaryFieldDefinition*& copy) const
{
    // The nothrow form turns a failed allocation into a null copy and a status instead of an
    // exception.
    copy = new (std::nothrow) RDSummaryFieldDefinition(getFieldManager(), CString(), getSummarizedField(), areaPair);
    if (!copy)
        return ReportError(Status::MemoryFull);
    copy->setKey(getOperation(), getSecondField(), getOperationParameter(), getPercentageGroupNumber(),
        getPercentageFlag());
    copy->setHierarchicalSummaryType(getHierarchicalSummaryType());
    copy->setCrossTabPercentageDirection(getCrossTabPercentageDirection());
    // Must follow setKey, which sets the operation without refreshing: the value type depends on
    // the operation and the percentage flag, and both are in place only now.
    copy->refreshValueType();
    return Status::Ok;
}

void RDSummaryFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    if (sender && sender == m_areaPair) {
        // A pair that goes away is not released: it is being deleted.
        if (hint == 2) {
            // The pointer is cleared before the announcement because announceGone may delete the
            // summary, and its destructor would otherwise turn to the dying pair again. For the
            // same reason nothing may follow announceGone but the return.
            setAreaPair(nullptr);
            announceGone();
            return;
        }
        // Renumbered groups and replaced group options concern whoever
        // shows the summary.
        if (hint == RDAreaPair::RenumberedHint || hint == GroupOptionsReplacedHint)
            notifyDependents(hint, data);
        // Other hints from the pair end here and never reach the base, whose handling is about the
        // summarized fields.
        return;
    }
    RDSummaryFieldDefinitionBase::update(sender, hint, data);
}

// May delete the object, so the base's count is lowered first and nothing is touched after the
// check. The same holds for releaseHold.
void RDSummaryFieldDefinition::releaseUse()
{
    RDSummaryFieldDefinitionBase::releaseUse();
    deleteWhenUnused();
}

void RDSummaryFieldDefinition::releaseHold()
{
    RDSummaryFieldDefinitionBase::releaseHold();
    deleteWhenUnused();
}

void RDSummaryFieldDefinition::deleteWhenUnused()
{
    if (getUseCount() != 0 || getHoldCount() != 0)
        return;
    // A summary that is not listed (not yet added, or already being deleted
    // by its manager) belongs to whoever holds it.
    RDFieldManager* manager = getFieldManager();
    // Being taken off the manager's list is what transfers ownership. Deleting without that
    // success would free an object somebody else still owns.
    if (manager && manager->removeSummaryField(this))
        delete this;
}

// Safe to repeat with the same pair: the flag keeps the summary from being registered twice. If an
// earlier addDependent returned 0, setting the same pair again makes another attempt.
void RDSummaryFieldDefinition::setAreaPair(RDAreaPair* pair)
{
    if (m_registeredWithAreaPair && m_areaPair != pair) {
        m_areaPair->removeDependent(this);
        m_registeredWithAreaPair = false;
    }
    m_areaPair = pair;
    // The flag records whether registration worked, so removeDependent is later called only for a
    // pair that really lists the summary.
    if (pair && !m_registeredWithAreaPair)
        m_registeredWithAreaPair = pair->addDependent(this) != 0;
}

// Leaves the value type as it was; a caller that changes the operation or percentage flag this way
// has to call refreshValueType afterwards, as createCopyAt does.
void RDSummaryFieldDefinition::setKey(int32_t operation, RDFieldDefinition* secondField, int32_t operationParameter,
    int32_t percentageGroupNumber, int16_t percentageFlag)
{
    setSummaryOperation(operation, false);
    setSecondSummarizedField(secondField);
    setOperationParameter(operationParameter);
    setPercentageGroupNumber(percentageGroupNumber);
    setPercentageFlag(percentageFlag);
}

RDSummaryKey RDSummaryFieldDefinition::getKey() const
{
    return {getSummarizedField(), getOperation(), getSecondField(), getOperationParameter(),
        getPercentageGroupNumber(), getPercentageFlag()};
}

// A known pair wins over whatever kind was set before. A pair at level 2 gives kind 1 and number
// 2, the report pair gives number 0, and kind 1 without a pair gives 65535. A value-grid summary
// keeps the number it already has.
uint32_t RDSummaryFieldDefinition::deriveLocation()
{
    // Cross-tab and value-grid owners are not kept by the summary itself.
    if (m_areaPair)
        m_locationKind = AreaPairLocation;
    switch (m_locationKind) {
    case CrossTabLocation:
        m_storedGroupNumber = NoGroupNumber;
        return 0;
    case AreaPairLocation:
        if (!m_areaPair)
            m_storedGroupNumber = NoGroupNumber;
        else if (m_areaPair->getLevel() >= 0)
            m_storedGroupNumber = static_cast<uint16_t>(m_areaPair->getLevel());
        return 0;
    case ValueGridLocation:
        return 0;
    default:
        return ReportError(Status::NotSupported);
    }
}

uint32_t RDSummaryFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(SummaryRecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeSummaryRecord(archive))
        return status;
    // Runs before the two location values are written, since both come from it; an unknown kind
    // stops the store here.
    if (uint32_t status = deriveLocation())
        return status;
    // Kind, then group number, after the nested record: loadLocatedSummaryRecord reads them in
    // this same order.
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_locationKind)))
        return status;
    if (uint32_t status = archive.writeWord(m_storedGroupNumber))
        return status;
    return archive.endRecord();
}

uint32_t RDSummaryFieldDefinition::loadLocatedSummaryRecord(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& pending, bool resolveByName)
{
    // Has to come first, because loadSummaryRecord asks for the field manager when it resolves the
    // fields by name.
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(SummaryRecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = loadSummaryRecord(archive, inner, pending, resolveByName))
        return status;
    int16_t kind = 0;
    if (uint32_t status = archive.readShort(kind))
        return status;
    // Only the raw kind and number are kept here. The area pair stays unset until resolveLocation
    // runs, so group numbers and formula texts are not meaningful before that.
    m_locationKind = static_cast<uint16_t>(kind);
    if (uint32_t status = archive.readWord(m_storedGroupNumber))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSummaryFieldDefinition::createSummaryFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDSummaryFieldDefinition*& summary, RDFieldDefinitionReferenceList& pending, bool resolveByName)
{
    return ReadNewFieldDefinitionDeferred(summary, pending, [&](RDSummaryFieldDefinition& made) {
        return made.loadLocatedSummaryRecord(archive, manager, pending, resolveByName);
    });
}

uint32_t RDSummaryFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDSummaryFieldDefinitionBase::writeIdentity(archive))
        return status;
    // A summary without a pair counts as report level here, although getGroupNumber gives it -1
    // and isGroupSummary calls it a group summary. The three answers serve different callers and
    // must not be swapped for one another.
    const bool reportLevel = !m_areaPair || m_areaPair->getLevel() == 0;
    return archive.writeWordSafe(reportLevel ? 1 : 0);
}

uint32_t RDSummaryFieldDefinition::resolveLocation()
{
    switch (m_locationKind) {
    case CrossTabLocation:
        // No cross-tab of the report is known to hold it by its grid number.
        setAreaPair(nullptr);
        return 0;
    case AreaPairLocation:
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    // Tested before the report definition is needed, so a summary without a location resolves even
    // when no definition is available.
    if (m_storedGroupNumber == NoGroupNumber) {
        setAreaPair(nullptr);
        return 0;
    }
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    RDAreaPair* pair = nullptr;
    if (m_storedGroupNumber == 0) {
        pair = definition->getReportAreaPair();
    } else {
        // Groups are matched by their level, not by their position. For stored number 2 the loop
        // passes over pairs until one reports level 2, and the first missing pair ends the search
        // with an error, leaving the current pair unchanged.
        for (int32_t i = 0; !pair; ++i) {
            RDAreaPair* group = definition->getGroupAreaPair(i);
            if (!group)
                return ReportError(Status::NotSupported);
            if (group->getLevel() == m_storedGroupNumber)
                pair = group;
        }
    }
    setAreaPair(pair);
    return 0;
}

BOOL RDSummaryFieldDefinition::isEqual(const CSObject* other) const
{
    if (other == this)
        return TRUE;
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(other);
    if (!summary)
        return FALSE;
    // The cross-tab and value-grid owners are not kept here; the location
    // kind stands for them.
    if (summary->m_areaPair != m_areaPair || summary->m_locationKind != m_locationKind
        || summary->getSummarizedField() != getSummarizedField() || summary->getOperation() != getOperation()
        || summary->getSecondField() != getSecondField()
        || summary->getOperationParameter() != getOperationParameter()
        || summary->getCrossTabPercentageDirection() != getCrossTabPercentageDirection()
        || summary->getHierarchicalSummaryType() != getHierarchicalSummaryType()
        || summary->getPercentageFlag() != getPercentageFlag())
        return FALSE;
    // Flag and direction are already known to match, so testing this side is enough. Two plain
    // sums with percentage group numbers -1 and 1 are equal, because the number has no effect on
    // them.
    if (getPercentageFlag() == 0 && getCrossTabPercentageDirection() == 0)
        return TRUE;
    return summary->getPercentageGroupNumber() == getPercentageGroupNumber() ? TRUE : FALSE;
}

// Differs from isEqual in two ways: the location is ignored, and the percentage group number is
// compared even when neither side is a percentage.
bool RDSummaryFieldDefinition::hasSameSummaryOptions(const RDSummaryFieldDefinitionBase& other) const
{
    return other.getSummarizedField() == getSummarizedField() && other.getOperation() == getOperation()
        && other.getSecondField() == getSecondField() && other.getOperationParameter() == getOperationParameter()
        && other.isPercentageSummary() == isPercentageSummary()
        && other.getPercentageGroupNumber() == getPercentageGroupNumber()
        && other.getHierarchicalSummaryType() == getHierarchicalSummaryType()
        && other.getCrossTabPercentageDirection() == getCrossTabPercentageDirection();
}

int32_t RDSummaryFieldDefinition::getGroupNumber() const
{
    return m_areaPair ? m_areaPair->getLevel() : -1;
}

// A missing pair counts as a group summary, so a true result does not mean that m_areaPair can be
// followed.
bool RDSummaryFieldDefinition::isGroupSummary() const
{
    return !m_areaPair || m_areaPair->getLevel() != 0;
}

CString RDSummaryFieldDefinition::getSummaryName(int32_t form, bool useFormulaName) const
{
    const RDFieldDefinition* field = getSummarizedField();
    if (!field)
        return CString();
    CString name;
    // These two forms are treated alike; `useFormulaName` alone picks the field's name. Any form
    // outside the three known ones leaves the name empty.
    if (form == ShortNameForm || form == FormulaNameForm)
        name = useFormulaName ? field->getFormulaName() : field->getShortName();
    else if (form == LongNameForm)
        name = field->getLongName(false);
    const RDFieldDefinition* second = getSecondField();
    // A cross-tab percentage direction counts as a percentage here too, even when the percentage
    // flag itself is 0.
    return FormatSummaryName(getOperation(), name, second ? second->getLongName(false) : CString(),
        getOperationParameter(), isPercentageSummary() || getCrossTabPercentageDirection() != 0);
}

CString RDSummaryFieldDefinition::getLongName(bool) const
{
    return getSummaryName(LongNameForm, true);
}

CString RDSummaryFieldDefinition::makeFormulaName() const
{
    return getSummaryName(FormulaNameForm, true);
}

CString RDSummaryFieldDefinition::getShortName() const
{
    return getSummaryName(ShortNameForm, true);
}

CString RDSummaryFieldDefinition::getSummaryShortName() const
{
    return getSummaryName(ShortNameForm, false);
}

CString RDSummaryFieldDefinition::getSummaryDisplayName(bool bareName) const
{
    const CString name = displayNamePart(getSummarizedField());
    // Without a field name there is nothing to format, so the result is empty rather than an
    // operation without an operand.
    if (bareName || name.IsEmpty())
        return name;
    return FormatSummaryName(getOperation(), name, displayNamePart(getSecondField()), getOperationParameter(),
        isPercentageSummary() || getCrossTabPercentageDirection() != 0);
}

CString RDSummaryFieldDefinition::getQualifiedName() const
{
    // The pair name is optional: without one the long name stands alone, with no leading colon.
    const CString pairName = m_areaPair ? m_areaPair->getName() : CString();
    const CString name = getLongName(false);
    return pairName.IsEmpty() ? name : pairName + u": " + name;
}

CString RDSummaryFieldDefinition::getFormulaForm() const
{
    // Cross-tab and value-grid summaries are not written in formulas.
    if (!m_areaPair)
        return CString();
    if (!isPercentageSummary()) {
        // The base returns the text with its parenthesis still open, for instance "Sum
        // ({Orders.Amount}", so that the group can be appended before it is closed below.
        CString form = RDSummaryFieldDefinitionBase::getFormulaForm();
        if (form.IsEmpty())
            return form;
        if (isGroupSummary()) {
            const CString group = groupText(m_areaPair);
            // A pair that is not at the report level but has no group text makes the whole form
            // empty; dropping only the group would turn the text into a grand total.
            if (group.IsEmpty())
                return group;
            form += u", " + group;
        }
        return form + u")";
    }
    const RDSummaryOperation* entry = FindSummaryOperation(getOperation());
    const RDFieldDefinition* field = getSummarizedField();
    if (!entry || !entry->percentageKeyword || !field)
        return CString();
    // Starts from the field's own form instead of the base's, since the percentage keyword
    // replaces the operation's keyword. The operation parameter and the second field do not appear
    // in this text.
    CString text = field->getFormulaForm();
    if (text.IsEmpty())
        return text;
    if (getGroupNumber() >= 1) {
        const CString group = groupText(m_areaPair);
        if (group.IsEmpty())
            return group;
        text += u", " + group;
    }
    // Numbers below 1 mean a percentage of the whole report, which is written without a further
    // argument. With own group 2 and percentage group 1 the text holds the field, the text of
    // group 2 and then that of group 1.
    if (getPercentageGroupNumber() >= 1) {
        const RDReportDefinition* definition = m_areaPair->getReportDefinition();
        const CString group = groupText(definition ? definition->getAreaPairByLevel(getPercentageGroupNumber()) : nullptr);
        if (group.IsEmpty())
            return group;
        text += u", " + group;
    }
    return CString(entry->percentageKeyword) + text + u")";
}

CString RDSummaryFieldDefinition::getOwnLevelFormulaForm() const
{
    if (!isPercentageSummary())
        return CString();
    // Calls the base version on purpose: this class's override would give the percentage form,
    // while the plain operation is wanted here.
    CString form = RDSummaryFieldDefinitionBase::getFormulaForm();
    if (form.IsEmpty())
        return form;
    // Names the group by its condition field's formula form, not by the condition text used in
    // getFormulaForm. Without a group field the summary is written over the whole report.
    if (const RDFieldDefinition* field = groupFieldOf(m_areaPair))
        form += u", " + field->getFormulaForm();
    return form + u")";
}

CString RDSummaryFieldDefinition::getPercentageOfFormulaForm() const
{
    const int32_t own = getGroupNumber();
    // Also guards the pointer: a group number of at least 1 proves that m_areaPair is set, which
    // the lookup below relies on.
    if (!isPercentageSummary() || own < 1)
        return CString();
    const int32_t level = getPercentageGroupNumber();
    // The denominator has to lie further out than the summary. Own group 2 with percentage group 1
    // gives the sum over group 1, with 0 or -1 the sum over the report, and with 2 an empty text.
    if (level >= own)
        return CString();
    CString form = RDSummaryFieldDefinitionBase::getFormulaForm();
    if (form.IsEmpty())
        return form;
    if (level >= 1) {
        const RDReportDefinition* definition = m_areaPair->getReportDefinition();
        if (const RDFieldDefinition* field = groupFieldOf(definition ? definition->getAreaPairByLevel(level) : nullptr))
            form += u", " + field->getFormulaForm();
    }
    return form + u")";
}

uint32_t RDSummaryFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    return storeUseDescription(archive, DescriptionRecordTag);
}

bool RDSummaryFieldDefinition::hasSummaryKey(const RDSummaryKey& key) const
{
    return getKey() == key;
}

// Fields are compared by address, so two definitions with equal names are still different keys.
// The percentage group number always counts, unlike in isEqual.
bool operator==(const RDSummaryKey& left, const RDSummaryKey& right)
{
    return left.summarizedField == right.summarizedField && left.operation == right.operation
        && left.secondField == right.secondField && left.operationParameter == right.operationParameter
        && left.percentageGroupNumber == right.percentageGroupNumber && left.percentageFlag == right.percentageFlag;
}

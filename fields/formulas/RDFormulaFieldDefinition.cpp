/*
 * Adds to the formula base what one formula field needs of its own: counted links to report alerts
 * and to one attached field, removal with the last user, and the reading and writing of its
 * records. Compiling ends in storeClassResults, which hands the alerts to setReferencedAlerts.
 * When the last use goes, releaseLastUse drops those links and then removes the formula, keeps it,
 * or leaves it to releaseHold. Those two methods share m_tellingHolders and m_awaitingLastHold,
 * and a removal must be the last thing either does, since it deletes the formula.
 */
#include "fields/formulas/RDFormulaFieldDefinition.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/manager/RDFieldManager.h"
#include "report/alerts/RDReportAlert.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNAMIC(RDFormulaFieldDefinition, RDFormulaFieldDefinitionBase)

namespace {

// Initialised at compile time, so a maker installed from another file's static initialiser is not
// overwritten later.
constinit ProxyMakerSlot<RDFormulaFieldDefinition::ProxyMaker> formulaFieldProxyMaker;

} // namespace

RDFormulaFieldDefinition::ProxyMaker RDFormulaFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return formulaFieldProxyMaker.set(maker);
}

CSProxy* RDFormulaFieldDefinition::createProxy()
{
    // The fallback names the base class explicitly; a plain virtual call would come straight back
    // here and never end.
    return formulaFieldProxyMaker.make(this, [this] { return RDFieldDefinition::createProxy(); });
}

RDFormulaFieldDefinition::RDFormulaFieldDefinition() : RDFormulaFieldDefinition(nullptr, CString(), ReportFormula) {}

RDFormulaFieldDefinition::RDFormulaFieldDefinition(RDFieldManager* manager, const CString& name, uint32_t useKind,
    uint32_t formatValueClass, const CString& attribute, RDFieldDefinition* currentField, CSObject* ownerObject)
    : RDFormulaFieldDefinitionBase(manager, name, useKind, formatValueClass, attribute, currentField, ownerObject)
{
}

RDFormulaFieldDefinition::~RDFormulaFieldDefinition()
{
    releaseAlerts();
    // As for the referenced fields: no removal may start from a teardown.
    if (m_attachedField) {
        m_attachedField->removeDependent(this);
        m_attachedField->RDFieldDefinition::releaseUse();
        m_attachedField = nullptr;
    }
}

RDFormulaFieldDefinition* RDFormulaFieldDefinition::DuplicateFieldDefinition(const RDFormulaFieldDefinition* formula)
{
    RDFieldManager* manager = formula ? formula->getFieldManager() : nullptr;
    RDFormulaFieldDefinition* copy = nullptr;
    // A status other than 0 and a null copy both count as failure, so the setters below run only
    // on a real formula.
    if (!manager || manager->createFormulaField(formula->getName(), copy, formula->getUseKind()) != 0 || !copy)
        return nullptr;
    copy->setFormatValueClass(formula->getFormatValueClass());
    // The copy was typed before it knew its class: a boolean or number
    // condition must stay one.
    copy->setValueType(formula->getValueType());
    copy->setValueLength(formula->getValueLength());
    copy->setCurrentField(formula->getCurrentField());
    copy->setOwnerObject(formula->getOwnerObject());
    copy->setFormulaText(formula->getFormulaText(), formula->getSyntax());
    // Goes through the setter, so the copy registers as a dependant and counts its own use of the
    // field, apart from the original's.
    copy->setAttachedField(formula->getAttachedField());
    return copy;
}

bool RDFormulaFieldDefinition::goesWithLastUser() const
{
    // The alert kinds are listed here but not in removableWhenUnheld. An AlertCondition formula is
    // removed when its last use goes with no holds, but if holds remain at that moment, the last
    // releaseHold does not remove it.
    const uint32_t kind = getUseKind();
    return kind == GroupOrder || kind == FormatFormula || kind == GroupNameFormula || kind == AlertCondition
        || kind == AlertMessage;
}

bool RDFormulaFieldDefinition::removableWhenUnheld() const
{
    const uint32_t kind = getUseKind();
    return kind == GroupOrder || kind == FormatFormula || kind == GroupNameFormula;
}

void RDFormulaFieldDefinition::setAttachedField(RDFieldDefinition* field)
{
    AssignFieldDefinitionRef(m_attachedField, field, this, 0);
}

void RDFormulaFieldDefinition::releaseAlerts()
{
    // The copy lets the member list be emptied before a reference is given back. Should
    // releaseReference lead back into this formula, it finds an empty list and releases nothing
    // twice.
    RDReportAlertSet old;
    (void)old.copy(m_referencedAlerts);
    for (int32_t i = 0; i < m_referencedAlerts.getSize(); ++i)
        m_referencedAlerts.alert(i)->removeDependent(this);
    m_referencedAlerts.setSize(0);
    for (int32_t i = 0; i < old.getSize(); ++i)
        old.alert(i)->releaseReference();
}

void RDFormulaFieldDefinition::setReferencedAlerts(const std::vector<RDReportAlert*>& alerts)
{
    RDReportAlertSet added;
    // An unused formula keeps no alerts: `added` stays empty, and the call only releases the old
    // ones.
    if (getUseCount() > 0) {
        for (RDReportAlert* alert : alerts)
            (void)added.add(alert);
    }
    // New references are taken before the old ones go. An alert in both lists with one reference
    // goes 1, 2, 1; in the other order it would touch 0 on the way.
    for (int32_t i = 0; i < added.getSize(); ++i)
        added.alert(i)->addReference();
    releaseAlerts();
    if (!m_referencedAlerts.copy(added)) {
        // The list could not be stored, so no later releaseAlerts would return the references just
        // taken; they are given back here.
        for (int32_t i = 0; i < added.getSize(); ++i)
            added.alert(i)->releaseReference();
        return;
    }
    for (int32_t i = 0; i < m_referencedAlerts.getSize(); ++i)
        m_referencedAlerts.alert(i)->addDependent(this);
}

void RDFormulaFieldDefinition::storeClassResults(FormulaCompilation& compilation)
{
    compilerFlagJ = compilation.compilerFlagJ;
    setReferencedAlerts(compilation.alerts);
    setCompilerAttachment(compilation.expertInfo);
}

bool RDFormulaFieldDefinition::isTemplateField() const
{
    // The search starts at index 1, so a text that begins with the phrase does not match by that
    // occurrence, while one with two characters before it is found at index 2.
    return getFormulaText().Find(u"Lumora Report Template Field", 1) >= 0;
}

void RDFormulaFieldDefinition::invalidateCode()
{
    RDFormulaFieldDefinitionBase::invalidateCode();
    // Drops only this formula's share; the attachment lives on while the compilation still holds
    // it.
    m_compilerAttachment.reset();
}

void RDFormulaFieldDefinition::releaseLastUse()
{
    // The alerts and the attached field are let go for every use kind, before the test of whether
    // the formula itself goes.
    releaseAlerts();
    setAttachedField(nullptr);
    RDFieldManager* manager = getFieldManager();
    if (!goesWithLastUser() || !manager || !canCompileNow())
        return;
    // With no holds there is nobody to tell, and the formula can go at once.
    if (getHoldCount() == 0) {
        (void)manager->removeFormulaField(this);
        return;
    }
    // While this is set, a holder that calls releaseHold from its update only lowers the count;
    // the removal is decided after the notification returns.
    m_tellingHolders = true;
    notifyDependents(DestroyedHint, nullptr);
    m_tellingHolders = false;
    // Both counts are read again because the notified holders may have let go or taken a new use.
    if (getUseCount() == 0 && getHoldCount() == 0 && removableWhenUnheld()) {
        (void)manager->removeFormulaField(this);
        return;
    }
    // Stays false if a holder took a use during the notification.
    m_awaitingLastHold = getUseCount() == 0;
}

void RDFormulaFieldDefinition::releaseHold()
{
    // The base lowers the count first, so the tests below see the holds that remain. With two
    // holds left after the last use, the first call stops at 1 and the second reaches 0 and
    // removes the formula.
    RDFormulaFieldDefinitionBase::releaseHold();
    RDFieldManager* manager = getFieldManager();
    // A formula that is in use again no longer waits; its next releaseLastUse decides afresh.
    if (getUseCount() != 0)
        m_awaitingLastHold = false;
    if (m_tellingHolders || !m_awaitingLastHold || getUseCount() != 0 || getHoldCount() != 0
        || !removableWhenUnheld() || !manager || !canCompileNow())
        return;
    (void)manager->removeFormulaField(this);
}

void RDFormulaFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    // The field is going away, so its pointer is cleared by hand; setAttachedField would also give
    // back a use on it. The base still gets the hint below.
    if (sender && sender == m_attachedField && hint == DestroyedHint) {
        m_attachedField->removeDependent(this);
        m_attachedField = nullptr;
    }
    if (hint == RDReportAlert::NameChangedHint && sender && m_referencedAlerts.find(sender) >= 0) {
        (void)compileWhenAllowed();
        return;
    }
    RDFormulaFieldDefinitionBase::update(sender, hint, data);
}

uint32_t RDFormulaFieldDefinition::createFormulaFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDFormulaFieldDefinition*& formula)
{
    return ReadNewFieldDefinition(formula, [&](RDFormulaFieldDefinition& made) {
        uint32_t counter = 0;
        return made.loadFormulaRecord(archive, manager, counter);
    });
}

uint32_t RDFormulaFieldDefinition::createFormulaFromArchiveDeferred(CSRecordArchive& archive,
    RDFieldManager* manager, RDFormulaFieldDefinition*& formula, RDFieldDefinitionReferenceList& references)
{
    return ReadNewFieldDefinitionDeferred(formula, references, [&](RDFormulaFieldDefinition& made) {
        return made.loadFormulaRecordDeferred(archive, manager, references);
    });
}

uint32_t RDFormulaFieldDefinition::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeFormulaBaseRecord(archive))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(compilerFlagJ)))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(sharedVariableAssigned)))
        return status;
    return archive.endRecord();
}

uint32_t RDFormulaFieldDefinition::readFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager,
    uint32_t& counter, RDFieldDefinitionReferenceList* references)
{
    // Set before the nested record is read, so that the formula already has its manager then.
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length, &counter))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = references ? loadRecordDeferred(archive, inner, *references) : loadRecord(archive, inner))
        return status;
    // Cleared first, so a shorter record leaves no old values. One with a single short after
    // record 118 sets compilerFlagJ and leaves sharedVariableAssigned at 0.
    compilerFlagJ = 0;
    sharedVariableAssigned = 0;
    for (uint16_t* flag : {&compilerFlagJ, &sharedVariableAssigned}) {
        if (archive.bytesLeftInRecord() == 0)
            break;
        int16_t value = 0;
        if (uint32_t status = archive.readShort(value))
            return status;
        *flag = static_cast<uint16_t>(value);
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The length is added only once the whole record has been read.
    counter += length;
    return 0;
}

uint32_t RDFormulaFieldDefinition::loadFormulaRecord(CSRecordArchive& archive, RDFieldManager* manager,
    uint32_t& counter)
{
    return readFormulaRecord(archive, manager, counter, nullptr);
}

uint32_t RDFormulaFieldDefinition::loadFormulaRecordDeferred(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& references)
{
    uint32_t counter = 0;
    return readFormulaRecord(archive, manager, counter, &references);
}

uint32_t RDFormulaFieldDefinition::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeFormulaBase(archive))
        return status;
    if (archive.IsStoring())
        return archive.writeWordSafe(RecordFormat::LegacyVersion);
    return RecordFormat::readLegacyVersion(archive);
}

uint32_t RDFormulaFieldDefinition::writeIdentity(CSArchive& archive) const
{
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    if (uint32_t status = archive.writeStringSafe(getName()))
        return status;
    if (uint32_t status = archive.writeStringSafe(getFormulaText()))
        return status;
    // The order of this list is the written form. Each value keeps its low 16 bits, so 65537 would
    // be written as 1.
    for (uint32_t value : {getSyntax(), getUseKind(), getFormatValueClass(), static_cast<uint32_t>(compilerFlagJ),
             static_cast<uint32_t>(sharedVariableAssigned), getSpareValue()}) {
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(value)))
            return status;
    }
    return 0;
}

uint32_t RDFormulaFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    if (uint32_t status = beginDescriptionRecord(archive, DescriptionRecordTag))
        return status;
    if (uint32_t status = archive.writePackedWord(getUseKind()))
        return status;
    if (uint32_t status = archive.writePackedWord(getFormatValueClass()))
        return status;
    // The bits add up: a formula in use and evaluated while reading records gives 0x01 | 0x02 =
    // 0x03.
    uint8_t flags = 0;
    if (getUseCount() > 0)
        flags |= 0x01;
    if (isWhileReadingRecords())
        flags |= 0x02;
    if (isWhilePrintingRecords())
        flags |= 0x04;
    if (isBeforeReadingRecords())
        flags |= 0x08;
    return endDescriptionRecord(archive, flags);
}

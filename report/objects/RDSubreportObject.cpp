/*
 * Keeps a report object tied to a subreport that lives in a sub-document of the top-level
 * document. The object stores only the sub-document's number; getSubreportDocument turns it into a
 * document on each use, and the name, the data-dependence tests, link removal and the refreshes
 * all go through that lookup and cope with finding none. The caption format and the link list are
 * owned, while the two caption formulas are held through AssignFieldDefinitionRef. Record loading
 * takes two steps that share m_hasLinksRead: readRecord sets it and loadAfterPlacement, which must
 * come later, uses it to decide whether link records follow. The object joins its definition's
 * list of subreport objects at the end of construction or loading and leaves it in the destructor.
 */
#include "report/objects/RDSubreportObject.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/formulas/FormulaServices.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <new>

// The macro lets an archive create the object from its class alone, which needs the default
// constructor. The schema number 0 plays no part in telling file versions apart; serialize reads a
// version word for that.
IMPLEMENT_SERIAL(RDSubreportObject, RDReportObject, 0)

namespace {

constexpr uint16_t LayoutTag = 42;
constexpr uint16_t LayoutVersion = 0x550;
// Internal value types below this one are numbers of some width.
constexpr int32_t FirstNonNumericType = 8;

// constinit requires the slot to be initialised at compile time, so setProxyMaker can be called
// from another unit's start-up code without depending on initialisation order.
constinit ProxyMakerSlot<RDSubreportObject::ProxyMaker> subreportProxyMaker;

} // namespace

RDSubreportObject::ProxyMaker RDSubreportObject::setProxyMaker(ProxyMaker maker)
{
    return subreportProxyMaker.set(maker);
}

CSProxy* RDSubreportObject::createProxy()
{
    // The fallback names the base class explicitly, which turns off virtual dispatch; an
    // unqualified createProxy() in the lambda would call this method again without end.
    return subreportProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}

RDSubreportObject::RDSubreportObject() = default;

RDSubreportObject::RDSubreportObject(RDSection* section, uint32_t subreportId, LogicalFont* font, uint32_t colour)
    : RDReportObject(section), m_subreportId(subreportId)
{
    // Without installed font and colour formats the caption stays missing.
    if (RDFontColourInterface::isInstalled() && RDFontColourInterface::create(m_captionFontColour) == 0) {
        m_captionFontColour->setFont(font);
        m_captionFontColour->setColour(colour);
    }
    // The object can be without a format, and then it simply keeps its defaults.
    if (RDReportObjectFormatInterface* format = getDesignObjectFormat()) {
        format->setCanGrow(true);
        format->setHorizontalAlignment(RDReportObjectFormatInterface::LeftAlignment);
    }
    // Without a section the object does not join a list here. getName is called for its effect of
    // giving the object a name, so its result is dropped.
    if (section) {
        joinDefinitionList();
        static_cast<void>(getName());
    }
}

RDSubreportObject::~RDSubreportObject()
{
    delete m_captionFontColour;
    // Assigning null gives back the use taken by the setters; the owner and the last argument are
    // the same as in those calls.
    AssignFieldDefinitionRef(m_onDemandCaption, nullptr, this, 1);
    AssignFieldDefinitionRef(m_previewCaption, nullptr, this, 1);
    m_linkObject.reset();
    // The definition is still reachable here because the base part of the object is destroyed only
    // after this body has run.
    if (RDReportDefinition* definition = getReportDefinition())
        definition->removeSubreportObject(this);
}

// Does nothing for an object that has no definition, so callers need not test for one.
void RDSubreportObject::joinDefinitionList()
{
    if (RDReportDefinition* definition = getReportDefinition())
        definition->addSubreportObject(this);
}

void RDSubreportObject::nameCaptionFormulas(RDReportDefinition* definition)
{
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    if (!fields)
        return;
    // The formulas must already be in their members, so loading code calls this after both setters
    // have run.
    fields->nameConditionFormula(m_onDemandCaption, OnDemandCaptionFormulaId);
    fields->nameConditionFormula(m_previewCaption, PreviewCaptionFormulaId);
}

RDConditionFormulaHolder* RDSubreportObject::getFontColourConditionFormulas() const
{
    // The caption format is itself the holder of its condition formulas; the result is null while
    // the caption is missing.
    return m_captionFontColour;
}

// ---- the sub-document ----

RDReportDocument* RDSubreportObject::getSubreportDocument() const
{
    // The search starts at the top-level document, not at the document that contains this object,
    // so an object inside a subreport also finds its number among the main document's
    // sub-documents. A missing step, or a found document of another type, gives null.
    RDReportDefinition* definition = getReportDefinition();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    CSDoc* main = document ? document->getTopLevelDocument() : nullptr;
    return main ? dynamic_cast<RDReportDocument*>(main->findSubDocument(m_subreportId)) : nullptr;
}

RDReportDefinition* RDSubreportObject::getSubreportDefinition() const
{
    RDReportDocument* document = getSubreportDocument();
    return document ? document->getReportDefinition() : nullptr;
}

CString RDSubreportObject::getSubreportName() const
{
    RDReportDocument* document = getSubreportDocument();
    return document ? document->getSubreportName() : CString();
}

bool RDSubreportObject::deleteExternalData()
{
    RDReportDocument* subDocument = getSubreportDocument();
    // With no sub-document there is nothing to discard, which counts as success.
    if (!subDocument)
        return true;
    m_linkObject.reset();
    if (!subDocument->closeViews())
        return false;
    // Another object showing the same sub-document keeps it.
    RDReportDefinition* definition = getReportDefinition();
    // The definition needs no null test: getSubreportDocument found a document above, and it can
    // do that only through a definition.
    const RDSubreportObjectList& objects = definition->getSubreportObjects();
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        auto* other = static_cast<RDSubreportObject*>(objects.getAt(i));
        // Sharing is judged by number. If this object and another both carry id 3, deleting this
        // one's data ends here with true and sub-document 3 stays for the other.
        if (other != this && other->getSubreportId() == m_subreportId)
            return true;
    }
    subDocument->invalidateAllDataSources(false);
    // The removal, storage included, is done by the document's parent; a sub-document without a
    // parent cannot be removed and the answer is false.
    CSDoc* parent = subDocument->getParentDocument();
    return parent && parent->removeSubDocumentAndStorage(subDocument);
}

bool RDSubreportObject::getToolTipText(CString& text) const
{
    // A tool tip text from the base wins; the composed text is only the fallback.
    if (RDReportObject::getToolTipText(text))
        return true;
    text.LoadString(m_onDemand ? OnDemandSubreportTextId : SubreportTextId);
    text += u":";
    text += getSubreportName();
    return true;
}

// ---- options ----

void RDSubreportObject::setOnDemandCaptionFormula(RDFieldDefinitionInterface* formula)
{
    AssignFieldDefinitionRef(m_onDemandCaption, formula, this, 1);
}

void RDSubreportObject::setPreviewCaptionFormula(RDFieldDefinitionInterface* formula)
{
    AssignFieldDefinitionRef(m_previewCaption, formula, this, 1);
}

// ---- links ----

void RDSubreportObject::setLinkObject(RDSubreportPromptingVarLinkObject* linkObject)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the list and leave the
    // member dangling, so the same list is left alone. Null drops the current list.
    if (m_linkObject.get() != linkObject)
        m_linkObject.reset(linkObject);
}

int32_t RDSubreportObject::getLinkCount() const
{
    // The answer 0 for a missing list is what the link loops rely on: they use m_linkObject
    // without a test because their bodies run only when the count is above 0.
    return m_linkObject ? m_linkObject->getLinks().getSize() : 0;
}

bool RDSubreportObject::hasLinkedFields() const
{
    for (int32_t i = 0; i < getLinkCount(); ++i)
        if (m_linkObject->getLinks().item(i)->getMainField())
            return true;
    return false;
}

bool RDSubreportObject::hasRecordLevelLink() const
{
    for (int32_t i = 0; i < getLinkCount(); ++i) {
        const RDFieldDefinitionInterface* field = m_linkObject->getLinks().item(i)->getMainField();
        // A link without a main field is passed over. One field that has to wait for the records
        // is enough for true.
        if (field && !field->isBeforeReadingRecords())
            return true;
    }
    return false;
}

uint32_t RDSubreportObject::removeLink(int32_t index)
{
    // This also covers an object without a link list: its count is 0, so even index 0 is refused.
    if (index < 0 || index >= getLinkCount())
        return ReportError(Status::NotSupported);
    RDPromptingVarLinkItem* link = m_linkObject->getLinks().item(index);
    RDFieldDefinitionInterface* parameter = link->getParameterField();
    RDFieldDefinitionInterface* mainField = link->getMainField();
    // Read now and kept in a local, because the link is gone by the time the parameter is dealt
    // with below. A parameter that was not created for the link keeps its place in the selection
    // formulas and is not deleted.
    const bool madeForLink = parameter && parameter->isCreatedForLink();
    RDReportDefinition* subreport = getSubreportDefinition();
    if (madeForLink && subreport && mainField) {
        // Formula texts write a field as its formula name in braces, so a parameter whose formula
        // name is ?P is searched for as {?P}.
        const CString parameterForm = CString(u"{") + parameter->getFormulaName() + u"}";
        // The clause compares the subreport's own field with the parameter;
        // only a link without one compared the main field's name.
        const RDFieldDefinitionInterface* compared = link->getSubreportField() ? link->getSubreportField() : mainField;
        const CString fieldForm = CString(u"{") + compared->getFormulaName() + u"}";
        for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection}) {
            RDFieldDefinitionInterface* formula = subreport->getSelectionFormula(useKind);
            // A missing or empty selection formula has no terms to lose.
            if (!formula || formula->getFormulaText().IsEmpty())
                continue;
            CString rewritten;
            // An error leaves here before the link is taken out, so the link and its parameter
            // both survive a formula that cannot be rewritten.
            if (uint32_t status = GetFormulaServices().removeComparisonTerms(
                    formula->getFormulaText(), formula->getSyntax(), parameterForm, fieldForm, rewritten))
                return status;
            // The formula is set only when a term was really removed, so a formula that never
            // mentioned the link is not touched.
            if (rewritten != formula->getFormulaText())
                formula->setFormulaText(rewritten, formula->getSyntax());
        }
    }
    // From here on the link pointer must not be used; only the parameter and the flag saved above
    // are.
    m_linkObject->removeLink(link);
    if (madeForLink) {
        // The manager is asked for while the parameter still exists. Dependents are told before
        // the deletion, so that they can let go of a field that is still valid.
        RDFieldManagerInterface* manager = parameter->getFieldManagerInterface();
        parameter->notifyDependents(2, nullptr);
        if (manager)
            manager->deleteField(parameter);
    }
    return 0;
}

uint32_t RDSubreportObject::removeInvalidLinks()
{
    // Going backwards keeps the index right while links vanish. With links 0, 1 and 2, removing 1
    // moves old link 2 to place 1, but that one has been checked already and the loop goes on with
    // 0.
    for (int32_t i = getLinkCount() - 1; i >= 0; --i) {
        const RDPromptingVarLinkItem* link = m_linkObject->getLinks().item(i);
        const RDFieldDefinitionInterface* mainField = link->getMainField();
        const RDFieldDefinitionInterface* parameter = link->getParameterField();
        bool valid = mainField && parameter;
        if (valid) {
            const int32_t mainType = mainField->getValueType();
            const int32_t parameterType = parameter->getValueType();
            // Types 3 and 6 differ but are both below 8, so the link stays; 9 with 9 stays because
            // they are equal; 9 with 3 makes the link invalid, since only one is numeric.
            valid = mainType == parameterType || (mainType < FirstNonNumericType && parameterType < FirstNonNumericType);
        }
        if (!valid) {
            // The first failing removal ends the pass, so links at lower indexes are then left
            // unchecked.
            if (uint32_t status = removeLink(i))
                return status;
        }
    }
    return 0;
}

// ---- reading records depends on it ----

bool RDSubreportObject::isConditionallySuppressed() const
{
    const RDSection* section = getSection();
    const RDReportObjectFormatInterface* format = getDesignObjectFormat();
    if (!section || !format)
        return false;
    // A suppress formula of the section is enough by itself, since it decides over the object as
    // well.
    if (section->hasSuppressFormula())
        return true;
    // A visibility formula that exists but has an empty text does not count as a condition.
    const RDFieldDefinitionInterface* visibility = format->getConditionFormula(VisibilityFormulaId);
    return visibility && !visibility->getFormulaText().IsEmpty();
}

bool RDSubreportObject::isDataDependent() const
{
    const RDReportDefinition* subreport = getSubreportDefinition();
    const RDFieldManagerInterface* fields = subreport ? subreport->getFieldManager() : nullptr;
    // Links and conditional suppression are tested even when the sub-document cannot be found;
    // only the OLAP and shared-variable tests need the subreport.
    return (subreport && subreport->hasOlapGrids()) || hasLinkedFields() || isConditionallySuppressed()
        || (fields && fields->usesSharedVariables());
}

bool RDSubreportObject::assignsPrintTimeVariables() const
{
    // Gives the same answer as the shared-variable test; no separate search is made for other
    // print-time variables.
    return assignsSharedVariables();
}

bool RDSubreportObject::assignsSharedVariables() const
{
    const RDReportDefinition* subreport = getSubreportDefinition();
    if (!subreport)
        return false;
    const RDSectionList& sections = subreport->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        const RDSection* section = sections.section(s);
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            // The call is virtual, so a subreport object inside this subreport searches its own
            // sections in turn. The search stops at the first object that assigns one.
            if (section->getObject(i)->assignsSharedVariables())
                return true;
        }
    }
    return false;
}

// Both refreshes are silently skipped when the sub-document cannot be found.
void RDSubreportObject::firstRefresh()
{
    if (RDReportDefinition* subreport = getSubreportDefinition())
        subreport->broadcastFirstObjectRefresh();
}

void RDSubreportObject::secondRefresh()
{
    if (RDReportDefinition* subreport = getSubreportDefinition())
        subreport->broadcastSecondObjectRefresh();
}

// ---- records ----

uint32_t RDSubreportObject::storeRecord(CSRecordArchive& archive)
{
    // Refused before the record is begun, so nothing reaches the archive. storeAfterPlacement
    // relies on this test: it uses the caption format without one of its own.
    if (!m_captionFontColour)
        return ReportError(Status::NotSupported);
    // Record 158 inside can pass 255 bytes: a 4-byte length.
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = RDReportObject::storeRecord(archive))
        return status;
    if (uint32_t status = archive.writeDword(m_subreportId))
        return status;
    // The word tells whether a link list exists, not whether it has entries: an empty list still
    // gives 1. It must agree with the condition in storeAfterPlacement, or the reader would expect
    // link records that are not there, or miss those that are.
    if (uint32_t status = archive.writeShort(m_linkObject ? 1 : 0))
        return status;
    if (uint32_t status = archive.writeShort(m_onDemand))
        return status;
    if (uint32_t status = RDFieldManagerInterface::storeReference(m_onDemandCaption, archive))
        return status;
    if (uint32_t status = RDFieldManagerInterface::storeReference(m_previewCaption, archive))
        return status;
    if (uint32_t status = archive.writeWord(m_option2))
        return status;
    return archive.endRecord();
}

uint32_t RDSubreportObject::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = RDReportObject::readRecord(archive))
        return status;
    if (uint32_t status = archive.readDword(m_subreportId))
        return status;
    // Kept in a member because the links' records come only after the placement, when
    // loadAfterPlacement needs the answer.
    if (uint32_t status = archive.readShort(m_hasLinksRead))
        return status;
    if (uint32_t status = archive.readShort(m_onDemand))
        return status;
    RDFieldDefinitionInterface* formula = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, formula))
        return status;
    setOnDemandCaptionFormula(formula);
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, formula))
        return status;
    setPreviewCaptionFormula(formula);
    // The names are given through the definition that the archive is reading, and only once both
    // formulas are in place.
    nameCaptionFormulas(RecordFormat::reportDefinition(archive));
    // A record written before the second option existed keeps it 0.
    if (archive.bytesLeftInRecord() > 0)
        return archive.readWord(m_option2);
    return 0;
}

uint32_t RDSubreportObject::storeAfterPlacement(CSRecordArchive& archive)
{
    // The order caption, links, closing record is the one loadAfterPlacement reads; changing it
    // here means changing it there.
    if (uint32_t status = m_captionFontColour->store(archive))
        return status;
    if (m_linkObject) {
        if (uint32_t status = m_linkObject->store(archive))
            return status;
    }
    // The closing record has no content: it is begun and ended at once.
    if (uint32_t status = archive.beginRecord(ClosingTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

void RDSubreportObject::setCaptionFontColour(RDFontColourInterface* format)
{
    // Setting the format already held must not delete it.
    if (format == m_captionFontColour)
        return;
    delete m_captionFontColour;
    m_captionFontColour = format;
}

uint32_t RDSubreportObject::loadAfterPlacement(CSRecordArchive& archive)
{
    // Read into a local first, so a failing read leaves the present caption format in place.
    RDFontColourInterface* caption = nullptr;
    if (uint32_t status = RDFontColourInterface::createFromRecord(archive, caption))
        return status;
    delete m_captionFontColour;
    m_captionFontColour = caption;
    // Valid only after readRecord; on an object that has not read its record the member is 0 and
    // no links are looked for.
    if (m_hasLinksRead != 0) {
        RDSubreportPromptingVarLinkObject* links = nullptr;
        if (uint32_t status = readLinkObject(archive, links))
            return status;
        setLinkObject(links);
    }
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(ClosingTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Joining comes last, so an object whose records failed to load is not added to the
    // definition's list.
    joinDefinitionList();
    return 0;
}

uint32_t RDSubreportObject::storeLegacy(CSArchive& archive)
{
    // The caption's clipboard form is written further down without another test, so a missing
    // caption is refused before anything is written.
    if (!m_captionFontColour)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDReportObject::storeLegacy(archive))
        return status;
    if (uint32_t status = archive.writeDwordSafe(m_subreportId))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_linkObject ? 1 : 0))
        return status;
    if (uint32_t status = archive.writeShortSafe(m_onDemand))
        return status;
    RDReportDefinition* definition = getReportDefinition();
    const RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    // On-demand first, then preview: loadLegacyForPaste assigns the references by this order
    // alone.
    for (const RDFieldDefinitionInterface* formula : {m_onDemandCaption, m_previewCaption}) {
        if (uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(fields, formula, archive))
            return status;
    }
    if (uint32_t status = m_captionFontColour->storeLegacy(archive))
        return status;
    if (m_linkObject) {
        if (uint32_t status = m_linkObject->storeSnapshot(archive))
            return status;
    }
    return archive.writeWordSafe(m_option2);
}

uint32_t RDSubreportObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    if (uint32_t status = RDReportObject::loadLegacyForPaste(archive, source, section))
        return status;
    if (uint32_t status = archive.readDwordSafe(m_subreportId))
        return status;
    // A local is enough here, unlike in readRecord, because the links follow within the same
    // method.
    uint16_t hasLinks = 0;
    if (uint32_t status = archive.readWordSafe(hasLinks))
        return status;
    if (uint32_t status = archive.readShortSafe(m_onDemand))
        return status;
    RDReportDefinition* definition = getReportDefinition();
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    RDFieldDefinitionInterface* formula = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(fields, formula, archive))
        return status;
    setOnDemandCaptionFormula(formula);
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(fields, formula, archive))
        return status;
    setPreviewCaptionFormula(formula);
    RDFontColourInterface* caption = nullptr;
    if (uint32_t status = RDFontColourInterface::create(caption))
        return status;
    // The new format becomes the object's before its values are read, so when that read fails the
    // destructor still deletes it.
    delete m_captionFontColour;
    m_captionFontColour = caption;
    if (uint32_t status = caption->loadLegacyValues(archive, fields))
        return status;
    if (hasLinks != 0) {
        // The non-throwing new turns lack of memory into a status, like the other failures here.
        auto* links = new (std::nothrow) RDSubreportPromptingVarLinkObject;
        if (!links)
            return ReportError(Status::MemoryFull);
        // Handed over before its contents are read, so a failing loadSnapshot leaves the list
        // owned by the object and not leaked.
        setLinkObject(links);
        if (uint32_t status = links->loadSnapshot(archive, fields))
            return status;
    }
    if (uint32_t status = archive.readWordSafe(m_option2))
        return status;
    joinDefinitionList();
    return 0;
}

// Reads one archived object and accepts it only as the wanted type. A null in the archive is a
// valid answer: read stays null and the status is 0.
template <typename Kind> uint32_t RDSubreportObject::readArchivedObject(CSArchive& archive, Kind*& read)
{
    read = nullptr;
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    read = dynamic_cast<Kind*>(object);
    // The cast gives null both for no object and for one of another type. Only the second is an
    // error, and that object is handed back to the archive to be discarded since no one else will
    // take it.
    if (object && !read) {
        archive.discardLoadedObject(object);
        return ReportError(Status::BadVersion);
    }
    return 0;
}

uint32_t RDSubreportObject::serialize(CSArchive& archive)
{
    uint16_t version = 0;
    // The base part is read through the lambda, and the version that comes back decides below how
    // much more there is: a file of version 0x500 ends after the links, one of 0x501 or later also
    // has the on-demand word and the formulas.
    if (uint32_t status = RecordFormat::beginLegacyLoad(
            archive, [&] { return RDReportObject::serialize(archive); }, NewestLegacyVersion, version))
        return status;
    if (uint32_t status = archive.readDwordSafe(m_subreportId))
        return status;
    RDFontColourInterface* caption = nullptr;
    if (uint32_t status = readArchivedObject(archive, caption))
        return status;
    // With no caption in the file, the format the object already has is kept.
    if (caption) {
        delete m_captionFontColour;
        m_captionFontColour = caption;
    }
    // Stored without its caption font, it takes the default one, or it
    // could never be saved again.
    if (!m_captionFontColour && RDFontColourInterface::isInstalled())
        static_cast<void>(RDFontColourInterface::create(m_captionFontColour));
    RDSubreportPromptingVarLinkObject* links = nullptr;
    if (uint32_t status = readArchivedObject(archive, links))
        return status;
    // A file without links gives null here, which also drops a list held before.
    setLinkObject(links);
    if (version > RecordFormat::LegacyVersion) {
        if (uint32_t status = archive.readShortSafe(m_onDemand))
            return status;
        RDFieldDefinitionInterface* formula = nullptr;
        if (uint32_t status = readArchivedObject(archive, formula))
            return status;
        setOnDemandCaptionFormula(formula);
        if (uint32_t status = readArchivedObject(archive, formula))
            return status;
        setPreviewCaptionFormula(formula);
        nameCaptionFormulas(RecordFormat::reportDefinition(archive));
    }
    if (getSection())
        joinDefinitionList();
    return 0;
}

void RDSubreportObject::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas) const
{
    RDReportObject::collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (m_captionFontColour)
        m_captionFontColour->visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (m_linkObject) {
        const RDPromptingVarLinkList& links = m_linkObject->getLinks();
        // Only the main-report field of a link is handed on; its parameter and the subreport's own
        // field are not visited here.
        for (int32_t i = 0; i < links.getSize(); ++i)
            VisitFieldDefinition(links.item(i)->getMainField(), visitor, printTimeFormulasOnly, passOn,
                includeFormatFormulas);
    }
    for (RDFieldDefinitionInterface* formula : {m_onDemandCaption, m_previewCaption})
        VisitFieldDefinition(formula, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

uint32_t RDSubreportObject::writeLayout(CSRecordArchive& archive) const
{
    // The layout record has a version number of its own and a 2-byte length, where record 163 uses
    // the common version and a 4-byte length.
    if (uint32_t status = archive.beginRecord(LayoutTag, LayoutVersion, 2))
        return status;
    if (uint32_t status = RDReportObject::writeLayout(archive))
        return status;
    if (uint32_t status = archive.writeString(getSubreportName()))
        return status;
    CString formulaText;
    static_cast<void>(getFormulaText(formulaText));
    if (uint32_t status = archive.writeString(formulaText))
        return status;
    // Naming an object that has no name yet changes only its name.
    if (uint32_t status = archive.writeString(const_cast<RDSubreportObject*>(this)->getName()))
        return status;
    return archive.endRecord();
}

RDReportObject* RDSubreportObject::make()
{
    // Gives an object with id 0 and no caption format, to be filled by reading; null when memory
    // runs out.
    return new (std::nothrow) RDSubreportObject;
}

void installSubreportObjectKind()
{
    // Registers the maker together with the runtime class under the subreport record kind, so the
    // kinds table can create the object without knowing its class.
    RDReportObjectKinds::installMaker(
        RDReportObjectKinds::SubreportRecord, RDSubreportObject::make, RUNTIME_CLASS(RDSubreportObject));
}

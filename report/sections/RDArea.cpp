/*
 * Runs one area of a report, the header or footer side of an RDAreaPair, as an ordered list of
 * sections plus options of its own. The owning pair is the way up: the definition and document are
 * reached through it and are null without it. Visibility and height are worked out from the area's
 * options first and its sections after. Records go through store and read, serialize loads the
 * legacy archive form, and storeSnapshot and loadSnapshot carry only the area's own settings. Each
 * reader has to take the fields in the order they were written.
 */
#include "report/sections/RDArea.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDAreaPair.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDXmlTag.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDSectionList, CSObjectArray)
IMPLEMENT_SERIAL(RDArea, RDNamedObjectWithProxy, 0)

namespace {

// The page-control options that move from a last section to its area.
constexpr int32_t kPageControlFormulas[] = {RDSectionOptions::NewPageBeforeFormula,
    RDSectionOptions::NewPageAfterFormula, RDSectionOptions::ResetPageNumberFormula,
    RDSectionOptions::PrintAtBottomFormula};

// Gives a reference so that removeSection can use it on both sides of an assignment. An id outside
// the first three cases falls to printAtBottomOfPage, so pass only ids from kPageControlFormulas.
int16_t& pageControlFlag(RDSectionOptions& options, int32_t id)
{
    switch (id) {
    case RDSectionOptions::NewPageBeforeFormula:
        return options.newPageBefore;
    case RDSectionOptions::NewPageAfterFormula:
        return options.newPageAfter;
    case RDSectionOptions::ResetPageNumberFormula:
        return options.resetPageNumberAfter;
    default:
        return options.printAtBottomOfPage;
    }
}

bool printedCertainlyOff(const RDSectionOptions& options)
{
    return options.isCertainlyOff(options.visible, RDSectionOptions::PrintedFormula);
}

CString formatText(const char16_t* text, std::initializer_list<MessageArgument> arguments)
{
    // The text is used only when the formatter reports success; otherwise the caller gets an empty
    // string, not a half-filled buffer.
    std::array<char16_t, 256> buffer{};
    if (!FormatMessageText(buffer.data(), buffer.size(), text,
            MessageArguments(arguments.begin(), arguments.size())))
        return CString();
    return CString(buffer.data());
}

} // namespace

RDSectionList::~RDSectionList()
{
    clear();
}

RDSection* RDSectionList::section(int32_t index) const
{
    return static_cast<RDSection*>(getAt(index));
}

void RDSectionList::clear()
{
    // Only an owning list deletes its sections; any other just drops the pointers. Each section
    // leaves the list before it is deleted, so the list never holds a pointer to a destroyed
    // section, and working from the end means no entries have to move.
    if (m_owning) {
        while (!isEmpty()) {
            int32_t last = getSize() - 1;
            RDSection* entry = section(last);
            removeAt(last);
            delete entry;
        }
    }
    setSize(0);
}

// IMPLEMENT_SERIAL needs this constructor to create an area from an archive; owner, code and
// options are filled in later. The tag is allocated without throwing and may be null, which is why
// prepareXmlTag, store, read and the snapshot methods test it before use.
RDArea::RDArea() : m_xmlTag(new (std::nothrow) RDXmlTag) {}

// A null owner is allowed and gives a default pair code and kind 0; the header flag is passed on
// either way.
RDArea::RDArea(RDAreaPair* owner, int16_t header)
    : m_code(owner ? owner->getAreaPairCode() : RDAreaPairCode(), header),
      m_options(owner ? owner->getKind() : 0, header, 0, 0), m_owner(owner), m_xmlTag(new (std::nothrow) RDXmlTag)
{
    (void)getName();
}

RDArea::~RDArea()
{
    // Sections are destroyed here, while the area's code, options and tag still exist, and not
    // later in the list's own destructor.
    m_sections.clear();
    delete m_xmlTag;
}

CSDoc* RDArea::getDocument() const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->getDocument() : nullptr;
}

namespace {

// Constant initialisation makes the slot ready before any constructor of a static object runs, so
// a maker can be set that early.
constinit ProxyMakerSlot<RDArea::ProxyMaker> areaProxyMaker;

} // namespace

RDArea::ProxyMaker RDArea::setProxyMaker(ProxyMaker maker)
{
    return areaProxyMaker.set(maker);
}

CSProxy* RDArea::createProxy()
{
    return areaProxyMaker.make(this);
}

void RDArea::getBaseName(CSString& baseName) const
{
    bool header = m_code.isHeader();
    switch (m_code.getKind()) {
    case RDAreaPairCode::PageKind:
        baseName = header ? u"PageHeaderArea" : u"PageFooterArea";
        break;
    case RDAreaPairCode::ReportKind:
        baseName = header ? u"ReportHeaderArea" : u"ReportFooterArea";
        break;
    case RDAreaPairCode::GroupKind:
        baseName = header ? u"GroupHeaderArea" : u"GroupFooterArea";
        break;
    case RDAreaPairCode::DetailKind:
        baseName = header ? u"DetailArea" : u"DetailFooter";
        break;
    default:
        baseName = u"Area";
        break;
    }
}

RDReportDefinition* RDArea::getReportDefinition() const
{
    return m_owner ? m_owner->getReportDefinition() : nullptr;
}

// An index out of range gives null. The loops in this class call m_sections.section directly, as
// their index is already bounded.
RDSection* RDArea::getSection(int32_t index) const
{
    if (index < 0 || index >= m_sections.getSize())
        return nullptr;
    return m_sections.section(index);
}

int32_t RDArea::findSectionIndex(const RDSection* section) const
{
    return m_sections.find(section);
}

// Appends without renumbering the sections or telling the definition, unlike insertSection. When
// it answers false the section's area is unchanged and the section still belongs to the caller.
bool RDArea::addSection(RDSection* section)
{
    if (!section || !m_sections.add(section))
        return false;
    section->setArea(this);
    return true;
}

bool RDArea::insertSection(RDSection* section)
{
    if (!section)
        return false;
    // The section's own number is the wanted position, capped at the end of the list. In an area
    // of three sections, number 1 goes in at index 1 and the old 1 and 2 become 2 and 3; number 7
    // goes in at index 3 and is renumbered 3.
    int32_t at = std::min<int32_t>(section->getNumber(), m_sections.getSize());
    if (!m_sections.insertAt(section, at))
        return false;
    section->setArea(this);
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        m_sections.section(i)->setNumber(static_cast<uint16_t>(i));
    // A section of a pair the report holds is listed at once; a pair that
    // joins later lists its sections then.
    RDReportDefinition* definition = getReportDefinition();
    // A definition can only have come through m_owner, so m_owner is not null here. The pair must
    // also have this very area on this side, and the definition must already hold the pair.
    if (definition && m_owner->getArea(isHeader()) == this && definition->getAreaPairIndex(m_owner) >= 0)
        definition->placeSectionInList(section, -1, at);
    return true;
}

// Takes the section out without deleting it here, so the caller has to look after it. A section
// that is not in this area changes nothing and answers false.
bool RDArea::removeSection(RDSection* section)
{
    int32_t index = m_sections.find(section);
    if (index < 0)
        return false;
    // Closes the gap in the numbers while the index still points at the removed section: removing
    // 1 from 0, 1, 2, 3 turns 2 and 3 into 1 and 2.
    for (int32_t i = index + 1; i < m_sections.getSize(); ++i) {
        RDSection* after = m_sections.section(i);
        after->setNumber(static_cast<uint16_t>(after->getNumber() - 1));
    }
    m_sections.removeAt(index);
    if (RDReportDefinition* definition = getReportDefinition())
        definition->unlistSection(section);
    // With one section left, the page-control flags and formulas move up to the area, replacing
    // what the area had. If that section has newPageAfter 1, the area ends with 1 and the section
    // with 0; if it has 0, the area is set to 0 as well. Clearing the section's side keeps the
    // setting from being held twice. The area word is copied too, but the section keeps its own.
    RDSection* remaining = m_sections.getSize() == 1 ? m_sections.section(0) : nullptr;
    if (remaining && remaining->getArea()) {
        RDSectionOptions& sectionOptions = remaining->getDesignOptions();
        for (int32_t id : kPageControlFormulas) {
            pageControlFlag(m_options, id) = pageControlFlag(sectionOptions, id);
            m_options.setConditionFormula(sectionOptions.getConditionFormula(id), id);
            pageControlFlag(sectionOptions, id) = 0;
            sectionOptions.setConditionFormula(nullptr, id);
        }
        m_options.setAreaWord(sectionOptions.getAreaWord());
    }
    return true;
}

// Counts from zero over the sections whose underlay flag is 0; an underlay formula is not looked
// at. With an underlay section followed by two plain ones, n = 1 gives the section at index 2. A
// negative n, or one past the last match, gives null.
RDSection* RDArea::getNonUnderlaySection(int32_t n) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        if (section->getSectionOptions().underlaySection != 0)
            continue;
        if (n-- == 0)
            return section;
    }
    return nullptr;
}

void RDArea::setGroupIndex(uint16_t index)
{
    // The area's code and its sections each keep the group index, so they are changed together.
    m_code.setGroupIndex(index);
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        m_sections.section(i)->setGroupIndex(index);
}

// Hidden when the area's own printing is certainly off or when that holds for every section. An
// area without sections therefore counts as hidden.
bool RDArea::isHidden() const
{
    if (printedCertainlyOff(m_options))
        return true;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (!printedCertainlyOff(m_sections.section(i)->getSectionOptions()))
            return false;
    }
    return true;
}

bool RDArea::isHiddenOrDrillDownHidden() const
{
    if (m_options.isCertainlyOff(m_options.showArea, RDSectionOptions::DrillDownVisibleFormula))
        return true;
    return isHidden();
}

// Asks for certainly on, which is not the negation of the certainly-off test used by
// isHiddenOrDrillDownHidden, so false here does not prove that the area is off.
bool RDArea::isDrillDownVisible() const
{
    return m_options.isCertainlyOn(m_options.showArea, RDSectionOptions::DrillDownVisibleFormula);
}

// True when showArea is certainly off and isHidden would answer false: the area's printing is not
// ruled out and at least one section may print. An area without sections answers false.
bool RDArea::isDrillDownOnly() const
{
    if (!m_options.isCertainlyOff(m_options.showArea, RDSectionOptions::DrillDownVisibleFormula))
        return false;
    if (printedCertainlyOff(m_options))
        return false;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (!printedCertainlyOff(m_sections.section(i)->getSectionOptions()))
            return true;
    }
    return false;
}

int32_t RDArea::getMinimumPrintedHeight() const
{
    return printedHeight(false);
}

int32_t RDArea::getMaximumPrintedHeight() const
{
    return printedHeight(true);
}

// Both bounds share one walk and differ in how they treat doubt. The maximum drops only what is
// certainly not printed and lets a section underlay only when that is certain. The minimum drops a
// section that has a print formula at all, and treats one with an underlay formula as underlaying,
// so that it adds as little as possible.
int32_t RDArea::printedHeight(bool maximum) const
{
    if (maximum) {
        if (printedCertainlyOff(m_options))
            return 0;
    } else if (m_options.visible == 0 || m_options.hasFormulaText(RDSectionOptions::PrintedFormula)) {
        return 0;
    }
    // A page footer with this option takes the height of its tallest section that is visible or
    // has print formula text, not the sum: sections of 200 and 350 give 350. This holds for the
    // minimum and the maximum alike.
    if (m_code.getKind() == RDAreaPairCode::PageKind && !m_code.isHeader() && m_options.reserveMinimumPageFooter) {
        int32_t tallest = 0;
        for (int32_t i = 0; i < m_sections.getSize(); ++i) {
            RDSection* section = m_sections.section(i);
            const RDSectionOptions& options = section->getSectionOptions();
            if (options.visible != 0 || options.hasFormulaText(RDSectionOptions::PrintedFormula))
                tallest = std::max(tallest, section->getHeight());
        }
        return tallest;
    }
    // total holds finished blocks, run the stacked height of ordinary sections in the current
    // block, and overlay the tallest underlay section that lies beneath them. A block is as high
    // as the larger of run and overlay.
    int32_t total = 0;
    int32_t run = 0;
    int32_t overlay = 0;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        const RDSectionOptions& options = section->getSectionOptions();
        bool counts = maximum ? !printedCertainlyOff(options)
                              : options.visible != 0 && !options.getConditionFormula(RDSectionOptions::PrintedFormula);
        if (!counts)
            continue;
        bool underlays = maximum
            ? options.isCertainlyOn(options.underlaySection, RDSectionOptions::UnderlayFormula)
            : options.underlaySection != 0 || options.getConditionFormula(RDSectionOptions::UnderlayFormula);
        if (underlays) {
            // An underlay section after ordinary ones closes the block and starts a new one, while
            // underlay sections in a row share a block. Heights 300 (underlay), 200, 250, 100
            // (underlay) give max(450, 300) = 450 for the first block and 100 for the second, so
            // 550 in all.
            if (run != 0) {
                total += std::max(run, overlay);
                run = 0;
                overlay = 0;
            }
            overlay = std::max(overlay, section->getHeight());
        } else {
            run += section->getHeight();
        }
    }
    // The last block is still open when the loop ends and has to be added here; with no counted
    // sections this gives 0.
    return total + std::max(run, overlay);
}

CString RDArea::getDisplayName()
{
    // A lone section stands for the whole area, so its name is shown; with no section or several,
    // the text comes from the area's kind.
    if (m_sections.getSize() == 1)
        return m_sections.section(0)->getName();
    bool header = m_code.isHeader();
    switch (m_code.getKind()) {
    case RDAreaPairCode::PageKind:
        return header ? u"Page Header" : u"Page Footer";
    case RDAreaPairCode::ReportKind:
        return header ? u"Report Header" : u"Report Footer";
    case RDAreaPairCode::GroupKind:
        // Group indexes start at 0 but are shown from 1, so index 0 reads "Group Header #1".
        return formatText(header ? u"Group Header #%1d%2s" : u"Group Footer #%1d%2s",
            {static_cast<int32_t>(m_code.getGroupIndex() + 1), u""});
    default:
        return u"Details";
    }
}

uint32_t RDArea::prepareXmlTag()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_xmlTag)
        return ReportError(Status::NotSupported);
    // A tag that already has a name keeps it, so repeated calls do not rename the area. Otherwise
    // the name is FormattedArea, made unique from the display name when the definition uses object
    // names.
    if (m_xmlTag->getName().IsEmpty()) {
        CString name = u"FormattedArea";
        if (definition->getXmlUseObjectNames())
            definition->makeUniqueXmlName(name, getDisplayName(), true);
        m_xmlTag->setName(name);
        if (m_code.getKind() == RDAreaPairCode::PageKind)
            m_xmlTag->setFlag(1);
    }
    // Registered on every call, also for a name the tag had before, and only after naming, so that
    // the definition never receives the empty name.
    definition->addXmlName(m_xmlTag->getName());
    return 0;
}

void RDArea::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    m_options.setConditionFormula(formula, id);
}

RDFieldDefinitionInterface* RDArea::getConditionFormula(int32_t id) const
{
    return m_options.getConditionFormula(id);
}

// Sections are asked in list order and the first hit ends the search; the other find methods of
// the area work the same way.
RDReportObject* RDArea::findFieldObject(const RDFieldDefinitionInterface* field) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (RDReportObject* object = m_sections.section(i)->findFieldObject(field))
            return object;
    }
    return nullptr;
}

RDReportObject* RDArea::findSummaryFieldObject(const RDSummaryKey& key) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (RDReportObject* object = m_sections.section(i)->findSummaryFieldObject(key))
            return object;
    }
    return nullptr;
}

RDReportObject* RDArea::findTextObject(const CString& text) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (RDReportObject* object = m_sections.section(i)->findTextObject(text))
            return object;
    }
    return nullptr;
}

bool RDArea::hasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (m_sections.section(i)->hasFlaggedFormulaFields(test))
            return true;
    }
    return false;
}

RDReportObject* RDArea::findFirstSelectedObject() const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (RDReportObject* object = m_sections.section(i)->findFirstSelectedObject())
            return object;
    }
    return nullptr;
}

void RDArea::visitFieldReferences(RDFieldReferenceVisitor& visitor, bool includeSections) const
{
    // Walks the ids by number, both ends included, so a formula id outside this range would never
    // be visited. A formula used for two options is visited twice.
    for (int32_t id = RDSectionOptions::PrintedFormula; id <= RDSectionOptions::BackColourFormula; ++id) {
        if (RDFieldDefinitionInterface* formula = m_options.getConditionFormula(id))
            visitor.visitField(formula);
    }
    for (int32_t i = 0; includeSections && i < m_sections.getSize(); ++i)
        m_sections.section(i)->visitFieldReferences(visitor);
}

// Stops at the first section that fails; whatever earlier sections put in the list stays there, so
// the list is complete only when the answer is true. collectSummaryFields keeps the same rule.
bool RDArea::collectFieldDefinitions(CSObArray& list) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (!m_sections.section(i)->collectFieldDefinitions(list))
            return false;
    }
    return true;
}

bool RDArea::collectSummaryFields(CSObArray& list) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (!m_sections.section(i)->collectSummaryFields(list))
            return false;
    }
    return true;
}

// Writes the area's own record first and closes it, then the code, the options, the sections and
// an empty end record. read depends on this order. A failing step returns at once and leaves the
// archive partly written.
uint32_t RDArea::store(CSRecordArchive& archive)
{
    if (!m_xmlTag)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeLong(m_areaValue))
        return status;
    // The count goes into the first record because the sections come only after the code and
    // options, and read needs it to know how many to build.
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_sections.getSize())))
        return status;
    if (uint32_t status = storeNamedFields(archive))
        return status;
    if (uint32_t status = m_xmlTag->store(archive))
        return status;
    if (uint32_t status = archive.writeShort(m_areaWord))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = m_code.store(archive))
        return status;
    if (uint32_t status = m_options.store(archive))
        return status;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (uint32_t status = m_sections.section(i)->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDArea::read(CSRecordArchive& archive, RDAreaPair* owner)
{
    if (!m_xmlTag)
        return ReportError(Status::MemoryFull);
    // Set before the sections are read, since insertSection finds the definition through the
    // owner. Nothing clears m_sections here, so read expects an area without sections.
    m_owner = owner;
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint16_t count = 0;
    if (uint32_t status = archive.readLong(m_areaValue))
        return status;
    if (uint32_t status = archive.readWord(count))
        return status;
    // The fields from here to the end of the record are optional. A record that stops after the
    // count leaves the named fields, the tag and m_areaWord as they were. As only the remaining
    // length is tested, a field can be missing only if all those after it are missing too.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = readNamedFields(archive))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = m_xmlTag->readRecord(archive))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readShort(m_areaWord))
            return status;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = m_code.read(archive))
        return status;
    if (uint32_t status = m_options.readRecord(archive))
        return status;
    for (uint16_t i = 0; i < count; ++i) {
        RDSection* section = nullptr;
        if (uint32_t status = createSectionFromRecord(archive, this, section))
            return status;
        // The section belongs to this function until it is inserted, so a failed insertion has to
        // delete it. insertSection places it by its own number, not simply at the end.
        if (!insertSection(section)) {
            delete section;
            return ReportError(Status::MemoryFull);
        }
    }
    // Set again because the earlier findRecord may have changed it to the version it found.
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// Only loads, step by step in the order of the legacy form: base class, options, owner, code,
// sections, area value.
uint32_t RDArea::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDNamedObjectWithProxy::serialize(archive); }))
        return status;
    if (uint32_t status = m_options.serialize(archive))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_owner))
        return status;
    if (uint32_t status = m_code.serialize(archive))
        return status;
    // Sections from before are dropped first, so that loading into a used area does not mix old
    // and new ones.
    m_sections.clear();
    if (uint32_t status = m_sections.serializeOwned(archive, RUNTIME_CLASS(RDSection)))
        return status;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        // section() casts without checking, so each loaded entry is tested here, before other code
        // relies on its type. A null entry fails as well. The bad entry is deleted and taken out,
        // and the load ends with BadVersion.
        if (!dynamic_cast<RDSection*>(m_sections.getAt(i))) {
            delete m_sections.getAt(i);
            m_sections.removeAt(i);
            return ReportError(Status::BadVersion);
        }
    }
    return archive.readLongSafe(m_areaValue);
}

// Writes the area value, option values, tag and area word only. Code, name and sections are left
// out, so a snapshot cannot rebuild an area; it puts settings back into an existing one.
uint32_t RDArea::storeSnapshot(CSArchive& archive)
{
    if (!m_xmlTag)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.writeLongSafe(m_areaValue))
        return status;
    if (uint32_t status = m_options.writeOptionValues(archive))
        return status;
    if (uint32_t status = m_xmlTag->serialize(archive))
        return status;
    return archive.writeWordSafe(static_cast<uint16_t>(m_areaWord));
}

// Reads back in the order of storeSnapshot. Values are replaced as they arrive, so a failure
// halfway leaves the earlier ones already changed.
uint32_t RDArea::loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager)
{
    if (!m_xmlTag)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = archive.readLongSafe(m_areaValue))
        return status;
    if (uint32_t status = m_options.readOptionValues(archive, manager))
        return status;
    if (uint32_t status = m_xmlTag->serialize(archive))
        return status;
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    // The signed word travels as 16 unsigned bits and the cast restores its sign: -1 is written as
    // 65535 and becomes -1 again.
    m_areaWord = static_cast<int16_t>(word);
    return 0;
}

/*
 * Builds, queries, saves and loads the header and footer area that belong to one band of a report:
 * page, report, detail or group. The base class holds both areas, the code and the XML tag and
 * answers most questions by asking its areas; derived classes supply the sections and the data of
 * their kind through virtual hooks. Reading starts at readAreaPair, which picks the class by
 * record tag and lets the new pair read the rest in the exact order store writes it. Group pairs
 * add grouping options, display names and an in-memory snapshot. Areas may be missing after a
 * legacy load, so most methods test for null first.
 */
#include "report/sections/RDAreaPair.h"

#include "foundation/object/CSArchive.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RecordKindTable.h"
#include "foundation/strings/CSString.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDArea.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDXmlTag.h"
#include "report/records/RecordFormat.h"

#include <array>
#include <memory>
#include <new>

// The base class gets run-time type information only. The four concrete kinds are serializable, so
// they can be created from their class information alone, as loadFromMemory does.
IMPLEMENT_DYNAMIC(RDAreaPair, CSObjectWithDependencies)
IMPLEMENT_SERIAL(RDPageAreaPair, RDAreaPair, 0)
IMPLEMENT_SERIAL(RDReportAreaPair, RDAreaPair, 0)
IMPLEMENT_SERIAL(RDDetailArea, RDAreaPair, 0)
IMPLEMENT_SERIAL(RDGroupAreaPair, RDAreaPair, 0)

namespace {

// The sort letters "A", "D", "O", "S" by sort direction.
constexpr uint32_t kSortLetterBase = 20959;

// Returns an empty string when formatting reports failure. Callers join the result to other text,
// so a failure shows up as a missing part and not as an error. The buffer limits a text to 512
// UTF-16 units.
CString format(const char16_t* text, std::initializer_list<MessageArgument> arguments)
{
    std::array<char16_t, 512> buffer{};
    if (!FormatMessageText(buffer.data(), buffer.size(), text,
            MessageArguments(arguments.begin(), arguments.size())))
        return CString();
    return CString(buffer.data());
}

// The range is tested before the cast, so that a bad direction cannot load a neighbouring string:
// -1 would otherwise give 20958. Direction 2 loads string 20961. An empty result means an unknown
// direction or a string that did not load, and describe relies on that.
CString sortLetter(int32_t direction)
{
    CSString letter;
    if (direction < 0 || direction > 3 || !letter.loadStringSafe(kSortLetterBase + static_cast<uint32_t>(direction)))
        return CString();
    return letter;
}

} // namespace

// The tag is allocated without throwing and a constructor has no status to return, so the pointer
// can be null. The methods that store, read or name the tag test it and report the failure there.
RDAreaPair::RDAreaPair() : m_xmlTag(new (std::nothrow) RDXmlTag) {}

// The areas are not built here: createSection is virtual, and during this constructor a call would
// still reach the base version, which makes nothing. Each derived constructor calls buildAreas
// itself.
RDAreaPair::RDAreaPair(RDReportDefinition* definition, const RDAreaPairCode& code)
    : m_definition(definition), m_code(code), m_xmlTag(new (std::nothrow) RDXmlTag)
{
}

RDAreaPair::~RDAreaPair()
{
    // Summaries, conditions and group options watching the pair must not
    // keep a pointer to it, however the pair came to be deleted.
    notifyDependents(2, nullptr);
    // The pair owns both areas and the tag. They go after the notification, so dependents are told
    // while the areas still exist; deleting a null pointer does nothing.
    delete m_header;
    delete m_footer;
    delete m_xmlTag;
}

// Makes both areas even when only the header gets a section, because store refuses a pair with an
// area missing. The loop runs header first and stops before the footer when no footer section is
// wanted, leaving that area empty.
void RDAreaPair::buildAreas(bool withFooterSection)
{
    m_header = new RDArea(this, 1);
    m_footer = new RDArea(this, 0);
    for (bool header : {true, false}) {
        if (!header && !withFooterSection)
            break;
        if (RDSection* section = createSection(header, 0)) {
            // A section that the area did not accept still belongs to this method and is deleted
            // here. The number 0 given to createSection matches the position of the first section.
            if (!section->getArea()->addSection(section))
                delete section;
        }
    }
}

// Takes ownership of the new area. The old one is deleted unless it is the same object, which
// would otherwise leave the slot pointing at freed memory. Passing null empties the slot.
void RDAreaPair::replaceArea(bool header, RDArea* area)
{
    RDArea*& slot = header ? m_header : m_footer;
    if (slot != area)
        delete slot;
    slot = area;
}

// The default for pairs that are not group levels. Group levels count from 1, so -1 cannot be
// mistaken for one.
int32_t RDAreaPair::getLevel() const
{
    return -1;
}

// Both areas must exist and agree, here and in the two tests that follow; a pair with an area
// missing counts as not hidden.
bool RDAreaPair::isHidden() const
{
    return m_header && m_footer && m_header->isHidden() && m_footer->isHidden();
}

bool RDAreaPair::isHiddenOrDrillDownHidden() const
{
    return m_header && m_footer && m_header->isHiddenOrDrillDownHidden() && m_footer->isHiddenOrDrillDownHidden();
}

bool RDAreaPair::isDrillDownVisible() const
{
    return m_header && m_footer && m_header->isDrillDownVisible() && m_footer->isDrillDownVisible();
}

// True when at least one area is drill-down only and the other is drill-down only or hidden too. A
// drill-down only header with a hidden footer gives true; two areas that are hidden without either
// being drill-down only give false.
bool RDAreaPair::isDrillDownHidden() const
{
    if (!m_header || !m_footer)
        return false;
    return (m_header->isDrillDownOnly() && (m_footer->isDrillDownOnly() || m_footer->isHiddenOrDrillDownHidden()))
        || (m_footer->isDrillDownOnly() && m_header->isHiddenOrDrillDownHidden());
}

bool RDAreaPair::hasAreaWords() const
{
    return getHeaderAreaWord() != 0 && getFooterAreaWord() != 0;
}

// This is the word kept in the area's options, not the separate one that RDArea::getAreaWord
// returns. A missing area reads as 0, which hasAreaWords takes as no word.
int16_t RDAreaPair::getHeaderAreaWord() const
{
    return m_header ? m_header->getAreaOptions().getAreaWord() : 0;
}

int16_t RDAreaPair::getFooterAreaWord() const
{
    return m_footer ? m_footer->getAreaOptions().getAreaWord() : 0;
}

// With no section class of its own the base makes nothing, and buildAreas then leaves the area
// without sections. Overrides may also return null when memory runs out.
RDSection* RDAreaPair::createSection(bool, uint16_t)
{
    return nullptr;
}

uint32_t RDAreaPair::prepareXmlTag()
{
    if (!m_definition || !m_xmlTag)
        return ReportError(Status::NotSupported);
    // A name that is already set, for example one read from a record, is kept. Only an empty name
    // is filled in, and only then does a page pair get its flag.
    if (m_xmlTag->getName().IsEmpty()) {
        CString name = u"FormattedAreaPair";
        // Without object names every pair that had no name gets the same generic one; uniqueness
        // is sought only when the definition asks for object names.
        if (m_definition->getXmlUseObjectNames())
            m_definition->makeUniqueXmlName(name, getLongName(), true);
        m_xmlTag->setName(name);
        if (getKind() == RDAreaPairCode::PageKind)
            m_xmlTag->setFlag(1);
    }
    // Runs for kept names as well as new ones, so the definition knows of each pair's name
    // whichever way it came about.
    m_definition->addXmlName(m_xmlTag->getName());
    return 0;
}

// The header is searched first, here and in the three searches below, so a match in the footer is
// returned only when the header has none.
RDReportObject* RDAreaPair::findFieldObject(const RDFieldDefinitionInterface* field) const
{
    RDReportObject* object = m_header ? m_header->findFieldObject(field) : nullptr;
    if (!object && m_footer)
        object = m_footer->findFieldObject(field);
    return object;
}

RDReportObject* RDAreaPair::findSummaryFieldObject(const RDSummaryKey& key) const
{
    RDReportObject* object = m_header ? m_header->findSummaryFieldObject(key) : nullptr;
    if (!object && m_footer)
        object = m_footer->findSummaryFieldObject(key);
    return object;
}

RDReportObject* RDAreaPair::findTextObject(const CString& text) const
{
    RDReportObject* object = m_header ? m_header->findTextObject(text) : nullptr;
    if (!object && m_footer)
        object = m_footer->findTextObject(text);
    return object;
}

RDReportObject* RDAreaPair::findFirstSelectedObject() const
{
    RDReportObject* object = m_header ? m_header->findFirstSelectedObject() : nullptr;
    if (!object && m_footer)
        object = m_footer->findFirstSelectedObject();
    return object;
}

bool RDAreaPair::headerHasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const
{
    return m_header && m_header->hasFlaggedFormulaFields(test);
}

bool RDAreaPair::footerHasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const
{
    return m_footer && m_footer->hasFlaggedFormulaFields(test);
}

void RDAreaPair::visitFieldReferences(RDFieldReferenceVisitor& visitor, bool includeSections) const
{
    if (m_header)
        m_header->visitFieldReferences(visitor, includeSections);
    if (m_footer)
        m_footer->visitFieldReferences(visitor, includeSections);
}

// The chain stops at the first failure: when the header's collection returns false the footer is
// not asked, and the list may already hold some entries. A missing area also gives false, with
// nothing added. The same holds for collectSummaryFields.
bool RDAreaPair::collectFieldDefinitions(CSObArray& list) const
{
    return m_header && m_footer && m_header->collectFieldDefinitions(list) && m_footer->collectFieldDefinitions(list);
}

bool RDAreaPair::collectSummaryFields(CSObArray& list) const
{
    return m_header && m_footer && m_header->collectSummaryFields(list) && m_footer->collectSummaryFields(list);
}

// One of four hooks for kind data, each paired with a reader. The kind fields lie inside the
// opening record ahead of the XML tag; the trailer lies between the footer area and the closing
// record. An override must read exactly what its counterpart writes.
uint32_t RDAreaPair::storeKindFields(CSRecordArchive&)
{
    return 0;
}

uint32_t RDAreaPair::readKindFields(CSRecordArchive&)
{
    return 0;
}

uint32_t RDAreaPair::storeTrailer(CSRecordArchive&)
{
    return 0;
}

uint32_t RDAreaPair::readTrailer(CSRecordArchive&)
{
    return 0;
}

// The sequence is the file format: opening record with kind fields and XML tag, code, header,
// footer, trailer, closing record. All parts are checked before the first write, so a pair lacking
// one leaves the archive untouched.
uint32_t RDAreaPair::store(CSRecordArchive& archive)
{
    if (!m_xmlTag || !m_header || !m_footer)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(openingTag(), RecordFormat::Version, 1))
        return status;
    if (uint32_t status = storeKindFields(archive))
        return status;
    if (uint32_t status = m_xmlTag->store(archive))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = m_code.store(archive))
        return status;
    if (uint32_t status = m_header->store(archive))
        return status;
    if (uint32_t status = m_footer->store(archive))
        return status;
    if (uint32_t status = storeTrailer(archive))
        return status;
    // The closing record carries no data; its tag is the opening tag plus one, which read looks
    // for. A new kind therefore has to leave the number after its opening tag free.
    if (uint32_t status = archive.beginRecord(static_cast<uint16_t>(openingTag() + 1), RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

// Expects the opening record's header to have been read already, as readAreaPair does, and starts
// with the fields inside that record.
uint32_t RDAreaPair::read(CSRecordArchive& archive, uint32_t)
{
    if (!m_xmlTag)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = readKindFields(archive))
        return status;
    // The XML tag is optional in the record. When nothing follows the kind fields, the tag made by
    // the constructor stays as it is.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = m_xmlTag->readRecord(archive))
            return status;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    // Set before the areas and the trailer are read, because a group pair hands the definition on
    // to its options in readTrailer.
    m_definition = RecordFormat::reportDefinition(archive);
    if (uint32_t status = m_code.read(archive))
        return status;
    for (bool header : {true, false}) {
        std::unique_ptr<RDArea> area(new (std::nothrow) RDArea);
        if (!area)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = area->read(archive, this))
            return status;
        // Ownership passes to the pair only once the area has been read completely. On an earlier
        // return the smart pointer deletes the new area and the slot keeps its old content.
        replaceArea(header, area.release());
    }
    if (uint32_t status = readTrailer(archive))
        return status;
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(static_cast<uint16_t>(openingTag() + 1), version, RecordFormat::StopTag,
            length))
        return status;
    return archive.endRecordRead();
}

// Handles loading of the legacy form only. The definition and the code come first, then the header
// and footer as whole objects, then the data of the kind.
uint32_t RDAreaPair::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return CSObject::serialize(archive); }))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_definition))
        return status;
    if (uint32_t status = m_code.serialize(archive))
        return status;
    for (bool header : {true, false}) {
        CObject* object = nullptr;
        if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
            return status;
        auto* area = dynamic_cast<RDArea*>(object);
        // A null object is accepted and leaves the slot empty, which is why other methods test
        // their areas. An object of another class is given back to the archive to discard, and the
        // load fails.
        if (object && !area) {
            archive.discardLoadedObject(object);
            return ReportError(Status::BadVersion);
        }
        replaceArea(header, area);
    }
    return serializeKind(archive);
}

// Even a kind without legacy data of its own has a version in the stream, which must be consumed
// to keep the read position right.
uint32_t RDAreaPair::serializeKind(CSArchive& archive)
{
    return RecordFormat::readLegacyVersion(archive);
}

// ---- page, report ----

RDPageAreaPair::RDPageAreaPair(RDReportDefinition* definition)
    : RDAreaPair(definition, RDAreaPairCode(RDAreaPairCode::PageKind, 0))
{
    buildAreas(true);
}

RDSection* RDPageAreaPair::createSection(bool header, uint16_t number)
{
    RDArea* area = getArea(header);
    if (header)
        return new (std::nothrow) RDPageHeaderSection(area, number);
    return new (std::nothrow) RDPageFooterSection(area, number);
}

RDReportAreaPair::RDReportAreaPair(RDReportDefinition* definition)
    : RDAreaPair(definition, RDAreaPairCode(RDAreaPairCode::ReportKind, 0))
{
    buildAreas(true);
}

RDSection* RDReportAreaPair::createSection(bool header, uint16_t number)
{
    RDArea* area = getArea(header);
    if (header)
        return new (std::nothrow) RDReportHeaderSection(area, number);
    return new (std::nothrow) RDReportFooterSection(area, number);
}

// ---- detail ----

RDDetailArea::RDDetailArea(RDReportDefinition* definition)
    : RDAreaPair(definition, RDAreaPairCode(RDAreaPairCode::DetailKind, 0))
{
    buildAreas(false);
}

RDSection* RDDetailArea::createSection(bool, uint16_t number)
{
    // The detail pair's sections all live in its header area.
    return new (std::nothrow) RDDetailSection(getHeaderArea(), number);
}

// The base test would also ask the footer area, which holds no sections for this kind. This and
// the next overrides therefore decide by the header area alone.
bool RDDetailArea::isHidden() const
{
    return getHeaderArea() && getHeaderArea()->isHidden();
}

bool RDDetailArea::isHiddenOrDrillDownHidden() const
{
    return getHeaderArea() && getHeaderArea()->isHiddenOrDrillDownHidden();
}

bool RDDetailArea::isDrillDownVisible() const
{
    return getHeaderArea() && getHeaderArea()->isDrillDownVisible();
}

bool RDDetailArea::isDrillDownHidden() const
{
    return getHeaderArea() && getHeaderArea()->isDrillDownOnly();
}

bool RDDetailArea::hasAreaWords() const
{
    return getHeaderAreaWord() != 0;
}

// Any report kind other than 0 counts here, whereas a group pair requires kind 2 and a flag in the
// column settings.
bool RDDetailArea::isFormattedInColumns() const
{
    return getReportDefinition() && getReportDefinition()->getReportKind() != 0;
}

uint32_t RDDetailArea::storeKindFields(CSRecordArchive& archive)
{
    return archive.writeWord(m_copiesToPrint);
}

uint32_t RDDetailArea::readKindFields(CSRecordArchive& archive)
{
    return archive.readWord(m_copiesToPrint);
}

uint32_t RDDetailArea::serializeKind(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive, 0x501, version))
        return status;
    // Only version 0x501 carries the number of copies. For another accepted version nothing more
    // is read and the field keeps the value it had.
    if (version == 0x501)
        return archive.readWordSafe(m_copiesToPrint);
    return 0;
}

// ---- group ----

RDGroupAreaPair::RDGroupAreaPair(uint16_t groupIndex, RDReportDefinition* definition)
    : RDAreaPair(definition, RDAreaPairCode(RDAreaPairCode::GroupKind, groupIndex))
{
    buildAreas(true);
    m_options.setReportDefinition(definition);
}

// Group indexes start at 0 and levels at 1, so the outermost group, index 0, is level 1.
int32_t RDGroupAreaPair::getLevel() const
{
    return getAreaPairCode().getGroupIndex() + 1;
}

RDSection* RDGroupAreaPair::createSection(bool header, uint16_t number)
{
    RDArea* area = getArea(header);
    uint16_t index = getAreaPairCode().getGroupIndex();
    if (header)
        return new (std::nothrow) RDGroupHeaderSection(area, number, index);
    return new (std::nothrow) RDGroupFooterSection(area, number, index);
}

// Joins the field's text and the name of the condition, which depends on the field's value type. A
// field OrderDate with a condition named monthly gives: OrderDate, "monthly". Without a condition
// name the field text stands alone; without a field the result is empty.
CString RDGroupAreaPair::getConditionText(bool formulaForm) const
{
    const RDFieldDefinitionInterface* field = m_options.getConditionField();
    if (!field)
        return CString();
    CString text = formulaForm ? field->getFormulaForm() : field->getShortName();
    const CString condition = RDGroupOptions::getConditionName(field->getValueType(), m_options.getCondition());
    if (!text.IsEmpty() && !condition.IsEmpty())
        text += u", \"" + condition + u"\"";
    return text;
}

CString RDGroupAreaPair::getGroupNumberName() const
{
    return format(u"Group #%1d", {static_cast<int32_t>(getAreaPairCode().getGroupIndex() + 1)});
}

// An empty sort letter or field text makes the whole description empty, so names such as getName
// shrink to the group number alone. A missing condition field is shown as a question mark and is
// not an error.
CString RDGroupAreaPair::describe(bool longForm, bool withFormulaName) const
{
    CString letter = sortLetter(m_options.getSortDirection());
    if (letter.IsEmpty())
        return CString();
    RDFieldDefinitionInterface* field = m_options.getConditionField();
    CString fieldText = u"?";
    if (field)
        fieldText = longForm ? field->getLongName() : field->getFormulaName();
    if (fieldText.IsEmpty())
        return CString();
    if (withFormulaName)
        return format(u"%1s: %2s - %3s", {u"", fieldText, letter});
    int32_t direction = m_options.getSortDirection();
    // Picks the pattern with a place for the condition: date fields in any order but the specified
    // one, and boolean fields only in original order. This is reached only without
    // withFormulaName, which has already returned.
    bool withCondition = field
        && ((field->getValueType() == RDFieldDefinitionInterface::DateType
                && direction != RDGroupOptions::SpecifiedOrder)
            || (field->getValueType() == RDFieldDefinitionInterface::BooleanType
                && direction == RDGroupOptions::OriginalOrder));
    if (withCondition)
        return format(u"%1s: %2s (%3s) - %4s", {u"", fieldText, u"", letter});
    return format(u"%1s: %2s - %3s", {u"", fieldText, letter});
}

// Form 1 uses the field's long name, form 2 the fixed pattern with the formula name, and any other
// value the same description that getName appends.
CString RDGroupAreaPair::describeCondition(int32_t form) const
{
    return describe(form == 1, form == 2);
}

CString RDGroupAreaPair::getName() const
{
    return getGroupNumberName() + describe(false, false);
}

CString RDGroupAreaPair::getShortName() const
{
    return format(u"G %1d", {static_cast<int32_t>(getAreaPairCode().getGroupIndex() + 1)});
}

CString RDGroupAreaPair::getNameWithFormulaName() const
{
    return getGroupNumberName() + describe(false, true);
}

CString RDGroupAreaPair::getLongName() const
{
    return getGroupNumberName() + describe(true, false);
}

// False only when everything applies: the designer option is on, the next level down is a hidden
// detail pair, and the document has at least two group level ranges. One range gives true, two
// give false; a missing definition, next pair or document gives true.
bool RDGroupAreaPair::checkHiddenDetailBelow() const
{
    if (!GetDesignerOptions().showAllHeadersOnDrillDown)
        return true;
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return true;
    RDAreaPair* next = definition->getAreaPairByLevel(getLevel() + 1);
    if (!next || next->getKind() != RDAreaPairCode::DetailKind || !next->isHidden())
        return true;
    RDReportDocument* document = definition->getDocument();
    return !(document && document->getGroupLevelRangeCount() >= 2);
}

bool RDGroupAreaPair::isFormattedInColumns() const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition && definition->getReportKind() == 2
        && definition->getMultiColumnInfo().formatGroupsWithMultipleColumns != 0;
}

int16_t RDGroupAreaPair::isHierarchicalSortOn() const
{
    return m_options.getHierarchicalSorting();
}

void RDGroupAreaPair::setGroupOptions(const RDGroupOptions& options)
{
    m_options = options;
    // Owner and attached state are set after the copy, so they are right for this pair whatever
    // the source options held. Dependents are notified last and see the finished options.
    m_options.setOwner(this);
    m_options.setAttached(true);
    notifyDependents(RDGroupOptions::OwnerChangedHint, nullptr);
}

// The code is changed as a copy and put back through setCode. Both areas are told as well, since
// they keep an area code of their own that would otherwise hold the old index.
void RDGroupAreaPair::setGroupIndex(uint16_t index)
{
    RDAreaPairCode code = getAreaPairCode();
    code.setGroupIndex(index);
    setCode(code);
    if (getHeaderArea())
        getHeaderArea()->setGroupIndex(index);
    if (getFooterArea())
        getFooterArea()->setGroupIndex(index);
    m_options.setOwner(this);
}

// Fields are compared by pointer, so two different field objects with equal names do not match,
// while two absent fields do. With fieldOnly the condition and the sort direction are not looked
// at.
bool RDGroupAreaPair::matchesGroup(const RDGroupOptions& options, bool ignoreSortDirection, bool fieldOnly) const
{
    if (options.getConditionField() != m_options.getConditionField())
        return false;
    if (fieldOnly)
        return true;
    return options.getCondition() == m_options.getCondition()
        && (ignoreSortDirection || options.getSortDirection() == m_options.getSortDirection());
}

// Two sources: the field manager's summaries that name this pair, whether or not an object shows
// them, or the summaries the areas' sections report. The first way returns true even without a
// manager and then adds nothing.
bool RDGroupAreaPair::collectGroupFields(CSObArray& list, bool fromSections) const
{
    if (!fromSections) {
        RDReportDefinition* definition = getReportDefinition();
        RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
        for (int32_t i = 0; manager && i < manager->getNSummaryFields(); ++i) {
            auto* summary = RDFieldDefinitionInterface::ofKind(manager->getSummaryField(i),
                RDFieldDefinitionInterface::SummaryKind);
            if (summary && summary->getAreaPair() == this)
                list.add(summary);
        }
        return true;
    }
    return getHeaderArea() && getFooterArea() && getHeaderArea()->collectSummaryFields(list)
        && getFooterArea()->collectSummaryFields(list);
}

uint32_t RDGroupAreaPair::storeKindFields(CSRecordArchive& archive)
{
    if (uint32_t status = archive.writeShort(m_repeatGroupHeader))
        return status;
    if (uint32_t status = archive.writeShort(m_keepGroupTogether))
        return status;
    return archive.writeLong(m_groupIndent);
}

uint32_t RDGroupAreaPair::readKindFields(CSRecordArchive& archive)
{
    if (uint32_t status = archive.readShort(m_repeatGroupHeader))
        return status;
    if (uint32_t status = archive.readShort(m_keepGroupTogether))
        return status;
    // The indent can be absent from the record and then keeps its present value. It comes before
    // the XML tag, so the order of these reads must follow storeKindFields.
    if (archive.bytesLeftInRecord() > 0)
        return archive.readLong(m_groupIndent);
    return 0;
}

uint32_t RDGroupAreaPair::storeTrailer(CSRecordArchive& archive)
{
    return m_options.store(archive);
}

uint32_t RDGroupAreaPair::readTrailer(CSRecordArchive& archive)
{
    // The options get their definition before they read. They are marked attached only after a
    // successful read, so a failed one does not leave them marked here.
    m_options.setReportDefinition(getReportDefinition());
    if (uint32_t status = m_options.read(archive, this))
        return status;
    m_options.setAttached(true);
    return 0;
}

uint32_t RDGroupAreaPair::serializeKind(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    if (uint32_t status = archive.readShortSafe(m_repeatGroupHeader))
        return status;
    if (uint32_t status = archive.readShortSafe(m_keepGroupTogether))
        return status;
    m_options.setReportDefinition(getReportDefinition());
    if (uint32_t status = m_options.serialize(archive))
        return status;
    m_options.setAttached(true);
    return 0;
}

// Writes the class first, which loadFromMemory needs to create the object, then the code, areas,
// fields and tag in the order loadSnapshot reads them. The group options are not included, and
// neither are the sections.
uint32_t RDGroupAreaPair::storeSnapshot(CSArchive& archive)
{
    if (!getHeaderArea() || !getFooterArea() || !getXmlTag())
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.writeClassSafe(GetRuntimeClass()))
        return status;
    RDAreaPairCode code = getAreaPairCode();
    if (uint32_t status = code.serialize(archive))
        return status;
    if (uint32_t status = getHeaderArea()->storeSnapshot(archive))
        return status;
    if (uint32_t status = getFooterArea()->storeSnapshot(archive))
        return status;
    // The signed values travel as unsigned words and are cast back on loading, so -1 is written as
    // 0xFFFF and returns as -1.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_repeatGroupHeader)))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_keepGroupTogether)))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_groupIndent))
        return status;
    return getXmlTag()->serialize(archive);
}

// Starts at the code, because the caller has already read the class. A failure part way leaves the
// earlier values changed, so the pair should then be dropped, as loadFromMemory does.
uint32_t RDGroupAreaPair::loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager)
{
    if (!getXmlTag())
        return ReportError(Status::MemoryFull);
    RDAreaPairCode code;
    if (uint32_t status = code.serialize(archive))
        return status;
    setCode(code);
    for (bool header : {true, false}) {
        // The areas load into existing objects, so a missing one is made first. An existing area
        // is kept together with its sections, which the snapshot does not carry.
        if (!getArea(header)) {
            auto* area = new (std::nothrow) RDArea(this, header ? 1 : 0);
            if (!area)
                return ReportError(Status::MemoryFull);
            replaceArea(header, area);
        }
    }
    if (uint32_t status = getHeaderArea()->loadSnapshot(archive, manager))
        return status;
    if (uint32_t status = getFooterArea()->loadSnapshot(archive, manager))
        return status;
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    m_repeatGroupHeader = static_cast<int16_t>(word);
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    m_keepGroupTogether = static_cast<int16_t>(word);
    if (uint32_t status = archive.readLongSafe(m_groupIndent))
        return status;
    return getXmlTag()->serialize(archive);
}

uint32_t RDGroupAreaPair::saveToMemory(CSMemFile& file)
{
    CSArchive archive(&file, CArchive::store, 4096);
    if (uint32_t status = storeSnapshot(archive))
        return status;
    // The archive buffers its output, so the last bytes may reach the file only on closing. The
    // status of the close is therefore part of the result.
    return RecordFormat::closeArchive(archive);
}

// Returns a pair that the caller owns, or null on any failure, without telling which.
RDGroupAreaPair* RDGroupAreaPair::loadFromMemory(CSMemFile& file, RDFieldManagerInterface* manager,
    RDReportDefinition* definition)
{
    CSArchive archive(&file, CArchive::load, 4096);
    const CRuntimeClass* runtimeClass = nullptr;
    UINT schema = 0;
    // The class named in the data is checked before an object is made of it; only RDGroupAreaPair
    // and classes derived from it are accepted.
    if (archive.readClassSafe(runtimeClass, schema) != 0 || !runtimeClass
        || !runtimeClass->IsDerivedFrom(RUNTIME_CLASS(RDGroupAreaPair)))
        return nullptr;
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    auto* pair = dynamic_cast<RDGroupAreaPair*>(object.get());
    if (!pair)
        return nullptr;
    // The snapshot holds no definition, so the caller's is given to both the pair and its options
    // before loading.
    pair->setReportDefinition(definition);
    pair->m_options.setReportDefinition(definition);
    if (pair->loadSnapshot(archive, manager) != 0)
        return nullptr;
    // Until here the smart pointer owns the object, so every earlier return deletes it. Both
    // pointers refer to the same pair.
    object.release();
    return pair;
}

namespace {

// Maps each opening tag to the function that makes its class. Entries must stay in ascending tag
// order, which the assertion below checks at compile time; a new kind is added at its sorted
// place.
constexpr std::array<RecordKind<RDAreaPair>, 4> kAreaPairKinds = {{
    {RDReportAreaPair::OpeningTag, MakeRecordKind<RDAreaPair, RDReportAreaPair>},
    {RDPageAreaPair::OpeningTag, MakeRecordKind<RDAreaPair, RDPageAreaPair>},
    {RDDetailArea::OpeningTag, MakeRecordKind<RDAreaPair, RDDetailArea>},
    {RDGroupAreaPair::OpeningTag, MakeRecordKind<RDAreaPair, RDGroupAreaPair>},
}};
static_assert(IsRecordKindTableSorted(kAreaPairKinds));

} // namespace

// The result stays null unless the whole pair was read; a partly read one is deleted on return.
// The tag in the record header alone decides which class is made.
uint32_t readAreaPair(CSRecordArchive& archive, RDAreaPair*& pair)
{
    pair = nullptr;
    uint16_t tag = 0;
    uint32_t length = 0;
    if (uint32_t status = RecordFormat::readKindHeader(archive, tag, length))
        return status;
    std::unique_ptr<RDAreaPair> made;
    if (uint32_t status = MakeObjectOfRecordKind(kAreaPairKinds, tag, made))
        return status;
    if (uint32_t status = made->read(archive, length))
        return status;
    pair = made.release();
    return 0;
}

// The group's own fields are visited before those of the areas. Unset ones are skipped, but a
// field that fills two roles is visited twice, so a visitor must cope with repeats.
void RDGroupAreaPair::visitFieldReferences(RDFieldReferenceVisitor& visitor, bool includeSections) const
{
    RDFieldDefinitionInterface* fields[]
        = {m_options.getConditionField(), m_options.getGroupNameField(), m_options.getOrderFormulaField(),
            m_options.getCustomNameFormula(), m_options.getParentField(), m_options.getInstanceField()};
    for (RDFieldDefinitionInterface* field : fields) {
        if (field)
            visitor.visitField(field);
    }
    RDAreaPair::visitFieldReferences(visitor, includeSections);
}

// Visits the order formula only if the presence of an others group equals wantOthers. Calling once
// with true and once with false thus reaches a set formula exactly once, letting a caller treat
// the two sorts of groups in separate passes.
void RDGroupAreaPair::visitOrderFormula(RDFieldReferenceVisitor& visitor, bool wantOthers) const
{
    RDFieldDefinitionInterface* order = m_options.getOrderFormulaField();
    if (m_options.hasOthersGroup() == wantOthers && order)
        visitor.visitField(order);
}

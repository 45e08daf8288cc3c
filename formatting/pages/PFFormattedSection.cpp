/*
 * Holds the objects of one section on a formatted page and does for them what needs the section as
 * a whole: searching, hit-testing, drawing, repeating across horizontal pages and writing to an
 * encapsulated page. Values of the printed record come from a data context built on first demand
 * from the data binding, the group node path and the value snapshot; changing the binding or the
 * snapshot discards it. Writing takes two passes that must select the same objects:
 * registerSharedInstances fills the shared lists, then writeToArchive writes the records. Start
 * state, paths, section options and shared variables are counted, and the section gives up its
 * uses when it is destroyed.
 */
#include "formatting/pages/PFFormattedSection.h"

#include "data/parameters/DSReportParameters.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/objects/PFFormattedTextObject.h"
#include "formatting/pages/PFEncapsulatedPageImages.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFGroupNodePath.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "formatting/pages/PFViewStateParameters.h"
#include "formatting/pictures/PFFormattedPictureObject.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/subreport/PFFormattedSubReportObject.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextObject.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaState.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <memory>
#include <new>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace {

// Stands for the position after the last object. It is larger than any real index, so the loop in
// findText stops on it without a separate test.
constexpr int32_t PastTheEnd = 0x7FFFFFFF;
// The section's record context could not be moved to its record.
constexpr uint32_t RecordContextNotPositioned = 29765;
// Serves findText twice: as the highest object index it visits, and as the limit of a backward
// search through a whole object, where a match beginning at this position or later is not
// accepted.
constexpr uint32_t LastSearchedIndex = 65535;

// An object without a report object counts as neither, so it is drawn and can be hit.
bool isLineOrBox(const PFFormattedReportObjectBase& object)
{
    return object.reportObject && (object.reportObject->isLineObject() || object.reportObject->isBoxObject());
}

// What registering a page's objects asks of an object's class, asked once
// for each class: the casts would walk the class's tree for each object of
// every page. The classes it names derive from the object base alone, so
// a class known to be one is reached by a static cast.
struct RegisteredClass {
    bool graphic = false;
    // Says only that the object may go into the image list. The object is passed on through its
    // base pointer, so this flag leads to no static cast.
    bool imageSource = false;
    bool field = false;
    bool text = false;
    bool subreport = false;
};

const RegisteredClass& registeredClassOf(PFFormattedReportObjectBase& object)
{
    // One table for each thread needs no lock. The reference returned stays valid while the table
    // grows, because an unordered_map does not move its elements when it rehashes.
    thread_local std::unordered_map<std::type_index, RegisteredClass> known;
    // typeid sees the object's actual class, not the base it is passed as, so the casts below run
    // for the first object of each class and later ones find the answers stored.
    const auto [at, added] = known.try_emplace(std::type_index(typeid(object)));
    if (added) {
        RegisteredClass& facts = at->second;
        facts.graphic = dynamic_cast<PFFormattedGraphicObject*>(&object) != nullptr;
        facts.imageSource = dynamic_cast<PFPageImageSource*>(&object) != nullptr;
        facts.field = dynamic_cast<PFFormattedFieldObjectBase*>(&object) != nullptr;
        facts.text = dynamic_cast<PFFormattedTextObject*>(&object) != nullptr;
        facts.subreport = dynamic_cast<PFFormattedSubReportObject*>(&object) != nullptr;
    }
    return at->second;
}

} // namespace

PFFormattedSection::PFFormattedSection(RDSection* printed, uint16_t unprinted)
    : section(printed), notPrinted(unprinted)
{
}

PFFormattedSection::~PFFormattedSection()
{
    // The objects go first, while the section they point back to still has its options, paths and
    // context.
    m_objects.deleteAll();
    setSectionOptions(nullptr);
    setStartState(nullptr);
    releaseRecordState();
    for (SharedVariable& shared : m_sharedVariables) {
        if (shared.value)
            shared.value->release();
    }
}

void PFFormattedSection::setStartState(PFPageStartInfo* state)
{
    if (state == m_startState)
        return;
    if (state)
        state->addRef();
    PFPageStartInfo* old = m_startState;
    m_startState = state;
    if (old)
        old->release();
}

void PFFormattedSection::setDataBinding(const PFSectionDataBinding* binding)
{
    // Context, snapshot and both paths belong to the record of the old binding, so they go before
    // the new one is stored. Callers have to set the snapshot and the paths after the binding, or
    // they are lost here. Null leaves an empty binding, with which getDataContext fails and the
    // group path text stays empty.
    releaseRecordState();
    m_binding = binding ? *binding : PFSectionDataBinding{};
}

void PFFormattedSection::releaseRecordState()
{
    m_dataContext.reset();
    m_valueSnapshot.reset();
    setGroupNodePath(nullptr);
    setGroupPath(nullptr);
}

namespace {

// Takes the new use before releasing the old, so a path that is kept alive through the old one
// survives the exchange. Passing null only releases.
void swapCounted(PFGroupNodePath*& held, PFGroupNodePath* path)
{
    if (path == held)
        return;
    if (path)
        path->addRef();
    PFGroupNodePath* old = held;
    held = path;
    if (old)
        old->release();
}

// The condition field of the report's group numbered `group` (0 the
// outermost); none.
const RDFieldDefinitionInterface* groupConditionField(const RDReportDefinition* definition, int32_t group)
{
    // Checks the range here, so callers may pass a number read from a field or a section without
    // testing it first. A null definition also gives no field.
    if (!definition || group < 0 || group >= definition->getNGroups())
        return nullptr;
    const RDGroupAreaPair* pair = definition->getGroupAreaPair(group);
    return pair ? pair->getGroupOptions().getConditionField() : nullptr;
}

// Accepts a group name field of any group as well as a field that some group of the report is
// grouped on. Without a definition only the first kind can be recognised.
bool isReportGroupField(const RDReportDefinition* definition, const RDFieldDefinitionInterface* field)
{
    if (!field)
        return false;
    if (field->isGroupNameField())
        return true;
    for (int32_t g = 0; definition && g < definition->getNGroups(); ++g)
        if (groupConditionField(definition, g) == field)
            return true;
    return false;
}

} // namespace

void PFFormattedSection::setGroupNodePath(PFGroupNodePath* path)
{
    swapCounted(m_groupNodePath, path);
}

void PFFormattedSection::setGroupPath(PFGroupNodePath* path)
{
    // A section that is not printed takes no group path, but null still passes, so
    // releaseRecordState can clear the member in either case.
    if (notPrinted && path)
        return;
    swapCounted(m_groupPath, path);
}

namespace {

// Lends a subreport document a shared value for one call.
class LentSharedVariable {
public:
    // Remembers what the document was lent before, so that nested loans unwind in the right order.
    // The value may be null, when the section holds none for the subreport; the document then has
    // no loan for the time of the call. No use is taken, so the value has to outlive this object.
    LentSharedVariable(RDReportDocument& document, FLFormulaState* value)
        : m_document(document), m_previous(document.getLentSharedVariable())
    {
        m_document.setLentSharedVariable(value);
    }
    ~LentSharedVariable() { m_document.setLentSharedVariable(m_previous); }
    LentSharedVariable(const LentSharedVariable&) = delete;
    LentSharedVariable& operator=(const LentSharedVariable&) = delete;

private:
    RDReportDocument& m_document;
    FLFormulaState* m_previous;
};

} // namespace

// Builds the view state for opening a subreport from this section's record: the report's
// parameters are copied, the link values for this record are put into the subreport's set, and the
// result is handed over in state. On failure before the last step state stays null, and the copies
// are freed by their owners.
uint32_t PFFormattedSection::createSubreportViewState(RDSubreportObject& subreport, RDReportDocument& document,
    VSViewState*& state)
{
    state = nullptr;
    RDReportDocument* subDocument = subreport.getSubreportDocument();
    if (!subDocument)
        return ReportError(Status::NotSupported);
    // The context belongs to the section and is not freed here.
    PFFormattingDataContext* context = nullptr;
    if (const uint32_t status = getDataContext(context))
        return status;
    // Lent until the function returns, so the value is in place while the link parameters are
    // computed and the view state is made, and is withdrawn on the error returns too.
    const LentSharedVariable lent(*subDocument, getSharedVariable(subreport.getSubreportId()));
    std::unique_ptr<DSReportParameters> copy;
    if (const uint32_t status = CopyReportParameters(document, copy))
        return status;
    // The link values are worked out on a separate set and put back when complete. If the copy has
    // no set for the subreport's document, a new one is made for it.
    const DSDataSourceParameters* given = copy->find(subDocument);
    std::unique_ptr<DSDataSourceParameters> linked(given ? DSDataSourceParameters::makeCopy(*given)
                                                         : new (std::nothrow) DSDataSourceParameters(subDocument, nullptr));
    if (!linked)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = context->computeLinkParameters(subreport, *linked))
        return status;
    if (const uint32_t status = copy->replaceDataSourceParameters(*linked))
        return status;
    return MakeViewStateOver(std::move(copy), state);
}

void PFFormattedSection::setValueSnapshot(const PFValueSnapshot& snapshot)
{
    // The snapshot takes effect when getDataContext next builds a context. A context pointer
    // obtained earlier is invalid after this call.
    m_valueSnapshot = snapshot;
    // A context made before reads the values it had.
    m_dataContext.reset();
}

// Builds the context once and then hands out the same one, which the section owns. It is stored
// only after every step has succeeded, so a failure leaves none behind and the next call tries
// again from the start. The pointer is good until the binding or the snapshot is set again, or the
// record state is released.
uint32_t PFFormattedSection::getDataContext(PFFormattingDataContext*& context)
{
    context = m_dataContext.get();
    if (context)
        return 0;
    if (!m_binding.records)
        return ReportError(Status::NotSupported);
    std::unique_ptr<PFFormattingDataContext> made;
    if (const uint32_t status = m_binding.records->createDataContext(made))
        return status;
    if (!made)
        return ReportError(Status::MemoryFull);
    // The running totals go in before the move to the record and the snapshot after it, so the
    // snapshot's values are the last to be set and hold over what the move produced.
    if (m_groupNodePath && m_groupNodePath->holdsRunningTotals())
        made->setRunningTotals(*m_groupNodePath->getTotals()->getRunningTotals());
    if (const uint32_t status = made->moveToRecord(m_binding.position, nullptr, 0, 0))
        return ReportError(RecordContextNotPositioned, status);
    if (m_valueSnapshot)
        if (const uint32_t status = made->restoreValueSnapshot(*m_valueSnapshot))
            return ReportError(RecordContextNotPositioned, status);
    made->setFormatterWord(page ? page->formatterWord : 0);
    m_dataContext = std::move(made);
    context = m_dataContext.get();
    return 0;
}

uint32_t PFFormattedSection::getGroupPathText(uint16_t level, CString& text) const
{
    text = CString();
    if (!m_binding.records)
        return 0;
    // Asks by the binding's currentRecord, while getDataContext moves to its position. The two are
    // separate members and should not be exchanged.
    return m_binding.records->getGroupPathText(level, m_binding.currentRecord, text);
}

uint32_t PFFormattedSection::getChartDrillDownValue(uint16_t level, const DSGroupValueGrid* grid, uint32_t groupIndex,
    uint32_t valueIndex, PFGroupValueEntry& entry, bool& found) const
{
    // Clearing the outputs first means that a section without records answers success with found
    // false, so the status alone does not tell whether there is a value.
    entry = PFGroupValueEntry();
    found = false;
    if (!m_binding.records)
        return 0;
    return m_binding.records->getChartDrillDownValue(level, grid, groupIndex, valueIndex, m_binding.currentRecord,
        entry, found);
}

// Level 0 with an empty path means that there is nothing to drill into: no area pair, one that is
// not hidden, or no group area. Otherwise levels count from 1, so the outermost group, number 0,
// gives level 1. The level is already set when the path text is asked for, and a failure there
// leaves it set.
uint32_t PFFormattedSection::getDrillDownInfo(uint32_t& groupLevel, CString& groupPath) const
{
    groupLevel = 0;
    groupPath = CString();
    const RDAreaPair* pair = section ? section->getAreaPair() : nullptr;
    if (!pair || !pair->isHiddenOrDrillDownHidden())
        return 0;
    if (!isGroupArea())
        return 0;
    const uint16_t level = static_cast<uint16_t>(getGroupNumber() + 1);
    groupLevel = level;
    return getGroupPathText(level, groupPath);
}

// Finds the object that shows the section's group, the first match in the order added. A field
// object counts if it is a group name field of the section's own group; where the section has no
// group field of its own, any group name field will do. A text object counts if it embeds a name
// or condition field of any group, without regard to the section's own.
PFFormattedReportObjectBase* PFFormattedSection::findGroupFieldObject() const
{
    const RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    const RDFieldDefinitionInterface* ownGroupField
        = isGroupArea() ? groupConditionField(definition, getGroupNumber()) : nullptr;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        PFFormattedReportObjectBase* object = m_objects.object(i);
        if (const auto* fieldObject = dynamic_cast<const PFFormattedFieldObjectBase*>(object)) {
            const RDFieldDefinitionInterface* field = fieldObject->getField();
            if (!field || !field->isGroupNameField())
                continue;
            const RDFieldDefinitionInterface* named = groupConditionField(definition, field->getGroupNumberOfName());
            if (!ownGroupField || named == ownGroupField)
                return object;
            // A field object is settled by its field alone and does not go on to the text test
            // below.
            continue;
        }
        const auto* text = object && object->reportObject ? dynamic_cast<const RDTextObject*>(object->reportObject)
                                                          : nullptr;
        const RDTextDefinition* textDefinition = text ? text->getTextDefinition() : nullptr;
        for (int32_t p = 0; textDefinition && p < textDefinition->getParagraphCount(); ++p) {
            const RDParagraph* paragraph = textDefinition->getParagraph(p);
            for (int32_t e = 0; paragraph && e < paragraph->getElementCount(); ++e) {
                const auto* element = dynamic_cast<const RDFieldElement*>(paragraph->getElement(e));
                if (element && isReportGroupField(definition, element->getFieldDefinition()))
                    return object;
            }
        }
    }
    return nullptr;
}

// Keeps one entry for each key, replacing the value of a key already present. A null value is
// stored like any other, and getSharedVariable then answers the same as for an unknown key.
uint32_t PFFormattedSection::setSharedVariable(uint32_t key, FLFormulaState* value)
{
    for (SharedVariable& shared : m_sharedVariables) {
        if (shared.key != key)
            continue;
        if (shared.value == value)
            return 0;
        // Take the new use first: the old and the new may share a holder.
        if (value)
            value->addRef();
        FLFormulaState* old = shared.value;
        shared.value = value;
        if (old)
            old->release();
        return 0;
    }
    try {
        // The entry is added before the use is taken, so running out of memory leaves the value's
        // count as it was.
        m_sharedVariables.push_back({key, value});
    } catch (const std::bad_alloc&) {
        return ReportError(14594);
    }
    if (value)
        value->addRef();
    return 0;
}

FLFormulaState* PFFormattedSection::getSharedVariable(uint32_t key) const
{
    for (const SharedVariable& shared : m_sharedVariables) {
        if (shared.key == key)
            return shared.value;
    }
    return nullptr;
}

void PFFormattedSection::setSectionOptions(RDSectionOptionsInstance* options)
{
    if (options == m_sectionOptions)
        return;
    if (options)
        options->addUse();
    RDSectionOptionsInstance* old = m_sectionOptions;
    m_sectionOptions = options;
    if (old)
        old->releaseUse();
}

bool PFFormattedSection::isSuppressIfBlank() const
{
    return m_sectionOptions && m_sectionOptions->suppressBlankSection != 0;
}

bool PFFormattedSection::isUnderlay() const
{
    return section && m_sectionOptions && m_sectionOptions->underlaySection != 0;
}

uint32_t PFFormattedSection::getAreaKind() const
{
    // 0 stands for a section without a design section, and recordFlags treats it like the kinds it
    // does not name.
    return section ? section->getSectionCode().getKind() : 0;
}

uint16_t PFFormattedSection::getGroupNumber() const
{
    return section ? section->getSectionCode().getGroupIndex() : 0;
}

// Tests the mask kept in this section against the bit that the page assigns to the other section's
// area. Without a page there is no such bit, and the answer is false.
bool PFFormattedSection::wasAreaSuppressed(const RDSection& other) const
{
    if (!page)
        return false;
    const RDSectionCode& code = other.getSectionCode();
    const uint32_t bit = page->areaBit(code.getKind(), static_cast<uint16_t>(code.getGroupIndex()));
    return (suppressedAreas & bit) != 0;
}

// Looks at the objects of the design section, not at the formatted ones, so the answer does not
// depend on which have been added so far. Lines and boxes alone do not count as content.
bool PFFormattedSection::holdsContentObjects() const
{
    if (!section)
        return false;
    for (int32_t i = 0; i < section->getObjectCount(); ++i) {
        const RDReportObject* object = section->getObject(i);
        if (object && !object->isLineObject() && !object->isBoxObject())
            return true;
    }
    return false;
}

// The count is kept in a local because the object may be gone by the time it is returned. At 0 the
// caller must not use the section again.
uint32_t PFFormattedSection::release()
{
    const uint32_t count = --m_useCount;
    if (count == 0)
        delete this;
    return count;
}

bool PFFormattedSection::isFooter() const
{
    return section && !section->getSectionCode().isHeader();
}

uint32_t PFFormattedSection::addObject(PFFormattedReportObjectBase* object)
{
    // When the list cannot grow, the object is not in it and the section will not delete it.
    if (!m_objects.add(object))
        return ReportError(14594);
    // An object that already names a section keeps it, so indexOfObject and the drill-down calls
    // may go to another section than the one it is listed in.
    if (!object->formattedSection)
        object->formattedSection = this;
    // An object that goes on makes its section go on, except in a page footer. The flag is raised
    // here but not lowered when an object is removed.
    if (object->continuesOnNextPage && !(isPageArea() && isFooter()))
        continuesOnNextPage = 1;
    return 0;
}

void PFFormattedSection::removeObject(PFFormattedReportObjectBase* object)
{
    m_objects.remove(object, true);
}

// Answers 0 for an object that is not in the list as well as for the first one, so it suits
// ordering but cannot tell whether an object is present.
int32_t PFFormattedSection::indexOfObject(const PFFormattedReportObjectBase* object) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        if (m_objects.object(i) == object)
            return i;
    return 0;
}

// Compares design positions, so growth during formatting does not change which object is the
// neighbour. A candidate must end at or before the object's left edge and overlap it vertically.
// For an object from 2000 rightwards, candidates ending at 1500 and 1900 give the second; one
// ending at exactly 2000 would still count, but one whose bottom only touches the object's top
// would not.
const PFFormattedReportObjectBase* PFFormattedSection::findLeftNeighbour(
    const PFFormattedReportObjectBase& object) const
{
    if (!object.reportObject)
        return nullptr;
    const RECT design = object.reportObject->getBounds();
    const PFFormattedReportObjectBase* found = nullptr;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        const PFFormattedReportObjectBase* other = m_objects.object(i);
        if (other == &object || !other->reportObject || other->reportObject == object.reportObject)
            continue;
        const RECT beside = other->reportObject->getBounds();
        if (beside.right > design.left || beside.bottom <= design.top || beside.top >= design.bottom)
            continue;
        const RECT nearest = found ? found->reportObject->getBounds() : RECT{};
        // Several formatted instances of one report object have the same design bounds, so the one
        // reaching furthest right on the page is taken. Between different report objects that end
        // at the same place, the one added first stays.
        if (!found || beside.right > nearest.right
            || (other->reportObject == found->reportObject && other->x + other->width > found->x + found->width))
            found = other;
    }
    return found;
}

bool PFFormattedSection::isInVerticalBand(const RECT& band, int32_t, int32_t yOrigin) const
{
    const int32_t top = y + yOrigin;
    const int32_t bottom = top + height;
    const auto within = [&](int32_t value) { return value >= band.top && value <= band.bottom; };
    // The last test catches a section that covers the whole band with both ends outside. For a
    // band from 1000 to 2000, a section from 500 to 2500 has neither edge within it. Touching an
    // edge of the band counts as being in it.
    return within(top) || within(bottom) || (top <= band.top && bottom >= band.bottom);
}

// The width is at least the page width and grows for objects designed to fit the page that became
// wider in formatting. On a page of 10000, an object designed to end at 9900 with a border
// reaching 50 passes the test, and if its content now ends at 12000 the section becomes 12000
// wide. One designed to end at 10200 is passed over.
void PFFormattedSection::computeWidth(int32_t pageWidth)
{
    int32_t widest = pageWidth;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        const PFFormattedReportObjectBase& object = *m_objects.object(i);
        const RECT content = object.getContentRect();
        const int32_t reach = content.right - object.getBounds().right;
        int32_t designRight = object.x + object.width;
        if (object.reportObject)
            designRight = object.reportObject->getTopLeft().x + object.reportObject->getWidth();
        if (designRight + reach <= pageWidth)
            widest = std::max<int32_t>(widest, content.right);
    }
    width = widest;
}

PFFormattedReportObjectBase* PFFormattedSection::hitTestObject(POINT point) const
{
    // Runs from the last object to the first, the reverse of the order in draw, so where objects
    // overlap the one drawn on top is found. Lines and boxes do not take the hit.
    for (int32_t i = m_objects.getSize() - 1; i >= 0; --i) {
        PFFormattedReportObjectBase* object = m_objects.object(i);
        if (!isLineOrBox(*object) && object->hitTest(point))
            return object;
    }
    return nullptr;
}

int32_t PFFormattedSection::stepInReadingOrder(int32_t index, uint16_t forward) const
{
    // The neighbour of `index` in reading order among all objects; an index
    // outside the list stands before the first (forward) or after the last.
    const int32_t count = m_objects.getSize();
    const PFFormattedReportObjectBase* from = index >= 0 && index < count ? m_objects.object(index) : nullptr;
    int32_t best = -1;
    for (int32_t i = 0; i < count; ++i) {
        const PFFormattedReportObjectBase* candidate = m_objects.object(i);
        if (forward) {
            // This also drops the starting object itself, which is not before itself. Among what
            // remains the earliest is kept: with y values 200, 0 and 100 at indexes 0, 1 and 2,
            // going forward from index 1 gives 2, and from 2 gives 0.
            if (from && !from->isBefore(*candidate))
                continue;
            if (best < 0 || candidate->isBefore(*m_objects.object(best)))
                best = i;
        } else {
            if (from && !candidate->isBefore(*from))
                continue;
            if (best < 0 || m_objects.object(best)->isBefore(*candidate))
                best = i;
        }
    }
    if (best >= 0)
        return best;
    return forward ? PastTheEnd : -1;
}

bool PFFormattedSection::searchBackward(PFFormattedReportObjectBase& object, const CString& request, uint32_t limit,
    uint32_t& found) const
{
    // Every match that begins before the limit, from the object's start;
    // the last of them is the answer.
    bool any = false;
    uint32_t position = 0;
    for (;;) {
        uint32_t at = position;
        // With a request of three characters, matches at 0, 3 and 6 and a limit of 6, found
        // becomes 0, then 3, and the match at 6 ends the loop. When there is no match before the
        // limit, found keeps the caller's value.
        if (!object.findText(request, at, 0, 0, 0) || at >= limit)
            break;
        any = true;
        found = at;
        // A grid is asked once, and its first answer before the limit is taken.
        if (object.isGridObject())
            break;
        // The search goes on behind the match, so overlapping matches are not seen. At least one
        // position is skipped, or an empty request could match at the same place for ever.
        position = at + static_cast<uint32_t>(std::max(request.GetLength(), 1));
    }
    return any;
}

// A negative objectIndex starts a fresh search; any other is the object to look in first. Objects
// are visited in reading order, not in the order of the list.
bool PFFormattedSection::findText(const CString& request, int32_t& objectIndex, uint32_t& found, uint16_t forward)
{
    const int32_t count = m_objects.getSize();
    bool first = true;
    uint32_t limit = found;
    int32_t current = objectIndex;
    if (current < 0) {
        // A fresh search: from the first (forward) or last object in
        // reading order, the whole of it.
        current = stepInReadingOrder(forward ? -1 : count, forward);
        found = 0;
        limit = LastSearchedIndex;
    }
    while (current >= 0 && current < count && current <= static_cast<int32_t>(LastSearchedIndex)) {
        PFFormattedReportObjectBase& object = *m_objects.object(current);
        // Worked out before the search because it is needed both ways: as the index handed back on
        // a match and as the object to try next.
        const int32_t next = stepInReadingOrder(current, forward);
        bool matched = false;
        if (forward) {
            // The caller's position applies to the first object only; the ones after it are
            // searched whole, from 0 forward or from the limit of 65535 backward.
            uint32_t at = first ? found : 0;
            matched = object.findText(request, at, 1, 0, 0);
            if (matched)
                found = at;
        } else {
            matched = searchBackward(object, request, first ? limit : LastSearchedIndex, found);
        }
        if (matched) {
            objectIndex = next;
            return true;
        }
        first = false;
        current = next;
    }
    // PastTheEnd makes another forward call fail at once, while -1 makes the next call a fresh
    // search.
    objectIndex = forward ? PastTheEnd : -1;
    return false;
}

int32_t PFFormattedSection::repeatObjectsOnHorizontalPages(int32_t copies, int32_t pageWidth)
{
    int32_t made = 0;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        PFFormattedReportObjectBase* source = m_objects.object(i);
        // Copies made by an earlier call carry the repeat mark and are not copied again.
        if (source->isHorizontalRepeat() || !source->repeatsOnHorizontalPages())
            continue;
        int32_t insertAt = i + 1;
        for (int32_t k = 1; k <= copies; ++k) {
            PFFormattedReportObjectBase* copy = source->clone();
            if (!copy)
                break;
            // With pages 10000 wide, an object at 500 and two copies, the copies stand at 10500
            // and 20500. The clone brings the content rectangle of its source along, so it has to
            // be computed again for hit-testing.
            copy->x = source->x + k * pageWidth;
            copy->computeContentRect();
            copy->setHorizontalRepeat(1);
            if (!m_objects.insertAt(copy, insertAt)) {
                // The list did not take the copy, so it is freed here. The objects after this one
                // are still tried.
                delete copy;
                break;
            }
            ++insertAt;
            ++made;
        }
        // Passes over the copies just inserted. For a source at index 3 with two copies insertAt
        // ends as 6, i becomes 5, and the loop goes on with 6.
        i = insertAt - 1;
    }
    return made;
}

void PFFormattedSection::setHorizontalPageNumbers(int32_t pageWidth, uint32_t pageCount, uint32_t value)
{
    // Guards the division below. With pages 10000 wide, an object at 500 is on page 1 and one at
    // 10500 on page 2.
    if (pageWidth <= 0)
        return;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        PFFormattedReportObjectBase& object = *m_objects.object(i);
        object.setHorizontalPageNumber(static_cast<uint32_t>(object.x / pageWidth + 1), pageCount, value);
    }
}

uint32_t PFFormattedSection::draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
    uint16_t throughImage)
{
    const int32_t originX = xOrigin + x;
    const int32_t originY = yOrigin + y;
    CDC* dc = port.getDC();
    int32_t saved = 0;
    if (dc) {
        saved = port.saveState();
        RECT clip = port.mapRect(RECT{originX, originY, originX + width, originY + height}, true);
        // A clip rectangle leaves out its right and bottom edges, so one unit is added to keep the
        // section's last column and row.
        dc->IntersectClipRect(clip.left, clip.top, clip.right + 1, clip.bottom + 1);
    }
    uint32_t status = 0;
    for (int32_t i = 0; i < m_objects.getSize() && status == 0; ++i) {
        PFFormattedReportObjectBase& object = *m_objects.object(i);
        // An object that starts at or beyond the section's width would be clipped away whole.
        // Lines and boxes are not drawn here.
        if (object.x >= width || isLineOrBox(object))
            continue;
        std::unique_ptr<RDAdornmentTypeInstance> kept;
        if (object.getBorder()) {
            // Drawing may change the border and the object's y, so both are kept and put back,
            // even when drawing failed. The values are assigned into the same border instance,
            // because others may hold it and the object's use of it must not change.
            kept.reset(new (std::nothrow) RDAdornmentTypeInstance(*object.getBorder()));
            if (!kept) {
                status = ReportError(14594);
                break;
            }
        }
        const int32_t keptY = object.y;
        status = object.drawWithBorder(port, band, originX, originY, throughImage);
        object.y = keptY;
        if (kept)
            object.getBorder()->assignValues(*kept);
    }
    port.restoreState(saved);
    return status;
}

// The low bits name the area and its side on a main page; 0x40 is used for everything else, and
// 0x80 is added for an underlaid section. A header of kind 2 that is underlaid gives 0x04 with
// 0x80, that is 0x84. Registration and writing both test the bits 0x03 to decide on a totaller
// node, so a change here affects both.
uint8_t PFFormattedSection::recordFlags(bool mainPage) const
{
    uint8_t flags = 0x40;
    if (mainPage) {
        const bool header = !isFooter();
        switch (getAreaKind()) {
        case 3:
            // A marked header gets 0x40 in place of 0x01 and so has no totaller node.
            flags = header ? (formatterMark ? 0x40 : 0x01) : 0x02;
            break;
        case 2:
            flags = header ? 0x04 : 0x08;
            break;
        case 1:
            flags = header ? 0x10 : 0x20;
            break;
        default:
            flags = 0x40;
        }
    }
    if (isUnderlay())
        flags |= 0x80;
    return flags;
}

// In a report with three groups, the section of group number 1 gives 2 and a details section gives
// 4; the others give 0.
uint16_t PFFormattedSection::getGroupLevel(uint16_t groupCount) const
{
    if (isGroupArea())
        return static_cast<uint16_t>(getGroupNumber() + 1);
    if (isDetailsArea())
        return static_cast<uint16_t>(groupCount + 1);
    return 0;
}

// Both passes use this test, so that an object written to the page has had its shared instances
// registered. If marked objects are asked for but no isMarked is given, nothing is written. Hidden
// fields pass when the settings include them; an object without width or height does not.
bool PFFormattedSection::isWrittenToPage(const PFFormattedReportObjectBase& object,
    const PFSectionWriteSettings& settings)
{
    if (settings.markedObjectsOnly && !(settings.isMarked && settings.isMarked(object.reportObject)))
        return false;
    if (object.width < 1 || object.height < 1)
        return false;
    return object.isVisible() || (settings.hiddenFieldsIncluded && object.isFieldObject());
}

// Has to run before writeToArchive, which writes records that refer to the lists filled here. It
// changes the objects as well: a picture is given its image index.
void PFFormattedSection::registerSharedInstances(PFEncapsulatedPageLists& lists,
    const PFSectionWriteSettings& settings, uint16_t levelCount, const RDReportDefinition* definition)
{
    if (notPrinted)
        return;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        PFFormattedReportObjectBase& object = *m_objects.object(i);
        // A placeholder refers to nothing shared.
        if (!isWrittenToPage(object, settings) || (settings.allowPlaceholders && object.canBePlaceholder()))
            continue;
        lists.addDrawingObject(object.reportObject);
        registerDefinitionFonts(lists, object.reportObject);
        const RegisteredClass& kind = registeredClassOf(object);
        if (auto* picture = kind.graphic ? static_cast<PFFormattedGraphicObject*>(&object) : nullptr;
            picture && picture->isImageObject()) {
            // A picture's record carries its image index.
            lists.addImageObject(definition, picture);
            picture->setImageIndex(static_cast<uint32_t>(lists.getImageObjectIndex(definition, picture)));
        } else if (kind.imageSource) {
            lists.addImageObject(definition, &object);
        }
        lists.addObjectFormat(object.getObjectFormat());
        lists.addAdornment(object.getBorder());
        if (kind.field)
            static_cast<PFFormattedFieldObjectBase&>(object).registerSharedInstances();
        else if (kind.text)
            static_cast<PFFormattedTextObject&>(object).registerSharedInstances();
        else if (kind.subreport)
            static_cast<PFFormattedSubReportObject&>(object).registerSharedInstances(lists, settings);
        else
            object.registerPageInstances();
    }
    // The section and its options are registered even when none of its objects is written, because
    // writeToArchive still writes the section's own record.
    lists.addSection(section);
    lists.addSectionOptions(m_sectionOptions);
    const uint8_t flags = recordFlags(true);
    // Matches the cases in which the main page's section record carries a totaller node index: the
    // group edges and the details.
    if (settings.mainPage && ((flags & 0x03) != 0 || isDetailsArea())) {
        // The group levels down to the section's own: the keys of its
        // group node path, or, for a section placed without one, the
        // record the section shows at each level.
        EPTotallerNodeID node;
        node.section = this;
        const uint16_t level = isDetailsArea() ? levelCount : static_cast<uint16_t>(getGroupNumber() + 1);
        const GroupPath* keys = m_groupNodePath ? &m_groupNodePath->getPath() : nullptr;
        // Path entries count from 1. A details section with two group levels takes entries 1 and
        // 2; without a path it gets its record number twice.
        for (uint16_t g = 0; g < level; ++g)
            node.path.push_back(static_cast<int32_t>(keys ? keys->getEntry(static_cast<uint16_t>(g + 1))
                                                          : getRecordNumber()));
        lists.addTotallerNode(std::move(node));
    }
}

void PFFormattedSection::registerDefinitionFonts(PFEncapsulatedPageLists& lists, const RDReportObject* object)
{
    const auto* text = dynamic_cast<const RDTextObject*>(object);
    // Text with embedded fields is left out, and so are tag elements below; for any other kind of
    // object the definition is null and the loop does not run.
    const RDTextDefinition* definition = text && !text->hasEmbeddedFields() ? text->getTextDefinition() : nullptr;
    for (int32_t p = 0; definition && p < definition->getParagraphCount(); ++p) {
        const RDParagraph* paragraph = definition->getParagraph(p);
        for (int32_t e = 0; paragraph && e < paragraph->getElementCount(); ++e)
            if (!paragraph->getElement(e)->isTagElement())
                lists.addFontColour(&paragraph->getElement(e)->getFontColour());
    }
}

// Writes the section's record, then the records of its objects, then an end record. The first
// failing step stops all later ones and its status is returned, so what is in the archive by then
// is incomplete and the page cannot be used.
uint32_t PFFormattedSection::writeToArchive(CSRecordArchive& archive, const PFSectionWriteSettings& settings,
    uint16_t groupCount)
{
    constexpr uint16_t SectionRecord = 46;
    constexpr uint16_t SectionEndRecord = 47;
    constexpr uint16_t PageRecordVersion = 0x550;
    if (notPrinted)
        return 0;
    const uint32_t background = m_sectionOptions ? m_sectionOptions->backColour : RDSectionOptionsInstance::NoColour;
    const uint8_t flags = recordFlags(settings.mainPage);
    const bool groupEdge = (flags & 0x03) != 0;
    const bool details = isDetailsArea();
    uint32_t status = archive.beginRecord(SectionRecord, PageRecordVersion, 2);
    if (!status)
        status = archive.writePackedRect(x, y, width, height);
    if (!status)
        status = archive.writeDword(background);
    if (!status)
        status = archive.writeByte(flags);
    // The node index has two possible places: here for a group edge, which the flags announce, or
    // after the details byte below. Fields appear in the order a reader expects, so they must not
    // be moved.
    if (!status && groupEdge)
        status = archive.writePackedWord(settings.totallerNodeIndex);
    if (!status)
        status = archive.writePackedWord(settings.sectionIndex);
    if (!status)
        status = archive.writePackedWord(settings.sectionOptionsIndex);
    if (!status)
        status = archive.writePackedWord(static_cast<uint32_t>(getGroupLevel(groupCount)));
    if (!status)
        status = archive.writeByte(details ? 1 : 0);
    if (!status && details)
        status = archive.writePackedWord(settings.totallerNodeIndex);
    // The section's record is closed before its objects are written, so they follow it as records
    // of their own and are not nested in it.
    if (!status)
        status = archive.endRecord();
    for (int32_t i = 0; i < m_objects.getSize() && !status; ++i) {
        PFFormattedReportObjectBase& object = *m_objects.object(i);
        if (!isWrittenToPage(object, settings))
            continue;
        // A placeholder carries just bounds and a name, which is why registration skipped it under
        // the same condition. Without a report object the name is empty.
        if (settings.allowPlaceholders && object.canBePlaceholder()) {
            CString name;
            if (object.reportObject)
                name = CString(object.reportObject->getName());
            status = WritePlaceholderRecord(archive, object.getBounds(), name);
        } else {
            status = object.writeToArchive(archive, 0, 0);
        }
    }
    // Written for a section without objects too, so each section record has its end unless an
    // error came first.
    if (!status)
        status = archive.beginRecord(SectionEndRecord, PageRecordVersion, 0);
    if (!status)
        status = archive.endRecord();
    return status;
}

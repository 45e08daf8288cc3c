/*
 * Implements a report section: an owned list of objects in z-order, a second list of them sorted
 * by left edge, an optional vertical ruler, and a height and options whose design values can be
 * overlaid by instance values. Objects are added and taken out through insertObjectAt and
 * removeObject, which update both lists. Storing writes an opening record, then code, options,
 * objects, ruler and a closing record; reading follows the same order, after
 * createSectionFromRecord has chosen the class by tag. The section kinds come from two macros and
 * differ in tag, table row and constructor arguments.
 */
#include "report/sections/RDSection.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/RecordKindTable.h"
#include "foundation/strings/CSString.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDConnection.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/sections/RDGuideline.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSectionKindTable.h"
#include "report/objects/RDXmlTag.h"
#include "report/records/RecordFormat.h"
#include "typelib/Lumora/Section.h"

#include <algorithm>
#include <array>
#include <new>

IMPLEMENT_SERIAL(RDSection, RDNamedObjectWithProxy, 0)
IMPLEMENT_SERIAL(RDReportHeaderSection, RDSection, 0)
IMPLEMENT_SERIAL(RDReportFooterSection, RDSection, 0)
IMPLEMENT_SERIAL(RDPageHeaderSection, RDSection, 0)
IMPLEMENT_SERIAL(RDPageFooterSection, RDSection, 0)
IMPLEMENT_SERIAL(RDDetailSection, RDSection, 0)
IMPLEMENT_SERIAL(RDGroupHeaderSection, RDSection, 0)
IMPLEMENT_SERIAL(RDGroupFooterSection, RDSection, 0)

namespace {

// These checks tie the rows of the kind table to the class tags at build time. Row 0 has a second
// use: kindOfTag falls back to it for an unknown tag, so its reference is valid for every input.
static_assert(kRDSectionKinds[0].openingTag == RDReportHeaderSection::OpeningTag);
static_assert(kRDSectionKinds[1].openingTag == RDReportFooterSection::OpeningTag);
static_assert(kRDSectionKinds[2].openingTag == RDPageHeaderSection::OpeningTag);
static_assert(kRDSectionKinds[3].openingTag == RDPageFooterSection::OpeningTag);
static_assert(kRDSectionKinds[4].openingTag == RDDetailSection::OpeningTag);
static_assert(kRDSectionKinds[5].openingTag == RDGroupHeaderSection::OpeningTag);
static_assert(kRDSectionKinds[6].openingTag == RDGroupFooterSection::OpeningTag);

const RDSectionKind& kindOfTag(uint16_t tag)
{
    const RDSectionKind* kind = FindSectionKindByTag(tag);
    return kind ? *kind : kRDSectionKinds[0];
}

RDSectionCode codeFor(uint16_t tag, uint16_t number, uint16_t groupIndex)
{
    // Area kind and header flag come from the tag's row. The group index is 0 for the kinds that
    // are not group sections.
    const RDSectionKind& kind = kindOfTag(tag);
    return RDSectionCode(RDAreaCode(kind.pairKind, groupIndex, kind.header), number);
}

int16_t areaReadOnly(const RDArea* area)
{
    return area ? area->getAreaOptions().readOnly : 0;
}

RDGuideline* baselineGuideline(const RDReportObject& object)
{
    const RDGuidelineConnectionList& connections = object.getConnections();
    // The first connection with vertical attachment 3 decides. An object without one gives null,
    // which shiftObjectsBelow uses as its test for baseline attachment.
    for (int32_t i = 0; i < connections.getSize(); ++i) {
        RDGuidelineConnection* connection = connections.connection(i);
        if (connection->getVerticalAttachment() == 3)
            return connection->getGuideline();
    }
    return nullptr;
}

} // namespace

// For a section whose contents are read afterwards. Both constructors allocate the XML tag, so the
// storing and reading code uses it without a null test.
RDSection::RDSection() : m_xmlTag(new RDXmlTag) {}

// A new section starts 600 high for the page and report kinds and 220 for the others. Its
// read-only option is taken from the area at construction, or is 0 without an area.
RDSection::RDSection(const RDSectionCode& code, RDArea* area)
    : m_code(code), m_area(area),
      m_height(code.getKind() == RDAreaPairCode::PageKind || code.getKind() == RDAreaPairCode::ReportKind ? 600 : 220),
      m_options(code.getKind(), code.getHeader(), 1, areaReadOnly(area)), m_xmlTag(new RDXmlTag)
{
    (void)getName();
}

RDSection::~RDSection()
{
    // Dependants are told first, while the objects and the ruler still exist. The two secondary
    // lists are then emptied without deleting, since the loop over m_objects is what frees the
    // objects.
    notifyDependents(2, nullptr);
    m_drawingObjectRefs.setSize(0);
    m_objectsByLeft.setSize(0);
    deleteRuler();
    while (!m_objects.isEmpty()) {
        int32_t last = m_objects.getSize() - 1;
        RDReportObject* object = m_objects.object(last);
        m_objects.removeAt(last);
        delete object;
    }
    delete m_xmlTag;
}

CSDoc* RDSection::getDocument() const
{
    // The way up is section, area, area pair, report definition, document; a missing link gives
    // null.
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->getDocument() : nullptr;
}

namespace {

// constinit makes the slot ready before dynamic initialisation begins, so a maker can be
// registered from another file's static initialiser.
constinit ProxyMakerSlot<RDSection::ProxyMaker> sectionProxyMaker;

} // namespace

RDSection::ProxyMaker RDSection::setProxyMaker(ProxyMaker maker)
{
    return sectionProxyMaker.set(maker);
}

bool RDSection::getCoClassID(CLSID& clsid) const
{
    clsid = CLSID_Section;
    return true;
}

CSProxy* RDSection::createProxy()
{
    return sectionProxyMaker.make(this);
}

void RDSection::getBaseName(CSString& baseName) const
{
    // The lookup goes by area kind and header flag, so the name follows m_code and not the class;
    // a combination without a row gets the plain fallback.
    const RDSectionKind* kind = FindSectionKindByCode(m_code.getKind(), m_code.getHeader());
    baseName = kind ? kind->baseName : u"Section";
}

RDAreaPair* RDSection::getAreaPair() const
{
    return m_area ? m_area->getOwner() : nullptr;
}

RDReportDefinition* RDSection::getReportDefinition() const
{
    RDAreaPair* pair = getAreaPair();
    return pair ? pair->getReportDefinition() : nullptr;
}

RDSection* RDSection::createSibling(uint16_t)
{
    return nullptr;
}

int32_t RDSection::getHeight() const
{
    // An instance height wins in every state until clearInstanceValues puts NotSet back. With a
    // design height of 600, setHeight(900) in the instance state gives 900 here, and 600 again
    // after leaveInstanceMode.
    return m_instanceHeight != NotSet ? static_cast<int32_t>(m_instanceHeight) : m_height;
}

void RDSection::setHeight(int32_t height)
{
    // The state chooses the target, not the presence of an instance height. In the frozen state a
    // new height goes to the design value, while getHeight goes on answering an instance height
    // that is set.
    if (m_state == InstanceState)
        m_instanceHeight = static_cast<uint32_t>(height);
    else
        m_height = height;
}

const RDSectionOptions& RDSection::getSectionOptions() const
{
    return m_instanceOptions ? *m_instanceOptions : m_options;
}

uint32_t RDSection::setSectionOptions(const RDSectionOptions& options)
{
    if (m_state != InstanceState) {
        m_options = options;
        return 0;
    }
    // The first change in the instance state makes a separate copy and later ones overwrite it, so
    // the design options stay as they were. If the copy cannot be made, the design options remain
    // in effect.
    if (m_instanceOptions) {
        *m_instanceOptions = options;
        return 0;
    }
    m_instanceOptions.reset(new (std::nothrow) RDSectionOptions(options, true));
    return m_instanceOptions ? 0 : ReportError(Status::MemoryFull);
}

namespace {

// Both ends belong to the accepted range. An id outside it is ignored on setting and gives null on
// reading.
constexpr int32_t FirstSectionFormulaId = RDSectionOptions::PrintedFormula;
constexpr int32_t LastSectionFormulaId = RDSectionOptions::BackColourFormula;

} // namespace

void RDSection::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    if (id < FirstSectionFormulaId || id > LastSectionFormulaId)
        return;
    // The target depends on whether an instance copy exists, not on the state: in the instance
    // state, before setSectionOptions has made a copy, the formula goes into the design options.
    RDSectionOptions& options = m_instanceOptions ? *m_instanceOptions : m_options;
    options.setConditionFormula(formula, id);
}

RDFieldDefinitionInterface* RDSection::getConditionFormula(int32_t id) const
{
    if (id < FirstSectionFormulaId || id > LastSectionFormulaId)
        return nullptr;
    return getSectionOptions().getConditionFormula(id);
}

bool RDSection::hasSuppressFormula() const
{
    // The area's formula counts for the section too. The section's own is looked up in the design
    // options, so one held by the instance copy alone is not seen.
    if (m_area && m_area->getAreaOptions().getConditionFormula(RDSectionOptions::PrintedFormula))
        return true;
    return m_options.getConditionFormula(RDSectionOptions::PrintedFormula) != nullptr;
}

void RDSection::clearInstanceValues()
{
    // Without these, getHeight and getSectionOptions answer the design values again.
    m_instanceOptions.reset();
    m_instanceHeight = NotSet;
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        m_objects.object(i)->clearInstanceValues();
}

void RDSection::enterInstanceMode()
{
    // Values left from an earlier instance, frozen ones included, go first, so the section starts
    // from its design.
    clearInstanceValues();
    m_state = InstanceState;
}

void RDSection::leaveInstanceMode()
{
    m_state = DesignState;
    clearInstanceValues();
}

void RDSection::freezeInstanceValues()
{
    // The instance values are kept and still answered; what changes is that later height and
    // option changes go to the design values.
    m_state = FrozenState;
}

RDReportObject* RDSection::getObject(int32_t index) const
{
    if (index < 0 || index >= m_objects.getSize())
        return nullptr;
    return m_objects.object(index);
}

int32_t RDSection::addObject(RDReportObject* object)
{
    return insertObjectAt(object, -1);
}

int32_t RDSection::insertObjectAt(RDReportObject* object, int32_t index)
{
    if (!object)
        return 0;
    // The section is set before the insertion and stays set if that fails. With a result of 1 the
    // section owns the object; with 0 the caller still does.
    object->setSection(this);
    // An index equal to the size is let through, which moveObjectInZOrder needs for a move to the
    // end. Other values out of range become -1, which appends.
    if (index < 0 || index > m_objects.getSize())
        index = -1;
    if (!m_objects.insertAt(object, index))
        return 0;
    insertByLeft(object);
    return 1;
}

int32_t RDSection::removeObject(RDReportObject* object)
{
    // The false keeps the object alive, so after a result of 1 it belongs to the caller. An object
    // the section does not hold changes neither list.
    if (m_objects.remove(object, false) < 0)
        return 0;
    m_objectsByLeft.remove(object, false);
    return 1;
}

int32_t RDSection::deleteObject(RDReportObject* object)
{
    // The answer is 0 both for a deleted object and for one not in the section, and
    // deleteChartObjects takes 0 as success. Removal comes before the delete so that neither list
    // points at a dead object.
    if (!removeObject(object))
        return 0;
    // Pictures and sub-documents kept outside the object go with it; its
    // destructor tells the dependants (hint 2) that it goes.
    static_cast<void>(object->deleteExternalData());
    delete object;
    return 0;
}

int32_t RDSection::getReportObjectIndex(const RDReportObject* object) const
{
    return m_objects.find(object);
}

void RDSection::insertByLeft(RDReportObject* object)
{
    // Binary search on the left edge; an object goes after every object
    // with the same edge, so equal edges keep their insertion order.
    int32_t left = object->getTopLeft().x;
    // With left edges 100, 200, 200, 300 and a new 200, probe 2 matches and low becomes 3; probe 3
    // holds 300 and high becomes 3; the object goes in at 3. An empty list gives 0. The search
    // relies on a sorted list, so an object whose left edge changes has to go through
    // repositionObject.
    int32_t low = 0;
    int32_t high = m_objectsByLeft.getSize();
    int32_t probe = high / 2;
    while (low < high) {
        if (left >= m_objectsByLeft.object(probe)->getTopLeft().x)
            low = probe + 1;
        else
            high = probe;
        probe = (low + high) / 2;
    }
    m_objectsByLeft.insertAt(object, probe);
}

RDReportObject* RDSection::getObjectByLeftOrder(int32_t index)
{
    // The order is built on demand: serializeBase fills m_objects alone, so after a legacy load
    // this list is still empty and is made here.
    if (m_objectsByLeft.isEmpty())
        rebuildLeftOrder();
    if (index < 0 || index >= m_objectsByLeft.getSize())
        return nullptr;
    return m_objectsByLeft.object(index);
}

void RDSection::rebuildLeftOrder()
{
    // The entries are dropped, not deleted. Among equal edges the rebuilt list follows z-order.
    m_objectsByLeft.setSize(0);
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        insertByLeft(m_objects.object(i));
}

int32_t RDSection::repositionObject(RDReportObject* object)
{
    if (m_objectsByLeft.isEmpty())
        rebuildLeftOrder();
    if (!object)
        return 0;
    if (object->isFieldObjectInCrossTab() || object->isTextObjectInCrossTab() || object->isInGridSectionHeading()
        || object->isOlapGridSectionHeadingObject())
        return 1;
    // Taken out by pointer, because once the object has moved its old place no longer fits its new
    // edge, and a search by edge could miss it.
    if (m_objectsByLeft.remove(object, false) < 0)
        return 0;
    // insertByLeft reports nothing, so growth of the list is the sign that the object went back
    // in.
    int32_t before = m_objectsByLeft.getSize();
    insertByLeft(object);
    return m_objectsByLeft.getSize() > before ? 1 : 0;
}

namespace {

// Lines, boxes and every other object are the three types of z-order moves.
int32_t zOrderType(const RDReportObject& object)
{
    if (object.isLineObject())
        return 1;
    if (object.isBoxObject())
        return 2;
    return 0;
}

} // namespace

int32_t RDSection::findIndexOfSameType(const RDReportObject* object, int32_t step) const
{
    int32_t index = getReportObjectIndex(object);
    if (index < 0)
        return -1;
    int32_t type = zOrderType(*object);
    // Starts at the neighbour and passes over other types: in text, line, box, text, the next of
    // the first text is index 3.
    for (int32_t i = index + step; i >= 0 && i < m_objects.getSize(); i += step) {
        if (zOrderType(*m_objects.object(i)) == type)
            return i;
    }
    return -1;
}

int32_t RDSection::getNextIndexOfSameType(const RDReportObject* object) const
{
    return findIndexOfSameType(object, 1);
}

int32_t RDSection::getPreviousIndexOfSameType(const RDReportObject* object) const
{
    return findIndexOfSameType(object, -1);
}

int32_t RDSection::moveObjectInZOrder(RDReportObject* object, int32_t mode)
{
    int32_t target = 0;
    // Modes 0 and 2 move past the next or previous object of the same type, 1 and 3 to the end or
    // start of the whole list; other values leave the object where it is.
    switch (mode) {
    case 0:
        target = getNextIndexOfSameType(object);
        break;
    case 1:
        target = m_objects.getSize() - 1;
        break;
    case 2:
        target = getPreviousIndexOfSameType(object);
        break;
    case 3:
        target = 0;
        break;
    default:
        target = getReportObjectIndex(object);
        break;
    }
    // -1 means there is no place to move to. An object that is not in the section is not moved,
    // although modes 1 and 3 still answer their target.
    if (target < 0 || target >= m_objects.getSize() || getReportObjectIndex(object) < 0)
        return target < 0 ? -1 : target;
    // The target is also the final index: moving A from 0 to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D. For the last place it equals the size of the shortened list.
    removeObject(object);
    insertObjectAt(object, target);
    return target;
}

uint32_t RDSection::deleteChartObjects()
{
    // Backwards, because a deletion shifts the objects behind it, and those have been visited
    // already.
    for (int32_t i = m_objects.getSize() - 1; i >= 0; --i) {
        RDReportObject* object = m_objects.object(i);
        if (object->isChartObject()) {
            if (uint32_t status = deleteObject(object))
                return status;
        }
    }
    return 0;
}

int32_t RDSection::getChartIndex(const RDReportObject* object) const
{
    // Counts the charts in front of the object, so in chart, text, chart the last one gets 1. An
    // object that is not in the list gets 0, the same as the first chart.
    int32_t charts = 0;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        const RDReportObject* candidate = m_objects.object(i);
        if (candidate == object)
            return charts;
        if (candidate->isChartObject())
            ++charts;
    }
    return 0;
}

bool RDSection::collectBoxObjects(CSObArray& list) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        // A failed add ends the search and leaves the boxes found so far in `list`.
        if (m_objects.object(i)->isBoxObject() && !list.add(m_objects.object(i)))
            return false;
    }
    return true;
}

bool RDSection::collectLineObjects(CSObArray& list) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        if (m_objects.object(i)->isLineObject() && !list.add(m_objects.object(i)))
            return false;
    }
    return true;
}

int32_t RDSection::addDrawingObjectRef(RDReportObject* object)
{
    return m_drawingObjectRefs.add(object) ? 1 : 0;
}

int32_t RDSection::removeDrawingObjectRef(RDReportObject* object)
{
    // The answer is 1 whether or not the object was listed.
    m_drawingObjectRefs.remove(object, false);
    return 1;
}

bool RDSection::copyDrawingObjectRefs(CSObArray& list) const
{
    return list.copy(m_drawingObjectRefs);
}

void RDSection::finishNaming()
{
    // The names are asked for and dropped: the calls matter for what getName does, not for what it
    // returns.
    static_cast<void>(getName());
    for (int32_t i = 0; i < getObjectCount(); ++i)
        static_cast<void>(getObject(i)->getName());
}

RDReportObject* RDSection::resolveObject(const RDObjectIdentity& identity) const
{
    // Word 1 holds the object's index. The signed cast turns 65535 into -1, for which getObject
    // gives null.
    RDReportObject* object = getObject(static_cast<int16_t>(identity.words[1]));
    if (!object || !identity.hasInnerPath())
        return object;
    // With an inner path the indexed object is the container, which looks up the wanted object
    // itself. findObjectPath writes such identities.
    return object->findByLocationPath(identity);
}

int32_t RDSection::findObjectPath(const RDReportObject* object, RDObjectIdentity& identity) const
{
    int32_t index = getReportObjectIndex(object);
    if (index >= 0) {
        // For an object directly in the section the index is enough. A path left in the identity
        // from earlier use must go, or resolveObject would follow it.
        identity.words[1] = static_cast<uint16_t>(index);
        identity.clearInnerPath();
        return 1;
    }
    // Otherwise the object may sit inside a grid of this section. Without a container the index is
    // -1, so the next test stops before it uses the null pointer.
    const RDReportObject* container = object ? object->getContainingGrid() : nullptr;
    index = container ? getReportObjectIndex(container) : -1;
    if (index < 0 || !container->fillLocationPath(object, identity))
        return 0;
    identity.words[1] = static_cast<uint16_t>(index);
    return 1;
}

RDReportObject* RDSection::findFieldObject(const RDFieldDefinitionInterface* field) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        if (object->isFieldObject() && object->getFieldDefinition() == field)
            return object;
    }
    return nullptr;
}

bool RDSection::collectFieldDefinitions(CSObArray& list) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        // Added once per field object, with no check for a definition that is already in the list.
        if (object->isFieldObject() && !list.add(object->getFieldDefinition()))
            return false;
    }
    return true;
}

bool RDSection::collectSummaryFields(CSObArray& list) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        RDFieldDefinitionInterface* field = object->isFieldObject() ? object->getFieldDefinition() : nullptr;
        if (field && field->isSummaryField() && !list.add(field))
            return false;
    }
    return true;
}

RDReportObject* RDSection::findSummaryFieldObject(const RDSummaryKey& key) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        // Null for an object that is not a field, so the pointer is tested before the key is
        // compared.
        RDFieldDefinitionInterface* field = object->isFieldObject() ? object->getFieldDefinition() : nullptr;
        if (field && field->hasSummaryKey(key))
            return object;
    }
    return nullptr;
}

RDReportObject* RDSection::findTextObject(const CString& text) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        // The whole plain text has to match; an object that cannot supply its text is passed over.
        CString plain;
        if (object->isTextObject() && object->getPlainText(plain) && plain == text)
            return object;
    }
    return nullptr;
}

RDReportObject* RDSection::findTextObjectByName(const CString& name) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        if (object->isTextObject() && object->getName() == name)
            return object;
    }
    return nullptr;
}

bool RDSection::anyObjectAssignsPrintTimeVariables() const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        if (m_objects.object(i)->assignsPrintTimeVariables())
            return true;
    }
    return false;
}

bool RDSection::anyObjectAssignsSharedVariables() const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        if (m_objects.object(i)->assignsSharedVariables())
            return true;
    }
    return false;
}

bool RDSection::hasFlaggedFormulaFields(bool (*test)(const RDFieldDefinitionInterface*)) const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        RDFieldDefinitionInterface* field = object->isFieldObject() ? object->getFieldDefinition() : nullptr;
        // `test` is handed the definition of every kind of field object, so it has to tell
        // formulas from other fields itself.
        if (field && test(field))
            return true;
    }
    return false;
}

RDReportObject* RDSection::findFirstSelectedObject() const
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        if (m_objects.object(i)->isSelected())
            return m_objects.object(i);
    }
    return nullptr;
}

void RDSection::visitFieldReferences(RDFieldReferenceVisitor& visitor) const
{
    // These are the options in effect, so formulas of an instance copy are visited in place of the
    // design ones. visitFieldDefinitions stays with the design options.
    const RDSectionOptions& options = getSectionOptions();
    for (int32_t id = RDSectionOptions::PrintedFormula; id <= RDSectionOptions::BackColourFormula; ++id) {
        if (RDFieldDefinitionInterface* formula = options.getConditionFormula(id))
            visitor.visitField(formula);
    }
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        m_objects.object(i)->visitFieldReferences(visitor);
}

void RDSection::visitFieldDefinitions(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas) const
{
    for (int32_t slot = 0; slot < RDSectionOptions::FormulaCount; ++slot) {
        if (RDFieldDefinitionInterface* formula = m_options.getFormulaAt(slot))
            formula->visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        m_objects.object(i)->collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

void RDSection::broadcastFirstObjectRefresh()
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        m_objects.object(i)->firstRefresh();
}

void RDSection::broadcastSecondObjectRefresh()
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        m_objects.object(i)->secondRefresh();
}

int32_t RDSection::getObjectBottom(const RDReportObject& object)
{
    // A drawing object counts by its top edge alone, so one that reaches past the bottom does not
    // call for a taller section.
    if (object.isDrawingObject())
        return object.getTopLeft().y;
    return object.getOuterBounds().bottom;
}

int32_t RDSection::getLowestObjectBottom() const
{
    int32_t lowest = 0;
    // Drawing objects count with their full bounds here, unlike in getObjectBottom. An empty
    // section gives 0.
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        lowest = std::max(lowest, m_objects.object(i)->getOuterBounds().bottom);
    return lowest;
}

uint32_t RDSection::growToFitObjects()
{
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        const RDReportObject* object = m_objects.object(i);
        if (object->isDrawingObject())
            continue;
        // The height can grow but not shrink: from 600, with bottoms at 500, 720 and 700, it ends
        // at 720. The state decides whether setHeight changes the instance or the design value.
        int32_t bottom = object->getOuterBounds().bottom;
        if (bottom > getHeight())
            setHeight(bottom);
    }
    return 0;
}

int32_t RDSection::getMinimumHeight(bool allGuidelines) const
{
    int32_t minimum = 0;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        minimum = std::max(minimum, object->isDrawingObject() ? object->getTopLeft().y : object->getOuterBounds().bottom);
    }
    if (m_ruler) {
        for (int32_t i = 0; i < m_ruler->getGuidelineCount(); ++i) {
            RDGuideline* guideline = m_ruler->getGuidelineAt(i);
            // A guideline with nothing attached holds no height unless `allGuidelines` is set:
            // with the lowest object at 400 and a free guideline at 500, the answer is 400, or 500
            // with the flag.
            if (allGuidelines || guideline->getConnectionCount() > 0)
                minimum = std::max(minimum, guideline->getPosition());
        }
    }
    return minimum;
}

int32_t RDSection::shiftObjectsBelow(int32_t y, int32_t delta, bool adjustByHeight, bool baselineAttachedOnly,
    const RDReportObject* referenceObject, int32_t referenceHeight)
{
    // Starting from the present height means that moving objects up does not make the section
    // shorter.
    int32_t maximum = getHeight();
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        RDReportObject* object = m_objects.object(i);
        int32_t top = object->getTopLeft().y;
        if (object->isFieldObject() || object->isTextObject()) {
            if (!baselineAttachedOnly || baselineGuideline(*object)) {
                // Fields and text can be compared by a line inside the object instead of its top.
                // With y = 300, delta = 50, top 250 and line offset 80, the value 330 lies below y
                // and the top moves to 300. For the reference object the height passed in takes
                // the place of its line offset.
                int32_t value = top;
                if (adjustByHeight)
                    value += object == referenceObject ? referenceHeight : object->getLineOffset();
                if (value > y)
                    object->setTop(top + delta);
            }
        } else if (!baselineAttachedOnly && top > y) {
            object->setTop(top + delta);
        }
        maximum = std::max(maximum, getObjectBottom(*object));
    }
    // The change goes through the report definition, so a section that is not attached to one
    // keeps its height.
    if (maximum != getHeight()) {
        if (RDReportDefinition* definition = getReportDefinition())
            definition->changeSectionHeight(this, maximum, false);
    }
    return 1;
}

uint32_t RDSection::storeRecord140(CSRecordArchive& archive)
{
    // Brought up to date at storing time, because readKindRecord goes by this flag to decide
    // whether ruler records follow.
    m_rulerPresent = m_ruler ? 1 : 0;
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeLong(m_height))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_rulerPresent)))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_objects.getSize())))
        return status;
    if (uint32_t status = storeNamedFields(archive))
        return status;
    if (uint32_t status = m_xmlTag->store(archive))
        return status;
    if (uint32_t status = archive.writeShort(m_objectXmlFlag))
        return status;
    return archive.endRecord();
}

uint32_t RDSection::store(CSRecordArchive& archive)
{
    uint16_t openingTag = getOpeningTag();
    // A section without a kind tag writes its own record alone, without code, options, objects or
    // ruler.
    if (openingTag == 0)
        return storeRecord140(archive);
    if (uint32_t status = archive.beginRecord(openingTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeRecord140(archive))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = m_code.store(archive))
        return status;
    if (uint32_t status = m_options.store(archive))
        return status;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        if (uint32_t status = m_objects.object(i)->store(archive))
            return status;
    }
    if (m_ruler) {
        if (uint32_t status = m_ruler->store(archive))
            return status;
    }
    // The closing tag is the opening tag plus one, a rule shared with readKindRecord, so a kind's
    // tag must leave the next number free.
    if (uint32_t status = archive.beginRecord(static_cast<uint16_t>(openingTag + 1), RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDSection::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // Cleared first, so that a read that fails before the flag does not leave a ruler announced.
    m_rulerPresent = 0;
    int16_t rulerPresent = 0;
    uint16_t count = 0;
    if (uint32_t status = archive.readLong(m_height))
        return status;
    if (uint32_t status = archive.readShort(rulerPresent))
        return status;
    m_rulerPresent = rulerPresent;
    if (uint32_t status = archive.readWord(count))
        return status;
    if (uint32_t status = readNamedFields(archive))
        return status;
    // The XML tag and the flag after it may be absent at the end of the record; the members then
    // keep their present values.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = m_xmlTag->readRecord(archive))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readShort(m_objectXmlFlag))
            return status;
    }
    // The objects are stored outside this record, so their number waits here for readKindRecord.
    m_pendingObjectCount = count;
    return archive.endRecordRead();
}

uint32_t RDSection::readKindRecord(CSRecordArchive& archive, RDArea* area)
{
    // The area is the section's link to the report definition, so it is set before objects and
    // ruler are made.
    m_area = area;
    if (uint32_t status = readRecord(archive))
        return status;
    // Ends the opening record, whose header createSectionFromRecord has read to find the kind.
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = m_code.read(archive))
        return status;
    if (uint32_t status = m_options.readRecord(archive))
        return status;
    for (uint16_t i = 0; i < m_pendingObjectCount; ++i) {
        RDReportObject* object = nullptr;
        if (uint32_t status = createObjectFromRecord(archive, this, object))
            return status;
        // Until the add succeeds the object has no owner, so it is deleted here. Once added, it
        // goes with the section if a later step fails.
        if (!m_objects.add(object)) {
            delete object;
            return ReportError(Status::MemoryFull);
        }
        insertByLeft(object);
    }
    if (m_rulerPresent) {
        RDVerticalRulerDefinition* ruler = nullptr;
        if (uint32_t status = LoadVerticalRulerDefinition(archive, this, ruler))
            return status;
        // The old ruler is replaced once the new one has been read in full, so a failed read keeps
        // it.
        deleteRuler();
        m_ruler = ruler;
    }
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(static_cast<uint16_t>(getOpeningTag() + 1), version,
            RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSection::writePageRecord(CSRecordArchive& archive)
{
    const CString& name = getName();
    if (uint32_t status = archive.beginRecord(PageRecordTag, PageRecordVersion, 4))
        return status;
    if (uint32_t status = archive.writeString(name))
        return status;
    return archive.endRecord();
}

uint32_t RDSection::serialize(CSArchive& archive)
{
    return serializeBase(archive);
}

uint32_t RDSection::serializeBase(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDNamedObjectWithProxy::serialize(archive); }))
        return status;
    if (uint32_t status = archive.readObjectOfKindSafe(m_area))
        return status;
    if (uint32_t status = m_code.serialize(archive))
        return status;
    if (uint32_t status = archive.readLongSafe(m_height))
        return status;
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    // The read is given no class to check against, so the kind is checked here. Null is accepted
    // and means a section without a ruler; an object of another kind is discarded and the load
    // fails.
    auto* ruler = dynamic_cast<RDVerticalRulerDefinition*>(object);
    if (object && !ruler) {
        archive.discardLoadedObject(object);
        return ReportError(Status::BadVersion);
    }
    deleteRuler();
    m_ruler = ruler;
    if (uint32_t status = m_options.serialize(archive))
        return status;
    if (uint32_t status = m_objects.serializeOwned(archive, RUNTIME_CLASS(RDReportObject)))
        return status;
    // The destructor and the other methods treat the entries as report objects, so one of another
    // class is deleted and taken out before the load fails. A null entry fails the test as well.
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        if (!dynamic_cast<RDReportObject*>(m_objects.getAt(i))) {
            delete m_objects.getAt(i);
            m_objects.removeAt(i);
            return ReportError(Status::BadVersion);
        }
    }
    return 0;
}

// ---- kinds ----

#define RD_IMPLEMENT_SECTION_KIND(name)                                                                         \
    name::name() : RDSection()                                                                                  \
    {                                                                                                           \
        const RDSectionKind& kind = kindOfTag(name::OpeningTag);                                                \
        getDesignOptions().areaPairKind = kind.pairKind;                                                        \
        getDesignOptions().isHeader = kind.header;                                                              \
    }                                                                                                           \
    name::name(RDArea* area, uint16_t number) : RDSection(codeFor(name::OpeningTag, number, 0), area) {}        \
    RDSection* name::createSibling(uint16_t number) { return new (std::nothrow) name(getArea(), number); }      \
    uint16_t name::getOpeningTag() const { return OpeningTag; }                                                 \
    uint32_t name::serialize(CSArchive& archive)                                                                \
    {                                                                                                           \
        if (uint32_t status = serializeBase(archive))                                                           \
            return status;                                                                                      \
        return RecordFormat::readLegacyVersion(archive);                                                        \
    }

// Each use defines a kind's constructors, createSibling, opening tag and serialize. The default
// constructor takes area kind and header flag from the table, for a section about to be read; the
// other builds a full code. Group sections have a macro of their own, because their siblings must
// carry the group index on.
RD_IMPLEMENT_SECTION_KIND(RDReportHeaderSection)
RD_IMPLEMENT_SECTION_KIND(RDReportFooterSection)
RD_IMPLEMENT_SECTION_KIND(RDPageHeaderSection)
RD_IMPLEMENT_SECTION_KIND(RDPageFooterSection)
RD_IMPLEMENT_SECTION_KIND(RDDetailSection)
#undef RD_IMPLEMENT_SECTION_KIND

#define RD_IMPLEMENT_GROUP_SECTION_KIND(name)                                                                   \
    name::name() : RDSection()                                                                                  \
    {                                                                                                           \
        const RDSectionKind& kind = kindOfTag(name::OpeningTag);                                                \
        getDesignOptions().areaPairKind = kind.pairKind;                                                        \
        getDesignOptions().isHeader = kind.header;                                                              \
    }                                                                                                           \
    name::name(RDArea* area, uint16_t number, uint16_t groupIndex)                                              \
        : RDSection(codeFor(name::OpeningTag, number, groupIndex), area)                                        \
    {                                                                                                           \
    }                                                                                                           \
    RDSection* name::createSibling(uint16_t number)                                                             \
    {                                                                                                           \
        return new (std::nothrow) name(getArea(), number, getSectionCode().getGroupIndex());                    \
    }                                                                                                           \
    uint16_t name::getOpeningTag() const { return OpeningTag; }                                                 \
    uint32_t name::serialize(CSArchive& archive)                                                                \
    {                                                                                                           \
        if (uint32_t status = serializeBase(archive))                                                           \
            return status;                                                                                      \
        return RecordFormat::readLegacyVersion(archive);                                                        \
    }

RD_IMPLEMENT_GROUP_SECTION_KIND(RDGroupHeaderSection)
RD_IMPLEMENT_GROUP_SECTION_KIND(RDGroupFooterSection)
#undef RD_IMPLEMENT_GROUP_SECTION_KIND

uint32_t readSectionReferenceLegacy(CSArchive& archive, RDSection*& section)
{
    section = nullptr;
    CObject* object = nullptr;
    // The cast below relies on the class given to this read. A null section can come with status
    // 0, so failure is told by the status and not by the pointer.
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDSection), object))
        return status;
    section = static_cast<RDSection*>(object);
    return 0;
}

RDSection* CreateSectionOfKind(const RDSectionCode& code, RDArea* area)
{
    uint16_t number = code.getNumber();
    // The header flag plays no part for the detail kind. Null stands for an unknown kind as well
    // as for a failed allocation.
    switch (code.getKind()) {
    case RDAreaPairCode::PageKind:
        // Without the cast the two sibling pointer types have no common type and the conditional
        // does not compile.
        return code.isHeader() ? static_cast<RDSection*>(new (std::nothrow) RDPageHeaderSection(area, number))
                               : new (std::nothrow) RDPageFooterSection(area, number);
    case RDAreaPairCode::ReportKind:
        return code.isHeader() ? static_cast<RDSection*>(new (std::nothrow) RDReportHeaderSection(area, number))
                               : new (std::nothrow) RDReportFooterSection(area, number);
    case RDAreaPairCode::GroupKind:
        return code.isHeader()
            ? static_cast<RDSection*>(new (std::nothrow) RDGroupHeaderSection(area, number, code.getGroupIndex()))
            : new (std::nothrow) RDGroupFooterSection(area, number, code.getGroupIndex());
    case RDAreaPairCode::DetailKind:
        return new (std::nothrow) RDDetailSection(area, number);
    default:
        return nullptr;
    }
}

namespace {

// Ties each opening tag to the function that makes its class. A new kind needs a row here as well
// as in kRDSectionKinds, placed so that the table stays sorted, or the assertion stops the build.
constexpr std::array<RecordKind<RDSection>, 7> kSectionRecordKinds = {{
    {RDReportHeaderSection::OpeningTag, MakeRecordKind<RDSection, RDReportHeaderSection>},
    {RDReportFooterSection::OpeningTag, MakeRecordKind<RDSection, RDReportFooterSection>},
    {RDPageHeaderSection::OpeningTag, MakeRecordKind<RDSection, RDPageHeaderSection>},
    {RDPageFooterSection::OpeningTag, MakeRecordKind<RDSection, RDPageFooterSection>},
    {RDDetailSection::OpeningTag, MakeRecordKind<RDSection, RDDetailSection>},
    {RDGroupHeaderSection::OpeningTag, MakeRecordKind<RDSection, RDGroupHeaderSection>},
    {RDGroupFooterSection::OpeningTag, MakeRecordKind<RDSection, RDGroupFooterSection>},
}};
static_assert(IsRecordKindTableSorted(kSectionRecordKinds));

} // namespace

uint32_t createSectionFromRecord(CSRecordArchive& archive, RDArea* area, RDSection*& section)
{
    section = nullptr;
    uint16_t tag = 0;
    uint32_t length = 0;
    // The tag selects the class, so the header is read before an object exists. The opening record
    // stays open for readKindRecord to end.
    if (uint32_t status = RecordFormat::readKindHeader(archive, tag, length))
        return status;
    std::unique_ptr<RDSection> made;
    if (uint32_t status = MakeObjectOfRecordKind(kSectionRecordKinds, tag, made))
        return status;
    if (uint32_t status = made->readKindRecord(archive, area))
        return status;
    // Handed over after a complete read; on failure the partly read section is destroyed and the
    // caller keeps null.
    section = made.release();
    return 0;
}

/*
 * Implements the shared behaviour of objects placed in a report section: ownership of their parts,
 * geometry, formats and the default answers that kinds override. Section, definition, document and
 * instance mode are not stored here but reached through the container reference, so an object
 * without one has none of them. Setters choose between design and instance values by the section's
 * mode, while getters prefer whatever instance values are set. Instance formats are counted by use
 * and must be released before their pointers are dropped, which clearInstanceValues does, also on
 * destruction.
 */
#include "report/objects/RDReportObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/module/CSModule.h"
#include "platform/com/ComPtr.h"
#include "report/sections/RDConnection.h"
#include "report/objects/RDContainerRef.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDXmlTag.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <type_traits>

IMPLEMENT_DYNAMIC(RDReportObjectList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDGuidelineConnectionList, CSObjectArray)
IMPLEMENT_SERIAL(RDReportObject, RDNamedObjectWithProxy, 0)

namespace {

// Instance values are signed numbers kept as unsigned ones. A position of -20 is stored as
// 0xFFFFFFEC and reads back as -20 through the cast; the one pattern reserved for unset is
// 0xFFFFFFFF.
bool isSet(uint32_t value)
{
    return value != RDReportObject::NotSet;
}

} // namespace

RDReportObject* RDReportObjectList::object(int32_t index) const
{
    // The cast is unchecked, so nothing but report objects may be put into the list.
    return static_cast<RDReportObject*>(getAt(index));
}

RDGuidelineConnection* RDGuidelineConnectionList::connection(int32_t index) const
{
    return static_cast<RDGuidelineConnection*>(getAt(index));
}

// Until a container reference is set, such an object has no section, counts as not in instance
// mode and stands at (0, 0).
RDReportObject::RDReportObject() : m_xmlTag(new RDXmlTag) {}

RDReportObject::RDReportObject(RDSection* section) : RDReportObject(section, nullptr, nullptr) {}

RDReportObject::RDReportObject(RDSection* section, const RDReportObjectFormatInterface* objectFormat,
    const RDAdornmentTypeInterface* border)
    : m_containerRef(new RDSectionContainerRef(section, POINT{0, 0})), m_xmlTag(new RDXmlTag)
{
    // Without an installed formats subsystem the object stays without
    // formats; saving it then answers "Not supported.". A format that
    // cannot be made for lack of memory leaves the same state.
    if (objectFormat)
        m_objectFormat = objectFormat->clone();
    else if (RDReportObjectFormatInterface::isInstalled())
        static_cast<void>(RDReportObjectFormatInterface::create(m_objectFormat));
    // The border is decided independently of the object format: a caller may give one of the two
    // and get a default for the other.
    if (border)
        m_border = border->clone();
    else if (RDAdornmentTypeInterface::isInstalled())
        static_cast<void>(RDAdornmentTypeInterface::create(m_border));
}

// The order matters. Dependants are told while the object still has its parts, and the hyperlink
// list is left while the container reference still leads to the definition and the formats still
// give the kind. The call to clearInstanceValues reaches this class's version, because the derived
// part is already gone; a kind must release its own instance formats in its own destructor.
RDReportObject::~RDReportObject()
{
    notifyDependents(2, nullptr);
    leaveHyperlinkList();
    clearInstanceValues();
    // The loop counts on each connection taking itself out of the list when it is deleted;
    // otherwise it would not end. Working from the last entry avoids skipping any while the list
    // shrinks.
    while (!m_connections.isEmpty())
        delete m_connections.connection(m_connections.getSize() - 1);
    delete m_containerRef;
    delete m_objectFormat;
    delete m_border;
    delete m_xmlTag;
    delete m_reportPartBookmark;
}

void RDReportObject::leaveHyperlinkList()
{
    // An undefined kind means that the object was not entered in the definition's list, so there
    // is nothing to remove.
    if (getEffectiveHyperlinkKind() == HyperlinkUndefined)
        return;
    if (RDReportDefinition* definition = getReportDefinition())
        definition->removeHyperlinkedObject(this);
}

CSDoc* RDReportObject::getDocument() const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->getDocument() : nullptr;
}

namespace {

// Constant initialisation makes the slot usable before any dynamic initialiser runs, so a maker
// may be installed from one.
constinit ProxyMakerSlot<RDReportObject::ProxyMaker> reportObjectProxyMaker;

} // namespace

RDReportObject::ProxyMaker RDReportObject::setProxyMaker(ProxyMaker maker)
{
    return reportObjectProxyMaker.set(maker);
}

CSProxy* RDReportObject::createProxy()
{
    return reportObjectProxyMaker.make(this);
}

bool RDReportObject::getClassId(CLSID&) const
{
    return false;
}

bool RDReportObject::getCoClassID(CLSID& clsid) const
{
    ComPtr<ITypeInfo> coclass;
    // The class id is asked first because the lookup needs it. The type information only proves
    // that the coclass is declared and is let go on return. The caller's clsid may be filled even
    // when the answer is false.
    return getClassId(clsid) && SUCCEEDED(CSModule::lookupTypeInfo(0, clsid, coclass.out()));
}

bool RDReportObject::assignsPrintTimeVariables() const
{
    RDFieldDefinitionInterface* field = isFieldObject() ? getFieldDefinition() : nullptr;
    return field && field->assignsSharedOrGlobalAtPrintTime();
}

bool RDReportObject::assignsSharedVariables() const
{
    RDFieldDefinitionInterface* field = isFieldObject() ? getFieldDefinition() : nullptr;
    return field && field->assignsSharedVariable();
}

void RDReportObject::adjustExtent(int32_t&, int32_t&) const {}

void RDReportObject::setContainerRef(RDContainerRef* reference)
{
    // Without this test, handing back the current reference would delete it and then keep the
    // dangling pointer.
    if (reference == m_containerRef)
        return;
    delete m_containerRef;
    m_containerRef = reference;
}

RDSection* RDReportObject::getSection() const
{
    return m_containerRef ? m_containerRef->getSection() : nullptr;
}

void RDReportObject::setSection(RDSection* section)
{
    if (m_containerRef)
        m_containerRef->setSection(section);
}

RDReportDefinition* RDReportObject::getReportDefinition() const
{
    RDSection* section = getSection();
    return section ? section->getReportDefinition() : nullptr;
}

// Asked of the section each time, so the same setter may write design values at one call and
// instance values at the next.
bool RDReportObject::isInInstanceMode() const
{
    RDSection* section = getSection();
    return section && section->isInInstanceMode();
}

bool RDReportObject::isInPageArea() const
{
    RDSection* section = getSection();
    return section && section->getSectionCode().getKind() == RDAreaPairCode::PageKind;
}

POINT RDReportObject::getTopLeft() const
{
    // The mode is not asked here: instance values still set win even after the section has left
    // instance mode, until clearInstanceValues unsets them.
    if (isSet(m_instanceLeft) && isSet(m_instanceTop))
        return POINT{static_cast<LONG>(m_instanceLeft), static_cast<LONG>(m_instanceTop)};
    return m_containerRef ? m_containerRef->getPosition() : POINT{0, 0};
}

SIZE RDReportObject::getSize() const
{
    if (isSet(m_instanceWidth) && isSet(m_instanceHeight))
        return SIZE{static_cast<LONG>(m_instanceWidth), static_cast<LONG>(m_instanceHeight)};
    return SIZE{m_width, m_height};
}

int32_t RDReportObject::getWidth() const
{
    return isSet(m_instanceWidth) ? static_cast<int32_t>(m_instanceWidth) : m_width;
}

int32_t RDReportObject::getHeight() const
{
    return isSet(m_instanceHeight) ? static_cast<int32_t>(m_instanceHeight) : m_height;
}

// Built from the effective position and size: left 100 and width 300 give right 400.
RECT RDReportObject::getBounds() const
{
    POINT topLeft = getTopLeft();
    SIZE size = getSize();
    return RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
}

int32_t RDReportObject::getBoundsHeight() const
{
    const RECT bounds = getBounds();
    return bounds.bottom - bounds.top;
}

bool RDReportObject::hasInstanceSize() const
{
    return isSet(m_instanceWidth) && isSet(m_instanceHeight);
}

RECT RDReportObject::getOuterBounds() const
{
    // Only the design border widens the bounds; an instance border is not consulted, although the
    // bounds themselves follow instance values.
    if (m_border)
        return m_border->getOuterBounds(getBounds());
    return getBounds();
}

bool RDReportObject::getBaseline(int32_t& offset) const
{
    offset = NoPosition;
    return false;
}

bool RDReportObject::getSecondaryBaseline(int32_t& offset) const
{
    offset = NoPosition;
    return false;
}

bool RDReportObject::getNaturalSize(SIZE& size) const
{
    size = SIZE{0, 0};
    return false;
}

SIZE RDReportObject::getDefaultSize() const
{
    // A kind without a natural size of its content gives its fallback.
    SIZE size{0, 0};
    if (isTextObject() || isFieldObject() || isBlobFieldObject() || isOleObject())
        (void)getNaturalSize(size);
    return size;
}

int32_t RDReportObject::getLineOffset() const
{
    int32_t offset = 0;
    // A failed getBaseline may have put NoPosition into offset, so the height is answered instead
    // of it.
    return getBaseline(offset) ? offset : getHeight();
}

void RDReportObject::setLeft(int32_t x)
{
    if (isInInstanceMode()) {
        // Both coordinates are written because getTopLeft ignores a lone one. With a design
        // position of (100, 200), setLeft(150) stores 150 and 200; storing only 150 would leave
        // the object at (100, 200).
        POINT topLeft = getTopLeft();
        m_instanceLeft = static_cast<uint32_t>(x);
        m_instanceTop = static_cast<uint32_t>(topLeft.y);
    } else if (m_containerRef) {
        m_containerRef->setLeft(x);
    }
}

void RDReportObject::setTop(int32_t y)
{
    if (isInInstanceMode()) {
        POINT topLeft = getTopLeft();
        m_instanceLeft = static_cast<uint32_t>(topLeft.x);
        m_instanceTop = static_cast<uint32_t>(y);
    } else if (m_containerRef) {
        m_containerRef->setTop(y);
    }
}

void RDReportObject::setTopLeft(const POINT& point)
{
    if (isInInstanceMode()) {
        m_instanceLeft = static_cast<uint32_t>(point.x);
        m_instanceTop = static_cast<uint32_t>(point.y);
    } else if (m_containerRef) {
        m_containerRef->setPosition(point);
    }
}

void RDReportObject::setWidth(int32_t width)
{
    if (isInInstanceMode()) {
        // The current height is stored along with the new width, since getSize uses the instance
        // size only when both values are set.
        SIZE size = getSize();
        m_instanceWidth = static_cast<uint32_t>(width);
        m_instanceHeight = static_cast<uint32_t>(size.cy);
    } else {
        m_width = width;
    }
}

void RDReportObject::setHeight(int32_t height)
{
    if (isInInstanceMode()) {
        SIZE size = getSize();
        m_instanceWidth = static_cast<uint32_t>(size.cx);
        m_instanceHeight = static_cast<uint32_t>(height);
    } else {
        m_height = height;
    }
}

void RDReportObject::setSize(const SIZE& size)
{
    if (isInInstanceMode()) {
        m_instanceWidth = static_cast<uint32_t>(size.cx);
        m_instanceHeight = static_cast<uint32_t>(size.cy);
    } else {
        m_width = size.cx;
        m_height = size.cy;
    }
}

// A rectangle of left 100, top 50, right 400, bottom 250 becomes position (100, 50) and size 300
// by 200.
void RDReportObject::setBounds(const RECT& bounds)
{
    setTopLeft(POINT{bounds.left, bounds.top});
    // Through the virtual operation, so that kinds apply their own sizing.
    setSize(SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top});
}

void RDReportObject::moveBy(int32_t dx, int32_t dy)
{
    POINT topLeft = getTopLeft();
    setTopLeft(POINT{topLeft.x + dx, topLeft.y + dy});
}

// Drops the format pointers without giving back their uses, so a caller must have released them
// first.
void RDReportObject::resetInstanceValues()
{
    m_instanceBorder = nullptr;
    m_instanceObjectFormat = nullptr;
    m_instanceLeft = NotSet;
    m_instanceTop = NotSet;
    m_instanceWidth = NotSet;
    m_instanceHeight = NotSet;
}

// Gives back the use that setFormat took on each instance copy, which deletes the copy if no one
// else holds a use. The pointers are cleared afterwards, so calling this again does nothing.
void RDReportObject::clearInstanceValues()
{
    if (m_instanceBorder)
        m_instanceBorder->releaseUse();
    if (m_instanceObjectFormat)
        m_instanceObjectFormat->releaseUse();
    resetInstanceValues();
}

bool RDReportObject::hasInstanceValues() const
{
    // A single set value is enough here, while getTopLeft and getSize want both of their pair.
    return m_instanceBorder || m_instanceObjectFormat || isSet(m_instanceLeft) || isSet(m_instanceTop) || isSet(m_instanceWidth) || isSet(m_instanceHeight);
}

// ---- formats ----

const RDReportObjectFormatInterface* RDReportObject::getObjectFormat() const
{
    if (m_instanceObjectFormat)
        return m_instanceObjectFormat;
    if (m_objectFormat)
        return m_objectFormat;
    return RDReportObjectFormatInterface::getProcessDefault();
}

const RDAdornmentTypeInterface* RDReportObject::getAdornmentType() const
{
    if (m_instanceBorder)
        return m_instanceBorder;
    if (m_border)
        return m_border;
    return RDAdornmentTypeInterface::getProcessDefault();
}

// Shared by both kinds of format. The design and instance pointers come in by reference, so a copy
// made here lands directly in the object's member. Instance mode needs no design format, because
// the first copy is cloned from the given format.
template <typename Format>
uint32_t RDReportObject::setFormat(const Format& format, Format*& design, Format*& instance)
{
    Format* changed = nullptr;
    if (isInInstanceMode()) {
        if (instance) {
            if (uint32_t status = instance->assign(format))
                return status;
        } else {
            // A failed clone leaves the member null, so the object goes on using its design
            // format.
            instance = format.clone();
            if (!instance)
                return ReportError(Status::MemoryFull);
            // The instance copy goes with its last use.
            instance->deleteWithLastUse();
            // This is the object's own use of the copy; clearInstanceValues returns it.
            instance->addUse();
        }
        changed = instance;
    } else {
        if (!design)
            return ReportError(Status::NotSupported);
        if (uint32_t status = design->assign(format))
            return status;
        changed = design;
    }
    // Decided at compile time, so the border interface need not offer setOwner. The owner is set
    // on whichever format was just changed, design or instance.
    if constexpr (std::is_same_v<Format, RDReportObjectFormatInterface>) {
        // A field object's formulas evaluate in its field's context.
        if (isFieldObject())
            changed->setOwner(getFieldDefinition(), this);
    }
    return 0;
}

uint32_t RDReportObject::setObjectFormat(const RDReportObjectFormatInterface& format)
{
    return setFormat(format, m_objectFormat, m_instanceObjectFormat);
}

uint32_t RDReportObject::setAdornmentType(const RDAdornmentTypeInterface& format)
{
    return setFormat(format, m_border, m_instanceBorder);
}

// Checks the effective formats, so an instance format hides the formulas of the design one. The
// first formula found ends the search.
bool RDReportObject::hasGeometryConditionFormula() const
{
    const RDReportObjectFormatInterface* objectFormat = getObjectFormat();
    if (objectFormat && objectFormat->hasGeometryConditionFormula())
        return true;
    const RDAdornmentTypeInterface* border = getAdornmentType();
    if (border && border->hasGeometryConditionFormula())
        return true;
    // A text object measures its own fonts; for other objects a formula
    // choosing the font's size or face changes the extent.
    const RDConditionFormulaHolder* fontColour = isTextObject() ? nullptr : getFontColourConditionFormulas();
    if (!fontColour)
        return false;
    // A formula that exists but has an empty text does not count.
    for (int32_t id : {FontSizeFormula, FontNameFormula}) {
        RDFieldDefinitionInterface* formula = fontColour->getConditionFormula(id);
        if (formula && !formula->getFormulaText().IsEmpty())
            return true;
    }
    return false;
}

bool RDReportObject::getToolTipText(CString& text) const
{
    // Without a design format the caller's text is left untouched; with one it is overwritten,
    // even by an empty text.
    if (!m_objectFormat)
        return false;
    text = m_objectFormat->getToolTipText();
    return !text.IsEmpty();
}

// Visits design formats only, so formulas held by instance copies are not reported.
void RDReportObject::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas) const
{
    if (m_objectFormat)
        m_objectFormat->collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (m_border)
        m_border->collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (m_reportPartBookmark)
        m_reportPartBookmark->collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

bool RDReportObject::hasFormulaFields() const
{
    struct Counter : RDFieldReferenceVisitor {
        int32_t count = 0;
        void visitField(RDFieldDefinitionInterface*) override { ++count; }
    } counter;
    // The call is virtual, so fields that a kind adds are counted too. A field visited twice
    // counts twice, which does not matter as only zero is told apart.
    collectFormulaFields(counter, true, true, true);
    return counter.count > 0;
}

// The base refuses this operation and the similar ones below, reporting an error each time. A kind
// that supports one overrides it without calling the base.
uint32_t RDReportObject::showField(RDFieldDefinitionInterface*)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDReportObject::renameHeading(const CString&)
{
    return ReportError(Status::NotSupported);
}

POINT RDReportObject::getEndPoint() const
{
    RECT bounds = getBounds();
    return POINT{bounds.right, bounds.bottom};
}

uint32_t RDReportObject::setPlainText(const CString&)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDReportObject::changeTextFont(LogicalFont*)
{
    return ReportError(Status::NotSupported);
}

uint32_t RDReportObject::changeTextColour(uint32_t)
{
    return ReportError(Status::NotSupported);
}

void RDReportObject::visitFieldReferences(RDFieldReferenceVisitor& visitor)
{
    // A field object may still have no field, so the pointer is tested as well as the kind.
    RDFieldDefinitionInterface* field = isFieldObject() ? getFieldDefinition() : nullptr;
    if (field)
        visitor.visitField(field);
}

uint32_t RDReportObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext&)
{
    // Cleared before the error is reported, so that a caller never sees a stale pointer after a
    // refusal.
    out = nullptr;
    return ReportError(Status::NotSupported);
}

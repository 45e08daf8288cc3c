#include "report/objects/RDReportObject.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDConnection.h"
#include "report/objects/RDContainerRef.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/sections/RDGuideline.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDXmlTag.h"
#include "report/records/RecordFormat.h"

#include <cstdlib>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDReportObjectList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDGuidelineConnectionList, CSObjectArray)
IMPLEMENT_SERIAL(RDReportObject, RDNamedObjectWithProxy, 0)

namespace {

constexpr uint32_t kBookmarkRecordTag = 357;

bool isSet(uint32_t value)
{
    return value != RDReportObject::NotSet;
}

int32_t absolute(int32_t value)
{
    return value < 0 ? -value : value;
}

} // namespace

RDReportObject* RDReportObjectList::object(int32_t index) const
{
    return static_cast<RDReportObject*>(getAt(index));
}

RDGuidelineConnection* RDGuidelineConnectionList::connection(int32_t index) const
{
    return static_cast<RDGuidelineConnection*>(getAt(index));
}

RDReportObject::RDReportObject() : m_xmlTag(new RDXmlTag) {}

RDReportObject::RDReportObject(RDSection* section)
    : m_containerRef(new RDSectionContainerRef(section, POINT{0, 0})), m_xmlTag(new RDXmlTag)
{
}

RDReportObject::~RDReportObject()
{
    notifyDependents(2, nullptr);
    while (!m_connections.isEmpty())
        delete m_connections.connection(m_connections.getSize() - 1);
    delete m_containerRef;
    delete m_xmlTag;
    delete m_reportPartBookmark;
}

bool RDReportObject::hasReportPartTarget(uint32_t kind)
{
    return kind == 7 || kind == 8 || kind == 10 || kind == 11 || kind == 12;
}

uint32_t RDReportObject::setHyperlinkKind(uint32_t kind)
{
    if (kind == m_hyperlinkKind)
        return 0;
    if (!hasReportPartTarget(kind)) {
        delete m_reportPartBookmark;
        m_reportPartBookmark = nullptr;
    } else if (!m_reportPartBookmark) {
        m_reportPartBookmark = new (std::nothrow) RDReportPartBookmark(getReportDefinition(), this);
        if (!m_reportPartBookmark)
            return ReportError(Status::MemoryFull);
    }
    m_hyperlinkKind = kind;
    return 0;
}

CSDoc* RDReportObject::getDocument() const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition ? definition->getDocument() : nullptr;
}

CSProxy* RDReportObject::createProxy()
{
    return nullptr;
}

void RDReportObject::setContainerRef(RDContainerRef* reference)
{
    if (reference == m_containerRef)
        return;
    delete m_containerRef;
    m_containerRef = reference;
}

RDSection* RDReportObject::getSection() const
{
    return m_containerRef ? m_containerRef->getContainer() : nullptr;
}

void RDReportObject::setSection(RDSection* section)
{
    if (m_containerRef)
        m_containerRef->setContainer(section);
}

RDReportDefinition* RDReportObject::getReportDefinition() const
{
    RDSection* section = getSection();
    return section ? section->getReportDefinition() : nullptr;
}

bool RDReportObject::isInInstanceMode() const
{
    RDSection* section = getSection();
    return section && section->isInInstanceMode();
}

POINT RDReportObject::getTopLeft() const
{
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

RECT RDReportObject::getBounds() const
{
    POINT topLeft = getTopLeft();
    SIZE size = getSize();
    return RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
}

RECT RDReportObject::getOuterBounds() const
{
    return getBounds();
}

bool RDReportObject::getBaseline(int32_t& offset) const
{
    offset = NoPosition;
    return false;
}

int32_t RDReportObject::getLineOffset() const
{
    int32_t offset = 0;
    return getBaseline(offset) ? offset : getHeight();
}

void RDReportObject::setLeft(int32_t x)
{
    if (isInInstanceMode()) {
        POINT topLeft = getTopLeft();
        m_instanceLeft = static_cast<uint32_t>(x);
        m_instanceTop = static_cast<uint32_t>(topLeft.y);
    } else if (m_containerRef) {
        m_containerRef->setX(x);
    }
}

void RDReportObject::setTop(int32_t y)
{
    if (isInInstanceMode()) {
        POINT topLeft = getTopLeft();
        m_instanceLeft = static_cast<uint32_t>(topLeft.x);
        m_instanceTop = static_cast<uint32_t>(y);
    } else if (m_containerRef) {
        m_containerRef->setY(y);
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

void RDReportObject::setBounds(const RECT& bounds)
{
    setTopLeft(POINT{bounds.left, bounds.top});
    setSize(SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top});
}

void RDReportObject::moveBy(int32_t dx, int32_t dy)
{
    POINT topLeft = getTopLeft();
    setTopLeft(POINT{topLeft.x + dx, topLeft.y + dy});
}

void RDReportObject::clearInstanceValues()
{
    m_instanceLeft = NotSet;
    m_instanceTop = NotSet;
    m_instanceWidth = NotSet;
    m_instanceHeight = NotSet;
}

bool RDReportObject::hasInstanceValues() const
{
    return isSet(m_instanceLeft) || isSet(m_instanceTop) || isSet(m_instanceWidth) || isSet(m_instanceHeight);
}

void RDReportObject::addConnection(RDGuidelineConnection* connection)
{
    m_connections.add(connection);
}

void RDReportObject::removeConnection(RDGuidelineConnection* connection)
{
    m_connections.remove(connection, false);
}

RDGuidelineConnection* RDReportObject::findGuidelineConnection(const RDGuideline* guideline) const
{
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        if (connection->getGuideline() == guideline)
            return connection;
    }
    return nullptr;
}

bool RDReportObject::attachToGuideline(RDGuideline* guideline)
{
    if (!guideline)
        return false;
    RECT bounds = getBounds();
    int32_t horizontal = 2;
    int32_t vertical = 2;
    int32_t at = guideline->getPosition();
    if (guideline->isVertical()) {
        if (at == bounds.left)
            horizontal = 0;
        else if (at == bounds.right)
            horizontal = 1;
        else if (at == (bounds.left + bounds.right) / 2)
            horizontal = 2;
        else
            return false;
    } else if (guideline->isHorizontal()) {
        if (isDrawingObject())
            return false;
        int32_t baseline = 0;
        if (getBaseline(baseline) && at == bounds.top + baseline)
            vertical = 3;
        else if (at == bounds.top)
            vertical = 0;
        else if (at == bounds.bottom)
            vertical = 1;
        else if (at == (bounds.top + bounds.bottom) / 2)
            vertical = 2;
        else
            return false;
    } else {
        return false;
    }
    (void)new (std::nothrow) RDGuidelineConnection(this, horizontal, vertical, guideline, 0, 0);
    return true;
}

bool RDReportObject::detachFromGuideline(const RDGuideline* guideline)
{
    RDGuidelineConnection* connection = findGuidelineConnection(guideline);
    if (!connection)
        return false;
    delete connection;
    return true;
}

void RDReportObject::detachFromVerticalGuidelines()
{
    for (int32_t i = m_connections.getSize() - 1; i >= 0; --i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        if (connection->getGuideline() && connection->getGuideline()->isVertical())
            delete connection;
    }
}

void RDReportObject::detachFromHorizontalGuidelines()
{
    for (int32_t i = m_connections.getSize() - 1; i >= 0; --i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        if (connection->getGuideline() && connection->getGuideline()->isHorizontal())
            delete connection;
    }
}

void RDReportObject::getGuidelinePositions(RDGuidelinePositions& record) const
{
    for (int32_t i = 0; i < m_connections.getSize(); ++i) {
        RDGuidelineConnection* connection = m_connections.connection(i);
        RDGuideline* guideline = connection->getGuideline();
        if (!guideline)
            continue;
        if (guideline->isVertical())
            record.values[RDGuidelinePositions::horizontalEntry(connection->getHorizontalAttachment())] =
                guideline->getPosition();
        else if (guideline->isHorizontal())
            record.values[RDGuidelinePositions::verticalEntry(connection->getVerticalAttachment())] =
                guideline->getPosition();
    }
}

int32_t RDReportObject::attachToGuidelinesAt(const RDGuidelinePositions& record)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return 0;
    auto meets = [&record](int32_t position, int first) {
        for (int i = first; i < first + 4; ++i) {
            if (record.values[i] != RDGuidelinePositions::NotSet && record.values[i] == position)
                return true;
        }
        return false;
    };
    if (RDHorizontalRulerDefinition* ruler = definition->getHorizontalRuler()) {
        for (int32_t i = 0; i < ruler->getGuidelineCount(); ++i) {
            RDGuideline* guideline = ruler->getGuidelineAt(i);
            if (meets(guideline->getPosition(), RDGuidelinePositions::Left) && !findGuidelineConnection(guideline))
                attachToGuideline(guideline);
        }
    }
    RDSection* section = getSection();
    if (!section)
        return 0;
    RDVerticalRulerDefinition* ruler = section->getVerticalRuler();
    if (!ruler)
        return 1;
    for (int32_t i = 0; i < ruler->getGuidelineCount(); ++i) {
        RDGuideline* guideline = ruler->getGuidelineAt(i);
        if (meets(guideline->getPosition(), RDGuidelinePositions::Top) && !findGuidelineConnection(guideline))
            attachToGuideline(guideline);
    }
    return 1;
}

bool RDReportObject::locate(RDObjectIdentity& identity) const
{
    RDSection* section = getSection();
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition)
        return false;
    int32_t sectionIndex = definition->getSectionIndex(section);
    int32_t objectIndex = section->getReportObjectIndex(this);
    if (sectionIndex < 0 || objectIndex < 0)
        return false;
    identity = RDObjectIdentity();
    identity.words[0] = static_cast<uint16_t>(sectionIndex);
    identity.words[1] = static_cast<uint16_t>(objectIndex);
    return true;
}

uint32_t RDReportObject::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeLong(m_width))
        return status;
    if (uint32_t status = archive.writeLong(m_height))
        return status;
    if (uint32_t status = archive.writePackedRect(m_layout.left, m_layout.top, m_layout.right, m_layout.bottom))
        return status;
    if (uint32_t status = storeNamedFields(archive))
        return status;
    if (uint32_t status = m_xmlTag->store(archive))
        return status;
    // The report-part bookmark; objects of this form keep none.
    if (uint32_t status = archive.beginRecord(kBookmarkRecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = archive.writeString(m_repositoryId))
        return status;
    if (uint32_t status = archive.writeDword(m_repositoryValue1))
        return status;
    if (uint32_t status = archive.writeDword(m_repositoryValue2))
        return status;
    if (uint32_t status = archive.writeString(m_repositoryText))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    return storePlacement(archive);
}

uint32_t RDReportObject::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.readLong(m_width))
        return status;
    if (uint32_t status = archive.readLong(m_height))
        return status;
    m_width = absolute(m_width);
    m_height = absolute(m_height);
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    if (uint32_t status = archive.readPackedRect(left, top, right, bottom))
        return status;
    m_layout = RECT{left, top, right, bottom};
    if (uint32_t status = readNamedFields(archive))
        return status;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = m_xmlTag->readRecord(archive))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        uint16_t version = RecordFormat::Version;
        uint32_t length = 0;
        if (uint32_t status = archive.findRecord(kBookmarkRecordTag, version, RecordFormat::StopTag, length))
            return status;
        if (uint32_t status = archive.endRecordRead())
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readString(m_repositoryId))
            return status;
        if (uint32_t status = archive.readDword(m_repositoryValue1))
            return status;
        if (uint32_t status = archive.readDword(m_repositoryValue2))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readString(m_repositoryText))
            return status;
    }
    return archive.endRecordRead();
}

uint32_t RDReportObject::storePlacement(CSRecordArchive& archive)
{
    if (!m_containerRef)
        return ReportError(Status::NotSupported);
    return m_containerRef->store(archive);
}

uint32_t RDReportObject::loadPlacement(CSRecordArchive& archive, RDSection* section)
{
    RDContainerRef* reference = nullptr;
    if (uint32_t status = readContainerRef(archive, reference))
        return status;
    setContainerRef(reference);
    reference->setContainer(section);
    return 0;
}

uint32_t RDReportObject::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDNamedObjectWithProxy::serialize(archive); }))
        return status;
    CObject* object = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, object))
        return status;
    auto* reference = dynamic_cast<RDContainerRef*>(object);
    if (object && !reference) {
        delete object;
        return ReportError(Status::BadVersion);
    }
    setContainerRef(reference);
    CSObArray connections;
    if (uint32_t status = connections.serialize(archive))
        return status;
    for (int32_t i = 0; i < connections.getSize(); ++i) {
        auto* connection = dynamic_cast<RDGuidelineConnection*>(connections.getAt(i));
        if (!connection)
            return ReportError(Status::BadVersion);
        if (findGuidelineConnection(connection->getGuideline()) != connection)
            addConnection(connection);
    }
    int32_t dropped = 0;
    if (uint32_t status = archive.readLongSafe(dropped))
        return status;
    if (uint32_t status = archive.readLongSafe(m_width))
        return status;
    if (uint32_t status = archive.readLongSafe(m_height))
        return status;
    m_width = absolute(m_width);
    m_height = absolute(m_height);
    RECT layout{};
    if (uint32_t status = archive.readRectSafe(layout))
        return status;
    m_layout = layout;
    return 0;
}

uint32_t createObjectFromRecord(CSRecordArchive& archive, RDSection* section, RDReportObject*& object)
{
    object = nullptr;
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    if (tag != RDReportObject::RecordTag)
        return ReportError(Status::NotSupported);
    if (version > RecordFormat::Version)
        return ReportError(Status::BadVersion);
    std::unique_ptr<RDReportObject> made(new (std::nothrow) RDReportObject);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->readRecord(archive))
        return status;
    if (uint32_t status = made->loadPlacement(archive, section))
        return status;
    object = made.release();
    return 0;
}

void RDReportObject::visitFieldReferences(RDFieldReferenceVisitor& visitor)
{
    RDFieldDefinitionInterface* field = isFieldObject() ? getFieldDefinition() : nullptr;
    if (field)
        visitor.visitField(field);
}

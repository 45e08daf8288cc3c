/*
 * Lays a report's objects out in columns and moves them there. run() collects the objects of the
 * section rows and the ends of lines and boxes as items, takes the fullest group or detail row as
 * reference, makes one column from each of its items and gives every item to the nearest column
 * that accepts it. The order of the steps matters: columns come out left to right because the
 * items are sorted first, and layOut must place the items before moveItems can move them.
 * installColumnAlignment hands the whole layout to the report side as a callback.
 */
#include "commands/formats/Alignment.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/drawing/RDDrawingObject.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDColumnAlignment.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>

IMPLEMENT_DYNAMIC(Alignment, CSObject)

namespace {

// A text object is measured at this many twips a character.
constexpr int32_t TwipsPerTextCharacter = 100;
constexpr uint64_t MostFieldCharacters = 41;

RDSection* firstSectionOf(RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
}

RDSection* lastSectionOf(RDArea* area)
{
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

std::vector<RDReportObject*> rowObjects(const RDGuideline& row)
{
    std::vector<RDReportObject*> objects;
    for (int32_t i = 0; i < row.getConnectionCount(); ++i) {
        if (RDReportObject* object = row.getConnections().connection(i)->getObject())
            objects.push_back(object);
    }
    return objects;
}

// How many characters a field object shows at most: its value length,
// doubled for numbers and for dates and times.
int32_t fieldCharacterCount(const RDFieldDefinitionInterface& field)
{
    uint64_t count = field.getValueLength();
    if (field.isNumericField())
        count *= 2;
    const int32_t type = field.getValueType();
    if (type == RDFieldDefinitionInterface::DateType || type == RDFieldDefinitionInterface::TimeType
        || type == RDFieldDefinitionInterface::DateTimeType)
        count *= 2;
    // A numeric field of length 8 counts 16 characters; one of length 30 would count 60 and is cut
    // to 41.
    return static_cast<int32_t>(std::min<uint64_t>(count, MostFieldCharacters));
}

int32_t measuredWidth(const RDReportObject& object)
{
    if (object.isTextObject()) {
        CString text;
        (void)object.getPlainText(text);
        return TwipsPerTextCharacter * text.GetLength();
    }
    const RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    const LogicalFont* font = object.getTextFont();
    if (!field || !font)
        return 0;
    return font->getAverageCharWidth() * fieldCharacterCount(*field);
}

int32_t alignReportColumns(RDReportDocument* document, int32_t pageHeaderMode, int32_t pageFooterMode,
    int32_t layoutMode)
{
    Alignment alignment(document);
    return alignment.run(pageHeaderMode, pageFooterMode, layoutMode);
}

} // namespace

Alignment::Alignment(RDReportDocument* document) : m_document(document)
{
}

int32_t Alignment::run(int32_t pageHeaderMode, int32_t pageFooterMode, int32_t layoutMode)
{
    // Columns point into the items without owning them, so both lists are emptied together, here
    // and after a failed allocation.
    m_items.clear();
    m_columns.clear();
    m_referenceRow = nullptr;
    m_pageHeaderMode = pageHeaderMode;
    m_pageFooterMode = pageFooterMode;
    m_layoutMode = layoutMode;
    m_definition = m_document ? m_document->getReportDefinition() : nullptr;
    if (!m_definition)
        return 0;
    try {
        collect();
        // Lines and boxes alone give nothing to align, so they are collected only once there is a
        // row object.
        if (m_items.empty())
            return 0;
        collectDrawingEnds();
        measure();
        sortByCentre();
        makeColumns();
        assignToColumns();
    } catch (const std::bad_alloc&) {
        m_items.clear();
        m_columns.clear();
        (void)ReportError(Status::MemoryFull);
        return 0;
    }
    // The item and column lists are complete by now, so running out of memory while filling them
    // leaves the report untouched.
    layOut();
    moveItems();
    makeGuidelines();
    return 1;
}

void Alignment::collect()
{
    int32_t mostObjects = 0;
    const RDSectionList& sections = m_definition->getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        const RDSectionCode& code = section->getSectionCode();
        if (code.getKind() == RDAreaPairCode::ReportKind && code.isHeader())
            continue;
        // Rows of other kinds, such as those of page sections, are collected too but cannot define
        // the columns.
        const bool candidate = code.getKind() == RDAreaPairCode::GroupKind
            || code.getKind() == RDAreaPairCode::DetailKind;
        collectRows(section, i, code.getKind() == RDAreaPairCode::PageKind, candidate, mostObjects);
    }
}

void Alignment::collectRows(RDSection* section, int32_t sectionIndex, bool pageSection, bool referenceCandidate,
    int32_t& mostObjects)
{
    // An object on two guidelines of its section is an item of the first.
    std::set<const RDReportObject*> taken;
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i) {
        RDGuideline* row = section->getGuidelineAt(i);
        std::vector<RDReportObject*> objects = rowObjects(*row);
        std::erase_if(objects, [&taken](const RDReportObject* object) { return taken.contains(object); });
        if (objects.empty())
            continue;
        // Alone in a page section only a text object lines up with the
        // columns; the page alignment places the others.
        if (pageSection && objects.size() == 1 && !objects.front()->isTextObject())
            continue;
        for (size_t j = 0; j < objects.size(); ++j) {
            m_items.push_back(std::make_unique<AlignableField>(section, sectionIndex, row, static_cast<int32_t>(j),
                objects[j]));
            taken.insert(objects[j]);
        }
        // The strict comparison keeps the first of equally full rows: with rows of 3, 5 and 5
        // objects the second is the reference. mostObjects carries the count from section to
        // section.
        if (referenceCandidate && static_cast<int32_t>(objects.size()) > mostObjects) {
            mostObjects = static_cast<int32_t>(objects.size());
            m_referenceRow = row;
        }
    }
}

void Alignment::collectDrawingEnds()
{
    RDLineObjectList lines;
    RDBoxObjectList boxes;
    // Either list failing is treated as a lack of memory, so the handler in run() drops the items
    // gathered so far.
    if (!m_definition->getLineObjects(lines) || !m_definition->getBoxObjects(boxes))
        throw std::bad_alloc();
    for (int32_t i = 0; i < lines.getSize(); ++i) {
        if (auto* line = dynamic_cast<RDDrawingObject*>(lines.object(i)))
            for (bool start : {true, false})
                m_items.push_back(std::make_unique<AlignableLineEnd>(line, start));
    }
    for (int32_t i = 0; i < boxes.getSize(); ++i) {
        if (auto* box = dynamic_cast<RDDrawingObject*>(boxes.object(i)))
            for (bool start : {true, false})
                m_items.push_back(std::make_unique<AlignableBoxEnd>(box, start));
    }
}

void Alignment::measure()
{
    CDC screen;
    // Without a screen context the wanted widths stay 0. That does not stop the layout, which
    // gives each field in a column the column's width.
    if (!screen.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr))
        return;
    for (const auto& item : m_items) {
        if (item->kind() == Alignable::FieldKind)
            item->setWantedWidth(measuredWidth(*item->getObject()));
    }
}

void Alignment::sortByCentre()
{
    // Equal centres come out in the reverse of their collection order.
    std::reverse(m_items.begin(), m_items.end());
    std::stable_sort(m_items.begin(), m_items.end(),
        [](const auto& a, const auto& b) { return a->getCentre() < b->getCentre(); });
}

void Alignment::makeColumns()
{
    for (const auto& item : m_items) {
        // With no reference row no column is made; layOut then returns early, nothing is placed or
        // moved, and run() still answers 1.
        if (m_referenceRow && item->kind() == Alignable::FieldKind && item->getRow() == m_referenceRow)
            m_columns.push_back(std::make_unique<AlignableColumn>(*item));
    }
}

void Alignment::assignToColumns()
{
    for (const auto& item : m_items) {
        AlignableColumn* nearest = nullptr;
        int64_t nearestDistance = 0;
        for (const auto& column : m_columns) {
            if (!column->accepts(*item))
                continue;
            const int64_t distance =
                std::llabs(static_cast<int64_t>(item->getCentre()) - column->getDefiningItem().getCentre());
            // At equal distance the earlier, leftmost column wins. With centres 1000 and 3000 an
            // item at 2000 joins the first, unless that column already holds a field of its row.
            if (!nearest || distance < nearestDistance) {
                nearest = column.get();
                nearestDistance = distance;
            }
        }
        if (nearest)
            nearest->add(item.get());
    }
}

bool Alignment::usableWidth(int32_t& width) const
{
    RDAreaPair* detail = m_definition->getDetailArea();
    RDSection* last = detail ? lastSectionOf(detail->getHeaderArea()) : nullptr;
    if (!last)
        return false;
    width = last->getWidth() - ColumnGap;
    return true;
}

void Alignment::layOut()
{
    int32_t usable = 0;
    if (m_columns.empty() || !usableWidth(usable))
        return;
    int64_t columnsWidth = 0;
    for (const auto& column : m_columns)
        columnsWidth += column->getWidth();
    // Widths that add up to 0 cannot be scaled; the shrinking below would divide by their sum.
    if (columnsWidth == 0)
        return;
    // One gap is counted for each column, the last included: three columns take 360 twips.
    const int64_t gaps = static_cast<int64_t>(ColumnGap) * static_cast<int64_t>(m_columns.size());
    const int64_t needed = gaps + columnsWidth;
    float scale = 1.0f;
    bool scaled = false;
    if (needed > usable) {
        // With no room even for the gaps, no scale makes sense: the
        // columns keep their widths and run past the page.
        if (usable > gaps) {
            // Only the columns shrink, never the gaps. With 10000 usable and three columns of
            // 12000 in all, the scale is 9640 / 12000, about 0.80.
            scale = static_cast<float>(usable - gaps) / static_cast<float>(columnsWidth);
            scaled = true;
        }
    } else if (needed < usable) {
        // Columns widen only when they need less than 80 percent of the usable width. Needing 6360
        // of 10000 gives 8000 / 6360, about 1.26; needing 9000 gives 0.89, which is ignored and
        // leaves the widths alone.
        scale = 0.8f * static_cast<float>(usable) / static_cast<float>(needed);
        if (scale > 1.0f) {
            scaled = true;
            scale = std::min(scale, MaximumStretch);
        }
    }
    int64_t newWidth = 0;
    for (const auto& column : m_columns) {
        if (scaled)
            column->setWidth(static_cast<int32_t>(static_cast<float>(column->getWidth()) * scale));
        newWidth += column->getWidth();
        for (Alignable* item : column->getItems()) {
            if (item->kind() == Alignable::FieldKind)
                item->setWantedWidth(column->getWidth());
        }
    }
    const int32_t start = startOfColumns(usable, static_cast<int32_t>(std::min<int64_t>(gaps + newWidth, INT32_MAX)));
    placeColumns(start);
    if (RDAreaPair* page = m_definition->getPageAreaPair()) {
        // Page rows follow the span the columns ended up with, so this needs the x that
        // placeColumns has just set.
        const AlignableColumn& last = *m_columns.back();
        const int32_t end = last.getX() + last.getWidth();
        alignPageRows(lastSectionOf(page->getHeaderArea()), m_pageHeaderMode, start, end);
        alignPageRows(firstSectionOf(page->getFooterArea()), m_pageFooterMode, start, end);
    }
}

int32_t Alignment::startOfColumns(int32_t usable, int32_t needed) const
{
    // With 10000 usable and 7900 needed, 2100 is free: left starts at 0, raised to 60, centre at
    // 1050 and right at 2100. When the columns overrun the page, the free width is negative and
    // the minimum applies.
    const int32_t free = usable - needed;
    int32_t start = m_layoutMode == LeftMode ? 0 : m_layoutMode == RightMode ? free : free / 2;
    // Above the wide limit the layout mode has no effect.
    if (usable > WideUsableWidth)
        start = ColumnGap;
    return std::max(start, MinimumStart);
}

void Alignment::placeColumns(int32_t start)
{
    int32_t x = start;
    for (const auto& column : m_columns) {
        column->setX(x);
        const int32_t centre = column->getDefiningItem().getCentre();
        for (Alignable* item : column->getItems()) {
            // A line or box end rests 60 twips outside the column, halfway into the gap. For a
            // column at 1000 of width 2000 the ends go to 940 or 3060, and the next column starts
            // at 3120.
            if (item->kind() == Alignable::FieldKind)
                item->place(x);
            else
                item->place(item->getCentre() >= centre ? x + column->getWidth() + EndOffset : x - EndOffset);
        }
        x += column->getWidth() + ColumnGap;
    }
}

void Alignment::alignPageRows(RDSection* section, int32_t mode, int32_t start, int32_t end)
{
    if (!section || mode == LeavePage)
        return;
    const int32_t room = end - start;
    for (int32_t i = 0; i < section->getGuidelineCount(); ++i) {
        const RDGuideline* row = section->getGuidelineAt(i);
        // Takes up the lone objects other than text that collectRows leaves out of page sections.
        RDReportObject* object = row->getConnectionCount() == 1 ? row->getConnections().connection(0)->getObject()
                                                                 : nullptr;
        if (!object || object->isTextObject())
            continue;
        RECT bounds = object->getBounds();
        const int32_t width = bounds.right - bounds.left;
        // An object as wide as the room or wider starts at the left in each mode. With a room of
        // 8000 from 1000, a width of 2000 goes to 4000 when centred and to 7000 at the right.
        int32_t x = start;
        if (width < room && mode == CentreMode)
            x = start + (room - width) / 2;
        else if (width < room && mode == RightMode)
            x = start + room - width;
        if (m_definition->changeObjectBounds(object, RECT{x, bounds.top, x + width, bounds.bottom}, 0))
            return;
    }
}

void Alignment::moveItems()
{
    for (const auto& item : m_items) {
        // Items that no column took are still unplaced, and moving them would send them to x 0.
        if (item->isPlaced() && item->move(*m_definition))
            return;
    }
}

void Alignment::makeGuidelines()
{
    for (const auto& column : m_columns) {
        RDGuideline* guideline = m_definition->addVerticalGuideline(column->getX());
        if (!guideline)
            return;
        for (Alignable* item : column->getItems()) {
            // A line or box whose ends lie in different columns is attached to the guideline of
            // each.
            if (RDReportObject* object = item->getObject())
                (void)object->attachToGuideline(guideline);
        }
    }
}

void installColumnAlignment()
{
    RDColumnAlignment::install(alignReportColumns);
}

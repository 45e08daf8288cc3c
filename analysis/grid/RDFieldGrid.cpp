/*
 * Keeps the field objects of a grid in a list of rows, each row a list of its own, and owns both
 * rows and objects. Stacked puts one object in each row, SideBySide puts them all in row 0, and a
 * flat index i stands for row i / k and column i % k, with k taken from row 0. m_objectCount is
 * kept by hand next to the lists, so code that adds or removes must update both. Loading, drawing
 * and format work on single objects goes through RDGridOwner, and sizes are settled by computeSize
 * before setLeft and setTop place the objects.
 */
#include "analysis/grid/RDFieldGrid.h"

#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridOwner.h"
#include "analysis/grid/RDLineInGridObjectInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/containers/CSArrayOperations.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDReportObject.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <new>
#include <vector>

RDReportObject* RDFieldObjectList::object(int32_t index) const
{
    // The cast is unchecked, so nothing but an RDReportObject may be put in the list.
    return static_cast<RDReportObject*>(getAt(index));
}

RDFieldGrid::~RDFieldGrid()
{
    // What is still in the grid dies with it; an object meant to live on must first be taken out
    // with one of the remove methods.
    deleteAll();
}

// Deletes the objects before the list that holds their pointers. Orientation and spacing are kept,
// so serialize and loadRecord can use this to start from an empty grid.
void RDFieldGrid::deleteAll()
{
    for (int32_t r = m_rows.getSize() - 1; r >= 0; --r) {
        RDFieldObjectList* objects = row(r);
        for (int32_t c = objects->getSize() - 1; c >= 0; --c)
            delete objects->object(c);
        delete objects;
    }
    m_rows.setSize(0);
    m_objectCount = 0;
}

int32_t RDFieldGrid::getColumnCount() const
{
    // Row 0 decides for the whole grid. Other rows may be shorter, which is why getObject checks
    // the column against the row itself.
    return m_rows.getSize() == 0 ? 0 : row(0)->getSize();
}

// The row must exist; only a column past the end of the row gives null.
RDReportObject* RDFieldGrid::getObject(int32_t r, int32_t column) const
{
    const RDFieldObjectList* objects = row(r);
    return column < objects->getSize() ? objects->object(column) : nullptr;
}

RDReportObject* RDFieldGrid::getObjectAt(int32_t i) const
{
    const int32_t k = getColumnCount();
    // The test for k == 0 comes first because it guards the division. Index 3 is row 3, column 0
    // when stacked (k = 1), and row 0, column 3 with four objects side by side (k = 4).
    if (k == 0 || i < 0 || i / k >= m_rows.getSize())
        return nullptr;
    return getObject(i / k, i % k);
}

bool RDFieldGrid::findObject(const RDReportObject* object, int32_t& r, int32_t& column) const
{
    const int32_t k = getColumnCount();
    for (int32_t i = 0; i < m_rows.getSize(); ++i)
        for (int32_t c = 0; c < k && c < row(i)->getSize(); ++c)
            if (row(i)->object(c) == object) {
                r = i;
                column = c;
                return true;
            }
    // When nothing matches, r and column keep the values the caller gave them.
    return false;
}

bool RDFieldGrid::containsObject(const RDReportObject* object) const
{
    for (int32_t i = 0; i < m_objectCount; ++i)
        if (getObjectAt(i) == object)
            return true;
    return false;
}

// An index below 0 or past the last row appends. A null object makes an empty row for the caller
// to fill. On failure only the new list is deleted and the object stays with the caller;
// m_objectCount is left to the caller as well.
uint32_t RDFieldGrid::addRowWith(RDReportObject* object, int32_t index)
{
    auto* objects = new (std::nothrow) RDFieldObjectList;
    if (!objects)
        return ReportError(Status::MemoryFull);
    if (object && !objects->add(object)) {
        delete objects;
        return ReportError(Status::MemoryFull);
    }
    const bool added = index < 0 || index >= m_rows.getSize() ? m_rows.add(objects) : m_rows.insertAt(objects, index);
    if (!added) {
        delete objects;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDFieldGrid::setOrientation(int32_t orientation)
{
    if (orientation == -1)
        return ReportError(Status::NotSupported);
    if (orientation == m_orientation)
        return 0;
    m_orientation = orientation;
    // Holds the pointers in reading order while the rows are emptied. Emptying a row does not
    // delete its objects, so until they are placed again this vector is what keeps track of them.
    std::vector<RDReportObject*> objects;
    for (int32_t r = 0; r < m_rows.getSize(); ++r) {
        for (int32_t c = 0; c < row(r)->getSize(); ++c)
            objects.push_back(row(r)->object(c));
        row(r)->setSize(0);
    }
    if (orientation == Stacked) {
        for (size_t i = 0; i < objects.size(); ++i) {
            // Emptied rows are used again before new ones are made. Three objects coming from one
            // row fill row 0 first and then need two more rows.
            if (static_cast<int32_t>(i) >= m_rows.getSize())
                if (uint32_t status = addRowWith(nullptr, -1)) {
                    // The objects not yet placed are deleted with the count.
                    for (size_t rest = i; rest < objects.size(); ++rest)
                        delete objects[rest];
                    // Objects 0 to i - 1 are in their rows and the rest have just been deleted, so
                    // i is the count that matches.
                    m_objectCount = static_cast<int16_t>(i);
                    return status;
                }
            if (!row(static_cast<int32_t>(i))->add(objects[i]))
                return ReportError(Status::MemoryFull);
        }
    } else {
        if (m_rows.getSize() == 0 && !objects.empty())
            if (uint32_t status = addRowWith(nullptr, -1)) {
                for (RDReportObject* object : objects)
                    delete object;
                m_objectCount = 0;
                return status;
            }
        for (RDReportObject* object : objects)
            if (!row(0)->add(object))
                return ReportError(Status::MemoryFull);
        // The rows after the first were emptied above, so deleting them loses no object. Going
        // from the end keeps the remaining indexes valid.
        for (int32_t r = m_rows.getSize() - 1; r >= 1; --r) {
            delete row(r);
            m_rows.removeAt(r);
        }
    }
    return 0;
}

// On success the grid owns the object; on an error the caller still does. The count goes up only
// after the object is in a row.
uint32_t RDFieldGrid::addObject(RDReportObject* object)
{
    if (m_orientation == Stacked) {
        if (uint32_t status = addRowWith(object, -1))
            return status;
    } else if (m_orientation == SideBySide) {
        // An empty grid has no row 0 yet, and the add below needs one.
        if (m_rows.getSize() == 0)
            if (uint32_t status = addRowWith(nullptr, -1))
                return status;
        if (!row(0)->add(object))
            return ReportError(Status::MemoryFull);
    } else {
        return ReportError(Status::NotSupported);
    }
    ++m_objectCount;
    return 0;
}

// Places the object before the one at index, so index 1 in A, B, C gives A, X, B, C. A negative
// index or one from the count upwards appends.
uint32_t RDFieldGrid::insertObject(int32_t index, RDReportObject* object)
{
    if (m_orientation == SideBySide) {
        if (m_rows.getSize() == 0)
            if (uint32_t status = addRowWith(nullptr, -1))
                return status;
        const bool added = index < 0 || index >= m_objectCount ? row(0)->add(object) : row(0)->insertAt(object, index);
        if (!added)
            return ReportError(Status::MemoryFull);
    } else if (m_orientation == Stacked) {
        // Out-of-range indexes become -1, which addRowWith takes as an append.
        if (uint32_t status = addRowWith(object, index < 0 || index >= m_objectCount ? -1 : index))
            return status;
    } else {
        return ReportError(Status::NotSupported);
    }
    ++m_objectCount;
    return 0;
}

// Returns the object without deleting it, so it now belongs to the caller; a position outside the
// grid gives null. With A, B, C stacked, removing A moves B to row 0 and C to row 1, and the empty
// row 2 is deleted.
RDReportObject* RDFieldGrid::removeObject(int32_t r, int32_t column)
{
    if (r < 0 || r >= m_rows.getSize() || column < 0 || column >= row(r)->getSize())
        return nullptr;
    RDReportObject* removed = row(r)->object(column);
    row(r)->removeAt(column);
    // Each later row hands its first object to the row before it.
    for (int32_t next = r + 1; next < m_rows.getSize(); ++next) {
        if (row(next)->getSize() == 0)
            continue;
        // Moving the first object of a row to the end of the one before it keeps the reading
        // order.
        CSObject* moved = row(next)->getAt(0);
        row(next)->removeAt(0);
        if (!row(next - 1)->add(moved))
            (void)row(next)->insertAt(moved, 0);
    }
    // Dropping the emptied last row keeps the row count equal to the object count when stacked,
    // and leaves no rows once the last object is gone.
    const int32_t last = m_rows.getSize() - 1;
    if (row(last)->getSize() == 0) {
        delete row(last);
        m_rows.removeAt(last);
    }
    --m_objectCount;
    return removed;
}

RDReportObject* RDFieldGrid::removeObjectByPointer(const RDReportObject* object)
{
    // The pointer is only compared, never followed. An object that is not in the grid gives null.
    for (int32_t r = 0; r < m_rows.getSize(); ++r)
        for (int32_t c = 0; c < row(r)->getSize(); ++c)
            if (row(r)->object(c) == object)
                return removeObject(r, c);
    return nullptr;
}

RDReportObject* RDFieldGrid::removeObjectAt(int32_t i)
{
    const int32_t k = getColumnCount();
    if (k == 0 || i < 0)
        return nullptr;
    // Only the lower bound is tested here; removeObject turns down a row or column past the end.
    return removeObject(i / k, i % k);
}

void RDFieldGrid::swapObjects(int32_t i, int32_t j)
{
    const int32_t k = getColumnCount();
    if (k == 0 || i < 0 || j < 0)
        return;
    const int32_t ri = i / k;
    const int32_t rj = j / k;
    if (ri >= m_rows.getSize() || rj >= m_rows.getSize() || i % k >= row(ri)->getSize() || j % k >= row(rj)->getSize())
        return;
    // Only the pointers change places. The objects keep their own positions until setLeft and
    // setTop run again.
    CSObject* first = row(ri)->getAt(i % k);
    row(ri)->setAt(i % k, row(rj)->getAt(j % k));
    row(rj)->setAt(j % k, first);
}

// ---- sizes and positions ----

int32_t RDFieldGrid::getColumnWidth(int32_t column)
{
    if (m_objectCount == 0)
        return 0;
    if (m_rows.getSize() == 0)
        return 2 * m_horizontalSpacing;
    int32_t widest = 0;
    bool differ = false;
    bool first = true;
    for (int32_t r = 0; r < m_rows.getSize(); ++r) {
        if (column >= row(r)->getSize())
            continue;
        const int32_t width = row(r)->object(column)->getWidth();
        differ = differ || (!first && width != widest);
        // The first width is taken as it is, so a later one that is not equal to the widest so far
        // marks the column as uneven.
        widest = first ? width : std::max(widest, width);
        first = false;
    }
    // Measuring also evens out the column: widths 900 and 1200 both become 1200, and the answer is
    // 1200 plus the spacing on both sides. This is why the method is not const.
    if (differ)
        setColumnWidth(column, widest);
    return widest + 2 * m_horizontalSpacing;
}

void RDFieldGrid::setColumnWidth(int32_t column, int32_t width)
{
    for (int32_t r = 0; r < m_rows.getSize(); ++r)
        if (column < row(r)->getSize())
            row(r)->object(column)->setWidth(width);
}

int32_t RDFieldGrid::getRowHeight(int32_t r) const
{
    if (m_objectCount == 0 || r < 0 || r >= m_rows.getSize() || row(r)->getSize() == 0)
        return 0;
    // The first object stands for the whole row, which holds as long as the row's objects share
    // one height, as setRowHeight gives them.
    return row(r)->object(0)->getHeight() + 2 * m_verticalSpacing;
}

void RDFieldGrid::setRowHeight(int32_t r, int32_t height)
{
    for (int32_t c = 0; c < row(r)->getSize(); ++c)
        row(r)->object(c)->setHeight(height);
}

void RDFieldGrid::computeSize(int32_t& width, int32_t& height)
{
    height = 0;
    for (int32_t r = 0; r < m_rows.getSize(); ++r)
        height += getRowHeight(r);
    // Because getColumnWidth can widen objects, this pass also settles the widths that setLeft
    // later reads.
    width = 0;
    const int32_t k = getColumnCount();
    for (int32_t c = 0; c < k; ++c)
        width += getColumnWidth(c);
    // Spacing smaller than MinimumGap is topped up between columns but not at the outer edges. If
    // the spacing falls 30 short, three columns add 2 * 30 = 60.
    const int32_t gap = MinimumGap - m_horizontalSpacing;
    if (k > 0 && gap >= 1)
        width += (k - 1) * gap;
}

void RDFieldGrid::setLeft(int32_t x)
{
    const int32_t gap = MinimumGap - m_horizontalSpacing;
    for (int32_t r = 0; r < m_rows.getSize(); ++r) {
        int32_t left = x + m_horizontalSpacing;
        for (int32_t c = 0; c < row(r)->getSize(); ++c) {
            RDReportObject* object = row(r)->object(c);
            object->setLeft(left);
            // Each step uses the object's own width. With x = 100, spacing 20, a gap of 30 and a
            // width of 500, the first object lands at 120 and the second at 120 + 500 + 20 + 30 =
            // 670.
            left += object->getWidth() + m_horizontalSpacing;
            if (gap > 0)
                left += gap;
        }
    }
}

void RDFieldGrid::setTop(int32_t y)
{
    int32_t above = 0;
    for (int32_t r = 0; r < m_rows.getSize(); ++r) {
        const RDFieldObjectList* objects = row(r);
        // Placement ends at the first empty row, since the height below is read from the row's
        // last object.
        if (objects->getSize() == 0)
            break;
        for (int32_t c = 0; c < objects->getSize(); ++c)
            objects->object(c)->setTop(y + above + m_verticalSpacing);
        // With y = 0, spacing 20 and heights of 200, the tops are 20 and 260: above has grown by
        // 200 + 40, and the spacing is added again.
        above += objects->object(objects->getSize() - 1)->getHeight() + 2 * m_verticalSpacing;
    }
}

bool RDFieldGrid::resizeObject(RDReportObject* object, const RDGridRect& rect, int32_t& r, int32_t& column)
{
    if (!findObject(object, r, column))
        return false;
    // A resize spreads to the object's whole column and whole row so that the grid stays even.
    // Only the width and height of rect count, and r and column tell the caller which cell it was.
    setColumnWidth(column, rect.width);
    setRowHeight(r, rect.height);
    return true;
}

// ---- records ----

uint32_t RDFieldGrid::store(CSRecordArchive& archive)
{
    // Checked before anything is written, so an orientation that cannot be stored leaves no
    // half-written record.
    if (m_orientation != Stacked && m_orientation != SideBySide)
        return ReportError(Status::NotSupported);
    // Both orientations write the counts of the stacked form.
    const uint16_t count = static_cast<uint16_t>(m_objectCount);
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeLong(m_horizontalSpacing))
        return status;
    if (uint32_t status = archive.writeLong(m_verticalSpacing))
        return status;
    if (uint32_t status = archive.writeWord(count))
        return status;
    if (uint32_t status = archive.writeWord(count))
        return status;
    // The three words are count, rows and columns of the stacked form: three objects give 3, 3, 1
    // and an empty grid gives 0, 0, 0.
    if (uint32_t status = archive.writeWord(count == 0 ? 0 : 1))
        return status;
    // The orientation comes last because loadRecord treats it as optional and reads it only if
    // bytes remain in the record.
    if (uint32_t status = writeGridPackedWord(archive, static_cast<uint32_t>(m_orientation)))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    // The objects write their own records after this one is closed and before the end record, the
    // order in which loadRecord looks for them.
    for (int32_t i = 0; i < m_objectCount; ++i)
        if (RDReportObject* object = getObjectAt(i))
            if (uint32_t status = object->store(archive))
                return status;
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDFieldGrid::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive))
        return status;
    // The old objects go only once beginLegacyLoad has succeeded; an error after this point leaves
    // whatever has been read so far.
    deleteAll();
    if (uint32_t status = archive.readLongSafe(m_horizontalSpacing))
        return status;
    if (uint32_t status = archive.readLongSafe(m_verticalSpacing))
        return status;
    uint16_t count = 0;
    uint16_t rows = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    if (uint32_t status = archive.readWordSafe(rows))
        return status;
    // A row's list is at least its count.
    if (uint32_t status = CSCheckArchiveCount(archive, rows, 4))
        return status;
    int32_t objects = 0;
    for (uint16_t r = 0; r < rows; ++r) {
        auto* list = new (std::nothrow) RDFieldObjectList;
        // Until m_rows has taken the list, it must be deleted here. Deleting null is harmless if
        // the allocation was what failed.
        if (!list || !m_rows.add(list)) {
            delete list;
            return ReportError(Status::MemoryFull);
        }
        // The grid owns what the row's list reads.
        const uint32_t status = list->serializeOwned(archive, RUNTIME_CLASS(RDReportObject));
        // The count is brought up to date before the status is looked at, so objects from a list
        // that failed halfway are counted too.
        objects += list->getSize();
        m_objectCount = static_cast<int16_t>(objects);
        if (status)
            return status;
    }
    // The count at the front must equal the sum over the rows: a count of 3 with rows of 1 and 1
    // gives BadVersion.
    return objects == count ? 0 : ReportError(Status::BadVersion);
}

// Writes spacing and shape, then for each object its clipboard form, corner and size. readLayout
// reads the same fields in the same order, so the two must be changed together.
uint32_t RDFieldGrid::writeLayout(CSArchive& archive) const
{
    if (uint32_t status = archive.writeLongSafe(m_horizontalSpacing))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_verticalSpacing))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_objectCount)))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_rows.getSize())))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(getColumnCount())))
        return status;
    for (int32_t i = 0; i < m_objectCount; ++i) {
        RDReportObject* object = getObjectAt(i);
        if (uint32_t status = RDGridGroup::writeClipboardObject(archive, *object))
            return status;
        if (uint32_t status = archive.writePointSafe(object->getTopLeft()))
            return status;
        if (uint32_t status = archive.writePairSafe(object->getWidth(), object->getHeight()))
            return status;
    }
    return 0;
}

uint32_t RDFieldGrid::readLayout(CSArchive& archive, RDSection* section, RDGridOwner& owner)
{
    int32_t horizontal = 0;
    int32_t vertical = 0;
    uint16_t count = 0;
    uint16_t rows = 0;
    uint16_t columns = 0;
    if (uint32_t status = archive.readLongSafe(horizontal))
        return status;
    if (uint32_t status = archive.readLongSafe(vertical))
        return status;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    if (uint32_t status = archive.readWordSafe(rows))
        return status;
    if (uint32_t status = archive.readWordSafe(columns))
        return status;
    // The layout fits only a grid with the same number of objects. The test comes before the
    // spacing is stored, so a mismatch leaves the grid as it was. The rows and columns are read
    // only to get past them.
    if (count != static_cast<uint16_t>(m_objectCount))
        return ReportError(Status::BadVersion);
    m_horizontalSpacing = horizontal;
    m_verticalSpacing = vertical;
    for (int32_t i = 0; i < m_objectCount; ++i) {
        RDReportObject* object = nullptr;
        if (uint32_t status = RDGridGroup::readClipboardObject(archive, section, object))
            return status;
        object->setSection(section);
        // The grid keeps its own objects and only takes over formats, corner and size. A failure
        // at object i leaves those before it already changed.
        RDReportObject* existing = getObjectAt(i);
        const uint32_t adopted = owner.adoptFormats(existing, object);
        // The read object only lent its formats.
        delete object;
        if (adopted)
            return adopted;
        POINT corner{};
        SIZE size{};
        if (uint32_t status = archive.readPointSafe(corner))
            return status;
        if (uint32_t status = archive.readSizeSafe(size))
            return status;
        existing->setTopLeft(corner);
        existing->setHeight(size.cy);
        existing->setWidth(size.cx);
    }
    return 0;
}

uint32_t RDFieldGrid::drawObjects(RDGridOwner& owner, CSPort& port, int32_t x, int32_t y, int32_t colourOverride)
{
    uint32_t answer = 0;
    for (int32_t r = 0; r < m_rows.getSize(); ++r)
        for (int32_t c = 0; c < row(r)->getSize(); ++c)
            answer = owner.drawDesignObject(row(r)->object(c), port, x, y, colourOverride != -1);
    return answer;
}

int32_t RDFieldGrid::refreshFormats(RDGridOwner& owner)
{
    int32_t answer = 0;
    for (int32_t r = 0; r < m_rows.getSize(); ++r)
        for (int32_t c = 0; c < row(r)->getSize(); ++c) {
            // The call stands apart from the choice of the answer so that every object is
            // refreshed, while the first nonzero result is the one returned.
            const int32_t changed = owner.refreshFieldFormat(row(r)->object(c));
            answer = answer ? answer : changed;
        }
    return answer;
}

void RDFieldGrid::getLineTextHeight(const RDGridOwner& owner, const RDReportObject* object, int32_t& value,
    int32_t line) const
{
    // A line outside the grid leaves value as it came in.
    if (line < 0 || line >= m_rows.getSize())
        return;
    const RDFieldObjectList* objects = row(line);
    for (int32_t c = 0; c < objects->getSize(); ++c) {
        const RDReportObject* other = objects->object(c);
        // The object itself is left out, so in a stacked grid its own line has nobody else to
        // compare with and value does not change.
        if (other == object)
            continue;
        int32_t height = 0;
        if (!owner.getFontLineHeight(other, height))
            return;
        // value is raised and never lowered: starting at 200, neighbours of 180 and 240 give 240.
        // If a height cannot be had, the loop stops with the largest so far.
        value = std::max(value, height);
    }
}

uint32_t RDFieldGrid::loadRecord(CSRecordArchive& archive, RDGridOwner& owner)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    int32_t horizontal = 0;
    int32_t vertical = 0;
    uint16_t count = 0;
    uint16_t first = 0;
    uint16_t second = 0;
    if (uint32_t status = archive.readLong(horizontal))
        return status;
    if (uint32_t status = archive.readLong(vertical))
        return status;
    if (uint32_t status = archive.readWord(count))
        return status;
    if (uint32_t status = archive.readWord(first))
        return status;
    if (uint32_t status = archive.readWord(second))
        return status;
    // A record that ends after the three words has no orientation, and the grid then keeps the one
    // it has.
    if (archive.bytesLeftInRecord() > 0) {
        uint32_t orientation = 0;
        if (uint32_t status = readGridPackedWord(archive, orientation))
            return status;
        m_orientation = static_cast<int32_t>(orientation);
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The old objects are deleted only after the whole grid record has been read, so an error up
    // to here does not cost the grid its objects.
    deleteAll();
    m_horizontalSpacing = horizontal;
    m_verticalSpacing = vertical;
    // The shape follows from the count and the orientation.
    uint32_t rows = first;
    uint32_t columns = second;
    // For three objects this gives 1 row of 3 side by side, or 3 rows of 1 stacked. The two stored
    // words are used only when the orientation is neither.
    if (m_orientation == SideBySide) {
        rows = count == 0 ? 0 : 1;
        columns = count;
    } else if (m_orientation == Stacked) {
        rows = count;
        columns = count == 0 ? 0 : 1;
    }
    for (uint32_t r = 0; r < rows; ++r) {
        if (uint32_t status = addRowWith(nullptr, -1))
            return status;
        for (uint32_t c = 0; c < columns; ++c) {
            RDReportObject* object = nullptr;
            // The status waits until the object is in its row, so an object handed back together
            // with an error still belongs to the grid and is deleted with it.
            const uint32_t status = owner.loadFieldObject(archive, object);
            if (object && !row(static_cast<int32_t>(r))->add(object)) {
                delete object;
                return ReportError(Status::MemoryFull);
            }
            if (status)
                return status;
            ++m_objectCount;
        }
    }
    // findRecord takes version by reference, so it is set again before the search for the end
    // record.
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

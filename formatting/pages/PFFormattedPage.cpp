/*
 * Builds a page by stacking formatted sections, then answers queries about it, draws it and writes
 * its records. Placing a section asks startYFor for its top, moves the cursor (currentX, currentY)
 * and notes in m_columnYs how far down the area levels have reached. With columns on, sections
 * gather into a band from m_bandFirst until the band is closed or distributed, when layOutBand may
 * even out its columns. Lines and boxes are laid out once, after the sections have their places.
 * The page manager holds references to page 1, the last page and recently used pages.
 */
#include "formatting/pages/PFFormattedPage.h"

#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFLineAndBoxFormatter.h"
#include "formatting/pages/PFPreviewPicture.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "formatting/pages/PFHyperlinks.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/sections/RDSection.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <utility>

// m_columnYs has one entry for each level that levelOf can return. With two groups there are five:
// 0 for page and other areas, 1 for kind 2, 2 and 3 for the groups, 4 for the details. The array
// must keep this length, since levels index it directly.
PFFormattedPage::PFFormattedPage(uint32_t number, int32_t areaWidth, int32_t areaHeight, uint16_t groupCount,
    int32_t printableWidth)
    : pageNumber(number), width(areaWidth), height(areaHeight), bottomLimit(areaHeight),
      levelLimit(static_cast<uint16_t>(groupCount + 3)), horizontalPageWidth(printableWidth),
      m_groupCount(groupCount), m_columnYs(static_cast<size_t>(groupCount) + 3, 0)
{
}

PFFormattedPage::~PFFormattedPage()
{
    // Lines and boxes belong to the page alone and are deleted, while sections are counted and may
    // outlive it, so the page only gives back the reference placeSection took.
    m_lines.deleteAll();
    m_boxes.deleteAll();
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        getSection(i)->release();
}

uint32_t PFFormattedPage::release()
{
    // At zero the page deletes itself, so the count is kept in a local and no member may be
    // touched after the delete.
    const uint32_t count = --m_useCount;
    if (count == 0)
        delete this;
    return count;
}

PFFormattedSection* PFFormattedPage::getSection(int32_t index) const
{
    return static_cast<PFFormattedSection*>(m_sections.getAt(index));
}

PFFormattedSection* PFFormattedPage::getLastSection() const
{
    return m_sections.isEmpty() ? nullptr : getSection(m_sections.getSize() - 1);
}

// Undoes what placeSection stored: list entry, pointers to the section and the page's reference. A
// section that is not on the page is left alone. The release comes last and may free the section,
// so a caller that still needs it must hold its own reference.
void PFFormattedPage::removeSection(PFFormattedSection* section)
{
    if (m_sections.remove(section, false) >= 0) {
        // Cleared so that the pointer does not outlive the section; the next printed section that
        // qualifies in placeSection takes the place.
        if (firstPrintedSection == section)
            firstPrintedSection = nullptr;
        if (m_bandFirst == section) {
            // The band goes with its first cell.
            m_bandFirst = nullptr;
            currentX = 0;
        }
        section->release();
    }
}

// Maps a section to its entry in m_columnYs, from the outermost areas at 0 to the details at the
// last entry. Marked sections count as outermost whatever their area. A group number too high for
// the page is cut to the last level, so the result stays a valid index.
uint16_t PFFormattedPage::levelOf(const PFFormattedSection& section) const
{
    if (section.formatterMark)
        return 0;
    switch (section.getAreaKind()) {
    case 2:
        return 1;
    case 3:
        return static_cast<uint16_t>(std::min<int32_t>(section.getGroupNumber() + 2, getLevelCount() - 1));
    case 4:
        return static_cast<uint16_t>(getLevelCount() - 1);
    default:
        return 0;
    }
}

uint32_t PFFormattedPage::areaBit(const PFFormattedSection& section) const
{
    return areaBit(section.getAreaKind(), section.getGroupNumber());
}

// Gives the mask under which placeSection remembers an area whose blank section it dropped. With
// two groups, group 0 gives 2, group 1 gives 4, kind 4 gives 8, kind 1 gives 16 and the remaining
// kinds share 1.
uint32_t PFFormattedPage::areaBit(uint32_t areaKind, uint16_t groupNumber) const
{
    uint32_t bit = 0;
    switch (areaKind) {
    case 3:
        // The group's level among the area pairs, below the details' bit.
        bit = groupNumber + 1u;
        break;
    case 4:
        bit = m_groupCount + 1u;
        break;
    case 1:
        bit = m_groupCount + 2u;
        break;
    default:
        bit = 0;
    }
    // Shifting a 32-bit value by 32 or more is undefined, so with very many groups the areas
    // beyond bit 31 get an empty mask.
    return bit < 32 ? 1u << bit : 0;
}

// Finds the lowest point reached by this level or a deeper one, and at least the cursor. A section
// that starts here clears underlaid sections too, since those raise m_columnYs without moving
// currentY.
int32_t PFFormattedPage::maxColumnY(uint16_t level) const
{
    int32_t y = currentY;
    for (size_t i = level; i < m_columnYs.size(); ++i)
        y = std::max(y, m_columnYs[i]);
    return y;
}

void PFFormattedPage::setLevelY(uint16_t level, int32_t value)
{
    // One column only: every level up to the section's is raised.
    for (size_t i = 0; i <= level && i < m_columnYs.size(); ++i)
        m_columnYs[i] = std::max(m_columnYs[i], value);
}

// Stops at bottomLimit, so an advance larger than the room left puts the cursor exactly on the
// limit.
void PFFormattedPage::advanceY(int32_t amount)
{
    currentY = std::min(currentY + amount, bottomLimit);
}

// Sections of one area follow each other directly, so startYFor needs to know whether two belong
// together. Sections without a definition match nothing, not even each other.
bool PFFormattedPage::sameAreaAndSide(const PFFormattedSection& a, const PFFormattedSection& b) const
{
    if (!a.section || !b.section)
        return false;
    const RDSectionCode& x = a.section->getSectionCode();
    const RDSectionCode& y = b.section->getSectionCode();
    return x.getKind() == y.getKind() && x.getGroupIndex() == y.getGroupIndex() && x.isHeader() == y.isHeader();
}

// Works out the top of a section without changing the page, so that getSpaceLeft can measure with
// the same rule that placeSection places by. An underlaid group header 500 high at y 1000 leaves
// currentY at 1000 and its level at 1500: the details after it start at 1000, on top of it, while
// the group's footer starts at 1500 or below.
int32_t PFFormattedPage::startYFor(const PFFormattedSection& section, const PFFormattedSection* last,
    uint16_t& placedLevel) const
{
    const uint16_t level = levelOf(section);
    placedLevel = level;
    const bool header = !section.isFooter();
    const bool groupOrDetails = !section.formatterMark && (section.isGroupArea() || section.isDetailsArea());
    // While the limit is active the section is treated as no deeper than levelLimit - 1, and so
    // starts below whatever that level and the deeper ones reached.
    if (groupOrDetails && levelLimitActive) {
        placedLevel = std::min<uint16_t>(level, static_cast<uint16_t>(std::max<int32_t>(levelLimit - 1, 0)));
        return maxColumnY(placedLevel);
    }
    if (currentLevel != level) {
        // Going inward, a header or details section continues at the cursor. Going outward, or for
        // a footer, it must clear everything the inner levels printed.
        const bool keeps = header && (!groupOrDetails || currentLevel < level);
        return keeps ? currentY : maxColumnY(level);
    }
    bool keeps = false;
    // An underlaid section shares the cursor only with a printed underlaid section right before
    // it; otherwise it starts below what its level has reached.
    if (section.isUnderlay())
        keeps = last && last->notPrinted == 0 && last->isUnderlay();
    else
        keeps = last && sameAreaAndSide(*last, section);
    return keeps ? currentY : std::max(currentY, m_columnYs[level]);
}

// Places a section at the cursor and moves the cursor past it. The steps depend on each other: the
// blank test comes before any change to the position, an open band is closed before the top is
// worked out, and the level heights are raised after the section has its y. The page adds its own
// reference; the caller's stays with the caller, also when `discard` comes back as 1.
uint32_t PFFormattedPage::placeSection(PFFormattedSection* section, uint16_t& discard, int32_t* printedCount)
{
    discard = 0;
    const bool printed = section->notPrinted == 0;
    // A blank section is not added at all, but its area bit is kept in suppressedAreas until the
    // next printed section carries it away.
    if (printed && section->isBlank && section->isSuppressIfBlank() && section->holdsContentObjects()) {
        discard = 1;
        suppressedAreas |= areaBit(*section);
        return 0;
    }
    const bool header = !section->isFooter();
    // An unprinted details section at the end of the page gives way as soon as a header or details
    // section follows, and the caller's count goes down with it.
    if (PFFormattedSection* last = getLastSection())
        if (header && last->isDetailsArea() && last->notPrinted) {
            removeSection(last);
            if (printedCount)
                --*printedCount;
        }

    uint16_t placedLevel = levelOf(*section);
    const bool inColumns = usesColumns(*section);
    if (printed && m_columns.kind != 0 && !inColumns) {
        // A section outside the columns never stands inside a band.
        PFColumnPosition closed;
        (void)closeColumnBand(closed);
    }
    if (printed) {
        currentY = startYFor(*section, getLastSection(), placedLevel);
        // The limit serves one printed group or details section; after that the full depth applies
        // again.
        if (levelLimitActive && !section->formatterMark && (section->isGroupArea() || section->isDetailsArea())) {
            levelLimitActive = 0;
            levelLimit = getLevelCount();
        }
        if (!inColumns)
            columnTop = currentY;
        else if (!m_bandFirst) {
            // The first cell of a band: rows and columns count from here.
            m_bandFirst = section;
            m_bandTop = columnTop = columnBottom = m_cellTop = currentY;
        }
    }
    // A section cut at the bottom normally fills the page. In a fixed cell the cut ends only the
    // cell, as other cells may still have room.
    if (section->continuesOnNextPage && !(printed && usesColumns(*section) && m_columns.kind == 1))
        isFull = 1;
    // A page footer is pushed down to bottomLimit however little the page holds; a cursor already
    // below the limit stays where it is.
    if (section->isPageArea() && section->isFooter() && currentY < bottomLimit)
        currentY = bottomLimit;
    if (printed && !section->isPageArea() && !section->formatterMark && !firstPrintedSection) {
        firstPrintedSection = section;
        firstPrintedSectionY = currentY;
    }

    // Fixed cells ignore the section's own x offset, so its left edge is the cell's.
    const bool inFixedCell = usesColumns(*section) && m_columns.kind == 1;
    section->x = currentX + (printed && !inFixedCell ? section->xOffset : 0);
    section->y = currentY;
    section->page = this;
    // Areas dropped since the last printed section are handed to this one and the collection
    // starts anew, so a dropped area is reported once.
    if (printed) {
        section->suppressedAreas = suppressedAreas;
        suppressedAreas = 0;
    }
    if (!m_sections.add(section))
        return ReportError(14594);
    // Taken only after the list accepted the section, so the failure above leaves no reference
    // behind. removeSection, resetForReformat and the destructor give it back.
    section->addRef();
    // Marks the cached width as stale; getContentWidth measures again on its next call.
    m_contentWidth = -1;
    recordNumber = section->getRecordNumber();

    if (printed) {
        const int32_t cellHeight = usesColumns(*section) && m_columns.kind == 1 ? m_columns.columnHeight : 0;
        setLevelY(placedLevel, currentY + section->height + cellHeight);
        // An underlaid section raises its level's height but leaves the cursor at its top, so that
        // what follows prints over it.
        if (!section->isUnderlay()) {
            currentY += section->height;
            if (!usesColumns(*section))
                columnTop = currentY;
        }
        currentLevel = placedLevel;
    }
    return 0;
}

// Tells whether a section flows through the column layout. Details do whenever columns are on,
// group sections only when the layout includes them, and marked sections not at all.
bool PFFormattedPage::usesColumns(const PFFormattedSection& section) const
{
    if (m_columns.kind == 0 || section.formatterMark)
        return false;
    return section.isDetailsArea() || (m_columns.groupsInColumns && section.isGroupArea());
}

// Lists the left edges of the columns that fit whole, by the same test as fitsAnotherColumn. With
// width 10000, gap 200 and columns 3000 wide the edges are 0, 3200 and 6400; a fourth would start
// at 9600 and end beyond the page. There is always at least the column at 0.
std::vector<int32_t> PFFormattedPage::bandColumnXs() const
{
    // Bounded by the page width, and by a count far above any page's.
    constexpr size_t columnsLimit = 1024;
    const int32_t column = columnWidthOrPage();
    std::vector<int32_t> xs{0};
    if (column <= 0)
        return xs;
    int32_t x = 0;
    while (xs.size() < columnsLimit && width - x - m_columns.horizontalGap - column >= column) {
        x += m_columns.horizontalGap + column;
        xs.push_back(x);
    }
    return xs;
}

// Returns the lowest edge of the band and, for cells flowing down, may move the cells so that the
// columns come out as even as their order allows. `moved` receives the old position of each
// section that changed, which restoreColumnPosition needs to undo it. The cursor is not touched
// here.
int32_t PFFormattedPage::layOutBand(std::vector<std::tuple<PFFormattedSection*, int32_t, int32_t>>* moved)
{
    struct Cell {
        int32_t first;
        int32_t last;
        int32_t column;
        int32_t top;
        int32_t bottom;
    };
    std::vector<Cell> cells;
    int32_t bottom = m_bandTop;
    bool cut = false;
    const int32_t rowHeight = m_columns.columnHeight + m_columns.verticalGap;
    // The band runs from its first section to the end of the page, so searching backwards finds it
    // quickly. If it is no longer on the page the band counts as empty.
    int32_t first = m_sections.getSize() - 1;
    while (first >= 0 && getSection(first) != m_bandFirst)
        --first;
    if (first < 0)
        return m_bandTop;
    for (int32_t i = first; i < m_sections.getSize(); ++i) {
        const PFFormattedSection& placed = *getSection(i);
        if (placed.notPrinted || !usesColumns(placed))
            continue;
        int32_t placedBottom = placed.y + placed.height;
        if (m_columns.kind == 1 && rowHeight > 0) {
            // A fixed cell reaches its full height, however little it holds.
            const int32_t row = std::max(placed.y - m_bandTop, 0) / rowHeight;
            placedBottom = std::max(placedBottom, m_bandTop + row * rowHeight + m_columns.columnHeight);
        }
        bottom = std::max(bottom, placedBottom);
        cut = cut || placed.continuesOnNextPage;
        // The sections of one instance form one cell and later move as a block. The x offset is
        // taken off so that sections indented differently still count as one column.
        if (cells.empty() || placed.firstOfInstance) {
            cells.push_back(Cell{i, i, placed.x - placed.xOffset, placed.y, placed.y + placed.height});
        } else {
            Cell& cell = cells.back();
            cell.last = i;
            cell.top = std::min(cell.top, placed.y);
            cell.bottom = std::max(cell.bottom, placed.y + placed.height);
        }
    }
    // Fixed cells keep their places; cells flowing across fill rows in
    // order; only cells flowing down leave room to share, and a cell cut
    // across columns or pages keeps the cut where it was made.
    if (m_columns.kind != 2 || m_columns.direction != 1 || cut || cells.size() < 2)
        return bottom;
    int32_t tallest = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        const Cell& cell = cells[k];
        // Each cell right below the one before it or at the top of the
        // next column: a band with room left between cells (a minimum
        // height, a cell printed at the bottom) keeps its places.
        const bool below = k > 0 && cells[k - 1].column == cell.column;
        // With a gap of 100, a cell ending at 1500 must be followed by one starting at 1600 or at
        // the band's top.
        const int32_t start = below ? cells[k - 1].bottom + m_columns.verticalGap : m_bandTop;
        if (cell.top != start || (k > 0 && !below && cell.column < cells[k - 1].column))
            return bottom;
        tallest = std::max(tallest, cell.bottom - cell.top);
    }
    const std::vector<int32_t> xs = bandColumnXs();
    // Each cell's column and y below the band's top for columns `limit`
    // high, in order, a column holding at least one cell; false when the
    // columns run out.
    std::vector<std::pair<size_t, int32_t>> places;
    // The gap is added after a cell but not counted against the limit, so a cell may end exactly
    // at `limit` with no room for a gap below it. `places` is rebuilt on each call and is
    // incomplete after a false result.
    const auto fill = [&](int32_t limit) {
        places.clear();
        size_t column = 0;
        int32_t y = 0;
        for (const Cell& cell : cells) {
            const int32_t height = cell.bottom - cell.top;
            if (y > 0 && y + height > limit) {
                ++column;
                y = 0;
            }
            if (column >= xs.size())
                return false;
            places.emplace_back(column, y);
            y += height + m_columns.verticalGap;
        }
        return true;
    };
    // The present height is the upper end of the search and must be known to work; if even that
    // does not fit the columns, the cells stay as they are.
    int32_t high = bottom - m_bandTop;
    if (!fill(high))
        return bottom;
    // No column can be lower than the tallest cell, so the search starts there.
    int32_t low = tallest;
    // Halves the range down to the smallest height that still fits; `high` is at all times a
    // height that works. Four cells of 300 without gaps in two columns, first placed as three and
    // one, go from 900 down to 600. The last trial may have been a failed one, hence the final
    // fill for `high`.
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (fill(middle))
            high = middle;
        else
            low = middle + 1;
    }
    (void)fill(high);
    int32_t balancedBottom = m_bandTop;
    for (size_t k = 0; k < cells.size(); ++k) {
        const Cell& cell = cells[k];
        const int32_t top = m_bandTop + places[k].second;
        balancedBottom = std::max(balancedBottom, top + cell.bottom - cell.top);
        for (int32_t i = cell.first; i <= cell.last; ++i) {
            PFFormattedSection& placed = *getSection(i);
            if (placed.notPrinted || !usesColumns(placed))
                continue;
            const int32_t x = xs[places[k].first] + placed.xOffset;
            // Keeps the section's distance from the top of its cell, so the inside of a cell is
            // unchanged.
            const int32_t y = top + placed.y - cell.top;
            // Sections that stay put are not recorded: closeColumnBand reads an empty list as a
            // band that was not rearranged.
            if (x == placed.x && y == placed.y)
                continue;
            if (moved)
                moved->emplace_back(&placed, placed.x, placed.y);
            placed.x = x;
            placed.y = y;
        }
    }
    m_contentWidth = -1;
    return balancedBottom;
}

// Ends the band and puts the cursor at the left edge below it. The state before goes into `saved`,
// so a caller that only tries something out can go back with restoreColumnPosition. On false there
// was nothing to close and `saved` is not filled in.
bool PFFormattedPage::closeColumnBand(PFColumnPosition& saved)
{
    // A cursor moved to a column that holds nothing yet changes column too.
    if (m_columns.kind == 0 || (!m_bandFirst && currentX == 0))
        return false;
    // Everything is saved before layOutBand runs, since the lines after it overwrite the cursor
    // and the level heights.
    saved.currentX = currentX;
    saved.currentY = currentY;
    saved.columnTop = columnTop;
    saved.columnBottom = columnBottom;
    saved.cellTop = m_cellTop;
    saved.bandFirst = m_bandFirst;
    saved.bandTop = m_bandTop;
    saved.columnYs = m_columnYs;
    saved.moved.clear();
    int32_t bottom = currentY;
    if (m_bandFirst) {
        bottom = layOutBand(&saved.moved);
        // Flowing down, the room a minimum height left below the last cell
        // of the cursor's column is the band's too.
        const PFFormattedSection* last = nullptr;
        for (int32_t i = m_sections.getSize() - 1; i >= 0 && !last; --i)
            if (!getSection(i)->notPrinted && usesColumns(*getSection(i)))
                last = getSection(i);
        // Applies only when no cell moved and the cursor is still in the last cell's column.
        // moveToNextCell has added a gap below that cell, so it is taken off again here.
        if (saved.moved.empty() && m_columns.kind == 2 && m_columns.direction == 1 && last
            && last->x - last->xOffset == currentX)
            bottom = std::max(bottom, currentY - m_columns.verticalGap);
        // The bottom of the band may not push the next section's start below the page's limit.
        bottom = std::min(bottom, bottomLimit);
    }
    currentX = 0;
    currentY = columnTop = columnBottom = m_cellTop = bottom;
    // Whatever the band's cells reached, the next band begins below it.
    std::fill(m_columnYs.begin(), m_columnYs.end(), bottom);
    m_bandFirst = nullptr;
    return true;
}

// Puts back the cursor, the level heights and the sections moved by closeColumnBand. The saved
// position holds plain pointers, so the moved sections must still exist when this is called.
void PFFormattedPage::restoreColumnPosition(const PFColumnPosition& saved)
{
    for (auto entry = saved.moved.rbegin(); entry != saved.moved.rend(); ++entry) {
        std::get<0>(*entry)->x = std::get<1>(*entry);
        std::get<0>(*entry)->y = std::get<2>(*entry);
    }
    currentX = saved.currentX;
    currentY = saved.currentY;
    columnTop = saved.columnTop;
    columnBottom = saved.columnBottom;
    m_cellTop = saved.cellTop;
    m_bandFirst = saved.bandFirst;
    m_bandTop = saved.bandTop;
    // The array of a position that was never filled in has another length and is ignored, because
    // levels index m_columnYs without a check.
    if (saved.columnYs.size() == m_columnYs.size())
        m_columnYs = saved.columnYs;
    m_contentWidth = -1;
}

// Evens out the last band of a page without moving the cursor. The old positions are not kept, so
// this cannot be undone; clearing m_bandFirst makes a second call do nothing.
void PFFormattedPage::distributeColumns()
{
    if (m_columns.kind == 0 || !m_bandFirst)
        return;
    (void)layOutBand(nullptr);
    m_bandFirst = nullptr;
}

// Tests whether a whole column still fits to the right of the current one, after the gap. Fixed
// cells also need room for one full cell from the top of the column.
bool PFFormattedPage::fitsAnotherColumn() const
{
    const int32_t column = columnWidthOrPage();
    if (width - currentX - m_columns.horizontalGap - column < column)
        return false;
    return m_columns.kind != 1 || height - columnTop >= m_columns.columnHeight;
}

// Moves one column to the right and back up to columnTop. The caller must have checked that the
// column fits.
void PFFormattedPage::startColumn()
{
    currentX += m_columns.horizontalGap + columnWidthOrPage();
    currentY = columnTop;
    m_cellTop = columnTop;
    const size_t details = m_columnYs.size() - 1;
    // Levels from 2 up are the groups and the details. Unless they go back to columnTop, startYFor
    // would start the next section at the foot of the column just left. Without the option the
    // group levels keep their heights and only the details start over.
    if (m_columns.resetsGroupLevels) {
        for (size_t level = 2; level <= details; ++level)
            m_columnYs[level] = columnTop;
    } else {
        m_columnYs[details] = columnTop;
    }
    isFull = 0;
}

// Moves the cursor to where the next instance goes. Kind 2 has cells as high as their contents,
// kind 1 has cells of a fixed height; direction 1 goes down a column first, otherwise the cells
// run across. When neither column nor row has room left, the page is marked full.
void PFFormattedPage::moveToNextCell()
{
    const int32_t column = columnWidthOrPage();
    const auto fillPage = [&] {
        // With currentX at the page width fitsAnotherColumn fails and getSpaceLeft reports no
        // width, so no further column is started on this page.
        currentX = width;
        columnTop = currentY = bottomLimit;
        isFull = 1;
    };
    if (m_columns.kind == 2) {
        if (m_columns.direction == 1)
            currentY += m_columns.verticalGap;
        if (currentY < bottomLimit && !isFull) {
            if (m_columns.direction == 1)
                return;
            // columnBottom gathers the lowest cell of the row, gap included. Cells 500 and 800
            // high in a row at 0 with a gap of 100 raise it to 600 and then 900, and the next row
            // starts at 900.
            columnBottom = std::max(columnBottom, currentY);
            if (const PFFormattedSection* last = getLastSection())
                columnBottom = std::max(columnBottom, last->y + last->height + m_columns.verticalGap);
            // The same condition as in fitsAnotherColumn, turned round: no column is left to the
            // right, so the row wraps.
            if (currentX + 2 * column + m_columns.horizontalGap > width) {
                currentX = 0;
                columnTop = currentY = columnBottom;
                isFull = 0;
                return;
            }
            startColumn();
            return;
        }
        // The column has run out or a section was cut: the flow goes on at the top of the next
        // column, or on the next page if there is none.
        if (fitsAnotherColumn())
            startColumn();
        else
            fillPage();
        return;
    }
    if (m_columns.kind != 1)
        return;
    const int32_t rowHeight = m_columns.columnHeight + m_columns.verticalGap;
    if (m_columns.direction == 0) {
        if (currentX + 2 * column + m_columns.horizontalGap <= width) {
            startColumn();
            return;
        }
        // Rows are a fixed distance apart. With cells 1000 high and a gap of 100, a row at 0 is
        // followed by one at 1100, which needs bottomLimit to be at least 2100.
        const int32_t nextRow = columnTop + rowHeight;
        if (nextRow + m_columns.columnHeight > bottomLimit) {
            fillPage();
            return;
        }
        currentX = 0;
        columnTop = currentY = m_cellTop = nextRow;
        columnBottom = std::max(columnBottom, nextRow);
        // A cut section may have filled the previous cell, but the new one is empty.
        isFull = 0;
        return;
    }
    // Counted from the top of the cell and not from currentY, which depends on how much the cell
    // holds.
    const int32_t nextCell = m_cellTop + rowHeight;
    if (nextCell + m_columns.columnHeight <= bottomLimit) {
        currentY = m_cellTop = nextCell;
        isFull = 0;
        return;
    }
    if (fitsAnotherColumn())
        startColumn();
    else
        fillPage();
}

// Returns the right edge of the widest section, unprinted ones included. The result is cached,
// with a negative value meaning stale; pass true if a section's x or width may have changed
// outside this class.
int32_t PFFormattedPage::getContentWidth(bool recompute)
{
    if (m_contentWidth < 0 || recompute) {
        m_contentWidth = 0;
        for (int32_t i = 0; i < m_sections.getSize(); ++i) {
            const PFFormattedSection& section = *getSection(i);
            m_contentWidth = std::max(m_contentWidth, section.x + section.width);
        }
    }
    return m_contentWidth;
}

int32_t PFFormattedPage::getContentHeight() const
{
    int32_t lowest = 0;
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        lowest = std::max(lowest, getSection(i)->y + getSection(i)->height);
    return lowest;
}

// Spreads a page wider than the paper over several horizontal pages and returns their number, 1 if
// nothing had to be done. Content 12500 wide on pages of 5000 rounds up to 3, so each section
// becomes 15000 wide and has its objects repeated twice.
int32_t PFFormattedPage::repeatForHorizontalPages()
{
    if (horizontalPageWidth <= 0)
        return 1;
    const int32_t content = getContentWidth(true);
    const int32_t pages = (content + horizontalPageWidth - 1) / horizontalPageWidth;
    if (pages < 2)
        return 1;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        PFFormattedSection& section = *getSection(i);
        section.width = pages * horizontalPageWidth;
        section.repeatObjectsOnHorizontalPages(pages - 1, horizontalPageWidth);
        section.setHorizontalPageNumbers(horizontalPageWidth, static_cast<uint32_t>(pages), 0);
    }
    // The sections have just been widened, so the width measured above no longer holds.
    m_contentWidth = -1;
    return pages;
}

// Searches from the last section to the first because later sections are drawn over earlier ones.
// A section without an object at the point lets the search go on to those beneath it. Right and
// bottom edges are outside, so a point on a shared edge belongs to one section.
PFFormattedReportObjectBase* PFFormattedPage::hitTest(int32_t x, int32_t y, PFFormattedSection** sectionOut) const
{
    if (sectionOut)
        *sectionOut = nullptr;
    for (int32_t i = m_sections.getSize() - 1; i >= 0; --i) {
        PFFormattedSection* section = getSection(i);
        if (x < section->x || x >= section->x + section->width || y < section->y || y >= section->y + section->height)
            continue;
        if (PFFormattedReportObjectBase* object
            = section->hitTestObject(POINT{x - section->x, y - section->y})) {
            if (sectionOut)
                *sectionOut = section;
            return object;
        }
    }
    return nullptr;
}

// Paints in layers: backgrounds, boxes, lines, then contents. The backgrounds need a pass of their
// own, as a later section's fill would otherwise cover the contents of a section underlaid beneath
// it.
uint32_t PFFormattedPage::draw(CSPort& port, int32_t xOrigin, int32_t yOrigin, uint16_t throughImage)
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        const PFFormattedSection& section = *getSection(i);
        const RDSectionOptionsInstance* options = section.getSectionOptions();
        if (section.notPrinted || !options || options->backColour == RDSectionOptionsInstance::NoColour)
            continue;
        if (CDC* dc = port.getDC()) {
            const RECT area = port.mapRect(RECT{xOrigin + section.x, yOrigin + section.y,
                                               xOrigin + section.x + section.width,
                                               yOrigin + section.y + section.height},
                true);
            dc->FillSolidRect(&area, options->backColour);
        }
    }
    for (int32_t i = 0; i < m_boxes.getSize(); ++i)
        getBox(i)->draw(port, xOrigin, yOrigin);
    for (int32_t i = 0; i < m_lines.getSize(); ++i)
        getLine(i)->draw(port, xOrigin, yOrigin);
    uint32_t status = 0;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        PFFormattedSection& section = *getSection(i);
        if (!section.notPrinted)
            status = section.draw(port, nullptr, xOrigin, yOrigin, throughImage);
    }
    return status;
}

PFFormattedDrawingObject* PFFormattedPage::getLine(int32_t index) const
{
    return static_cast<PFFormattedDrawingObject*>(m_lines.getAt(index));
}

PFFormattedDrawingObject* PFFormattedPage::getBox(int32_t index) const
{
    return static_cast<PFFormattedDrawingObject*>(m_boxes.getAt(index));
}

// Takes ownership of the piece and inserts it by the order of its start section, then by its
// object's index within that section. If the insert fails the piece is deleted, so the caller must
// not use the pointer afterwards.
void PFFormattedPage::addLineOrBox(PFFormattedDrawingObject* piece)
{
    CSObjectArray& list = piece->isBox() ? m_boxes : m_lines;
    const auto orderOf = [&](const PFFormattedDrawingObject& entry) {
        const RDSection* start = entry.drawingObject ? entry.drawingObject->getSection() : nullptr;
        int32_t within = 0;
        if (start)
            for (int32_t i = 0; i < start->getObjectCount(); ++i)
                if (start->getObject(i) == entry.drawingObject)
                    within = i;
        // The section order comes from the model, which is set only while ensureLinesAndBoxes runs
        // its layout. Without it the sections tie and the index within the section decides.
        const int32_t section = m_model && m_model->sectionOrder ? m_model->sectionOrder(start) : 0;
        return std::pair<int32_t, int32_t>(section, within);
    };
    const auto placed = orderOf(*piece);
    int32_t at = list.getSize();
    // The strict comparison puts a piece behind those of equal rank, so pieces of one object keep
    // the order they arrived in.
    for (int32_t i = 0; i < list.getSize(); ++i)
        if (placed < orderOf(*static_cast<PFFormattedDrawingObject*>(list.getAt(i)))) {
            at = i;
            break;
        }
    if (!list.insertAt(piece, at))
        delete piece;
}

// Lays out the lines and boxes from the placed sections, at most once per page. The flag is set
// before the work, so a layout that failed is not tried again and later calls return 0. Call it
// when the sections have their final places, since later moves are not followed.
uint32_t PFFormattedPage::ensureLinesAndBoxes(const PFLineAndBoxModel& model)
{
    if (linesAndBoxesDone)
        return 0;
    linesAndBoxesDone = 1;
    // Lent to addLineOrBox for the layout and cleared right after, so the page keeps no pointer to
    // a model that may go away.
    m_model = &model;
    PFLineAndBoxFormatter formatter(*this, model);
    uint32_t status = formatter.layout();
    m_model = nullptr;
    if (!status && model.repeatsOnHorizontalPages && horizontalPageWidth > 0) {
        const int32_t pages = (getContentWidth(true) + horizontalPageWidth - 1) / horizontalPageWidth;
        for (CSObjectArray* list : {&m_lines, &m_boxes})
            for (int32_t i = 0; !status && pages > 1 && i < list->getSize(); ++i) {
                auto* source = static_cast<PFFormattedDrawingObject*>(list->getAt(i));
                // Copies made earlier are passed over, or they would be repeated in turn.
                if (!source || source->isRepeatCopy() || !model.repeatsOnHorizontalPages(source->drawingObject))
                    continue;
                // With pages 5000 wide and three of them, a line starting at 400 gets copies at
                // 5400 and 10400.
                for (int32_t k = 1; !status && k < pages; ++k) {
                    PFFormattedDrawingObject* copy = source->clone();
                    if (!copy) {
                        status = ReportError(Status::MemoryFull);
                        break;
                    }
                    copy->left += k * horizontalPageWidth;
                    copy->right += k * horizontalPageWidth;
                    copy->setRepeatCopy(1);
                    // The copy goes right behind its source and `i` moves along with it, so the
                    // outer loop continues after the last copy.
                    if (!list->insertAt(copy, ++i)) {
                        delete copy;
                        status = ReportError(Status::MemoryFull);
                    }
                }
            }
    }
    return status;
}

// Returns the report object at the point. A miss gives 31565 with 31561 as its cause and leaves
// `object` null.
uint32_t PFFormattedPage::getObjectAt(int32_t x, int32_t y, RDReportObject*& object) const
{
    constexpr uint32_t NoObjectHere = 31561;
    constexpr uint32_t ObjectNotFound = 31565;
    object = nullptr;
    const PFFormattedReportObjectBase* hit = hitTest(x, y);
    if (!hit)
        return ReportError(ObjectNotFound, ReportError(NoObjectHere));
    object = hit->reportObject;
    return 0;
}

// Needs only the section's rectangle, where hitTest also wants an object at the point. On a miss
// the index is -1.
PFFormattedSection* PFFormattedPage::getSectionAt(int32_t x, int32_t y, int32_t& index) const
{
    for (int32_t i = m_sections.getSize() - 1; i >= 0; --i) {
        PFFormattedSection* section = getSection(i);
        if (x >= section->x && x < section->x + section->width && y >= section->y
            && y < section->y + section->height) {
            index = i;
            return section;
        }
    }
    index = -1;
    return nullptr;
}

// Draws the part of the page that falls in a band. Lines and boxes are drawn whole, and the first
// section that fails ends the drawing with 29778 over its status.
uint32_t PFFormattedPage::drawInBand(CSPort& port, const RECT& band, int32_t xOrigin, int32_t yOrigin)
{
    const auto takesPart = [&](const PFFormattedSection& section) {
        // Printed page footers take part whatever the band covers.
        return !section.notPrinted
            && (section.isInVerticalBand(band, xOrigin, yOrigin) || (section.isPageArea() && section.isFooter()));
    };
    for (int32_t i = 0; i < m_boxes.getSize(); ++i)
        getBox(i)->draw(port, xOrigin, yOrigin);
    for (int32_t i = 0; i < m_lines.getSize(); ++i)
        getLine(i)->draw(port, xOrigin, yOrigin);
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        PFFormattedSection& section = *getSection(i);
        if (!takesPart(section))
            continue;
        if (const uint32_t status = section.draw(port, &band, xOrigin, yOrigin, 0))
            return ReportError(29778, status);
    }
    return 0;
}

// Collects in `lists` what the page's records refer to by index. It must run before
// writeToArchive, which looks up the same instances and fails on one that was not registered.
void PFFormattedPage::registerSharedInstances(PFEncapsulatedPageLists& lists, const PFSectionWriteSettings& settings,
    const RDReportDefinition* definition)
{
    for (int32_t s = 0; s < getSectionCount(); ++s)
        if (PFFormattedSection* section = getSection(s))
            section->registerSharedInstances(lists, settings, m_groupCount, definition);
    for (int32_t i = 0; i < getLineCount(); ++i)
        if (const PFFormattedDrawingObject* line = getLine(i))
            line->registerSharedInstances(lists);
    for (int32_t i = 0; i < getBoxCount(); ++i)
        if (const PFFormattedDrawingObject* box = getBox(i))
            box->registerSharedInstances(lists);
}

// Writes lines, boxes and then the printed sections, and stops at the first failure.
uint32_t PFFormattedPage::writeToArchive(CSRecordArchive& archive, PFEncapsulatedPageLists& lists,
    const PFSectionWriteSettings& settings, uint16_t groupCount)
{
    const auto writeDrawing = [&](const PFFormattedDrawingObject* piece) -> uint32_t {
        if (!piece)
            return 0;
        const uint32_t objectIndex = lists.getDrawingObjectIndex(piece->drawingObject);
        const uint32_t formatIndex = lists.getObjectFormatIndex(piece->getDesignFormat());
        const uint32_t borderIndex = lists.getAdornmentIndex(piece->getDesignBorder());
        // The lookups return an index even when they fail and leave the failure in `lists`. It is
        // taken before writing, so no record goes out with such an index.
        if (const uint32_t failure = lists.takeFailure())
            return failure;
        return piece->writeToArchive(archive, objectIndex, formatIndex, borderIndex);
    };
    uint32_t status = 0;
    for (int32_t i = 0; !status && i < getLineCount(); ++i)
        status = writeDrawing(getLine(i));
    for (int32_t i = 0; !status && i < getBoxCount(); ++i)
        status = writeDrawing(getBox(i));
    for (int32_t s = 0; !status && s < getSectionCount(); ++s) {
        PFFormattedSection* section = getSection(s);
        if (!section || section->notPrinted)
            continue;
        // A fresh copy for each section, so that an index set for one section is not carried over
        // to the next.
        PFSectionWriteSettings indexed = settings;
        indexed.sectionIndex = lists.getSectionIndex(section->section);
        if (section->getSectionOptions())
            indexed.sectionOptionsIndex = lists.getSectionOptionsIndex(section->getSectionOptions());
        else
            lists.fail(46, u"section options", u"a section without resolved options");
        // A totaller node is looked up only if one of the two low flag bits is set or this is a
        // details section of the main page; for the others the index stays as the settings had it.
        const uint8_t flags = section->recordFlags(settings.mainPage);
        if ((flags & 0x03) != 0 || (settings.mainPage && section->isDetailsArea()))
            indexed.totallerNodeIndex = lists.getTotallerNodeIndex(section);
        status = lists.takeFailure();
        status = status ? status : section->writeToArchive(archive, indexed, groupCount);
        // An object that asked for an index that fails ends the page.
        status = status ? status : lists.takeFailure();
    }
    return status;
}

// Takes back everything from `index` to the end and puts the cursor where the first removed
// section stood. An index outside the list changes nothing.
void PFFormattedPage::removeSectionsFrom(int32_t index)
{
    if (index < 0 || index >= m_sections.getSize())
        return;
    // Read before the loop, because removing the section may free it.
    currentY = getSection(index)->y;
    while (m_sections.getSize() > index)
        removeSection(getSection(m_sections.getSize() - 1));
    m_contentWidth = -1;
}

// Adds up the heights from `from` to the last section. If `from` is not on the page, the sum
// covers all sections.
int32_t PFFormattedPage::heightOfSectionsFrom(const PFFormattedSection* from) const
{
    int32_t total = 0;
    for (int32_t i = m_sections.getSize() - 1; i >= 0; --i) {
        total += getSection(i)->height;
        if (getSection(i) == from)
            break;
    }
    return total;
}

// Stacks the sections from `from` to the end against bottomLimit, in their order and without gaps.
// With the limit at 10000 and heights 300 and 200 they land at 9500 and 9800. The cursor then
// stands on the limit, so nothing fits below them.
void PFFormattedPage::moveSectionsToBottom(const PFFormattedSection* from)
{
    if (isFull)
        return;
    int32_t y = bottomLimit;
    for (int32_t i = m_sections.getSize() - 1; i >= 0; --i) {
        PFFormattedSection& section = *getSection(i);
        y -= section.height;
        section.y = y;
        if (&section == from)
            break;
    }
    currentY = bottomLimit;
}

// Measures the page header sections at the top of the page. Report header sections before them are
// skipped, and the first section of another area ends the run; an unprinted header adds no height
// but does not end it.
int32_t PFFormattedPage::getPageHeaderHeight() const
{
    int32_t total = 0;
    bool inHeaders = false;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        const PFFormattedSection& section = *getSection(i);
        if (!inHeaders && section.isReportArea() && !section.isFooter())
            continue;
        if (!(section.isPageArea() && !section.isFooter()))
            break;
        inHeaders = true;
        if (!section.notPrinted)
            total += section.height;
    }
    return total;
}

// Turns a list index into a position among the printed sections, counted from 0. With the second
// of three sections unprinted, index 2 gives 1. An unprinted section gets the position of the
// printed one before it, or -1 if there is none.
int32_t PFFormattedPage::printedOrdinal(int32_t index) const
{
    int32_t printed = 0;
    for (int32_t i = 0; i <= index && i < m_sections.getSize(); ++i)
        printed += getSection(i)->notPrinted ? 0 : 1;
    return printed - 1;
}

// Looks backwards for a header of the same area and group as `section` and, if found, removes
// everything behind it but keeps that header. The match is tested first, so the header itself may
// be printed. A printed section in between, or one of an outer level, ends the search with nothing
// removed.
bool PFFormattedPage::removeRepeatedHeaderSections(const PFFormattedSection& section)
{
    if (section.isPageArea())
        return false;
    const uint16_t level = levelOf(section);
    for (int32_t i = m_sections.getSize() - 1; i >= 0; --i) {
        const PFFormattedSection& earlier = *getSection(i);
        if (!earlier.isFooter() && earlier.section && section.section
            && earlier.getAreaKind() == section.getAreaKind() && earlier.getGroupNumber() == section.getGroupNumber()) {
            removeSectionsFrom(i + 1);
            return true;
        }
        if (!earlier.notPrinted || levelOf(earlier) < level)
            return false;
    }
    return false;
}

PFFormattedPageManager::~PFFormattedPageManager()
{
    // Page numbers are unsigned, so 0 releases every page held.
    discardPagesFrom(0);
}

// Sorts a page into one of three places: first page, last page or the recent list. The reference
// is taken up front and given back on each path that does not keep the page. An earlier first or
// last page stays until discardPagesFrom drops it.
void PFFormattedPageManager::addPage(PFFormattedPage* page)
{
    page->addRef();
    // Tested before isLastPage, so the page of a one-page report is kept as the first page, where
    // findPage looks for number 1.
    if (page->pageNumber == 1) {
        if (m_firstPage) {
            page->release();
            return;
        }
        m_firstPage = page;
        if (!page->containsPlaceholders)
            makePreviewPicture(*page);
        return;
    }
    if (page->isLastPage) {
        if (!m_lastPage)
            m_lastPage = page;
        else
            page->release();
        return;
    }
    if (!m_recentPages.insertAt(page, 0)) {
        page->release();
        return;
    }
    // New and found pages go to the front, so the one at the back has gone unused longest.
    while (m_recentPages.getSize() > RecentPagesKept) {
        auto* dropped = static_cast<PFFormattedPage*>(m_recentPages.getAt(m_recentPages.getSize() - 1));
        m_recentPages.removeAt(m_recentPages.getSize() - 1);
        dropped->release();
    }
}

void PFFormattedPageManager::makePreviewPicture(PFFormattedPage& page)
{
    PFPreviewFrame frame;
    // Asking first saves laying out lines and boxes for a picture nobody wants.
    if (!m_previewTaker || !m_previewTaker->wantsPreviewPicture(frame))
        return;
    HBITMAP picture = nullptr;
    // Goes through handOut so that the picture shows the lines and boxes too. If it cannot be
    // made, the taker is not called.
    if (PFPreviewPicture::Make(*handOut(&page), frame, picture) == 0)
        m_previewTaker->takePreviewPicture(picture);
}

PFFormattedPage* PFFormattedPageManager::handOut(PFFormattedPage* page)
{
    // A layout that fails leaves the pieces made; the page is still shown.
    if (page && m_model)
        (void)page->ensureLinesAndBoxes(*m_model);
    return page;
}

// Returns the page or null, with its lines and boxes laid out. No reference is added for the
// caller: one who keeps the page beyond the next addPage or discardPagesFrom must take its own.
PFFormattedPage* PFFormattedPageManager::findPage(uint32_t number)
{
    if (number == 1)
        return handOut(m_firstPage);
    if (m_lastPage && m_lastPage->pageNumber == number)
        return handOut(m_lastPage);
    for (int32_t i = 0; i < m_recentPages.getSize(); ++i) {
        auto* page = static_cast<PFFormattedPage*>(m_recentPages.getAt(i));
        if (page->pageNumber != number)
            continue;
        // Moves the page to the front so that addPage drops it last. The list's reference moves
        // with it, so the count does not change.
        m_recentPages.removeAt(i);
        // The slot just freed makes room again: the insert cannot fail.
        (void)m_recentPages.insertAt(page, 0);
        return handOut(page);
    }
    return nullptr;
}

// Releases the pages from `number` on, as when they have to be formatted again. The list is walked
// backwards because a removal shifts the entries behind it.
void PFFormattedPageManager::discardPagesFrom(uint32_t number)
{
    for (int32_t i = m_recentPages.getSize() - 1; i >= 0; --i) {
        auto* page = static_cast<PFFormattedPage*>(m_recentPages.getAt(i));
        if (page->pageNumber >= number) {
            m_recentPages.removeAt(i);
            page->release();
        }
    }
    if (number <= 1 && m_firstPage) {
        m_firstPage->release();
        m_firstPage = nullptr;
    }
    if (m_lastPage && m_lastPage->pageNumber >= number) {
        m_lastPage->release();
        m_lastPage = nullptr;
    }
}

// Tells how much room `section` would find if placed now, using the same start rule as
// placeSection but changing nothing. An unprinted section is measured from the cursor.
SIZE PFFormattedPage::getSpaceLeft(const PFFormattedSection& section, int32_t pixelTwips) const
{
    int32_t top = currentY;
    if (section.notPrinted == 0) {
        // The section that placing would drop does not count as the last.
        const PFFormattedSection* last = getLastSection();
        if (last && !section.isFooter() && last->isDetailsArea() && last->notPrinted)
            last = m_sections.getSize() > 1 ? getSection(m_sections.getSize() - 2) : nullptr;
        uint16_t level = 0;
        top = startYFor(section, last, level);
    }
    // Negative when the start is already below the page; the test below turns that into 0 as well.
    // At 15 twips a pixel, 7 left counts as 0 and 8 stays 8. The product is widened so that
    // doubling cannot overflow.
    int32_t heightLeft = height - top;
    // Less than half a device pixel is no room at all.
    if (2 * static_cast<int64_t>(heightLeft) < pixelTwips)
        heightLeft = 0;
    return SIZE{width - currentX, heightLeft};
}

// Prefers a details section, or a group section at least as deep as `groupLevel`: level 2 accepts
// group numbers from 1 up. If there is none, the first section with that record is returned, and
// null if no section has it.
PFFormattedSection* PFFormattedPage::findSectionByRecordNumber(uint32_t number, uint16_t groupLevel) const
{
    PFFormattedSection* first = nullptr;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        PFFormattedSection* section = getSection(i);
        if (!section->hasDataSource() || section->getRecordNumber() != number)
            continue;
        if (section->isDetailsArea() || (section->isGroupArea() && section->getGroupNumber() + 1 >= groupLevel))
            return section;
        if (!first)
            first = section;
    }
    return first;
}

// Finds the first group or details section of a record and its position counted from 0.
// skipUnprinted affects only what may be found, countPrintedOnly only the counting. If an
// unprinted section is found while only printed ones are counted, `ordinal` is that of the printed
// one before it, possibly -1.
PFFormattedSection* PFFormattedPage::findSectionForRecord(uint32_t number, bool skipUnprinted, bool countPrintedOnly,
    int32_t& ordinal) const
{
    ordinal = -1;
    int32_t counted = -1;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        PFFormattedSection* section = getSection(i);
        if (!countPrintedOnly || section->notPrinted == 0)
            ++counted;
        if (skipUnprinted && section->notPrinted)
            continue;
        if (!(section->isGroupArea() || section->isDetailsArea()) || !section->hasDataSource())
            continue;
        if (section->getRecordNumber() == number) {
            ordinal = counted;
            return section;
        }
    }
    return nullptr;
}

// Asks the object at the point for its hyperlink. `info` is emptied first, so nothing from an
// earlier call remains after a miss, which gives 31560 over 31561.
uint32_t PFFormattedPage::getHyperlinkAt(int32_t x, int32_t y, PFHyperlinkInfo& info) const
{
    constexpr uint32_t NoObjectHere = 31561;
    constexpr uint32_t NoHyperlinkHere = 31560;
    constexpr uint32_t HyperlinkFailed = 31559;
    info.clear();
    PFFormattedReportObjectBase* hit = hitTest(x, y);
    if (!hit)
        return ReportError(NoHyperlinkHere, ReportError(NoObjectHere));
    // A drill-down object is told the page and the point it was hit at.
    const uint32_t status = hit->canDrillDown()
        ? hit->getHyperlinkText(pageNumber, static_cast<uint32_t>(x), static_cast<uint32_t>(y), info)
        : hit->getHyperlinkText(0, 0, 0, info);
    // A cancel by the user is passed on as it is, so that the caller can tell it from a failure,
    // which is wrapped in 31559.
    if (status == 0 || status == Status::UserCancelled)
        return status;
    return ReportError(HyperlinkFailed, status);
}

// Lets the object at the point make the view state and returns its status unchanged. `state` is
// null when nothing was hit.
uint32_t PFFormattedPage::createViewStateAt(int32_t x, int32_t y, RDReportDocument& document,
    VSViewState*& state) const
{
    constexpr uint32_t NoObjectHere = 31561;
    constexpr uint32_t NoViewStateHere = 31560;
    state = nullptr;
    PFFormattedReportObjectBase* hit = hitTest(x, y);
    if (!hit)
        return ReportError(NoViewStateHere, ReportError(NoObjectHere));
    return hit->createViewState(document, state);
}

// Prepares the page for another formatting pass: the cursor, band and level heights go back to the
// start and the sections the formatter marked are dropped. The other sections stay, and the cursor
// moves down by their heights.
void PFFormattedPage::resetForReformat()
{
    currentX = currentY = 0;
    columnTop = columnBottom = 0;
    m_cellTop = 0;
    m_bandFirst = nullptr;
    m_bandTop = 0;
    std::fill(m_columnYs.begin(), m_columnYs.end(), 0);
    m_contentWidth = -1;
    // The first printed section is never one the formatter marked: it stays.
    for (int32_t i = m_sections.getSize() - 1; i >= 0; --i) {
        PFFormattedSection* section = getSection(i);
        if (section->formatterMark) {
            m_sections.removeAt(i);
            section->release();
        }
    }
    for (int32_t i = 0; i < m_sections.getSize(); ++i)
        currentY += getSection(i)->height;
}

// Continues a search from `position` and leaves it at the next hit, so repeated calls walk through
// the page. A negative section index starts at the first or last section, depending on the
// direction. Unprinted sections are passed over.
bool PFFormattedPage::findText(const CString& request, PFPageSearchPosition& position, uint16_t forward)
{
    const int32_t count = m_sections.getSize();
    const int32_t step = forward ? 1 : -1;
    int32_t index = position.sectionIndex;
    if (index < 0) {
        index = forward ? 0 : count - 1;
        position.inSection = false;
    }
    while (index >= 0 && index < count) {
        PFFormattedSection& section = *getSection(index);
        // When the previous call used up this section in the search direction, it is skipped and
        // not searched from its start again.
        const bool exhausted = position.inSection
            && (forward ? position.objectIndex == PFPageSearchPosition::PastTheEnd : position.objectIndex < 0);
        if (!section.notPrinted && !exhausted) {
            // On entering a section the object position is reset; when resuming in the same
            // section it must be kept, or the same hit would come back.
            if (!position.inSection) {
                position.objectIndex = -1;
                position.found = 0;
            }
            position.inSection = true;
            if (section.findText(request, position.objectIndex, position.found, forward)) {
                position.sectionIndex = index;
                return true;
            }
        }
        index += step;
        position.inSection = false;
    }
    position.sectionIndex = PFPageSearchPosition::PastTheEnd;
    position.inSection = false;
    return false;
}

// Decides whether a line or box has a usable extent: it must start within its section and end no
// earlier than it starts. An object lacking either section is refused.
bool PFFormattedPage::isLineOrBoxOnPage(const RDReportObject& object,
    const std::function<int32_t(const RDSection*)>& sectionOrder)
{
    const RDSection* start = object.getSection();
    const RDSection* end = object.getEndSection();
    if (!start || !end)
        return false;
    const POINT from = object.getTopLeft();
    const POINT to = object.getEndPoint();
    // Both edges count as inside, so a line exactly on the section's lower edge is accepted.
    if (from.y < 0 || from.y > start->getHeight())
        return false;
    // Within one section the end may equal the start but not lie above or to the left of it.
    if (start == end)
        return to.y >= from.y && to.x >= from.x;
    // Across sections the end must not come before the start in report order. Without an order
    // function this cannot be judged and the object is accepted.
    if (!sectionOrder || sectionOrder(end) >= sectionOrder(start))
        return true;
    // The page header prints after the report header although the report
    // orders it first.
    const RDSectionCode& startCode = start->getSectionCode();
    const RDSectionCode& endCode = end->getSectionCode();
    return startCode.getKind() == RDAreaPairCode::ReportKind && startCode.isHeader()
        && endCode.getKind() == RDAreaPairCode::PageKind && endCode.isHeader();
}

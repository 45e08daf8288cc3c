/*
 * Cuts a report's lines and boxes into the pieces that stand on one page, and draws or archives
 * those pieces. layout() walks the sections in page order: it takes up objects that began in
 * earlier sections, opens those that begin in the current one, then ends those whose end point
 * lies in it. An open piece waits in m_open with its start corner only; finish() sets the end
 * corner and passes it to the page. What is still open at a column change or the page end is cut
 * there. The flags set on the way decide which box edges are shown.
 */
#include "formatting/pages/PFLineAndBoxFormatter.h"

#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint16_t LineRecord = 67;
constexpr uint16_t BoxRecord = 68;
constexpr uint16_t DrawingRecordVersion = 0x550;

// Null for a missing object and for an adornment of another type, so callers need a single test
// before they draw or compare.
const RDAdornmentTypeInstance* borderOf(const RDReportObject* object)
{
    return object ? dynamic_cast<const RDAdornmentTypeInstance*>(object->getAdornmentType()) : nullptr;
}

bool closesAtPageBreak(const RDReportObject* object)
{
    const auto* box = dynamic_cast<const RDBoxObject*>(object);
    return box && box->closesAtPageBreak();
}

bool isHorizontalLine(const RDReportObject* object)
{
    const auto* line = dynamic_cast<const RDLineObject*>(object);
    return line && line->isHorizontal();
}

// The end x of a piece that began at `pieceX`.
int32_t endXOf(const RDReportObject* object, int32_t pieceX)
{
    // The piece is already shifted by its section's x, so only the object's own width is added: an
    // object from x 100 to 500 whose piece began at 340 ends at 340 - 100 + 500 = 740.
    return pieceX - object->getTopLeft().x + object->getEndPoint().x;
}

} // namespace

bool PFFormattedDrawingObject::isHidden() const
{
    const auto* format = drawingObject ? dynamic_cast<const RDReportObjectFormatInstance*>(drawingObject->getObjectFormat())
                                       : nullptr;
    // An object without such a format counts as visible.
    return format && format->getVisible() == 0;
}

bool PFFormattedDrawingObject::isBox() const
{
    return drawingObject && drawingObject->isBoxObject();
}

// Lines use this as it stands; boxes override it because a cut edge has to be left out.
void PFFormattedDrawingObject::draw(CSPort& port, int32_t xOrigin, int32_t yOrigin) const
{
    const RDAdornmentTypeInstance* border = borderOf(drawingObject);
    if (isHidden() || !border)
        return;
    border->drawBorder(RECT{left + xOrigin, top + yOrigin, right + xOrigin, bottom + yOrigin}, port);
}

// The order of the fields is the layout of the record: start corner, end corner, three indexes,
// then the flag byte of a box. The first step that fails ends the write with its status. A hidden
// piece returns 0 as well, so 0 does not prove that a record was written.
uint32_t PFFormattedDrawingObject::writeToArchive(CSRecordArchive& archive, uint32_t objectIndex,
    uint32_t formatIndex, uint32_t borderIndex) const
{
    if (isHidden())
        return 0;
    if (const uint32_t status = archive.beginRecord(isBox() ? BoxRecord : LineRecord, DrawingRecordVersion, 1))
        return status;
    if (const uint32_t status = archive.writePackedPair(left, top))
        return status;
    if (const uint32_t status = archive.writePackedPair(right, bottom))
        return status;
    if (const uint32_t status = archive.writePackedWord(objectIndex))
        return status;
    if (const uint32_t status = archive.writePackedWord(formatIndex))
        return status;
    if (const uint32_t status = archive.writePackedWord(borderIndex))
        return status;
    // The cast needs the piece's class to match its report object. openPiece() sees to that: it
    // makes a PFFormattedBoxObject exactly when isBoxObject() holds, which is what isBox() asks
    // too.
    if (isBox())
        if (const uint32_t status = archive.writeByte(static_cast<const PFFormattedBoxObject*>(this)->recordFlags()))
            return status;
    return archive.endRecord();
}

const RDReportObjectFormatInstance* PFFormattedDrawingObject::getDesignFormat() const
{
    return drawingObject ? dynamic_cast<const RDReportObjectFormatInstance*>(drawingObject->getObjectFormat())
                         : nullptr;
}

const RDAdornmentTypeInstance* PFFormattedDrawingObject::getDesignBorder() const
{
    return drawingObject ? dynamic_cast<const RDAdornmentTypeInstance*>(drawingObject->getAdornmentType()) : nullptr;
}

void PFFormattedDrawingObject::registerSharedInstances(PFEncapsulatedPageLists& lists) const
{
    lists.addDrawingObject(drawingObject);
    lists.addObjectFormat(getDesignFormat());
    lists.addAdornment(getDesignBorder());
}

PFFormattedDrawingObject* PFFormattedLineObject::clone() const
{
    // The copy points to the same report object and takes over the corners and the repeat flag.
    // Null when memory runs out.
    return new (std::nothrow) PFFormattedLineObject(*this);
}

PFFormattedDrawingObject* PFFormattedBoxObject::clone() const
{
    // Copies openBottom, topClosed and bottomClosed too, so the copy of a cut box is open on the
    // same sides.
    return new (std::nothrow) PFFormattedBoxObject(*this);
}

// Bit 0x01 is a closed top, 0x02 a closed bottom. A box cut only at the page end gives 0x01, or
// 0x03 if it closes at page breaks; openBottom clears 0x02 in both cases. The tests must agree
// with those in draw(), or the stored box differs from the drawn one.
uint8_t PFFormattedBoxObject::recordFlags() const
{
    const bool closes = closesAtPageBreak(drawingObject);
    uint8_t flags = 0;
    if (topClosed || closes)
        flags |= 0x01;
    if (!openBottom && (bottomClosed || closes))
        flags |= 0x02;
    return flags;
}

void PFFormattedBoxObject::draw(CSPort& port, int32_t xOrigin, int32_t yOrigin) const
{
    const RDAdornmentTypeInstance* border = borderOf(drawingObject);
    if (isHidden() || !border)
        return;
    // The border belongs to the report object, which other pieces may share, so edges are removed
    // from a local copy.
    RDAdornmentTypeInstance shown(*border);
    if (!closesAtPageBreak(drawingObject)) {
        if (!topClosed)
            shown.setTopLineStyle(RDAdornmentTypeInstance::NoLine);
        if (!bottomClosed)
            shown.setBottomLineStyle(RDAdornmentTypeInstance::NoLine);
    }
    // Kept outside the page-break test because a joined bottom is not a cut: the object below
    // supplies that edge, even for a box that closes at page breaks.
    if (openBottom)
        shown.setBottomLineStyle(RDAdornmentTypeInstance::NoLine);
    shown.drawBorder(RECT{left + xOrigin, top + yOrigin, right + xOrigin, bottom + yOrigin}, port);
}

// A section can hold drawing objects that the model does not list for this page; startBeginning()
// passes over them by this test.
bool PFLineAndBoxFormatter::isValid(const RDReportObject* object) const
{
    return std::find(m_model.lines.begin(), m_model.lines.end(), object) != m_model.lines.end()
        || std::find(m_model.boxes.begin(), m_model.boxes.end(), object) != m_model.boxes.end();
}

int32_t PFLineAndBoxFormatter::orderOf(const RDSection* section) const
{
    // Without an order function every section ranks 0, none comes before another, and
    // startSpanningObject() opens nothing.
    return m_model.sectionOrder ? m_model.sectionOrder(section) : 0;
}

// The pointer leads into m_open and holds only until a piece is opened or finished, as both change
// the vector.
PFLineAndBoxFormatter::Open* PFLineAndBoxFormatter::findOpen(const RDReportObject* object)
{
    // The last open piece of the object.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if (it->object == object)
            return &*it;
    return nullptr;
}

uint32_t PFLineAndBoxFormatter::openPiece(RDReportObject* object, int32_t x, int32_t y,
    PFFormattedDrawingObject*& piece)
{
    // Both corners start at (x, y). Until finish() hands the piece on, m_open is the only place
    // that keeps it.
    piece = object->isBoxObject() ? static_cast<PFFormattedDrawingObject*>(new (std::nothrow)
                                        PFFormattedBoxObject(object, x, y))
                                  : new (std::nothrow) PFFormattedLineObject(object, x, y);
    if (!piece)
        return ReportError(14594);
    m_open.push_back(Open{object, piece});
    return 0;
}

void PFLineAndBoxFormatter::finish(RDReportObject* object, int32_t y)
{
    // Searched from the back, so this ends the same piece that findOpen() returns. Without an open
    // piece nothing happens.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->object != object)
            continue;
        PFFormattedDrawingObject* piece = it->piece;
        piece->right = endXOf(object, piece->left);
        piece->bottom = y;
        // The base() of a reverse iterator is the element after it, so one step on gives the entry
        // itself. The piece pointer had to be read before this.
        m_open.erase(std::next(it).base());
        m_page.addLineOrBox(piece);
        return;
    }
}

uint32_t PFLineAndBoxFormatter::startSpanning(PFFormattedSection& section, const PFFormattedSection* previous,
    bool restart)
{
    // On a restart every object with a start section qualifies, except one that starts in a page
    // header. That one, and all of them without a restart, need the bit of their start area in the
    // section's suppressedAreas.
    const auto considered = [&](const RDReportObject* object) {
        const RDSection* start = object->getSection();
        if (!start)
            return false;
        const RDSectionCode& code = start->getSectionCode();
        const bool pageHeader = code.getKind() == 1 && code.isHeader();
        if (restart && !pageHeader)
            return true;
        return (section.suppressedAreas & m_page.areaBit(code.getKind(), code.getGroupIndex())) != 0;
    };
    // A horizontal line has no extent down the page, so it is never carried on. Lines get restart
    // as false because their setTopClosed() does nothing anyway.
    for (RDReportObject* line : m_model.lines)
        if (!isHorizontalLine(line) && considered(line))
            if (const uint32_t status = startSpanningObject(line, section, previous, false))
                return status;
    for (RDReportObject* box : m_model.boxes)
        if (considered(box))
            if (const uint32_t status = startSpanningObject(box, section, previous, restart))
                return status;
    return 0;
}

uint32_t PFLineAndBoxFormatter::startSpanningObject(RDReportObject* object, PFFormattedSection& section,
    const PFFormattedSection* previous, bool restart)
{
    const int32_t s = orderOf(object->getSection());
    const int32_t e = orderOf(object->getEndSection());
    const int32_t c = orderOf(section.section);
    const int32_t endOffset = object->getEndPoint().y;
    const int32_t shownBefore = section.heightShownBefore;
    // The object spans this section if it starts earlier in the order and ends later, or ends here
    // below what was already shown. With s = 2, c = 4, e = 4 and 300 shown before, an end at 450
    // opens a piece and an end at 300 does not.
    if (s < c && (e > c || (e == c && endOffset > shownBefore))) {
        if (findOpen(object))
            return 0;
        PFFormattedDrawingObject* piece = nullptr;
        // The piece starts at the section's top edge, since the object's own y belongs to an
        // earlier section.
        if (const uint32_t status = openPiece(object, section.x + object->getTopLeft().x, section.y, piece))
            return status;
        if (restart)
            piece->setTopClosed(0);
        const RDSection* start = object->getSection();
        const uint32_t kind = start ? start->getSectionCode().getKind() : 0;
        if (kind == 1 || (kind == 2 && start->getSectionCode().isHeader()))
            closeInSection(object);
        return 0;
    }
    // By the order the object is over or has not begun yet. A piece still open ends at the bottom
    // of the previous section, or of this one when none came before.
    if (e < c || s > c || (e == c && endOffset <= shownBefore))
        if (findOpen(object)) {
            const PFFormattedSection& at = previous ? *previous : section;
            finish(object, at.y + at.height);
        }
    return 0;
}

uint32_t PFLineAndBoxFormatter::startBeginning(PFFormattedSection& section)
{
    if (section.notPrinted || !section.section)
        return 0;
    const RDSection& report = *section.section;
    const int32_t shownBefore = section.heightShownBefore;
    // The part on this page covers the offsets from shownBefore to shownEnd, counted from the top
    // of the whole section.
    const int32_t shownEnd = shownBefore + section.height;
    const bool whole = !section.continuedFromPreviousPage && !section.continuesOnNextPage;
    for (int32_t i = 0; i < report.getObjectCount(); ++i) {
        RDReportObject* object = report.getObject(i);
        // A piece still open from an earlier instance of this section runs on, so the object must
        // not get a second one.
        if (!object || !(object->isLineObject() || object->isBoxObject()) || findOpen(object) || !isValid(object))
            continue;
        const POINT start = object->getTopLeft();
        const bool horizontal = isHorizontalLine(object);
        const bool toBottom = object->extendsToBottomOfSection();
        if (!whole) {
            // An object starting at or below shownEnd waits for a later part; one that ended at or
            // above shownBefore is over. With offsets 300 to 700 shown, a box from 100 to 450
            // qualifies and one starting at 700 does not.
            bool qualifies = start.y < shownEnd
                && (object->getEndSection() != &report || object->getEndPoint().y > shownBefore || toBottom);
            // A horizontal line stands at one height. If bound to the section's bottom it waits
            // for the last part; otherwise it is left out when it lies above this part.
            if (horizontal)
                qualifies = qualifies && !(toBottom && section.continuesOnNextPage)
                    && (toBottom || start.y >= shownBefore);
            if (!qualifies)
                continue;
        }
        // Turns the offset into a page y: with the section at 1000 and 300 shown before, a start
        // at 450 gives 1150. A start above this part is moved to the section's top.
        int32_t y = start.y > shownBefore ? section.y + (start.y - shownBefore) : section.y;
        if (horizontal && toBottom)
            y = section.y + section.height;
        PFFormattedDrawingObject* piece = nullptr;
        if (const uint32_t status = openPiece(object, section.x + start.x, y, piece))
            return status;
        if (section.continuedFromPreviousPage && start.y < shownBefore)
            piece->setTopClosed(0);
        if (horizontal) {
            finish(object, y);
            continue;
        }
        const uint32_t kind = report.getSectionCode().getKind();
        // These objects are ended at once if their end is found on the page. If not, the piece
        // stays open for closeEnding() or closeAllOpen().
        if (kind == 1 || (kind == 2 && report.getSectionCode().isHeader()))
            closeInSection(object);
    }
    return 0;
}

void PFLineAndBoxFormatter::closeInSection(RDReportObject* object)
{
    const int32_t endOffset = object->getEndPoint().y;
    // Goes from the last section back, so among several instances of the end section the last one
    // that holds the end offset is taken.
    for (int32_t i = m_page.getSectionCount() - 1; i >= 0; --i) {
        const PFFormattedSection& section = *m_page.getSection(i);
        if (section.section != object->getEndSection())
            continue;
        const int32_t shownBefore = section.heightShownBefore;
        if (endOffset < shownBefore || endOffset > shownBefore + section.height)
            continue;
        finish(object, object->extendsToBottomOfSection() ? section.y + section.height
                                                          : section.y - shownBefore + endOffset);
        return;
    }
}

bool PFLineAndBoxFormatter::isJoinedBelow(const RDReportObject* box, const PFFormattedSection& section) const
{
    const RDAdornmentTypeInstance* border = borderOf(box);
    const auto* reportBox = dynamic_cast<const RDBoxObject*>(box);
    if (!border || !reportBox || reportBox->getLineStyle() == 0)
        return false;
    const RDSection* end = box->getEndSection();
    // Only a box that reaches the section's bottom can touch what follows, either because it is
    // bound to the bottom or because its end offset is at least the section's height.
    if (!box->extendsToBottomOfSection() && !(end && box->getEndPoint().y >= end->getHeight()))
        return false;
    if (border->getCornerWidth() > 0 || border->getCornerHeight() > 0)
        return false;
    // The next printed section after this one.
    const PFFormattedSection* next = nullptr;
    bool passed = false;
    for (int32_t i = 0; i < m_page.getSectionCount(); ++i) {
        const PFFormattedSection* candidate = m_page.getSection(i);
        if (passed && !candidate->notPrinted && candidate->section) {
            next = candidate;
            break;
        }
        // Set after the test above, so the section cannot find itself as its own successor.
        passed = passed || candidate == &section;
    }
    if (!next)
        return false;
    const int32_t boxLeft = box->getTopLeft().x;
    const int32_t boxRight = box->getEndPoint().x;
    for (int32_t i = 0; i < next->section->getObjectCount(); ++i) {
        const RDReportObject* below = next->section->getObject(i);
        if (!below || !(below->isLineObject() || below->isBoxObject()))
            continue;
        const RDAdornmentTypeInstance* belowBorder = borderOf(below);
        // The object below must cover the box's full width, or part of the edge would be missing.
        // For a box from 100 to 500, one from 50 to 600 will do and one from 150 to 600 will not.
        if (below->getTopLeft().y == 0 && below->getTopLeft().x <= boxLeft && below->getEndPoint().x >= boxRight
            && belowBorder && belowBorder->getLineWidth() >= border->getLineWidth())
            return true;
    }
    return false;
}

void PFLineAndBoxFormatter::closeEnding(PFFormattedSection& section, const PFFormattedSection*)
{
    if (!section.section)
        return;
    std::vector<RDReportObject*> ending;
    for (RDReportObject* object : m_model.lines)
        if (object->getEndSection() == section.section)
            ending.push_back(object);
    for (RDReportObject* object : m_model.boxes)
        if (object->getEndSection() == section.section)
            ending.push_back(object);
    const int32_t shownBefore = section.heightShownBefore;
    for (RDReportObject* object : ending) {
        Open* open = findOpen(object);
        if (!open)
            continue;
        const int32_t endOffset = object->getEndPoint().y;
        // The end lies in another part of the split section, so the piece stays open.
        if (endOffset < shownBefore || endOffset > shownBefore + section.height)
            continue;
        // Read first, because finish() erases the entry that open points to. The piece is still
        // changed after the page has received it, so the page must keep this very object and not a
        // copy.
        PFFormattedDrawingObject* piece = open->piece;
        finish(object, object->extendsToBottomOfSection() ? section.y + section.height
                                                          : section.y - shownBefore + endOffset);
        if (piece->isBox() && isJoinedBelow(object, section))
            static_cast<PFFormattedBoxObject*>(piece)->openBottom = 1;
    }
}

void PFLineAndBoxFormatter::closeAllOpen(int32_t y)
{
    while (!m_open.empty()) {
        // A copy, as finish() erases the entry. It removes this same last entry, so each turn
        // shortens the list and the loop ends.
        Open open = m_open.back();
        open.piece->setBottomClosed(0);
        finish(open.object, y);
    }
}

uint32_t PFLineAndBoxFormatter::layout()
{
    const int32_t count = m_page.getSectionCount();
    if (count == 0)
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        PFFormattedSection& section = *m_page.getSection(i);
        // The first printed section other than a page header takes up what began earlier in the
        // report and is not over; boxes get an open top there.
        if (!section.notPrinted && !(section.isPageArea() && !section.isFooter())) {
            if (const uint32_t status = startSpanning(section, nullptr, true))
                return status;
            break;
        }
    }
    const PFFormattedSection* previous = nullptr;
    bool first = true;
    for (int32_t i = 0; i < count; ++i) {
        PFFormattedSection& section = *m_page.getSection(i);
        if (section.notPrinted || !section.section)
            continue;
        const bool headerOfPageOrReport = !section.isFooter() && (section.isPageArea() || section.isReportArea());
        uint32_t status = 0;
        // Checked again without a restart, so only suppressed areas count. A piece that is already
        // open and spans this section is left as it is.
        if (first && !headerOfPageOrReport) {
            status = startSpanning(section, previous, false);
            first = false;
        } else if (previous && previous->x != section.x) {
            // A new x means a new column. All pieces are cut at the foot of the old one, 9600 for
            // a section at 9000 with height 600, and those that go on start again at the new
            // section's top.
            closeAllOpen(previous->y + previous->height);
            status = startSpanning(section, previous, true);
        } else if (section.suppressedAreas != 0) {
            status = startSpanning(section, previous, false);
        }
        if (status)
            return status;
        // Opening comes before closing, so an object that lies wholly in this section gets its
        // piece and its end in the same turn.
        if (const uint32_t begun = startBeginning(section))
            return begun;
        closeEnding(section, i + 1 < count ? m_page.getSection(i + 1) : nullptr);
        previous = &section;
    }
    closeAllOpen(m_page.isSubreportPage ? m_page.getContentHeight() : m_page.height);
    return 0;
}

// The section's side of the guidelines: its vertical ruler, made when a
// guideline is first needed and deleted with the last one, and the
// operations that lay, move, trim and rebuild the horizontal guidelines.
#include "report/sections/RDSection.h"

#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// Objects whose snapped line lies within this distance below a new
// guideline join it; guidelines are laid only while this much room is left.
constexpr int32_t SnapDistance = 80;
constexpr int32_t MinimumTrimmedHeight = 220;

// Where a line of text rests: the top plus the baseline offset, or plus the
// height without a baseline.
int32_t restingLine(const RDReportObject& object)
{
    return object.getTopLeft().y + object.getLineOffset();
}

// Fields and texts inside a cross-tab are left out, so laying guidelines does not move them.
bool takesGuidelines(const RDReportObject& object)
{
    return (object.isFieldObject() && !object.isFieldObjectInCrossTab())
        || (object.isTextObject() && !object.isTextObjectInCrossTab());
}

void fitWithDefaults(RDGuideline& guideline)
{
    guideline.setLineExtents(RDGuidelinePositions::NotSet, RDGuidelinePositions::NotSet, nullptr, 0);
}

// Connects the object to the guideline with its resting line on it; an
// object already connected stays as it is.
void snapToGuideline(RDReportObject& object, RDGuideline& guideline)
{
    if (object.findGuidelineConnection(&guideline))
        return;
    // Old horizontal connections go first, so the object ends up tied to this guideline alone. The
    // top is then set back by the line offset: a guideline at 500 and an offset of 180 give a top
    // of 320.
    object.detachFromHorizontalGuidelines();
    object.setTop(guideline.getPosition() - object.getLineOffset());
    object.attachToGuideline(&guideline);
}

} // namespace

// Answers null when memory runs out instead of throwing, so callers test the result before using
// m_ruler.
RDVerticalRulerDefinition* RDSection::ensureVerticalRuler()
{
    if (!m_ruler)
        m_ruler = new (std::nothrow) RDVerticalRulerDefinition(this);
    return m_ruler;
}

// Clearing the pointer matters: the accessors below read null as a section without guidelines and
// answer 0, null or -1.
void RDSection::deleteRuler()
{
    delete m_ruler;
    m_ruler = nullptr;
}

// Tells the views and marks the document modified. False means that there was no definition or
// document to tell, not that the guideline operation itself was undone.
bool RDSection::announceGuidelineChange() const
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (!document)
        return false;
    document->fireChange(nullptr, RDReportDefinition::GuidelinesHint, nullptr);
    document->setModified(TRUE, FALSE);
    return true;
}

int32_t RDSection::getGuidelineCount() const
{
    return m_ruler ? m_ruler->getGuidelineCount() : 0;
}

RDGuideline* RDSection::getGuidelineAt(int32_t index) const
{
    return m_ruler ? m_ruler->getGuidelineAt(index) : nullptr;
}

int32_t RDSection::getGuidelineIndex(const RDGuideline* guideline) const
{
    return m_ruler ? m_ruler->getGuidelineIndex(guideline) : -1;
}

RDGuideline* RDSection::getMinGuideline() const
{
    return m_ruler ? m_ruler->getMinGuideline() : nullptr;
}

RDGuideline* RDSection::getMaxGuideline() const
{
    return m_ruler ? m_ruler->getMaxGuideline() : nullptr;
}

RDGuideline* RDSection::getGuidelineInOrder(int16_t k) const
{
    return m_ruler ? m_ruler->getGuidelineInOrder(k) : nullptr;
}

// Null when no guideline has a connection, because a candidate must beat 0. On a tie the lower
// index wins. Without a ruler the count is 0, so the loop does not touch m_ruler.
RDGuideline* RDSection::getMostConnectedGuideline() const
{
    RDGuideline* best = nullptr;
    for (int32_t i = 0; i < getGuidelineCount(); ++i) {
        RDGuideline* guideline = m_ruler->getGuidelineAt(i);
        if (guideline->getConnectionCount() > (best ? best->getConnectionCount() : 0))
            best = guideline;
    }
    return best;
}

RDHorizontalGuideline* RDSection::addGuideline(int32_t position, bool fit)
{
    RDVerticalRulerDefinition* ruler = ensureVerticalRuler();
    return ruler ? ruler->addGuidelineAt(position, fit) : nullptr;
}

RDGuideline* RDSection::insertGuideline(int16_t k)
{
    RDVerticalRulerDefinition* ruler = ensureVerticalRuler();
    if (!ruler)
        return nullptr;
    RDGuideline* guideline = ruler->insertGuideline(k);
    return announceGuidelineChange() ? guideline : nullptr;
}

int32_t RDSection::moveGuideline(RDGuideline* guideline, int32_t position)
{
    if (!guideline)
        return 0;
    guideline->setPosition(position);
    return announceGuidelineChange() ? 1 : 0;
}

// Accepts only a guideline of this section's own ruler. The pointer is dangling after a result of
// 1, and also after a 0 that came from a missing document.
int32_t RDSection::deleteGuideline(RDGuideline* guideline)
{
    if (!m_ruler || !guideline || guideline->getRuler() != m_ruler)
        return 0;
    delete guideline;
    // Read after the delete, this count relies on a guideline leaving its ruler as it is
    // destroyed.
    if (m_ruler->getGuidelineCount() == 0)
        deleteRuler();
    return announceGuidelineChange() ? 1 : 0;
}

// With all set, the ruler goes together with its guidelines. Otherwise only unconnected guidelines
// are removed, and only under free-form placement; the ruler then stays, even when empty.
int32_t RDSection::clearGuidelines(bool all)
{
    if (!m_ruler)
        return 1;
    if (all) {
        deleteRuler();
        return 1;
    }
    if (!getSectionOptions().freeFormPlacement)
        return 1;
    // Runs from the last index down, so a deletion does not shift the indexes still to be visited.
    for (int32_t i = m_ruler->getGuidelineCount() - 1; i >= 0; --i) {
        RDGuideline* guideline = m_ruler->getGuidelineAt(i);
        if (guideline->getConnectionCount() == 0)
            delete guideline;
    }
    return 1;
}

int32_t RDSection::refreshGuidelines(bool all)
{
    (void)clearGuidelines(all);
    // Guidelines that survived the clearing are left as they are; the section is filled from the
    // top only when none remain.
    return getGuidelineCount() > 0 ? 1 : fillGuidelines(0, false);
}

// Moves only guidelines strictly below y, then grows the section if the lowest no longer fits.
// With y 500 and delta 200, a guideline at 500 stays and one at 700 goes to 900; a height of 800
// becomes 900. The section is not shrunk here.
int32_t RDSection::shiftGuidelinesBelow(int32_t y, int32_t delta)
{
    if (!m_ruler)
        return 0;
    int32_t lowest = INT32_MIN;
    for (int32_t i = 0; i < m_ruler->getGuidelineCount(); ++i) {
        RDGuideline* guideline = m_ruler->getGuidelineAt(i);
        if (guideline->getPosition() > y)
            guideline->setPosition(guideline->getPosition() + delta);
        lowest = std::max(lowest, guideline->getPosition());
    }
    if (lowest > getHeight()) {
        if (RDReportDefinition* definition = getReportDefinition())
            definition->changeSectionHeight(this, lowest, false);
    }
    return 1;
}

// The guideline must exist before its line height can be asked, so it is made just below p and
// then moved one line down, at most to limit. The caller must have made the ruler.
RDHorizontalGuideline* RDSection::appendSpacedGuideline(int32_t p, int32_t limit)
{
    RDHorizontalGuideline* guideline = m_ruler->addGuidelineAt(p + 1, false);
    if (guideline)
        guideline->setPosition(std::min(limit, p + guideline->getLineHeight()));
    return guideline;
}

int32_t RDSection::fillGuidelines(int32_t from, bool fitNew)
{
    if (!ensureVerticalRuler())
        return 0;
    // Marks where the new guidelines begin, so that fitNew leaves older ones alone; this relies on
    // the ruler putting new ones at the end of its index order.
    int32_t firstNew = m_ruler->getGuidelineCount();
    int32_t p = from;
    // With a line height of 240 and a section height of 400, guidelines land at 240 and then at
    // 400, where the limit cuts 480 short.
    while (p + SnapDistance < getHeight()) {
        RDHorizontalGuideline* guideline = appendSpacedGuideline(p, getHeight());
        // A guideline that cannot be made, or one that made no headway (a
        // spacing of 0), ends the filling.
        if (!guideline || guideline->getPosition() <= p)
            break;
        p = guideline->getPosition();
    }
    if (fitNew) {
        for (int32_t i = firstNew; i < m_ruler->getGuidelineCount(); ++i)
            fitWithDefaults(*m_ruler->getGuidelineAt(i));
    }
    return 1;
}

// Deletes the guidelines below the lowest object, or with keep lets them hold the height open,
// then fits the section's height to what is left. The undo lists are optional and are not emptied
// first.
void RDSection::trimGuidelines(bool keep, std::vector<int32_t>* undoIndexes, std::vector<int32_t>* undoPositions)
{
    int32_t bottom = 0;
    for (int32_t i = 0; i < m_objects.getSize(); ++i)
        bottom = std::max(bottom, getObjectBottom(*m_objects.object(i)));
    for (int32_t i = getGuidelineCount() - 1; i >= 0; --i) {
        RDGuideline* guideline = m_ruler->getGuidelineAt(i);
        if (guideline->getPosition() <= bottom)
            continue;
        if (keep) {
            // Raising bottom to this guideline makes the final height include it.
            bottom = guideline->getPosition();
            continue;
        }
        // Inserting at the front turns the downward walk into ascending lists. With objects ending
        // at 450 and guidelines at 200, 500 and 800, the lists become 1, 2 and 500, 800; the
        // indexes are those held before any deletion.
        if (undoIndexes)
            undoIndexes->insert(undoIndexes->begin(), i);
        if (undoPositions)
            undoPositions->insert(undoPositions->begin(), guideline->getPosition());
        delete guideline;
    }
    int32_t height = std::max(MinimumTrimmedHeight, bottom);
    // Room is left for the descent of the lowest remaining guideline, not just for its position.
    if (RDGuideline* lowest = getMaxGuideline())
        height = std::max(height, lowest->getPosition() + lowest->getDescent());
    if (height == getHeight()) {
        announceGuidelineChange();
        return;
    }
    if (RDReportDefinition* definition = getReportDefinition())
        definition->changeSectionHeight(this, height, false);
}

// Rebuilds the guidelines from the fields and texts: each round takes the pending object with the
// highest centre, lays a guideline on its resting line and snaps nearby objects to it. Existing
// guidelines are discarded first, and objects may move. fitAll has an effect only together with
// fillGaps.
void RDSection::initGuidelinesFromObjects(bool fillGaps, bool fitAll)
{
    clearGuidelines(true);
    if (!ensureVerticalRuler())
        return;
    std::vector<RDReportObject*> pending;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        if (takesGuidelines(*m_objects.object(i)))
            pending.push_back(m_objects.object(i));
    }
    RDReportDefinition* definition = getReportDefinition();
    RDGuideline* earlier = nullptr;
    RDGuideline* lastMade = nullptr;
    while (!pending.empty()) {
        auto centre = [](const RDReportObject* object) {
            return object->getTopLeft().y + object->getHeight() / 2;
        };
        auto chosen = std::min_element(pending.begin(), pending.end(),
            [&](const RDReportObject* a, const RDReportObject* b) { return centre(a) < centre(b); });
        RDGuideline* guideline = addGuideline(restingLine(**chosen), false);
        if (!guideline)
            break;
        lastMade = guideline;
        // Walks backwards because entries are erased on the way. There is no upper bound: with a
        // guideline at 500, objects resting at 470 and 560 join it, while one at 590 waits for a
        // later round.
        for (size_t i = pending.size(); i-- > 0;) {
            if (restingLine(*pending[i]) <= guideline->getPosition() + SnapDistance) {
                snapToGuideline(*pending[i], *guideline);
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        if (fillGaps && earlier) {
            int32_t spacing = GetDefaultLineHeight(definition);
            // The gap is the free space between the descent of the upper guideline and the ascent
            // of the lower. Guidelines at 300 and 1000, with descent 60 and ascent 180, leave 460,
            // room for one filler at a spacing of 240.
            int32_t gap = guideline->getPosition() - earlier->getPosition() - guideline->getAscent()
                - earlier->getDescent();
            // Testing for a positive spacing keeps a line height of 0 from looping without end.
            while (spacing > 0 && gap >= spacing) {
                RDGuideline* filler =
                    addGuideline(earlier->getPosition() + earlier->getDescent() + GetDefaultAscent(definition), false);
                if (!filler)
                    break;
                lastMade = filler;
                earlier = filler;
                gap -= spacing;
            }
        }
        earlier = guideline;
    }
    if (fillGaps) {
        // These bounds are taken after the snapping, so they reflect the moved objects. With no
        // field or text, top stays above bottom and the space above is not filled.
        int32_t top = INT32_MAX;
        int32_t bottom = 0;
        for (int32_t i = 0; i < m_objects.getSize(); ++i) {
            const RDReportObject* object = m_objects.object(i);
            if (!object->isFieldObject() && !object->isTextObject())
                continue;
            RECT outer = object->getOuterBounds();
            top = std::min(top, static_cast<int32_t>(outer.top));
            bottom = std::max(bottom, static_cast<int32_t>(outer.bottom));
        }
        if (top < bottom && top > SnapDistance) {
            int32_t p = 0;
            do {
                // No limit applies here, so the last guideline may pass the top of the objects:
                // with top 400 and a line height of 240, they land at 240 and 480.
                RDHorizontalGuideline* guideline = appendSpacedGuideline(p, INT32_MAX);
                if (!guideline || guideline->getPosition() <= p)
                    break;
                p = guideline->getPosition();
            } while (p + SnapDistance < top);
        }
        fillGuidelines(lastMade ? lastMade->getPosition() : bottom, false);
        if (fitAll) {
            for (int32_t i = 0; i < m_ruler->getGuidelineCount(); ++i)
                fitWithDefaults(*m_ruler->getGuidelineAt(i));
        }
    }
    announceGuidelineChange();
}

// Sets the height to the lowest content, growing or shrinking the section, but not below the
// minimum. Lines count by their top, boxes by top plus height, and other objects by their outer
// bounds.
void RDSection::fitHeightToLines()
{
    int32_t height = MinimumTrimmedHeight;
    for (int32_t i = 0; i < m_objects.getSize(); ++i) {
        const RDReportObject* object = m_objects.object(i);
        if (object->isLineObject())
            height = std::max(height, static_cast<int32_t>(object->getTopLeft().y));
        else if (object->isBoxObject())
            height = std::max(height, object->getTopLeft().y + object->getHeight());
        else
            height = std::max(height, static_cast<int32_t>(object->getOuterBounds().bottom));
    }
    for (int32_t i = 0; i < getGuidelineCount(); ++i)
        height = std::max(height, m_ruler->getGuidelineAt(i)->getPosition());
    if (RDGuideline* lowest = getMaxGuideline())
        height = std::max(height, lowest->getPosition() + lowest->getDescent());
    // An unchanged height skips the resize, so the guideline change is announced directly.
    if (height == getHeight()) {
        announceGuidelineChange();
        return;
    }
    if (RDReportDefinition* definition = getReportDefinition())
        definition->changeSectionHeight(this, height, false);
}

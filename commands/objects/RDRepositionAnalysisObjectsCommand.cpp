/*
 * Moves the charts and maps fed by a grid along with it to another area pair. prepare works in two
 * passes: it first picks a destination for each old section holding such objects, inserting
 * sections where none fits, and then sets up one move per object. perform runs those moves in
 * order; undo reverses them and then removes the inserted sections. The lists filled by prepare
 * are what undo relies on, so they must stay untouched between the two.
 */
#include "commands/objects/RDRepositionAnalysisObjectsCommand.h"

#include "analysis/gridobject/RDGridObject.h"
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/valuegrid/RDGridObjectValueGridDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDRepositionAnalysisObjectsCommand, RDChangeObjectCommand)

namespace {

bool repositionTakesDataFrom(RDReportObject& object, const RDReportObject* grid)
{
    // Only cross-tab and OLAP kinds qualify, and only if their value grid definition is one that
    // names a grid object. An analysis object with its own data yields a null source and stays
    // where it is.
    auto* analysis = dynamic_cast<RDAnalysisObject*>(&object);
    if (!analysis || !(analysis->isCrossTabKind() || analysis->isOlapKind()))
        return false;
    auto* source = dynamic_cast<RDGridObjectValueGridDefinition*>(analysis->getValueGridDefinition());
    return source && static_cast<const RDReportObject*>(source->getGridObject()) == grid;
}

} // namespace

RDRepositionAnalysisObjectsCommand::RDRepositionAnalysisObjectsCommand(RDReportDocument* document,
    RDReportObject* grid, RDSection* target, RDSection* old)
    : RDPreparedObjectCommand(document, RDMoveObjectCommand::MoveObjectNameId, grid),
      m_oldSection(getSectionIndex(old)), m_newSection(getSectionIndex(target))
{
}

RDRepositionAnalysisObjectsCommand::~RDRepositionAnalysisObjectsCommand()
{
    m_moves.deleteAll();
}

uint32_t RDRepositionAnalysisObjectsCommand::setup()
{
    if (!getTargetObject() || !getSectionAt(m_oldSection) || !getSectionAt(m_newSection))
        return ReportError(Status::NotSupported);
    return 0;
}

bool RDRepositionAnalysisObjectsCommand::wasInserted(const RDSection* section) const
{
    // Compared by pointer, because the index of a section changes when another is inserted before
    // it.
    return std::find(m_insertedSections.begin(), m_insertedSections.end(), section) != m_insertedSections.end();
}

bool RDRepositionAnalysisObjectsCommand::wasChosen(const RDSection* section) const
{
    return std::find(m_chosenSections.begin(), m_chosenSections.end(), section) != m_chosenSections.end();
}

RDSection* RDRepositionAnalysisObjectsCommand::insertSection(RDAreaPair* pair, RDArea* area, int32_t index)
{
    // Until the report definition accepts the section it belongs to this method, which deletes it
    // on failure. Only accepted sections are recorded, so undo removes nothing that was never
    // inserted.
    RDSection* section = pair ? pair->createSection(area->isHeader(), static_cast<uint16_t>(index)) : nullptr;
    if (!section)
        return nullptr;
    if (getReportDefinition()->insertSection(section)) {
        delete section;
        return nullptr;
    }
    m_insertedSections.push_back(section);
    return section;
}

void RDRepositionAnalysisObjectsCommand::forget()
{
    // This drops the records without touching the report. Once m_insertedSections is cleared, undo
    // can no longer remove those sections.
    m_moves.deleteAll();
    m_insertedSections.clear();
    m_chosenSections.clear();
    m_movedObjects.clear();
}

uint32_t RDRepositionAnalysisObjectsCommand::prepare()
{
    forget();
    RDReportObject* grid = getTargetObject();
    RDSection* oldSection = getSectionAt(m_oldSection);
    RDSection* newSection = getSectionAt(m_newSection);
    if (!grid || !oldSection || !newSection)
        return ReportError(Status::NotSupported);
    RDAreaPair* oldPair = oldSection->getAreaPair();
    RDAreaPair* newPair = newSection->getAreaPair();
    // The grid side is the area the grid moves into, header or footer; the far side is the other
    // area of the same pair.
    RDArea* gridSide = newSection->getArea();
    if (!oldPair || !newPair || !gridSide)
        return ReportError(Status::NotSupported);
    RDArea* farSide = newPair->getArea(!gridSide->isHeader());
    if (!farSide || farSide->getSectionCount() == 0)
        return ReportError(Status::NotSupported);
    // Where a section lies against the grid's old one: header sections
    // above footer sections, then by index in the area.
    auto placeOf = [](RDSection* section) {
        // Pairs compare by area first, then index: header section 3 is (0, 3) and comes before
        // footer section 0, which is (1, 0). A grid moving from footer to header therefore counts
        // the old header sections as above it.
        RDArea* area = section->getArea();
        return std::pair<int, int32_t>(area->isHeader() ? 0 : 1, area->findSectionIndex(section));
    };
    const auto gridOldPlace = placeOf(oldSection);

    // First every destination, then the moves: an inserted section shifts
    // the indices of the sections after it.
    std::vector<std::pair<RDReportObject*, RDSection*>> planned;
    for (bool header : {true, false}) {
        RDArea* from = oldPair->getArea(header);
        RDArea* to = newPair->getArea(header);
        // Inserting into `to` must not disturb this walk over `from`, which holds because the old
        // and the new pair are different ones.
        for (int32_t s = 0; from && to && s < from->getSectionCount(); ++s) {
            RDSection* section = from->getSection(s);
            // The destination is picked once per old section, at its first matching object, so
            // objects that shared a section stay together. A section without matches causes no
            // insertion.
            RDSection* chosen = nullptr;
            auto use = [&](RDSection* x) {
                // The moves have not run yet, so a picked section still reports no objects; this
                // list is what marks it as taken.
                if (!wasChosen(x))
                    m_chosenSections.push_back(x);
                return x;
            };
            // Going from the last object down plans the moves last first, so taking one out does
            // not shift the ones still to be moved.
            for (int32_t i = section->getObjectCount() - 1; i >= 0; --i) {
                RDReportObject* object = section->getObject(i);
                if (!repositionTakesDataFrom(*object, grid))
                    continue;
                if (!chosen) {
                    const bool onGridSide = to == gridSide;
                    if (onGridSide && section == oldSection) {
                        chosen = use(newSection);
                    } else if (onGridSide && placeOf(section) < gridOldPlace) {
                        // The index is looked up anew each time because earlier insertions push
                        // the grid's section down. With it at index 2, an insertion at 2 moves it
                        // to 3; the next goes in at 3, below the first and still directly above
                        // the grid.
                        const int32_t at = gridSide->findSectionIndex(newSection);
                        RDSection* above = at > 0 ? gridSide->getSection(at - 1) : nullptr;
                        chosen = above && above->getObjectCount() == 0 && !wasInserted(above)
                            ? use(above)
                            : insertSection(newPair, gridSide, at);
                    } else {
                        const int32_t start = onGridSide ? gridSide->findSectionIndex(newSection) + 1 : 0;
                        int32_t k = start;
                        // Sections inserted by this command are stepped over so that later ones
                        // follow them. If the far area holds one filled section A, the first
                        // insertion gives I1, A; the second skips I1, stops at A and gives I1, I2,
                        // A.
                        while (k < to->getSectionCount() && wasInserted(to->getSection(k)))
                            ++k;
                        // Four cases remain: past the end a section is appended, after a taken one
                        // a new section goes right behind it, an empty one is used as it is, and
                        // in front of a filled one a new section is inserted.
                        if (k >= to->getSectionCount())
                            chosen = insertSection(newPair, to, to->getSectionCount());
                        else if (wasChosen(to->getSection(k)))
                            chosen = insertSection(newPair, to, k + 1);
                        else if (to->getSection(k)->getObjectCount() == 0)
                            chosen = use(to->getSection(k));
                        else
                            chosen = insertSection(newPair, to, k);
                    }
                    if (!chosen)
                        return ReportError(Status::MemoryFull);
                }
                planned.emplace_back(object, chosen);
            }
        }
    }
    for (const auto& [object, destination] : planned) {
        // The object keeps its left and top position; only its section changes.
        const RECT bounds = object->getBounds();
        auto* move = new (std::nothrow) RDMoveObjectCommand(getDocument(), object, destination, bounds.left,
            bounds.top, nullptr, 0, 0, 0, 0, 1);
        // Once added, the move belongs to m_moves and is freed by deleteAll; one that could not be
        // added is deleted here.
        if (!move || !m_moves.add(move)) {
            delete move;
            return ReportError(Status::MemoryFull);
        }
        m_movedObjects.push_back(object);
        if (uint32_t status = move->setup())
            return status;
    }
    // Move i belongs to m_movedObjects[i], so both lists must be filled in step. This runs after
    // the setup of all moves has succeeded.
    for (int32_t i = 0; i < m_moves.getSize(); ++i)
        (void)m_moves.command(i)->retarget(m_movedObjects[static_cast<size_t>(i)]);
    return 0;
}

uint32_t RDRepositionAnalysisObjectsCommand::perform()
{
    for (int32_t i = 0; i < m_moves.getSize(); ++i) {
        if (uint32_t status = m_moves.command(i)->perform())
            return status;
    }
    return 0;
}

uint32_t RDRepositionAnalysisObjectsCommand::undo()
{
    // The moves go back first, in reverse, because until then the inserted sections still hold the
    // charts.
    for (int32_t i = m_moves.getSize() - 1; i >= 0; --i) {
        if (uint32_t status = m_moves.command(i)->undo())
            return status;
    }
    RDReportDefinition* definition = getReportDefinition();
    for (auto section = m_insertedSections.rbegin(); section != m_insertedSections.rend(); ++section) {
        if (uint32_t status = definition->removeSection(*section, true))
            return status;
    }
    // With the lists empty, a further undo finds nothing to do, and prepare chooses its
    // destinations afresh.
    forget();
    return 0;
}

// The definition's edits of report objects.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDChangeNameData.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

namespace {

// Carries out the edits of report objects: inserting, moving, resizing, removing, renaming and
// reformatting them, along with searches over all sections and the links of subreports. An edit
// typically checks its arguments, builds a change record, alters the object or its section, passes
// the record to updateViews with a hint and marks the report modified. The order of record and
// change differs between edits. Moves and resizes meet in changeObjectBoundsAndSection, which also
// grows the section and keeps objects within the width. While m_changingStructure is set, that
// method changes the geometry without telling the views.
bool isGrid(const RDReportObject& object)
{
    return object.isCrossTabObject() || object.isOlapGridObject();
}

// Objects whose geometry is their grid's: fields and texts in cross-tab
// cells or held by a grid, and OLAP grid section headings.
bool isHeldByGrid(const RDReportObject& object)
{
    return object.isFieldObjectInCrossTab() || object.isTextObjectInCrossTab()
        || object.isOlapGridSectionHeadingObject() || object.getContainingGrid() != nullptr;
}

// Exact comparison of all four edges, by which changeObjectBoundsAndSection recognises a request
// that changes nothing.
bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// Puts an object into a section at the given drawing position and tells the views. A failure to
// add it returns before the views are told, and the caller still has the object to deal with, as
// placeFieldObjectOnGuideline does through its unique_ptr.
uint32_t RDReportDefinition::insertReportObject(RDReportObject* object, RDSection* section, const RECT& bounds,
    uint32_t index)
{
    if (!object || !section)
        return ReportError(Status::NotSupported);
    RDInsertObjectData record(this, object, section, bounds, 1);
    // A newly made object has no container reference yet: it is what holds
    // the object's section and position.
    if (!object->getContainerRef()) {
        auto* reference = new (std::nothrow) RDSectionContainerRef(section, POINT{0, 0});
        if (!reference)
            return ReportError(Status::MemoryFull);
        object->setContainerRef(reference);
    }
    // An index at or past the count appends: with three objects, 3 appends while 2 inserts in
    // front of the last one.
    int32_t placed = index == AppendObjectIndex || index >= static_cast<uint32_t>(section->getObjectCount())
        ? section->addObject(object)
        : section->insertObjectAt(object, static_cast<int32_t>(index));
    if (placed == 0)
        return ReportError(Status::MemoryFull);
    object->setBounds(bounds);
    section->repositionObject(object);
    updateViews(RDEditHints::ObjectInserted, &record);
    markModified();
    return 0;
}

// Moves an object to a point in a section, keeping its size, and then to a drawing position if one
// is given. The bounds and the section are settled first by changeObjectBoundsAndSection, and the
// index is applied only when that succeeds.
uint32_t RDReportDefinition::moveReportObject(RDReportObject* object, RDSection* section, int32_t x, int32_t y,
    uint32_t index, uint16_t flag)
{
    if (!object || !section)
        return ReportError(Status::NotSupported);
    SIZE size = object->getSize();
    RECT bounds{x, y, x + size.cx, y + size.cy};
    RDInsertObjectData record(this, object, section, bounds, flag);
    uint32_t status = changeObjectBoundsAndSection(object, section, bounds, flag);
    if (status == 0 && index != AppendObjectIndex) {
        // The section is read again after the move, so its count already includes the object. With
        // four objects, an index of 9 becomes 3, the last place.
        RDSection* now = object->getSection();
        int32_t target = std::min<int32_t>(static_cast<int32_t>(index), now->getObjectCount() - 1);
        // The object is taken out and put back only when its place differs. The target was worked
        // out as a final position, so it still fits after the removal has shortened the list by
        // one.
        if (now->getReportObjectIndex(object) != target) {
            (void)now->removeObject(object);
            (void)now->insertObjectAt(object, target);
        }
    }
    object->objectMoved();
    updateViews(RDEditHints::ObjectInserted, &record);
    markModified();
    return status;
}

// Changes only the drawing order; the bounds stay as they are. The result is the section's own, or
// -1 when the object is null or in no section.
int32_t RDReportDefinition::moveObjectOrder(RDReportObject* object, int32_t mode)
{
    RDSection* section = object ? object->getSection() : nullptr;
    if (!section)
        return -1;
    RDInsertObjectData record(this, object, section, object->getBounds(), 0);
    // The section's modes: 0 past the next of the type, 1 to the end (the
    // front of the drawing), 2 behind the previous of the type, 3 to the start.
    int32_t moved = section->moveObjectInZOrder(object, mode);
    updateViews(RDEditHints::ObjectInserted, &record);
    markModified();
    return moved;
}

// Resizes or moves an object within its present section. An object that is in no section is
// refused by changeObjectBoundsAndSection.
uint32_t RDReportDefinition::changeObjectBounds(RDReportObject* object, const RECT& bounds, uint16_t flag)
{
    if (!object)
        return ReportError(Status::NotSupported);
    return changeObjectBoundsAndSection(object, object->getSection(), bounds, flag);
}

// Sets an object's bounds and, if needed, its section. The steps are: grow the section, change the
// section, fit the bounds to the width, set them, then tell the views. The bounds finally set can
// therefore differ from the requested ones.
uint32_t RDReportDefinition::changeObjectBoundsAndSection(RDReportObject* object, RDSection* section,
    const RECT& requested, uint16_t flag)
{
    if (!object || !section)
        return ReportError(Status::NotSupported);
    RDSection* oldSection = object->getSection();
    RECT oldBounds = object->getBounds();
    RECT bounds = requested;
    // An unchanged request succeeds without telling the views or marking the report modified.
    if (oldSection == section && sameRect(oldBounds, bounds))
        return 0;
    // The section must be tall enough before the object is placed. The height is forced, so it
    // becomes exactly the object's bottom edge. Drawing objects are exempt and leave the height
    // alone.
    if (!object->isDrawingObject() && section->getHeight() < bounds.bottom)
        changeSectionHeight(section, bounds.bottom, true);
    // The old index has to be read before the object leaves its section, as the record needs it.
    // It is -1 for an object that had no section.
    int32_t oldSectionIndex = oldSection ? oldSection->getReportObjectIndex(object) : -1;
    if (oldSection != section) {
        if (oldSection)
            (void)oldSection->removeObject(object);
        if (section->addObject(object) == 0)
            return ReportError(Status::MemoryFull);
    }
    bool clipped = m_reportKind == 1 || m_reportKind == 2;
    int32_t width = section->getWidth();
    // For an object held by a grid, the record names the grid and its bounds instead of the
    // object, since the grid sets the geometry.
    RDReportObject* grid = isHeldByGrid(*object) ? object->getContainingGrid() : nullptr;
    RECT recordBounds = grid ? grid->getBounds() : oldBounds;
    RDChangeObjectBoundsData record(grid ? grid : object, oldSection, recordBounds, oldSectionIndex, flag);
    if (clipped && grid && grid->getBounds().right > width)
        return ReportError(Status::NotSupported);
    if (clipped && !grid && bounds.right > width) {
        // A grid keeps its width and is shifted left as a whole. With a section width of 10000, a
        // grid from 4000 to 11000 moves to 3000 to 10000. If the shift would push the left edge
        // below 0, the grid is wider than the section and is refused.
        if (isGrid(*object)) {
            int32_t excess = bounds.right - width;
            bounds.left -= excess;
            bounds.right -= excess;
            if (bounds.left < 0)
                return ReportError(Status::NotSupported);
        } else {
            // Other objects are trimmed at the right edge instead of shifted, but keep a width of
            // at least 2. With a section width of 10000, an object from 9999 to 10500 ends up at
            // 9998 to 10000.
            bounds.right = width;
            if (bounds.right - bounds.left < 2)
                bounds.left = width - 2;
        }
    }
    object->setBounds(bounds);
    section->repositionObject(object);
    // In instance mode or during a change of structure the new bounds stand, but no view is told
    // and the report is not marked modified.
    if (section->isInInstanceMode() || m_changingStructure)
        return 0;
    updateViews(RDEditHints::ObjectBounds, &record);
    if (object->isSubreportObject()) {
        RDReportDocument* subreport = static_cast<RDSubreportObject*>(object)->getSubreportDocument();
        if (!subreport)
            return 0;
        // The document inside the subreport object is told of the new size and marked modified as
        // well.
        subreport->fireChange(nullptr, RDEditHints::SubreportResized, nullptr);
        subreport->setModified(TRUE, FALSE);
    }
    markModified();
    return 0;
}

// Takes an object off its guidelines and out of its section. With keep it is only removed from the
// section and the caller goes on holding it; otherwise the section deletes it, and the pointer
// must not be used afterwards.
uint32_t RDReportDefinition::removeReportObject(RDReportObject* object, bool withSection, bool keep)
{
    RDSection* section = object ? object->getSection() : nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    RDClearObjectData record(object, withSection ? 1 : 0);
    // The attachments are recorded before the loop below dissolves them; later there would be none
    // left to record.
    record.recordAttachments(*object);
    // Works from the last connection until none is left. Each pass has to shorten the list or the
    // loop would not end, so a connection that has no guideline, or that cannot be detached from
    // it, is removed directly.
    while (object->getConnections().getSize() > 0) {
        RDGuidelineConnection* connection = object->getConnections().connection(object->getConnections().getSize() - 1);
        RDGuideline* guideline = connection->getGuideline();
        if (!guideline || !object->detachFromGuideline(guideline))
            object->removeConnection(connection);
    }
    // The views are told while the object still exists and is still in its section.
    updateViews(RDEditHints::ObjectRemoved, &record);
    if (keep)
        (void)section->removeObject(object);
    else
        (void)section->deleteObject(object);
    markModified();
    return 0;
}

// Empty names are refused, and giving an object the name it already has succeeds without any
// notice. The old name is copied first because setName replaces it and the record needs it.
uint32_t RDReportDefinition::renameObject(RDReportObject* object, const CString& name)
{
    if (!object || name.IsEmpty())
        return ReportError(Status::NotSupported);
    const CString oldName(object->getName());
    if (oldName == name)
        return 0;
    // A name the object does not accept comes back as NotSupported, before any view is told.
    if (!object->setName(name))
        return ReportError(Status::NotSupported);
    RDChangeNameData record(object, oldName);
    updateViews(RDEditHints::ObjectName, &record);
    markModified();
    return 0;
}

uint32_t RDReportDefinition::changeObjectFormat(RDReportObject* object, const RDReportObjectFormatInterface& format)
{
    return changeObjectFormatting(object, [&] { return object->setObjectFormat(format); });
}

uint32_t RDReportDefinition::changeObjectBorder(RDReportObject* object, const RDAdornmentTypeInterface& border)
{
    return changeObjectFormatting(object, [&] { return object->setAdornmentType(border); });
}

// Shared frame for format and border changes. The record is built before the change runs, and a
// failed change returns its status without telling the views or marking the report modified.
uint32_t RDReportDefinition::changeObjectFormatting(RDReportObject* object, const std::function<uint32_t()>& change)
{
    if (!object)
        return ReportError(Status::NotSupported);
    RDChangeObjectFormatData record(object);
    if (uint32_t status = change())
        return status;
    updateViews(RDEditHints::ObjectFormat, &record);
    markModified();
    return 0;
}

// Runs a change of a field's format. The caller supplies the old format for the record. Unlike
// changeObjectFormatting, it tells the views even when the change reports a failure, and passes
// that status back. Objects in instance mode are changed without a notice.
uint32_t RDReportDefinition::changeFieldFormat(RDReportObject* object, const CSObject* oldFormat,
    const std::function<uint32_t()>& change)
{
    if (!object || !change)
        return ReportError(Status::NotSupported);
    RDChangeFieldFormatData record(object, oldFormat);
    uint32_t status = change();
    if (!object->isInInstanceMode()) {
        updateViews(RDEditHints::FieldFormat, &record);
        markModified();
    }
    return status;
}

// Here the record is built after the change has run, whereas changeTextAlignment builds it before.
// The views are told whatever the change returns, and the caller gets that status.
uint32_t RDReportDefinition::changeFieldFontColour(RDReportObject* object, const std::function<uint32_t()>& change)
{
    if (!object || !change)
        return ReportError(Status::NotSupported);
    uint32_t status = change();
    RDChangeObjectData record(object);
    updateViews(RDEditHints::FieldFontColour, &record);
    markModified();
    return status;
}

// The record is built before the change, and the views are told even if the change fails.
uint32_t RDReportDefinition::changeTextAlignment(RDReportObject* object, const std::function<uint32_t()>& change)
{
    if (!object || !change)
        return ReportError(Status::NotSupported);
    RDChangeObjectData record(object);
    uint32_t status = change();
    updateViews(RDEditHints::TextAlignment, &record);
    markModified();
    return status;
}

// A failed change returns at once. The record is built only after a successful change, so it is
// made from the object with its new picture format.
uint32_t RDReportDefinition::changePictureFormat(RDReportObject* object, const std::function<uint32_t()>& change)
{
    if (!object || !change)
        return ReportError(Status::NotSupported);
    if (uint32_t status = change())
        return status;
    RDChangeObjectContentsData record(object);
    updateViews(RDEditHints::PictureFormat, &record);
    markModified();
    return 0;
}

// Finds the rightmost outer edge of all objects in the report. The search starts at 0, so a report
// without objects gives 0 and the result is never negative.
int32_t RDReportDefinition::getWidestExtent() const
{
    int32_t widest = 0;
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j)
            widest = std::max<int32_t>(widest, section->getObject(j)->getOuterBounds().right);
    }
    return widest;
}

// Writes the section's index into the first word and lets the section fill in the path to the
// object. An object that is null, or whose section is missing or unlisted, gets 0xFFFF in both
// words and a result of 0. The result is 1 only when the path was found.
int32_t RDReportDefinition::getObjectLocation(const RDReportObject* object, RDObjectIdentity& location) const
{
    int32_t index = object && object->getSection() ? getSectionIndex(object->getSection()) : -1;
    if (index < 0) {
        location.words[0] = 0xFFFF;
        location.words[1] = 0xFFFF;
        return 0;
    }
    location.words[0] = static_cast<uint16_t>(index);
    return object->getSection()->findObjectPath(object, location) ? 1 : 0;
}

RDReportObject* RDReportDefinition::findObjectAtLocation(const RDObjectIdentity& location) const
{
    // 0xFFFF read as a signed word is -1, so the location that getObjectLocation writes for an
    // unplaced object finds nothing here.
    if (static_cast<int16_t>(location.words[1]) < 0)
        return nullptr;
    return resolveObject(location);
}

// Runs the test on each section's objects in order and stops at the first one that fails or is
// null, returning 0. A result of 1 means that every object passed, which also holds for a report
// without objects.
int32_t RDReportDefinition::forEveryObject(const std::function<bool(RDReportObject&)>& test) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            if (!object || !test(*object))
                return 0;
        }
    }
    return 1;
}

bool RDReportDefinition::getLineObjects(RDLineObjectList& lines) const
{
    // Objects that are not lines pass the test untouched. A line passes only if it could be added,
    // so false means the list may be incomplete, though it keeps the lines already added.
    return forEveryObject([&lines](RDReportObject& object) { return !object.isLineObject() || lines.add(&object); })
        != 0;
}

bool RDReportDefinition::getBoxObjects(RDBoxObjectList& boxes) const
{
    // Works as getLineObjects does, for boxes.
    return forEveryObject([&boxes](RDReportObject& object) { return !object.isBoxObject() || boxes.add(&object); })
        != 0;
}

uint32_t RDReportDefinition::removeObjectsUsingField(const RDFieldDefinitionInterface* field)
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        // Runs backwards because removing an object moves the later ones down by one; counting
        // upwards would skip the object that follows each removed one.
        for (int32_t j = section->getObjectCount() - 1; j >= 0; --j) {
            RDReportObject* object = section->getObject(j);
            if (object->getFieldDefinition() != field)
                continue;
            // The first failure ends the search, and the objects removed until then stay removed.
            if (uint32_t status = removeReportObject(object, true))
                return status;
        }
    }
    return 0;
}

// Drops invalid links from every subreport object. It does not stop at a failure but goes on to
// the rest and returns the first error. An object without a loaded subreport document counts as an
// error.
uint32_t RDReportDefinition::refreshSubreportObjects()
{
    uint32_t first = 0;
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        auto* object = static_cast<RDSubreportObject*>(m_subreportObjects.getAt(i));
        const uint32_t status =
            object && object->getSubreportDocument() ? object->removeInvalidLinks() : ReportError(Status::NotSupported);
        if (status && !first)
            first = status;
    }
    return first;
}

// Sets, changes or removes the link for one parameter of a subreport. With a main field the
// parameter's link is changed if it exists and added if not; without one an existing link is
// removed, and if there is none the links stay as they are.
uint32_t RDReportDefinition::setSubreportLink(RDFieldDefinitionInterface* targetField,
    RDFieldDefinitionInterface* mainField, RDFieldDefinitionInterface* subreportField, RDSubreportObject* object)
{
    if (!object || !object->getSubreportDocument() || !targetField)
        return ReportError(Status::NotSupported);
    // A subreport object gets its link holder only when first needed. The holder is attached
    // before any link is added, so it stays even if adding the link fails.
    if (!object->getLinkObject()) {
        auto* made = new (std::nothrow) RDSubreportPromptingVarLinkObject;
        if (!made)
            return ReportError(Status::MemoryFull);
        object->setLinkObject(made);
    }
    RDSubreportPromptingVarLinkObject* links = object->getLinkObject();
    const uint16_t linkId = targetField->getParameterNumber();
    // Links are looked up by the target field's parameter number, so one parameter is matched to
    // its link whatever fields the link joins.
    RDPromptingVarLinkItem* existing = links->getLinks().find(&linkId);
    if (mainField && existing) {
        // The main field too: a link changed to another main field must
        // read that one.
        existing->setMainField(mainField);
        existing->setSubreportField(subreportField);
    } else if (mainField) {
        if (!links->addLink(targetField, mainField, subreportField, -1))
            return ReportError(Status::MemoryFull);
    } else if (existing) {
        links->removeLink(existing);
    }
    updateViews(RDEditHints::SubreportLink);
    markModified();
    // The subreport's document is told last, when the links already have their new state.
    object->getSubreportDocument()->parametersChanged();
    return 0;
}

// True as soon as one group uses hierarchical sorting; false for a report without groups.
bool RDReportDefinition::hasHierarchicalGroupSorting() const
{
    for (int32_t n = 0; n < getNGroups(); ++n) {
        if (getGroupAreaPair(n)->getGroupOptions().getHierarchicalSorting())
            return true;
    }
    return false;
}

// Natural order needs both conditions: no group sort fields, and no group sorted hierarchically.
bool RDReportDefinition::mayUseNaturalGroupOrder() const
{
    return m_groupSortFields.getSize() == 0 && !hasHierarchicalGroupSorting();
}

// Descends through all nested subreports and fails at the first whose definition is missing.
// Without withSubreports nothing is checked and the result is success.
uint32_t RDReportDefinition::checkSubreportsLoaded(bool withSubreports)
{
    if (!withSubreports)
        return 0;
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        RDReportDefinition* subreport = static_cast<RDSubreportObject*>(m_subreportObjects.getAt(i))->getSubreportDefinition();
        if (!subreport)
            return ReportError(Status::NotSupported);
        // Deeper levels are checked with true, so the search goes down to the innermost
        // subreports.
        if (uint32_t status = subreport->checkSubreportsLoaded(true))
            return status;
    }
    return 0;
}

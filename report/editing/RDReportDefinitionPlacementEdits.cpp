// The definition's placing of objects on guidelines, as the report wizard
// lays out a report.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

#include <memory>

namespace {

// The bounds of an object of `size` resting on the guideline: on a
// horizontal one by its baseline (its bottom without one) at `offset` from
// the left, on a vertical one by its left edge at `offset` from the top.
RECT boundsOnGuideline(const RDReportObject& object, const SIZE& size, const RDGuideline& guideline,
    int32_t offset)
{
    // On a horizontal guideline at 1200, an object with a line offset of 180 gets its top at 1020,
    // which puts the baseline on the line; offset is then its left edge. On a vertical guideline
    // the two roles swap and the line offset plays no part.
    POINT at = guideline.isHorizontal() ? POINT{offset, guideline.getPosition() - object.getLineOffset()}
                                        : POINT{guideline.getPosition(), offset};
    return RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
}

// The field of a wizard's name: "@name" a formula, "table.field" a
// database field.
uint32_t findNamedField(const RDFieldManagerInterface& fields, const CString& name,
    RDFieldDefinitionInterface*& field)
{
    // Cleared first so that the caller does not see an old pointer when the name is refused.
    field = nullptr;
    if (name.Left(1) == CString(u"@")) {
        field = fields.findFormulaField(name.Mid(1));
        return field ? 0 : ReportError(Status::NotSupported);
    }
    int32_t dot = name.Find(u'.', 0);
    // Refuses a name without a dot and one that begins with a dot, as both lack a table. The split
    // is at the first dot, so "a.b.c" gives table "a" and field "b.c".
    if (dot <= 0)
        return ReportError(Status::NotSupported);
    return fields.getDatabaseField(name.Left(dot), name.Mid(dot + 1), field);
}

} // namespace

// Works out the bounds from the guideline, makes room in the section, inserts the object as the
// last one and then attaches it. Attaching comes last because the object must have its section and
// bounds by then.
uint32_t RDReportDefinition::placeObjectOnGuideline(RDReportObject* object, RDSection* section,
    RDGuideline* guideline, int32_t offset)
{
    if (!object || !section || !guideline)
        return ReportError(Status::NotSupported);
    RECT bounds = boundsOnGuideline(*object, object->getSize(), *guideline, offset);
    // An object whose line offset exceeds the guideline's position would start above the section:
    // a position of 100 with an offset of 180 gives a top of -80.
    if (bounds.top < 0)
        return ReportError(Status::NotSupported);
    // The height is not forced here, so the section's minimum height still applies.
    if (section->getHeight() < bounds.bottom)
        changeSectionHeight(section, bounds.bottom, false);
    if (uint32_t status = insertReportObject(object, section, bounds, AppendObjectIndex))
        return status;
    (void)object->attachToGuideline(guideline);
    return 0;
}

// Makes a field object for a named field and places it. The new object stays in a unique_ptr until
// it is placed, so an early return deletes it. On failure made is null.
uint32_t RDReportDefinition::placeFieldObjectOnGuideline(const CString& fieldName, RDSection* section,
    RDGuideline* guideline, int32_t offset, const SIZE& size, RDReportObject*& made)
{
    made = nullptr;
    RDReportObjectKinds::Maker maker = RDReportObjectKinds::makerForRecord(RDReportObjectKinds::FieldRecord);
    if (!maker)
        return ReportError(Status::NotSupported);
    if (!m_fieldManager)
        return ReportError(Status::NotSupported);
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = findNamedField(*m_fieldManager, fieldName, field))
        return status;
    std::unique_ptr<RDReportObject> object(maker());
    if (!object)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = object->showField(field))
        return status;
    // Must come before the placing, which reads the object's size to work out its bounds.
    object->setSize(size);
    if (uint32_t status = placeObjectOnGuideline(object.get(), section, guideline, offset))
        return status;
    // Once placed, the object belongs to the section; made only points to it and the caller must
    // not delete it.
    made = object.release();
    return 0;
}

// Records which guidelines an object's edges, centre lines and baseline lie on. Positions must
// match exactly, without any tolerance, and values without a match stay as reset left them.
void RDReportDefinition::findGuidelineAttachments(const RECT& bounds, int32_t baseline, const RDSection* section,
    RDGuidelinePositions& record) const
{
    record.reset();
    if (const RDHorizontalRulerDefinition* ruler = getHorizontalRuler()) {
        for (int32_t i = 0; i < ruler->getGuidelineCount(); ++i) {
            int32_t at = ruler->getGuidelineAt(i)->getPosition();
            // The three tests are independent, so one guideline can fill several values, as when
            // an object has no width.
            if (at == bounds.left)
                record.values[RDGuidelinePositions::Left] = at;
            if (at == bounds.right)
                record.values[RDGuidelinePositions::Right] = at;
            // The division drops the half: edges at 100 and 301 match a guideline at 200.
            if (at == (bounds.left + bounds.right) / 2)
                record.values[RDGuidelinePositions::Centre] = at;
        }
    }
    const RDVerticalRulerDefinition* ruler = section ? section->getVerticalRuler() : nullptr;
    // Here a guideline fills one value at most, and the baseline wins over the edges. With top 400
    // and baseline 180, a guideline at 580 is recorded as Baseline even if the bottom is also at
    // 580. Without a section or a ruler the loop does not run.
    for (int32_t i = 0; ruler && i < ruler->getGuidelineCount(); ++i) {
        int32_t at = ruler->getGuidelineAt(i)->getPosition();
        if (baseline != RDGuidelinePositions::NotSet && at == bounds.top + baseline)
            record.values[RDGuidelinePositions::Baseline] = at;
        else if (at == bounds.top)
            record.values[RDGuidelinePositions::Top] = at;
        else if (at == bounds.bottom)
            record.values[RDGuidelinePositions::Bottom] = at;
        else if (at == (bounds.top + bounds.bottom) / 2)
            record.values[RDGuidelinePositions::Middle] = at;
    }
}

/*
 * Builds picture records and records for one text line of a section's field and text objects.
 * MakeSectionLineState turns the section's objects into parallel lists of line positions and
 * geometry; CreateLineOfObjectsRecord is then called with that same state line after line, and
 * chooseLine takes out the entries belonging to the current line. Since the state holds no object
 * pointers, the chosen entries are matched back to section objects by position and height. Both
 * record makers clear the output first and fill it only once the record is complete.
 */
#include "export/records/ExportLineRecords.h"

#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportRecordContext.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDTextObject.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// These numbers are written unchanged into the record's kind field, so they are part of its
// layout.
enum PictureKind : uint16_t { OlePicture = 0, BlobPicture = 2 };

// Geometry copied out of the state before its entry is overwritten; `open` stays true until a
// section object has claimed the entry.
struct Chosen {
    int32_t left, top, height;
    bool open;
};

// Steps 1 to 3: the objects of this line, marked placed.
std::vector<Chosen> chooseLine(SectionLineState& state, int32_t lineHeight, int32_t lineBottom)
{
    const size_t count = state.tops.size();
    const auto unplaced = [&](size_t i) { return state.tops[i] != -1; };
    std::vector<size_t> picked;
    for (size_t i = 0; i < count; ++i) {
        if (unplaced(i) && state.linePositions[i] < lineBottom)
            picked.push_back(i);
    }
    // Only when nothing lies above the line's bottom may objects of the next line move up, and
    // then only those at least as near to this bottom as to the next. With height 200 and bottom
    // 1000, position 1100 is taken (100 against 100), 1101 is not (101 against 99).
    if (picked.empty()) {
        const int32_t nextBottom = lineBottom + lineHeight;
        for (size_t i = 0; i < count; ++i) {
            const int32_t position = state.linePositions[i];
            if (unplaced(i) && position < nextBottom
                && std::abs(lineBottom - position) <= std::abs(nextBottom - position))
                picked.push_back(i);
        }
    }
    std::vector<Chosen> chosen;
    for (size_t i : picked) {
        chosen.push_back({state.lefts[i], state.tops[i], state.heights[i], true});
        // A top of -1 keeps later calls from choosing the object again.
        state.tops[i] = -1;
    }
    return chosen;
}

} // namespace

SectionLineState MakeSectionLineState(const std::vector<SectionLineObject>& objects, int32_t offset)
{
    SectionLineState state;
    state.linePositions = AssignLinePositions(objects, offset);
    for (const SectionLineObject& object : objects) {
        // Other kinds still get an entry, so that indexes agree with linePositions, but their -1
        // top means they are never chosen.
        const bool placed = object.kind == SectionLineObject::Kind::FieldOrText;
        state.tops.push_back(placed ? object.top + offset : -1);
        state.lefts.push_back(placed ? object.left : -1);
        state.heights.push_back(placed ? object.height : -1);
    }
    return state;
}

uint32_t CreatePictureRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object, int32_t offset)
{
    out.reset();
    if (!object)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_PICTURE_SIZE);
        const POINT at = object->getTopLeft();
        record->set(XR_Picture_top, 2, Low16(at.y + offset));
        record->set(XR_Picture_left, 2, Low16(at.x));
        record->set(XR_Picture_width, 2, Low16(object->getWidth()));
        record->set(XR_Picture_height, 2, Low16(object->getHeight()));
        // BLOB fields are field objects of a BLOB field or picture objects
        // of their own; chart and map objects are not made yet.
        const bool blob = dynamic_cast<const RDBlobFieldObject*>(object) || dynamic_cast<const RDFieldObject*>(object);
        record->set(XR_Picture_kind, 2, blob ? BlobPicture : OlePicture);
        if (record->setRecord(XR_Picture_empty, std::make_unique<ExportRecord>(XR_EMPTY_SIZE)) != Status::Ok)
            return XR_NO_MEMORY;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// The chosen entries are marked placed before their records are made, so the state advances even
// when an error is returned.
uint32_t CreateLineOfObjectsRecord(std::unique_ptr<ExportRecord>& out, const RDSection* section, int32_t lineHeight,
    int32_t lineBottom, SectionLineState& state, int32_t offset, ExportRecordContext& context)
{
    out.reset();
    if (!section)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_LINE_OF_OBJECTS_SIZE);
        record->set(XR_LineOfObjects_lineHeight, 2, Low16(lineHeight));
        record->set(XR_LineOfObjects_lineHeight2, 2, Low16(lineHeight));
        std::vector<Chosen> chosen = chooseLine(state, lineHeight, lineBottom);
        // Slots follow the order of the state, not the order in which the section loop finds the
        // objects.
        std::vector<ExportSharedRecord*> objects(chosen.size(), nullptr);
        uint32_t status = Status::Ok;
        for (int32_t i = 0; i < section->getObjectCount() && status == Status::Ok; ++i) {
            const RDReportObject* object = section->getObject(i);
            if (!dynamic_cast<const RDFieldObject*>(object) && !dynamic_cast<const RDTextObject*>(object))
                continue;
            const POINT at = object->getTopLeft();
            for (size_t slot = 0; slot < chosen.size(); ++slot) {
                Chosen& entry = chosen[slot];
                // The state's tops already include the offset, so this call needs the one given to
                // MakeSectionLineState: top 300 with offset 50 matches a stored 350.
                if (!entry.open || entry.left != at.x || entry.top != at.y + offset || entry.height != object->getHeight())
                    continue;
                ExportFieldObjectRecord* made = nullptr;
                status = GetFieldObjectRecord(made, object, context);
                objects[slot] = made;
                // Closing the entry lets a second object with identical geometry claim its own
                // slot.
                entry.open = false;
                break;
            }
        }
        // Records gathered before the failure are released here, as no line record has taken them
        // over.
        if (status != Status::Ok) {
            for (ExportSharedRecord* made : objects)
                ExportSharedRecord::release(made);
            return status;
        }
        if (context.sortFlag) {
            // An empty slot (an object not found again) holds no record:
            // it sorts first, as address 0 would.
            std::stable_sort(objects.begin(), objects.end(), [](const ExportSharedRecord* a, const ExportSharedRecord* b) {
                if (!a || !b)
                    return !a && b;
                // Compared as signed values: a left of -20 read as unsigned would sort after every
                // positive one.
                return static_cast<int32_t>(a->get(XR_FieldObject_left, 4))
                    < static_cast<int32_t>(b->get(XR_FieldObject_left, 4));
            });
        }
        // The count includes empty slots and must be read before the vector is moved away below.
        record->set(XR_LineOfObjects_objectCount, 2, static_cast<uint32_t>(objects.size()));
        if (record->setSharedArray(XR_LineOfObjects_objects, std::move(objects)) != Status::Ok)
            return XR_NO_MEMORY;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

/*
 * Builds the shared records that describe fields to an export: definitions, field and text
 * objects, and the formats of field objects and field elements. A get function fills a new record,
 * nests the records it depends on (font, definition, format, display) and passes it to
 * ShareExportRecord together with a list in the export's context. Object and format-info records
 * are looked up in their list before anything is built, while definition records are built first
 * and matched afterwards. The isSame methods decide what counts as the same record, by the
 * identity of the engine object and not by content.
 */
#include "export/records/ExportFieldRecords.h"

#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFontRecord.h"
#include "export/records/ExportFormatRecords.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

namespace {

// The largest value a 16-bit length field can hold.
constexpr uint32_t LongLength = 65535;
// The engine's value type given to text objects; ExportValueTypeOf turns it into 10 in the
// records.
constexpr int32_t TextObjectValueType = 11;

// The numbers go into the record as they stand, DatabaseKind as 0 up to ParameterKind as 6, so the
// order of the names is part of the record's format.
enum FieldKind : uint16_t { DatabaseKind, FormulaKind, SummaryKind, UnboundKind, SpecialKind, GroupNameKind, ParameterKind };

// Pins a length to 65535 instead of letting it wrap: 70000 becomes 65535 here, where a plain cut
// to 16 bits would give 4464. The full 70000 still goes into the record's 32-bit length.
uint32_t shortLength(uint32_t length)
{
    return length >= LongLength ? LongLength : length;
}

// The kind record of a definition: its kind and, but for kind 0, the
// record.
uint32_t fillKind(ExportFieldDefinitionRecord& record, const RDFieldDefinition& definition, ExportRecordContext& context)
{
    // The is... tests run in order and the first that holds decides. A definition that answers
    // none of them keeps kind 0 and gets no kind record, just like a database field.
    uint16_t kind = DatabaseKind;
    std::unique_ptr<ExportRecord> kindRecord;
    if (definition.isDatabaseField()) {
        kind = DatabaseKind;
    } else if (definition.isFormulaField()) {
        kind = FormulaKind;
        kindRecord = std::make_unique<ExportRecord>(XR_FORMULA_KIND_SIZE);
        // The kind comes from isFormulaField, the details from the cast. If the cast fails, the
        // kind record is still attached, with its fields as the constructor left them; the
        // branches below work the same way.
        if (const auto* formula = dynamic_cast<const RDFormulaFieldDefinitionBase*>(&definition)) {
            if (kindRecord->setText(XR_FormulaKind_text, formula->getFormulaText()) != Status::Ok)
                return XR_NO_MEMORY;
            kindRecord->set(XR_FormulaKind_uncompiled, 4, formula->dependsOnlyOnFields() ? 1 : 0);
        }
    } else if (definition.isSummaryField()) {
        kind = SummaryKind;
        kindRecord = std::make_unique<ExportRecord>(XR_SUMMARY_KIND_SIZE);
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(&definition)) {
            kindRecord->set(XR_SummaryKind_operation, 2, ExportSummaryOperationOf(summary->getOperation()));
            if (const RDFieldDefinition* summarised = summary->getSummarizedField()) {
                // A summary points to the record of the field it summarises, fetched through the
                // same shared list. This makes the function recursive: a summary of a formula
                // first gets the formula's record, whose own fillKind runs to its end before this
                // one goes on.
                ExportFieldDefinitionRecord* inner = nullptr;
                if (const uint32_t status = GetFieldDefinitionRecord(inner, summarised, nullptr, context))
                    return status;
                if (kindRecord->setShared(XR_SummaryKind_summarised, inner) != Status::Ok)
                    return XR_NO_MEMORY;
            }
        }
    } else if (definition.isSpecialVarField()) {
        kind = SpecialKind;
        kindRecord = std::make_unique<ExportRecord>(XR_SPECIAL_KIND_SIZE);
        if (const auto* special = dynamic_cast<const RDSpecialVarFieldDefinition*>(&definition))
            kindRecord->set(XR_SpecialKind_special, 2, ExportSpecialKindOf(special->getSpecialVarKind()));
    } else if (definition.isGroupNameField()) {
        kind = GroupNameKind;
        kindRecord = std::make_unique<ExportRecord>(XR_GROUP_NAME_KIND_SIZE);
        if (const auto* groupName = dynamic_cast<const RDGroupNameFieldDefinition*>(&definition))
            kindRecord->set(XR_GroupNameKind_group, 2, groupName->getGroupNumber());
    } else if (definition.isParameterField()) {
        kind = ParameterKind;
        kindRecord = std::make_unique<ExportRecord>(XR_PARAMETER_KIND_SIZE);
    }
    record.set(XR_FieldDefinition_kind, 2, kind);
    // Null for a database field, which leaves it with a kind but no kind record.
    return record.setRecord(XR_FieldDefinition_kindRecord, std::move(kindRecord));
}

// The text of a text object as one unbound value: its elements' lengths,
// a field element's by its definition.
ExportUnboundValue textObjectValue(const RDTextObject& text)
{
    // The text member stays empty: a text object is exported with the summed length of its
    // elements, not with their characters. A plain element of length 7 followed by a field element
    // whose definition has a value length of 10 gives 17.
    ExportUnboundValue value;
    for (int32_t p = 0; p < text.getParagraphCount(); ++p) {
        const RDParagraph* paragraph = text.getParagraph(p);
        for (int32_t e = 0; paragraph && e < paragraph->getElementCount(); ++e) {
            const RDParagraphElement* element = paragraph->getElement(e);
            // A field element counts with the value length of its definition, or 0 without one,
            // since its own length says nothing about the values it will show.
            if (const auto* field = dynamic_cast<const RDFieldElement*>(element))
                value.length += field->getFieldDefinition() ? field->getFieldDefinition()->getValueLength() : 0;
            else if (element)
                value.length += static_cast<uint32_t>(element->getLength());
        }
    }
    return value;
}

// Expects a field object or a text object, which GetFieldObjectRecord checks before the call. The
// code relies on it: when `text` is null, `field` is used without a test.
uint32_t fillFieldObject(ExportFieldObjectRecord& record, const RDReportObject& object, ExportRecordContext& context)
{
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    const auto* text = dynamic_cast<const RDTextObject*>(&object);
    const RDReportObjectFormatInterface* objectFormat = object.getObjectFormat();
    const int32_t left = object.getTopLeft().x;
    // The left edge is stored twice, cut to its low 16 bits here and in full below. A left of
    // 70000 reads 4464 in the first field and 70000 in the second.
    record.set(XR_FieldObject_left16, 2, Low16(left));
    record.set(XR_FieldObject_width, 2, Low16(object.getWidth()));
    record.set(XR_FieldObject_left, 4, static_cast<uint32_t>(left));
    // An object without a format counts as shown.
    record.set(XR_FieldObject_shown, 4, !objectFormat || objectFormat->isObjectVisible() ? 1 : 0);
    ExportFontRecord* font = nullptr;
    // Running out of memory is the one font status that stops the record. An object for which no
    // font can be found gives another status and a null `font`, and the record is then completed
    // without one.
    if (const uint32_t status = GetObjectFontRecord(font, &object, nullptr, context);
        status == XR_NO_MEMORY || record.setShared(XR_FieldObject_font, font) != Status::Ok)
        return XR_NO_MEMORY;
    ExportFieldDefinitionRecord* definition = nullptr;
    if (text) {
        record.valueType = TextObjectValueType;
        record.setSigned16(XR_FieldObject_suppressIfDuplicated, text->getSuppressIfDuplicated());
        // With a null definition and a value, the call below makes an unbound definition record
        // that carries the summed length.
        const ExportUnboundValue value = textObjectValue(*text);
        if (GetFieldDefinitionRecord(definition, nullptr, &value, context) != Status::Ok)
            return XR_NO_MEMORY;
    } else {
        // A field object without a field gets value type 0, and its definition record becomes the
        // unbound one with an empty text.
        record.valueType = field->getField() ? field->getField()->getValueType() : 0;
        // If the design format is missing or of another type, both flags stay as the record's
        // constructor left them.
        if (const auto* format = dynamic_cast<const RDFieldFormat*>(field->getDesignFieldFormat())) {
            record.setSigned16(XR_FieldObject_suppressIfDuplicated, format->getCommonFormat().getSuppressIfDuplicated());
            record.setSigned16(XR_FieldObject_useSystemDefaults, format->getCommonFormat().getUseSystemDefaults());
        }
        if (GetFieldDefinitionRecord(definition, field->getField(), nullptr, context) != Status::Ok)
            return XR_NO_MEMORY;
    }
    if (record.setShared(XR_FieldObject_definition, definition) != Status::Ok)
        return XR_NO_MEMORY;
    // The display record can come back null with an Ok status, for example for a field object
    // without a field; the null is then passed on as it is.
    std::unique_ptr<ExportRecord> display;
    if (CreateDisplayRecord(display, &object) != Status::Ok)
        return XR_NO_MEMORY;
    return record.setRecord(XR_FieldObject_display, std::move(display));
}

} // namespace

ExportFieldDefinitionRecord::ExportFieldDefinitionRecord() : ExportSharedRecord(XR_FIELD_DEFINITION_SIZE) {}
ExportFieldFormatInfoRecord::ExportFieldFormatInfoRecord() : ExportSharedRecord(XR_FIELD_FORMAT_INFO_SIZE) {}
ExportFieldObjectRecord::ExportFieldObjectRecord() : ExportSharedRecord(XR_FIELD_OBJECT_SIZE) {}

// Two records are the same when they stand for the same definition object. A record without a
// definition matches nothing, not even another unbound record with equal text, so unbound values
// are not merged: two text objects of length 17 keep separate records.
uint16_t DistinctFieldDefinition::isSame(const ExportSharedRecord& candidate) const
{
    // The static cast relies on the list holding nothing but definition records; the candidate is
    // checked with a dynamic cast instead.
    const auto* listed = static_cast<const ExportFieldDefinitionRecord*>(record);
    const auto* other = dynamic_cast<const ExportFieldDefinitionRecord*>(&candidate);
    return other && other->definition && other->definition == listed->definition ? 1 : 0;
}

// Matches by the report object alone. Its font, format and definition are not compared, so a later
// change to the object does not lead to a second record.
uint16_t DistinctFieldInfo::isSame(const ExportSharedRecord& candidate) const
{
    const auto* listed = static_cast<const ExportFieldObjectRecord*>(record);
    const auto* other = dynamic_cast<const ExportFieldObjectRecord*>(&candidate);
    return other && other->object == listed->object ? 1 : 0;
}

// One list holds the infos of field objects and of field elements, so the owner has to be told
// apart first. If either side has an object, the objects decide, and an object's info therefore
// cannot match an element's, whose object is null. Elements are compared when neither side has an
// object.
uint16_t DistinctFieldInfo5::isSame(const ExportSharedRecord& candidate) const
{
    const auto* listed = static_cast<const ExportFieldFormatInfoRecord*>(record);
    const auto* other = dynamic_cast<const ExportFieldFormatInfoRecord*>(&candidate);
    if (!other)
        return 0;
    if (other->object || listed->object)
        return other->object == listed->object ? 1 : 0;
    return other->element == listed->element ? 1 : 0;
}

// Types 0 to 9 keep their number. Above that the two numberings differ: 10 becomes 12, 11 becomes
// 10, 12 and 13 both become 11, and 15 becomes 13. Since 12 and 13 share a result, the map cannot
// be turned back. Anything else, 14 and negative types included, gives 0.
uint16_t ExportValueTypeOf(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 9)
        return static_cast<uint16_t>(valueType);
    switch (valueType) {
    case 10:
        return 12;
    case 11:
        return 10;
    case 12:
    case 13:
        return 11;
    case 15:
        return 13;
    default:
        return 0;
    }
}

// The first seven operations are reordered through the table, so 2 becomes 5 and 4 becomes 2; 7 to
// 18 keep their number. Values outside 0 to 18 give 0, the same as operation 0.
uint16_t ExportSummaryOperationOf(int32_t operation)
{
    constexpr uint16_t first[] = {0, 1, 5, 6, 2, 3, 4};
    if (operation >= 0 && operation < 7)
        return first[operation];
    return operation >= 7 && operation <= 18 ? static_cast<uint16_t>(operation) : 0;
}

// The first ten kinds go through the table, so 0 becomes 3 and 7 becomes 0; 10 to 20 keep their
// number. A kind above 20 also gives 0 and can't be told from kind 7 in the record.
uint16_t ExportSpecialKindOf(uint32_t specialKind)
{
    constexpr uint16_t first[] = {3, 4, 8, 9, 5, 6, 1, 0, 2, 7};
    if (specialKind < 10)
        return first[specialKind];
    return specialKind <= 20 ? static_cast<uint16_t>(specialKind) : 0;
}

// The record is filled completely before ShareExportRecord sees it, and until then the unique_ptr
// frees it on every early return. `out` is set by the last step, so it is null whenever the status
// isn't Ok.
uint32_t GetFieldDefinitionRecord(ExportFieldDefinitionRecord*& out, const RDFieldDefinition* definition,
    const ExportUnboundValue* unbound, ExportRecordContext& context)
{
    out = nullptr;
    try {
        auto record = std::make_unique<ExportFieldDefinitionRecord>();
        // Set before sharing, because isSame compares this pointer.
        record->definition = definition;
        if (definition) {
            if (record->setText(XR_FieldDefinition_name, definition->getFormulaForm()) != Status::Ok)
                return XR_NO_MEMORY;
            // May come back here for a summarised field, which then enters the list before the
            // summary itself does.
            if (const uint32_t status = fillKind(*record, *definition, context))
                return status;
            record->set(XR_FieldDefinition_valueType, 2, ExportValueTypeOf(definition->getValueType()));
            record->set(XR_FieldDefinition_shortLength, 2, shortLength(definition->getValueLength()));
            record->set(XR_FieldDefinition_length, 4, definition->getValueLength());
        } else {
            // The unbound text goes into the record twice, as its name and as the text of its kind
            // record.
            const CString text = unbound ? unbound->text : CString();
            const uint32_t length = unbound ? unbound->length : 1;
            auto kindRecord = std::make_unique<ExportRecord>(XR_UNBOUND_KIND_SIZE);
            if (record->setText(XR_FieldDefinition_name, text) != Status::Ok
                || kindRecord->setText(XR_UnboundKind_text, text) != Status::Ok
                || record->setRecord(XR_FieldDefinition_kindRecord, std::move(kindRecord)) != Status::Ok)
                return XR_NO_MEMORY;
            record->set(XR_FieldDefinition_kind, 2, UnboundKind);
            record->set(XR_FieldDefinition_valueType, 2, ExportValueTypeOf(TextObjectValueType));
            record->set(XR_FieldDefinition_shortLength, 2, shortLength(length));
            record->set(XR_FieldDefinition_length, 4, length);
        }
        // release() gives up ownership here, so the record must not be touched through the
        // unique_ptr afterwards.
        out = static_cast<ExportFieldDefinitionRecord*>(
            ShareExportRecord<DistinctFieldDefinition>(context.fieldDefinitions, record.release()));
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// A second request for the same object is answered from the list with one more use and builds
// nothing, which also spares the nested font, definition and display records.
uint32_t GetFieldObjectRecord(ExportFieldObjectRecord*& out, const RDReportObject* object, ExportRecordContext& context)
{
    out = nullptr;
    // A dynamic cast of a null pointer gives null, so a null object is turned away here as well.
    if (!dynamic_cast<const RDFieldObject*>(object) && !dynamic_cast<const RDTextObject*>(object))
        return XR_BAD_ARGUMENT;
    for (DistinctThing* entry = context.fieldObjects; entry; entry = entry->next) {
        auto* listed = static_cast<ExportFieldObjectRecord*>(entry->record);
        if (listed->object == object) {
            // The use belongs to the caller, who has to give it back just as for a newly built
            // record.
            listed->addUse();
            out = listed;
            return Status::Ok;
        }
    }
    try {
        auto record = std::make_unique<ExportFieldObjectRecord>();
        record->object = object;
        // On failure the unfinished record dies with the unique_ptr and never enters the list.
        if (const uint32_t status = fillFieldObject(*record, *object, context))
            return status;
        out = static_cast<ExportFieldObjectRecord*>(
            ShareExportRecord<DistinctFieldInfo>(context.fieldObjects, record.release()));
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

namespace {

// The common end of both format-info getters: attaches font, format and definition, then shares.
// `record` must already carry its object or element, since isSame matches on them. Memory errors
// thrown here are left to the callers, which catch std::bad_alloc.
uint32_t shareFormatInfo(ExportFieldFormatInfoRecord*& out, std::unique_ptr<ExportFieldFormatInfoRecord> record,
    ExportFontRecord* font, const RDFieldFormat* format, const RDFieldDefinition* definition,
    ExportRecordContext& context)
{
    if (record->setShared(XR_FieldFormatInfo_font, font) != Status::Ok)
        return XR_NO_MEMORY;
    std::unique_ptr<ExportRecord> formatRecord;
    // Without a definition the value type is 0, which counts as a number, so a format without a
    // definition is exported with its number part. Without a format the format record is made from
    // defaults.
    if (CreateFieldFormatRecord(formatRecord, format, definition ? definition->getValueType() : 0) != Status::Ok
        || record->setRecord(XR_FieldFormatInfo_format, std::move(formatRecord)) != Status::Ok)
        return XR_NO_MEMORY;
    ExportFieldDefinitionRecord* definitionRecord = nullptr;
    if (GetFieldDefinitionRecord(definitionRecord, definition, nullptr, context) != Status::Ok
        || record->setShared(XR_FieldFormatInfo_definition, definitionRecord) != Status::Ok)
        return XR_NO_MEMORY;
    out = static_cast<ExportFieldFormatInfoRecord*>(
        ShareExportRecord<DistinctFieldInfo5>(context.formatInfos, record.release()));
    return Status::Ok;
}

// The listed format info of `object` (or, without one, of `element`).
ExportFieldFormatInfoRecord* listedFormatInfo(
    const ExportRecordContext& context, const RDReportObject* object, const RDFieldElement* element)
{
    // A search by object skips element infos, whose object is null; a search by element demands a
    // null object. This is the same division of the list as in DistinctFieldInfo5::isSame.
    for (DistinctThing* entry = context.formatInfos; entry; entry = entry->next) {
        auto* listed = static_cast<ExportFieldFormatInfoRecord*>(entry->record);
        if (object ? listed->object == object : (!listed->object && listed->element == element)) {
            listed->addUse();
            return listed;
        }
    }
    return nullptr;
}

} // namespace

uint32_t GetFieldFormatInfoRecord(
    ExportFieldFormatInfoRecord*& out, const RDReportObject* object, ExportRecordContext& context)
{
    out = nullptr;
    const auto* field = dynamic_cast<const RDFieldObject*>(object);
    if (!field)
        return XR_BAD_ARGUMENT;
    // A miss sets `out` back to null, so it stays null if the build below fails.
    if ((out = listedFormatInfo(context, object, nullptr)))
        return Status::Ok;
    try {
        auto record = std::make_unique<ExportFieldFormatInfoRecord>();
        record->object = object;
        ExportFontRecord* font = nullptr;
        // Other statuses mean that the field has no usable font; `font` is null then and the info
        // is built without it.
        if (GetObjectFontRecord(font, object, nullptr, context) == XR_NO_MEMORY)
            return XR_NO_MEMORY;
        return shareFormatInfo(out, std::move(record), font,
            dynamic_cast<const RDFieldFormat*>(field->getDesignFieldFormat()), field->getField(), context);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

// Works like GetFieldFormatInfoRecord, but the element is the key and the source of font, format
// and definition, and the object stays null.
uint32_t GetFieldElementFormatInfoRecord(
    ExportFieldFormatInfoRecord*& out, const RDFieldElement* element, ExportRecordContext& context)
{
    out = nullptr;
    if (!element)
        return XR_BAD_ARGUMENT;
    if ((out = listedFormatInfo(context, nullptr, element)))
        return Status::Ok;
    try {
        auto record = std::make_unique<ExportFieldFormatInfoRecord>();
        record->element = element;
        ExportFontRecord* font = nullptr;
        if (GetFieldElementFontRecord(font, element, context) == XR_NO_MEMORY)
            return XR_NO_MEMORY;
        return shareFormatInfo(
            out, std::move(record), font, &element->getFieldFormat(), element->getFieldDefinition(), context);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

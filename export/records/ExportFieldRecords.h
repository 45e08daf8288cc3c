#pragma once
// The shared leaf records of fields: a field definition's record with its
// kind record, a field object's record and the format-info record of a
// field object or field element; each built once per export and handed
// out again with one more use.
#include "export/records/ExportRecordContext.h"

#include "platform/mfc/core/CString.h"

class RDFieldDefinition;
class RDFieldElement;
class RDReportObject;

class ExportFieldDefinitionRecord : public ExportSharedRecord {
public:
    ExportFieldDefinitionRecord();
    // Null for an unbound value.
    const RDFieldDefinition* definition = nullptr;
};

class ExportFieldFormatInfoRecord : public ExportSharedRecord {
public:
    ExportFieldFormatInfoRecord();
    const RDReportObject* object = nullptr;
    const RDFieldElement* element = nullptr;
};

class ExportFieldObjectRecord : public ExportSharedRecord {
public:
    ExportFieldObjectRecord();
    const RDReportObject* object = nullptr;
    // 11 for text objects.
    int32_t valueType = 0;
};

class DistinctFieldDefinition : public DistinctThing {
public:
    using DistinctThing::DistinctThing;
    uint16_t isSame(const ExportSharedRecord& candidate) const override;
};
class DistinctFieldInfo : public DistinctThing {
public:
    using DistinctThing::DistinctThing;
    uint16_t isSame(const ExportSharedRecord& candidate) const override;
};
class DistinctFieldInfo5 : public DistinctThing {
public:
    using DistinctThing::DistinctThing;
    uint16_t isSame(const ExportSharedRecord& candidate) const override;
};

// An unbound value as the field-definition record shows it: its text and
// length (a text value: its text and length; another: its formatted text
// and that text's character count).
struct ExportUnboundValue {
    CString text;
    uint32_t length = 0;
};

// The maps from the engine's codes to the records'.
uint16_t ExportValueTypeOf(int32_t valueType);
uint16_t ExportSummaryOperationOf(int32_t operation);
uint16_t ExportSpecialKindOf(uint32_t specialKind);

// The shared record of a definition, or of an unbound value when the
// definition is null (no value: an empty text of length 1). 0, or 2 with
// out null.
[[nodiscard]] uint32_t GetFieldDefinitionRecord(ExportFieldDefinitionRecord*& out, const RDFieldDefinition* definition,
    const ExportUnboundValue* unbound, ExportRecordContext& context);
// The shared record of a field or text object: 0, 2, or 5 for another
// object.
[[nodiscard]] uint32_t GetFieldObjectRecord(
    ExportFieldObjectRecord*& out, const RDReportObject* object, ExportRecordContext& context);
// The format info of a field object, and of a field element of a text.
[[nodiscard]] uint32_t GetFieldFormatInfoRecord(
    ExportFieldFormatInfoRecord*& out, const RDReportObject* object, ExportRecordContext& context);
[[nodiscard]] uint32_t GetFieldElementFormatInfoRecord(
    ExportFieldFormatInfoRecord*& out, const RDFieldElement* element, ExportRecordContext& context);

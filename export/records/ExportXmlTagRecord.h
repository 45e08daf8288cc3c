#pragma once
// The XML tag record of a report element (report, area pair, area,
// section, object): the tag's flag and name and one record per attribute,
// with the object record of the field object an attribute is bound to.
#include "export/records/ExportRecord.h"

#include <memory>

class RDXmlTag;
struct ExportRecordContext;

// Whether a tag is handed out: the context asks for XML tags and the tag
// has a name or attributes.
bool ExportsXmlTag(const RDXmlTag* tag, const ExportRecordContext& context);
// The record, or none (0 and out null) when the tag is not handed out. 0,
// or 2 when memory runs out, or a bound object record's failure.
[[nodiscard]] uint32_t CreateXmlTagRecord(
    std::unique_ptr<ExportRecord>& out, const RDXmlTag* tag, ExportRecordContext& context);
// The tag record made and kept at `offset` of `record`.
[[nodiscard]] uint32_t AttachXmlTagRecord(
    ExportRecord& record, uint32_t offset, const RDXmlTag* tag, ExportRecordContext& context);

/*
 * Turns an element's XML tag into a tree of export records: one for the tag, an array of one
 * record per attribute, and under an attribute the record of the object it is bound to.
 * AttachXmlTagRecord builds the tree through CreateXmlTagRecord and hangs it on a parent record.
 * The shared context decides whether tags are exported, and its extendedDefinition is set to 0
 * while a bound object is built. A failure at any depth drops the whole tree.
 */
#include "export/records/ExportXmlTagRecord.h"

#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportRecordContext.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDXmlTag.h"

#include <new>

namespace {

// A stored kind outside 0 to 5 becomes 0: 5 stays 5, while 6 and -1 both give 0.
uint32_t tagKindOf(int32_t stored)
{
    return stored >= 0 && stored <= 5 ? static_cast<uint32_t>(stored) : 0;
}

// The bound object's record is built without its own tags, so that a tag
// bound to its own object cannot recurse.
uint32_t boundObjectRecord(std::unique_ptr<ExportRecord>& out, const CSObject* bound, ExportRecordContext& context)
{
    // A null binding, or one to something other than a report object, is no failure: out stays
    // null and the attribute is exported as unbound.
    const auto* object = dynamic_cast<const RDReportObject*>(bound);
    if (!object)
        return Status::Ok;
    const uint16_t extended = context.extendedDefinition;
    // At 0, ExportsXmlTag refuses every tag. The old value is put back before the status is
    // returned, because the attributes that follow use the same context.
    context.extendedDefinition = 0;
    const uint32_t status = CreateObjectRecord(out, object, context);
    context.extendedDefinition = extended;
    return status;
}

uint32_t makeAttribute(std::unique_ptr<ExportRecord>& out, const RDXmlAttribute& attribute, ExportRecordContext& context)
{
    auto record = std::make_unique<ExportRecord>(XR_XML_TAG_SIZE);
    std::unique_ptr<ExportRecord> object;
    if (const uint32_t status = boundObjectRecord(object, attribute.boundObject, context))
        return status;
    // Has to come before setRecord below, which moves the object away and would leave this test
    // reading null.
    record->set(XR_XmlTag_refersToObject, 2, object ? 1 : 0);
    record->set(XR_XmlTag_kind, 2, tagKindOf(attribute.spareValue));
    if (record->setRecord(XR_XmlTag_object, std::move(object)) != Status::Ok
        || record->setText(XR_XmlTag_name, attribute.name) != Status::Ok
        || record->setText(XR_XmlTag_value, attribute.value) != Status::Ok
        || record->setText(XR_XmlTag_thirdText, attribute.thirdText) != Status::Ok)
        return XR_NO_MEMORY;
    out = std::move(record);
    return Status::Ok;
}

} // namespace

bool ExportsXmlTag(const RDXmlTag* tag, const ExportRecordContext& context)
{
    return context.extendedDefinition && tag && (tag->isDefined() || tag->getAttributeCount() > 0);
}

uint32_t CreateXmlTagRecord(std::unique_ptr<ExportRecord>& out, const RDXmlTag* tag, ExportRecordContext& context)
{
    out.reset();
    if (!ExportsXmlTag(tag, context))
        return Status::Ok;
    try {
        auto record = std::make_unique<ExportRecord>(XR_XML_TAGS_SIZE);
        record->setSigned16(XR_XmlTags_flag, tag->getFlag());
        if (record->setText(XR_XmlTags_name, tag->getName()) != Status::Ok)
            return XR_NO_MEMORY;
        std::vector<std::unique_ptr<ExportRecord>> attributes;
        for (int32_t i = 0; i < tag->getAttributeCount(); ++i) {
            const RDXmlAttribute* attribute = tag->getAttribute(i);
            if (!attribute)
                continue;
            std::unique_ptr<ExportRecord> made;
            if (const uint32_t status = makeAttribute(made, *attribute, context))
                return status;
            attributes.push_back(std::move(made));
        }
        // Counts the records made, not the tag's attributes: with three attributes of which one is
        // null, this is 2. It is read before the array is moved.
        record->set(XR_XmlTags_count, 4, static_cast<uint32_t>(attributes.size()));
        if (record->setRecordArray(XR_XmlTags_tags, std::move(attributes)) != Status::Ok)
            return XR_NO_MEMORY;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        // Also catches what makeAttribute throws, as that has no handler of its own.
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t AttachXmlTagRecord(ExportRecord& record, uint32_t offset, const RDXmlTag* tag, ExportRecordContext& context)
{
    // Stays null with status Ok when the tag is not exported, and setRecord is then called with a
    // null record.
    std::unique_ptr<ExportRecord> made;
    if (const uint32_t status = CreateXmlTagRecord(made, tag, context))
        return status;
    return record.setRecord(offset, std::move(made));
}

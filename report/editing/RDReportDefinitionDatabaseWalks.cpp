// The questions the report's walks put to the report's database: a sample
// picture of a BLOB field, range parameters, tables and server grouping.
#include "report/definition/RDReportDefinition.h"

#include "platform/images/PictureDecoder.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

namespace {

// How many database values a sample picture is looked for in.
constexpr int32_t SampleBlobValueCount = 100;

bool readsAsPicture(const uint8_t* bytes, size_t size)
{
    std::vector<uint8_t> dib;
    return images::DetectPictureType(bytes, size) != images::PictureType::Unknown
        && images::DecodePicture(bytes, size, dib) == images::DecodeError::None;
}

} // namespace

uint32_t RDReportDefinition::getSampleBlobValue(const RDFieldDefinitionInterface* field,
    std::vector<uint8_t>& picture) const
{
    picture.clear();
    RDDataInterfaceBase* data = getDataInterface();
    if (!field || field->getValueType() != RDFieldDefinitionInterface::BlobType || !data)
        return 0;
    return data->browseFieldBytes(field, SampleBlobValueCount, [&picture](const uint8_t* bytes, size_t size) {
        if (size == 0 || !readsAsPicture(bytes, size))
            return true;
        picture.assign(bytes, bytes + size);
        return false;
    });
}

bool RDReportDefinition::hasRangeParameterField() const
{
    const RDFieldManagerInterface* fields = getFieldManager();
    return fields && fields->hasRangeParameterField();
}

int32_t RDReportDefinition::getNumberOfDatabaseTables() const
{
    const RDDataInterfaceBase* data = getDataInterface();
    return data ? data->getNumberOfTables() : 0;
}

bool RDReportDefinition::canGroupOnServer() const
{
    RDDataInterfaceBase* data = getDataInterface();
    return data && data->canGroupOnServer();
}

// A report object mirrored into an object of the external object model and
// taken back from one: its size, then its border and object format through
// nested objects of the model.
#include "report/objects/RDReportObject.h"

#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/ExternalObjectModel.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <memory>

namespace {

constexpr CLSID CLSID_ModelBorder = {0x440C5BFB, 0x0FD3, 0x41AF, {0xAF, 0xBF, 0x97, 0x11, 0x58, 0xD9, 0x50, 0x63}};
constexpr IID IID_ModelBorder = {0xC5AE09D3, 0x532D, 0x408D, {0x86, 0x2F, 0x45, 0xBB, 0xF9, 0xCD, 0x7B, 0x26}};
constexpr CLSID CLSID_ModelObjectFormat = {0xBA38472D, 0xB235, 0x4EED, {0xA8, 0x14, 0xE1, 0xA5, 0xDF, 0x77, 0xE5, 0xA5}};
constexpr IID IID_ModelObjectFormat = {0x7B5F6DF9, 0xE72E, 0x43BC, {0x86, 0x19, 0x3C, 0x74, 0xF7, 0x99, 0x81, 0xCB}};

// A status of the model's own change operations as an HRESULT.
HRESULT resultOfStatus(uint32_t status)
{
    // Only a lack of memory stays recognisable to the caller; every other failure becomes E_FAIL.
    if (status == Status::Ok)
        return S_OK;
    return status == Status::MemoryFull ? E_OUTOFMEMORY : E_FAIL;
}

// Makes a nested object of the model, lets `fill` fill it and hands it to
// `object` as `property`.
template <typename Fill>
HRESULT putNestedObject(ExternalObjectModel& model, ExternalModelObject& object, uint32_t property,
    const CLSID& classId, const IID& interfaceId, Fill fill)
{
    HeldModelObject nested;
    if (HRESULT result = model.createObject(classId, interfaceId, nested.receive()); result < 0)
        return result;
    // The nested object is filled before it is handed over, so a failure here leaves the property
    // of `object` unset.
    if (HRESULT result = fill(*nested.get()); result < 0)
        return result;
    return object.putProperty(property, ModelObject(nested.get()));
}

// The nested object `object` holds as `property`, with a reference; none
// when the property holds no object.
HRESULT getNestedObject(ExternalModelObject& object, uint32_t property, HeldModelObject& nested)
{
    ExternalModelValue value;
    const HRESULT result = object.getProperty(property, value);
    // Whatever object came back is given to `nested` before the result is looked at, so it has an
    // owner on the failure path too.
    nested.receive() = value.object;
    if (result < 0)
        return result;
    // A call that succeeds but yields no object is turned into a failure, so callers can use the
    // nested object without another check.
    return nested.get() ? S_OK : E_FAIL;
}

} // namespace

// Writes the size first and then the border and format as nested objects. Nothing is taken back on
// failure: properties already put stay in `object`.
HRESULT RDReportObject::fillSdkObject(ExternalModelObject* object)
{
    if (!object)
        return E_INVALIDARG;
    // Left and top are written as 0, so the object's position in its section is not passed on.
    const std::pair<uint32_t, int32_t> size[] = {
        {ExternalLeft, 0}, {ExternalTop, 0}, {ExternalWidth, m_width}, {ExternalHeight, m_height}};
    for (const auto& [property, value] : size) {
        if (HRESULT result = object->putProperty(property, ModelNumber(value)); result < 0)
            return result;
    }
    ExternalObjectModel* model = GetExternalObjectModel();
    // S_FALSE tells that only the size was written. It is not negative, so a caller that tests for
    // results below 0 goes on.
    if (!model)
        return S_FALSE;
    const RDAdornmentTypeInterface* border = getAdornmentType();
    const RDReportObjectFormatInterface* format = getObjectFormat();
    if (!border || !format)
        return E_FAIL;
    HRESULT result = putNestedObject(*model, *object, ExternalBorder, CLSID_ModelBorder, IID_ModelBorder,
        [&](ExternalModelObject& nested) { return border->exportToFormatModel(&nested); });
    if (result < 0)
        return result;
    return putNestedObject(*model, *object, ExternalFormat, CLSID_ModelObjectFormat, IID_ModelObjectFormat,
        [&](ExternalModelObject& nested) { return format->exportToFormatModel(&nested); });
}

// Applies the size, the border and the format in that order, each as soon as it has been read. A
// later failure does not undo the earlier steps: if the format cannot be read, the new size and
// border remain. `direct` affects the border alone, which is then set on the object itself instead
// of through the definition.
HRESULT RDReportObject::importFromSdkObject(ExternalModelObject* object, bool direct)
{
    if (!object)
        return E_INVALIDARG;
    RDReportDefinition* definition = getReportDefinition();
    // Export takes the border and format from the getters, but import needs the object's own ones,
    // as they are cloned below. This is checked before anything is changed.
    if (!m_border || !m_objectFormat || !definition)
        return E_FAIL;
    // Both values are read and checked before the size is set, so a bad one cannot leave half a
    // size behind. Width 1440 with height -1 answers E_INVALIDARG and the old size stays; 0 is
    // accepted.
    ExternalModelValue width;
    ExternalModelValue height;
    if (HRESULT result = object->getProperty(ExternalWidth, width); result < 0)
        return result;
    if (HRESULT result = object->getProperty(ExternalHeight, height); result < 0)
        return result;
    // The model is outside input: a size that is no size changes nothing.
    if (width.kind != ExternalModelValue::Kind::Number || height.kind != ExternalModelValue::Kind::Number
        || width.number < 0 || height.number < 0)
        return E_INVALIDARG;
    setSize(SIZE{width.number, height.number});

    HeldModelObject nested;
    if (HRESULT result = getNestedObject(*object, ExternalBorder, nested); result < 0)
        return result;
    // The model's values are read into a copy, so a failed import leaves the object's present
    // border untouched.
    std::unique_ptr<RDAdornmentTypeInterface> border(m_border->clone());
    if (!border)
        return E_OUTOFMEMORY;
    if (HRESULT result = border->importFromFormatModel(nested.get()); result < 0)
        return result;
    HRESULT result = resultOfStatus(direct ? setAdornmentType(*border) : definition->changeObjectBorder(this, *border));
    if (result < 0)
        return result;

    if ((result = getNestedObject(*object, ExternalFormat, nested)) < 0)
        return result;
    std::unique_ptr<RDReportObjectFormatInterface> format(m_objectFormat->clone());
    if (!format)
        return E_OUTOFMEMORY;
    if ((result = format->importFromFormatModel(nested.get())) < 0)
        return result;
    // The format goes through the definition whatever `direct` says.
    return resultOfStatus(definition->changeObjectFormat(this, *format));
}

HRESULT RDReportObject::getSdkClassId(CLSID& classId) const
{
    // With this answer toSdkXml() stops before it asks for the model, and its text stays empty.
    classId = CLSID{};
    return E_FAIL;
}

HRESULT RDReportObject::toSdkXml(CString& xml)
{
    // Emptied first, so that a failure before the final conversion cannot leave earlier text for
    // the caller to mistake for a result.
    xml = CString();
    CLSID classId{};
    if (HRESULT result = getSdkClassId(classId); result < 0)
        return result;
    ExternalObjectModel* model = GetExternalObjectModel();
    // Without a model there is nothing to produce the XML, so its absence is an error here,
    // whereas fillSdkObject() answers S_FALSE for it.
    if (!model)
        return E_UNEXPECTED;
    HeldModelObject external;
    if (HRESULT result = model->createObject(classId, IID_ExternalReportObjectXml, external.receive()); result < 0)
        return result;
    if (HRESULT result = fillSdkObject(external.get()); result < 0)
        return result;
    return model->toXml(*external.get(), xml);
}

uint32_t RDReportObject::exportToSdkObject(CString& xml)
{
    // Turns the HRESULT into a status code for callers that work with statuses; the text is the
    // one toSdkXml() left.
    return StatusFromExternalModelResult(toSdkXml(xml));
}

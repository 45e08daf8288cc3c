// A picture's part of the exchange with the external object model: its
// croppings in a picture format object and its natural size, behind the
// picture interface of the external object.
#include "objects/pictures/RDGraphicObject.h"

#include "report/objects/ExternalObjectModel.h"

namespace {

constexpr IID IID_ModelPicture = {0x1CEA5F7D, 0x06CE, 0x4D22, {0xA5, 0xF7, 0x81, 0x9D, 0xB4, 0x4C, 0x0F, 0x18}};
constexpr CLSID CLSID_ModelPictureFormat = {0x0A2DB322, 0x80DD, 0x4E92, {0xA9, 0x08, 0xB8, 0xF7, 0xE3, 0xB6, 0x4D, 0x06}};
constexpr IID IID_ModelPictureFormat = {0xA2168E14, 0xF636, 0x4EDC, {0x9B, 0xBA, 0x3B, 0x5C, 0xB2, 0xFC, 0x2E, 0x60}};

} // namespace

// Negative results stop the exchange at once, and properties already put stay put. An object that
// does not answer the picture interface is no error: the base's result is returned.
HRESULT RDGraphicObject::fillSdkObject(ExternalModelObject* object)
{
    HRESULT result = RDReportObject::fillSdkObject(object);
    if (result < 0)
        return result;
    HeldModelObject picture;
    if (object->queryInterface(IID_ModelPicture, picture.receive()) < 0 || !picture.get())
        return result;
    ExternalObjectModel* model = GetExternalObjectModel();
    // S_FALSE is a success code, so a caller testing for a negative result carries on although no
    // picture values were handed over.
    if (!model)
        return S_FALSE;
    HeldModelObject format;
    if ((result = model->createObject(CLSID_ModelPictureFormat, IID_ModelPictureFormat, format.receive())) < 0)
        return result;
    const std::pair<uint32_t, int32_t> croppings[] = {
        {ExternalLeftCropping, m_cropScale.leftCropping},
        {ExternalTopCropping, m_cropScale.topCropping},
        {ExternalRightCropping, m_cropScale.rightCropping},
        {ExternalBottomCropping, m_cropScale.bottomCropping},
    };
    // The format object gets all four croppings before it is attached to the picture below, so a
    // failure here leaves the picture without a half-filled format.
    for (const auto& [property, value] : croppings) {
        if ((result = format.get()->putProperty(property, ModelNumber(value))) < 0)
            return result;
    }
    if ((result = picture.get()->putProperty(ExternalPictureFormat, ModelObject(format.get()))) < 0)
        return result;
    SIZE natural{0, 0};
    if (!getNaturalSize(natural))
        return result;
    if ((result = picture.get()->putProperty(ExternalNaturalWidth, ModelNumber(natural.cx))) < 0)
        return result;
    return picture.get()->putProperty(ExternalNaturalHeight, ModelNumber(natural.cy));
}

// The base's part is already imported when the picture's part starts, so a failure below does not
// undo it.
HRESULT RDGraphicObject::importFromSdkObject(ExternalModelObject* object, bool direct)
{
    HRESULT result = RDReportObject::importFromSdkObject(object, direct);
    if (result < 0)
        return result;
    HeldModelObject picture;
    if (object->queryInterface(IID_ModelPicture, picture.receive()) < 0 || !picture.get())
        return result;
    ExternalModelValue formatValue;
    if ((result = picture.get()->getProperty(ExternalPictureFormat, formatValue)) < 0)
        return result;
    HeldModelObject format(formatValue.object);
    // Reading the property can succeed and still give no object, which counts as a failure here.
    if (!format.get())
        return E_FAIL;
    // The croppings are read into a copy, so a failure halfway leaves the object's own values
    // whole.
    PictureCropScale values = m_cropScale;
    int32_t* const croppings[] = {
        &values.leftCropping, &values.topCropping, &values.rightCropping, &values.bottomCropping};
    // The array must follow the order of the property numbers, which start at 1: property 3 goes
    // to index 2, the right cropping.
    for (uint32_t property = ExternalLeftCropping; property <= ExternalBottomCropping; ++property) {
        ExternalModelValue value;
        if ((result = format.get()->getProperty(property, value)) < 0)
            return result;
        *croppings[property - ExternalLeftCropping] = value.number;
    }
    // Neither the size nor the scalings are recalculated and no view is told, unlike in
    // setCropScale.
    m_cropScale = values;
    return result;
}

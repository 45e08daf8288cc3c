// The object format's exchange with the external object model: its
// options as properties of a report object of the model.
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/ExternalObjectModel.h"

#include <utility>

namespace {

// Property numbers of the model's report object.
enum ObjectProperty : uint32_t {
    // These numbers go to putProperty and getProperty as they stand, so changing one addresses a
    // different property. Their order here has no bearing on the order of the exchange.
    SuppressProperty = 3,
    KeepTogetherProperty = 4,
    CloseAtPageBreakProperty = 5,
    HorAlignmentProperty = 6,
    CanGrowProperty = 7,
    ToolTipTextProperty = 8,
    CssClassProperty = 9,
    HyperlinkTypeProperty = 10,
    HyperlinkTextProperty = 11,
    TextRotationProperty = 12,
};

// Rotation travels as 0, 1 or 2 for 0, 90 and 270 degrees.
int32_t objectRotationToModel(int16_t degrees)
{
    // Angles other than 90 and 270 travel as 0: 270 goes out as 2 and comes back as 270, while 180
    // goes out as 0 and comes back as 0.
    return degrees == 90 ? 1 : degrees == 270 ? 2 : 0;
}

int16_t objectRotationFromModel(int32_t value)
{
    return value == 1 ? 90 : value == 2 ? 270 : 0;
}

uint16_t objectFlagFrom(const ExternalModelValue& value)
{
    // Only -1 counts as set; a value of 1 reads as 0.
    return value.boolean == -1 ? 1 : 0;
}

} // namespace

HRESULT RDReportObjectFormatInstance::exportToFormatModel(ExternalModelObject* object) const
{
    if (!object)
        return S_OK;
    // The alignment goes ahead of the table because it alone has a second try: if the model
    // rejects the value, 0 is put instead, and only a failure of that ends the export.
    HRESULT result = object->putProperty(HorAlignmentProperty, ModelNumber(AlignmentToFormatModel(m_horAlignment)));
    if (result < 0) {
        result = object->putProperty(HorAlignmentProperty, ModelNumber(0));
        if (result < 0)
            return result;
    }
    // The entries are put in the order listed. The model stores suppression, the format
    // visibility, so m_objectVisible 1 goes out as flag 0.
    const std::pair<uint32_t, ExternalModelValue> values[] = {
        {ToolTipTextProperty, ModelText(m_toolTipText)},
        {SuppressProperty, ModelFlag(m_objectVisible ? 0 : 1)},
        {KeepTogetherProperty, ModelFlag(m_keepObjectTogether)},
        {CloseAtPageBreakProperty, ModelFlag(m_closeAtPageBreak)},
        {CanGrowProperty, ModelFlag(m_canGrow)},
        {CssClassProperty, ModelText(m_cssClass)},
        {HyperlinkTextProperty, ModelText(m_hyperlinkText)},
        {HyperlinkTypeProperty, ModelNumber(static_cast<int32_t>(m_hyperlinkKind))},
        {TextRotationProperty, ModelNumber(objectRotationToModel(m_rotation))},
    };
    // The first failure ends the loop, and the properties already put stay in the model.
    for (const auto& [property, value] : values) {
        if ((result = object->putProperty(property, value)) < 0)
            return result;
    }
    return result;
}

HRESULT RDReportObjectFormatInstance::importFromFormatModel(ExternalModelObject* object)
{
    if (!object)
        return S_OK;
    ExternalModelValue value;
    // Each member is assigned right after its own get, so a failure midway leaves the earlier
    // members new and the later ones as they were.
    HRESULT result = object->getProperty(HorAlignmentProperty, value);
    if (result < 0)
        return result;
    m_horAlignment = AlignmentFromFormatModel(value.number);
    if ((result = object->getProperty(ToolTipTextProperty, value)) < 0)
        return result;
    m_toolTipText = value.text;
    if ((result = object->getProperty(CanGrowProperty, value)) < 0)
        return result;
    m_canGrow = objectFlagFrom(value);
    if ((result = object->getProperty(KeepTogetherProperty, value)) < 0)
        return result;
    m_keepObjectTogether = objectFlagFrom(value);
    if ((result = object->getProperty(SuppressProperty, value)) < 0)
        return result;
    // Unlike the other flags this one is tested against 0, so any nonzero value hides the object,
    // not just -1.
    m_objectVisible = value.boolean == 0 ? 1 : 0;
    if ((result = object->getProperty(CloseAtPageBreakProperty, value)) < 0)
        return result;
    m_closeAtPageBreak = objectFlagFrom(value);
    if ((result = object->getProperty(CssClassProperty, value)) < 0)
        return result;
    m_cssClass = value.text;
    if ((result = object->getProperty(HyperlinkTextProperty, value)) < 0)
        return result;
    // An empty text keeps the hyperlink text the format already has, whereas the tool tip and CSS
    // class are overwritten even by an empty one.
    if (value.text.GetLength() != 0)
        m_hyperlinkText = value.text;
    // A fresh value keeps whatever the earlier gets left behind from being read as the type.
    value = ExternalModelValue();
    result = object->getProperty(HyperlinkTypeProperty, value);
    // A failing get still leaves type 0.
    m_hyperlinkKind = result < 0 ? 0 : static_cast<uint32_t>(value.number);
    // The failure is returned only after the kind has been reset, and the rotation is then left
    // unread.
    if (result < 0)
        return result;
    if ((result = object->getProperty(TextRotationProperty, value)) < 0)
        return result;
    m_rotation = objectRotationFromModel(value.number);
    return result;
}

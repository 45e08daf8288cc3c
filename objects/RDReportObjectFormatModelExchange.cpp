// The object format's exchange with the external object model: its
// options as properties of a report object of the model.
#include "objects/ExternalObjectModel.h"
#include "objects/RDReportObjectFormat.h"

#include <utility>

namespace {

// Property numbers of the model's report object.
enum ObjectProperty : uint32_t {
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

ExternalModelValue numberValue(int32_t number)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Number;
    value.number = number;
    return value;
}

ExternalModelValue flagValue(uint16_t flag)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Boolean;
    value.boolean = ToAutomationBoolean(flag);
    return value;
}

ExternalModelValue textValue(const CString& text)
{
    ExternalModelValue value;
    value.kind = ExternalModelValue::Kind::Text;
    value.text = text;
    return value;
}

// Rotation travels as 0, 1 or 2 for 0, 90 and 270 degrees.
int32_t rotationToModel(int16_t degrees)
{
    // Any other angle becomes 0, so 180 degrees would come back from the model as no rotation.
    return degrees == 90 ? 1 : degrees == 270 ? 2 : 0;
}

int16_t rotationFromModel(int32_t value)
{
    // The reverse mapping: 1 gives 90, 2 gives 270, and unknown numbers fall back to 0 rather than
    // failing.
    return value == 1 ? 90 : value == 2 ? 270 : 0;
}

uint16_t flagFrom(const ExternalModelValue& value)
{
    // Automation's true is -1, and nothing else counts as true here: a value of 1 gives flag 0.
    return value.boolean == -1 ? 1 : 0;
}

} // namespace

// Without a model object there is nothing to do and the call succeeds. Otherwise the first failing
// property ends the export, and the properties put before it stay in the model.
HRESULT RDReportObjectFormatInstance::exportToFormatModel(ExternalModelObject* object) const
{
    if (!object)
        return S_OK;
    // A model that refuses the alignment gets a second try with 0; only when that fails too is the
    // export given up.
    HRESULT result = object->putProperty(HorAlignmentProperty, numberValue(AlignmentToFormatModel(m_horAlignment)));
    if (result < 0) {
        result = object->putProperty(HorAlignmentProperty, numberValue(0));
        if (result < 0)
            return result;
    }
    // Alignment is handled apart because these properties have no fallback value. Suppress is the
    // inverse of the visible flag: visible 1 is sent as false.
    const std::pair<uint32_t, ExternalModelValue> values[] = {
        {ToolTipTextProperty, textValue(m_toolTipText)},
        {SuppressProperty, flagValue(m_objectVisible ? 0 : 1)},
        {KeepTogetherProperty, flagValue(m_keepObjectTogether)},
        {CloseAtPageBreakProperty, flagValue(m_closeAtPageBreak)},
        {CanGrowProperty, flagValue(m_canGrow)},
        {CssClassProperty, textValue(m_cssClass)},
        {HyperlinkTextProperty, textValue(m_hyperlinkText)},
        {HyperlinkTypeProperty, numberValue(static_cast<int32_t>(m_hyperlinkKind))},
        {TextRotationProperty, numberValue(rotationToModel(m_rotation))},
    };
    for (const auto& [property, value] : values) {
        if ((result = object->putProperty(property, value)) < 0)
            return result;
    }
    return result;
}

// Members are assigned as soon as their property arrives, so a failure part way leaves the earlier
// members changed and the later ones as they were.
HRESULT RDReportObjectFormatInstance::importFromFormatModel(ExternalModelObject* object)
{
    if (!object)
        return S_OK;
    ExternalModelValue value;
    HRESULT result = object->getProperty(HorAlignmentProperty, value);
    if (result < 0)
        return result;
    m_horAlignment = AlignmentFromFormatModel(value.number);
    if ((result = object->getProperty(ToolTipTextProperty, value)) < 0)
        return result;
    m_toolTipText = value.text;
    if ((result = object->getProperty(CanGrowProperty, value)) < 0)
        return result;
    m_canGrow = flagFrom(value);
    if ((result = object->getProperty(KeepTogetherProperty, value)) < 0)
        return result;
    m_keepObjectTogether = flagFrom(value);
    if ((result = object->getProperty(SuppressProperty, value)) < 0)
        return result;
    // The test is against 0 here, not -1 as in flagFrom, so every non-zero value suppresses the
    // object: -1 and 1 both give visible 0.
    m_objectVisible = value.boolean == 0 ? 1 : 0;
    if ((result = object->getProperty(CloseAtPageBreakProperty, value)) < 0)
        return result;
    m_closeAtPageBreak = flagFrom(value);
    if ((result = object->getProperty(CssClassProperty, value)) < 0)
        return result;
    m_cssClass = value.text;
    if ((result = object->getProperty(HyperlinkTextProperty, value)) < 0)
        return result;
    // An empty text does not clear the hyperlink text already held.
    if (value.text.GetLength() != 0)
        m_hyperlinkText = value.text;
    // The value is reused from property to property; the reset removes what the earlier ones left,
    // so the number does not start as the alignment's.
    value = ExternalModelValue();
    result = object->getProperty(HyperlinkTypeProperty, value);
    // A failing get still leaves type 0.
    m_hyperlinkKind = result < 0 ? 0 : static_cast<uint32_t>(value.number);
    if (result < 0)
        return result;
    if ((result = object->getProperty(TextRotationProperty, value)) < 0)
        return result;
    // Reached only if every earlier get succeeded, so the rotation is the last member to change.
    m_rotation = rotationFromModel(value.number);
    return result;
}

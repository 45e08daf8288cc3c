// A border's values exchanged with a border object of the external object
// model: properties 3 to 6 the line styles of left, right, top and bottom,
// 7 the drop shadow, 8 the background colour, 9 the border colour, 10
// tight horizontal.
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "report/objects/ExternalObjectModel.h"

namespace {

enum BorderModelProperty : uint32_t {
    LeftLineProperty = 3,
    RightLineProperty = 4,
    TopLineProperty = 5,
    BottomLineProperty = 6,
    DropShadowProperty = 7,
    BackColorProperty = 8,
    BorderColorProperty = 9,
    TightHorizontalProperty = 10,
};

// The model knows the styles 0 to 4 only; any other goes either way as 0.
int32_t modelLineStyle(int32_t style)
{
    // For example, OpenSide (6), which marks a split side for a single drawing, becomes 0, while
    // DotLine (4) passes unchanged.
    return style >= 0 && style <= 4 ? style : 0;
}

// Sets number even when the get fails, so callers must test the result before they use it. A value
// of another kind gives 0 with the result unchanged, so a successful get may still deliver a
// fallback.
HRESULT getNumber(ExternalModelObject& object, uint32_t property, int32_t& number)
{
    ExternalModelValue value;
    HRESULT result = object.getProperty(property, value);
    // A value can carry an object whatever its kind or the result. Nothing here keeps it, so it is
    // released before the kind is tested; otherwise its reference would leak.
    if (value.object)
        value.object->release();
    number = value.kind == ExternalModelValue::Kind::Number ? value.number : 0;
    return result;
}

HRESULT getFlag(ExternalModelObject& object, uint32_t property, uint16_t& flag)
{
    ExternalModelValue value;
    HRESULT result = object.getProperty(property, value);
    if (value.object)
        value.object->release();
    flag = value.kind == ExternalModelValue::Kind::Boolean ? FromAutomationBoolean(value.boolean) : 0;
    return result;
}

} // namespace

// The puts are not undone on failure: properties earlier in the table keep their new values in the
// object and the later ones keep their old.
HRESULT RDAdornmentTypeInstance::exportToFormatModel(ExternalModelObject* object) const
{
    if (!object)
        return E_INVALIDARG;
    // The model's numbers are signed, so the colours keep their bits and change only in type:
    // NoColor, 0xFFFFFFFF, goes out as -1.
    const std::pair<uint32_t, ExternalModelValue> values[] = {
        {LeftLineProperty, ModelNumber(modelLineStyle(m_leftLineStyle))},
        {RightLineProperty, ModelNumber(modelLineStyle(m_rightLineStyle))},
        {TopLineProperty, ModelNumber(modelLineStyle(m_topLineStyle))},
        {BottomLineProperty, ModelNumber(modelLineStyle(m_bottomLineStyle))},
        {TightHorizontalProperty, ModelFlag(m_tightHorizontal)},
        {DropShadowProperty, ModelFlag(m_hasDropShadow)},
        {BorderColorProperty, ModelNumber(static_cast<int32_t>(m_borderColor))},
        {BackColorProperty, ModelNumber(static_cast<int32_t>(m_backColor))},
    };
    // Only a negative HRESULT stops the loop. A success code other than S_OK goes on to the next
    // property and is not passed to the caller.
    for (const auto& [property, value] : values)
        if (HRESULT result = object->putProperty(property, value); result < 0)
            return result;
    return S_OK;
}

// Each value is stored as soon as it is read, so a failure midway leaves a mix of new and old
// values. A caller that needs all or nothing must import into a copy. The setters are virtual, so
// a derived class sees each change.
HRESULT RDAdornmentTypeInstance::importFromFormatModel(ExternalModelObject* object)
{
    if (!object)
        return E_INVALIDARG;
    int32_t number = 0;
    uint16_t flag = 0;
    if (HRESULT result = getNumber(*object, LeftLineProperty, number); result < 0)
        return result;
    setLeftLineStyle(modelLineStyle(number));
    if (HRESULT result = getNumber(*object, RightLineProperty, number); result < 0)
        return result;
    setRightLineStyle(modelLineStyle(number));
    if (HRESULT result = getNumber(*object, TopLineProperty, number); result < 0)
        return result;
    setTopLineStyle(modelLineStyle(number));
    if (HRESULT result = getNumber(*object, BottomLineProperty, number); result < 0)
        return result;
    setBottomLineStyle(modelLineStyle(number));
    if (HRESULT result = getFlag(*object, TightHorizontalProperty, flag); result < 0)
        return result;
    setTightHorizontal(flag);
    if (HRESULT result = getFlag(*object, DropShadowProperty, flag); result < 0)
        return result;
    setHasDropShadow(flag);
    if (HRESULT result = getNumber(*object, BorderColorProperty, number); result < 0)
        return result;
    // Reverses the cast of the export, so -1 becomes 0xFFFFFFFF again.
    setBorderColor(static_cast<uint32_t>(number));
    if (HRESULT result = getNumber(*object, BackColorProperty, number); result < 0)
        return result;
    setBackColor(static_cast<uint32_t>(number));
    return S_OK;
}

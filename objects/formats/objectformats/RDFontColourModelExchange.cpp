// The font and colour format's exchange with the external object model.
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/ExternalObjectModel.h"

#include <utility>

namespace {

// Both identifiers go to createObject together: the class to make and the interface asked of it.
// Changing one alone would ask the model for a different pairing.
constexpr CLSID CLSID_ModelFont = {0x7F6FA77B, 0x4BC7, 0x4CA8, {0xB9, 0x36, 0x31, 0xD3, 0xC0, 0x49, 0x1E, 0x43}};
constexpr IID IID_ModelFont = {0x76B9820F, 0x310A, 0x4616, {0xAA, 0x43, 0x9F, 0x31, 0x9B, 0xB1, 0xEC, 0x9D}};

// Properties of the model's object and of its font object.
constexpr uint32_t FontObjectProperty = 3;
constexpr uint32_t ColourProperty = 4;
// The numbers count per object: 3 and 4 are the font object and colour on the model's object, but
// the face name and size on the font object, so a property must be put on the right one.
constexpr uint32_t FaceNameProperty = 3;
constexpr uint32_t SizeProperty = 4;
constexpr uint32_t ItalicProperty = 6;
constexpr uint32_t UnderlineProperty = 7;
constexpr uint32_t StrikeOutProperty = 8;
constexpr uint32_t WeightProperty = 9;
constexpr uint32_t MarkerProperty = 10;
// Sizes travel as currency values in points: points x 10000.
constexpr int32_t CurrencyScale = 10000;

} // namespace

// Hands the model a new font object first and fills it afterwards. Without a font the object still
// gets one, whose size, flags and weight are 0.
HRESULT RDFontColourInstance::exportToFormatModel(ExternalModelObject* object) const
{
    if (!object)
        return E_INVALIDARG;
    ExternalObjectModel* model = GetExternalObjectModel();
    if (!model)
        return S_FALSE;
    ExternalModelObject* made = nullptr;
    if (HRESULT result = model->createObject(CLSID_ModelFont, IID_ModelFont, made); result < 0)
        return result;
    HeldModelObject font(made);
    HRESULT result = object->putProperty(FontObjectProperty, ModelObject(font.get()));
    if (result >= 0)
        result = object->putProperty(ColourProperty, ModelNumber(static_cast<int32_t>(m_colour)));
    CSFontDescription description;
    if (m_font)
        m_font->getFontDescription(description);
    // Twips become currency by multiplying before dividing, which keeps half points: 210 twips
    // give 210 x 10000 / 20 = 105000, that is 10.5 points.
    const std::pair<uint32_t, ExternalModelValue> values[] = {
        {FaceNameProperty, ModelText(description.faceName)},
        {SizeProperty, ModelNumber(m_font ? m_font->getSize() * CurrencyScale / 20 : 0)},
        {ItalicProperty, ModelNumber(m_font ? m_font->getItalic() : 0)},
        {UnderlineProperty, ModelNumber(m_font ? m_font->getUnderline() : 0)},
        {StrikeOutProperty, ModelNumber(m_font ? m_font->getStrikeOut() : 0)},
        {WeightProperty, ModelNumber(m_font ? m_font->getWeight() : 0)},
        {MarkerProperty, ModelNumber(1)},
    };
    // The first failure ends the loop and is returned; properties put before it stay in the model.
    for (const auto& [property, value] : values) {
        if (result < 0)
            break;
        result = font.get()->putProperty(property, value);
    }
    return result;
}

// The font object and its face name are required. A size or weight that cannot be read becomes 0,
// and an effect that cannot be read stays off.
HRESULT RDFontColourInstance::importFromFormatModel(ExternalModelObject* object, RDReportDefinition* report,
    uint32_t keepMask, bool keepColour)
{
    if (!object || !report)
        return E_INVALIDARG;
    ExternalModelValue fontValue;
    if (object->getProperty(FontObjectProperty, fontValue) < 0 || !fontValue.object)
        return E_FAIL;
    HeldModelObject font(fontValue.object);
    ExternalModelValue value;
    HRESULT result = font.get()->getProperty(FaceNameProperty, value);
    if (result < 0)
        return result;
    CSFontDescription description;
    description.mask = CSFontDescription::AllProperties;
    description.faceName = value.text;
    const uint32_t effects[] = {CSFontDescription::EffectItalic, CSFontDescription::EffectUnderline,
        CSFontDescription::EffectStrikeOut};
    const uint32_t effectProperties[] = {ItalicProperty, UnderlineProperty, StrikeOutProperty};
    result = font.get()->getProperty(SizeProperty, value);
    // The reverse of the export: 105000 x 20 / 10000 = 210 twips.
    description.size = result < 0 ? 0 : value.number * 20 / CurrencyScale;
    for (int i = 0; i < 3; ++i) {
        // Cleared before each read so that a -1 left by the previous property cannot switch on
        // this effect.
        value = ExternalModelValue();
        result = font.get()->getProperty(effectProperties[i], value);
        // The flag may arrive as a number or as a boolean, and in both forms -1 is what counts as
        // set.
        if (result >= 0 && (value.number == -1 || value.boolean == -1))
            description.effects |= effects[i];
    }
    value = ExternalModelValue();
    result = font.get()->getProperty(WeightProperty, value);
    description.weight = result < 0 ? 0 : value.number;
    // The old font's description is taken while m_font still holds it. Cutting its mask to
    // keepMask limits what the merge carries over to those fields.
    if (m_font) {
        CSFontDescription kept;
        if (m_font->getFontDescription(kept)) {
            kept.mask &= keepMask;
            CSFontDescription::merge(description, kept);
        }
    }
    FontManager* manager = report->getFontManager();
    // Without a font manager the format ends up with no font.
    setFont(manager ? manager->CreateFontFromDescription(description) : nullptr);
    if (!keepColour) {
        value = ExternalModelValue();
        result = object->getProperty(ColourProperty, value);
        // The setter is virtual, so on an RDFontColour this also renews the colour formula's
        // default.
        if (result >= 0)
            setColour(static_cast<uint32_t>(value.number));
    }
    return result;
}

#include "database/designimport/DataReportControlImport.h"

#include "database/designimport/DataReportImport.h"
#include "database/designimport/DesignMessages.h"
#include "database/designimport/DesignerConnection.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/CSFontDescription.h"
#include "foundation/fonts/FontManager.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/PictureCropScale.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDSection.h"

#include <cmath>
#include <memory>
#include <new>

namespace {

// The attributes a design's font gives: face, size, weight and the three
// styles.
constexpr uint32_t DesignFontMask = 0xA000000F;
constexpr int32_t LineWidth = 20;
constexpr uint32_t NoFill = 0xFFFFFFFF;
constexpr uint32_t PlaceholderRed = 0x000000FF;
constexpr uint32_t PlaceholderBlack = 0x00000000;
constexpr int32_t DetailCode = DataReportSection::Detail;

// The control's values that the finishing reads; an image that falls back
// to its placeholder box changes them.
struct Finish {
    int32_t borderStyle = 0;
    uint32_t borderColour = 0;
    uint32_t backColour = 0;
    int32_t backStyle = 0;
    bool forcedHidden = false;
    bool isLine = false;
};

LogicalFont* designFontOf(const DataReportImportState& state, const DataReportFont& font)
{
    if (!state.fonts)
        return nullptr;
    CSFontDescription description;
    description.mask = DesignFontMask;
    description.faceName = font.Name;
    description.size = DesignFontHeight(font.Size);
    description.effects = (font.Italic ? CSFontDescription::EffectItalic : 0)
        | (font.Underline ? CSFontDescription::EffectUnderline : 0)
        | (font.Strikethrough ? CSFontDescription::EffectStrikeOut : 0);
    description.weight = font.Weight;
    return state.fonts->CreateFontFromDescription(description);
}

uint32_t designColourOf(int32_t value)
{
    return static_cast<uint32_t>(value);
}

// The border, background, visibility, alignment, place and size of the
// object, then the object into the section.
uint32_t finishDesignObject(RDReportObject* object, const DataReportControl& control, const Finish& finish,
    RDSection* section)
{
    std::unique_ptr<RDReportObject> owned(object);
    if (const RDAdornmentTypeInterface* current = object->getAdornmentType()) {
        std::unique_ptr<RDAdornmentTypeInterface> border(current->clone());
        if (!border)
            return ReportError(Status::MemoryFull);
        if (auto* real = dynamic_cast<RDAdornmentType*>(border.get()))
            real->setFillStyle(finish.backStyle == 1 ? RDAdornmentTypeInstance::SolidFill
                                                     : RDAdornmentTypeInstance::NoFill);
        if (!finish.isLine) {
            const auto style = static_cast<uint32_t>(DesignLineStyle(finish.borderStyle));
            for (const auto side : {RDAdornmentTypeInterface::Top, RDAdornmentTypeInterface::Left,
                     RDAdornmentTypeInterface::Bottom, RDAdornmentTypeInterface::Right})
                border->setLineStyle(side, style);
        }
        border->setBorderLineColour(finish.borderColour);
        border->setBackgroundColour(finish.backColour);
        if (const uint32_t status = object->setAdornmentType(*border))
            return status;
    }
    if (const RDReportObjectFormatInterface* current = object->getObjectFormat()) {
        std::unique_ptr<RDReportObjectFormatInterface> format(current->clone());
        if (!format)
            return ReportError(Status::MemoryFull);
        if (auto* real = dynamic_cast<RDReportObjectFormat*>(format.get())) {
            if (finish.forcedHidden || !control.Visible) {
                real->setVisible(0);
                real->attachFormula(RDReportObjectFormat::SuppressSlot, nullptr);
            }
        }
        format->setHorizontalAlignment(DesignAlignment(control.Alignment));
        if (const uint32_t status = object->setObjectFormat(*format))
            return status;
    }
    object->setBounds(RECT{control.Left, control.Top, control.Left + control.Width, control.Top + control.Height});
    section->addObject(owned.release());
    return Status::Ok;
}

Finish designFinishOf(const DataReportControl& control)
{
    Finish finish;
    finish.borderStyle = control.BorderStyle;
    finish.borderColour = designColourOf(control.BorderColor);
    finish.backColour = designColourOf(control.BackColor);
    finish.backStyle = control.BackStyle;
    return finish;
}

RDBoxObject* newDesignBox(RDSection* section, const RECT& bounds, int32_t style, uint32_t colour, uint32_t fill)
{
    return new (std::nothrow) RDBoxObject(section, bounds.left, bounds.top, section, bounds.right, bounds.bottom,
        style, LineWidth, colour, false, fill, true, false);
}

// The picture of an image control as an OLE object; false when it cannot
// be had, with nothing made.
bool designPictureObject(DataReportImportState& state, const DataReportSection& designSection,
    const DataReportControl& control, RDSection* section, RDReportObject*& made)
{
    made = nullptr;
    DSXReference picture = control.Picture;
    DesignNameProblem problem = DesignNameProblem::None;
    if (!picture.isPresent())
        return false;
    if (!picture.makePathBesides(state.designPath, problem)) {
        state.log.logMessage(DesignMessages::NameOutsideFolder, {StripQuotes(picture.getFileName()), designSection.Name});
        return false;
    }
    if (!picture.extractPicture(state.pictureBytesLeft))
        return false;
    auto item = std::unique_ptr<RDOleItem>(new (std::nothrow) RDOleItem(&state.document));
    if (!item)
        return false;
    const uint32_t taken = item->createFromPictureFile(picture.getResolvedText());
    // The copy served only to be read.
    picture.removePicture();
    SIZE extent{};
    if (taken || !item->getExtent(extent)) {
        (void)ClearCurrentError();
        return false;
    }
    auto* object = new (std::nothrow) RDOleObject(section, item.get());
    if (!object)
        return false;
    (void)item.release();
    const SIZE size{DesignTwipsFromHiMetric(extent.cx), DesignTwipsFromHiMetric(extent.cy)};
    const SIZE crop = DesignPictureCrop(size, control.Width, control.Height);
    PictureCropScale croppings;
    croppings.leftCropping = crop.cx;
    croppings.rightCropping = crop.cx;
    croppings.topCropping = crop.cy;
    croppings.bottomCropping = crop.cy;
    object->setPictureGeometry(size, croppings, RECT{0, 0, control.Width, control.Height});
    made = object;
    return true;
}

uint32_t designFormulaControl(DataReportImportState& state, const DataReportSection& designSection,
    const DataReportControl& control, RDSection* section, LogicalFont* font, RDReportObject*& made)
{
    made = nullptr;
    if (designSection.code == DetailCode || !font || control.Name.IsEmpty())
        return Status::Ok;
    RDFormulaFieldDefinition* formula = state.fields.findFormulaField(control.Name);
    if (!formula && state.fields.createFormulaField(control.Name, formula, RDFieldDefinitionInterface::ReportFormula)) {
        (void)ClearCurrentError();
        return Status::Ok;
    }
    bool grouping = false;
    CString alias;
    CString fieldName;
    if (!state.environment.resolveMember(control.DataMember, control.DataField, grouping, alias, fieldName))
        return Status::Ok;
    RDFieldDefinition* field = nullptr;
    CString text;
    if (!state.fields.getOrCreateDatabaseField(fieldName, alias, field) && field)
        text = DesignFunctionFormula(control.FunctionType, *field);
    (void)ClearCurrentError();
    formula->setFormulaText(text, 0);
    if (text.IsEmpty() || formula->compile()) {
        (void)ClearCurrentError();
        state.log.logMessage(control.DataField.IsEmpty() ? DesignMessages::FunctionUnbound
                                                          : DesignMessages::FunctionInvalid,
            {control.Name, designSection.Name});
    }
    auto* object = new (std::nothrow) RDFieldObject(section, formula, font, designColourOf(control.ForeColor), true);
    if (!object)
        return ReportError(Status::MemoryFull);
    made = object;
    return Status::Ok;
}

} // namespace

int32_t DesignFontHeight(double points)
{
    if (!std::isfinite(points) || points <= 0)
        return 0;
    // Whole points only: the designer's reports were laid out with them.
    const double whole = std::floor(std::min(points, 1638.0));
    return static_cast<int32_t>(whole) * 1440 / 72;
}

int32_t DesignAlignment(int32_t alignment)
{
    switch (alignment) {
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 1;
    }
}

int32_t DesignLineStyle(int32_t borderStyle)
{
    static constexpr int32_t styles[] = {RDAdornmentTypeInstance::NoLine, RDAdornmentTypeInstance::SingleLine,
        RDAdornmentTypeInstance::DashLine, RDAdornmentTypeInstance::DotLine, RDAdornmentTypeInstance::DashLine,
        RDAdornmentTypeInstance::DotLine};
    return borderStyle >= 0 && borderStyle < 6 ? styles[borderStyle] : RDAdornmentTypeInstance::SingleLine;
}

int32_t DesignTwipsFromHiMetric(int32_t himetric)
{
    return static_cast<int32_t>(int64_t(himetric) * 567 / 1000);
}

SIZE DesignPictureCrop(SIZE picture, int32_t width, int32_t height)
{
    const auto crop = [](int64_t natural, int64_t shown) {
        return static_cast<int32_t>((natural - shown) / 2 * 95 / 100);
    };
    return SIZE{crop(picture.cx, width), crop(picture.cy, height)};
}

CString DesignFunctionFormula(int32_t functionType, const RDFieldDefinitionInterface& field)
{
    static constexpr const char16_t* functions[] = {
        u"Sum", u"Average", u"Minimum", u"Maximum", u"Count", u"DistinctCount", u"StdDev", u"Variance"};
    if (functionType < 0 || functionType >= 8)
        return CString();
    // The field's own formula form names it; a name holding a brace or a
    // bracket could end that form early, so such a field gets no formula.
    const CString name = field.getFormulaName();
    for (const char16_t c : name.view())
        if (c == u'{' || c == u'}' || c == u'[' || c == u']')
            return CString();
    return CString(functions[functionType]) + u"(" + field.getFormulaForm() + u")";
}

uint32_t ImportDataReportControl(DataReportImportState& state, const DataReportSection& designSection,
    const DataReportControl& control, RDSection* section)
{
    if (!section)
        return Status::Ok;
    LogicalFont* font = designFontOf(state, control.font);
    const RECT bounds{control.Left, control.Top, control.Left + control.Width, control.Top + control.Height};
    Finish finish = designFinishOf(control);
    RDReportObject* made = nullptr;
    switch (control.type) {
    case DataReportControl::LabelKind: {
        RDTextObject* text = nullptr;
        if (const uint32_t status = CreateTextObject(text, section, control.Caption, font, designColourOf(control.ForeColor)))
            return status;
        if (!text)
            return ReportError(Status::MemoryFull);
        text->setHorAlignment(DesignAlignment(control.Alignment));
        made = text;
        break;
    }
    case DataReportControl::TextBoxKind: {
        bool grouping = false;
        CString alias;
        CString fieldName;
        if (!state.environment.resolveMember(control.DataMember, control.DataField, grouping, alias, fieldName))
            return Status::Ok;
        RDFieldDefinition* field = nullptr;
        if (state.fields.getOrCreateDatabaseField(fieldName, alias, field) || !field) {
            (void)ClearCurrentError();
            if (control.DataField.IsEmpty())
                state.log.logMessage(DesignMessages::UnboundTextBox, {control.Name, designSection.Name});
            else
                state.log.logMessage(DesignMessages::InvalidField, {alias, fieldName, control.Name, designSection.Name});
            return Status::Ok;
        }
        auto* object = new (std::nothrow) RDFieldObject(section, field, font, designColourOf(control.ForeColor), true);
        if (!object)
            return ReportError(Status::MemoryFull);
        made = object;
        break;
    }
    case DataReportControl::LineKind: {
        RECT line = bounds;
        if (control.Width > control.Height)
            line.bottom = line.top;
        else
            line.right = line.left;
        if (finish.borderStyle == 0) {
            finish.borderStyle = 1;
            finish.forcedHidden = true;
        }
        finish.isLine = true;
        made = new (std::nothrow) RDLineObject(section, line.left, line.top, section, line.right, line.bottom,
            DesignLineStyle(finish.borderStyle), LineWidth, designColourOf(control.BorderColor), false);
        if (!made)
            return ReportError(Status::MemoryFull);
        break;
    }
    case DataReportControl::ShapeKind:
        made = newDesignBox(section, bounds, DesignLineStyle(control.BorderStyle), designColourOf(control.ForeColor), NoFill);
        if (!made)
            return ReportError(Status::MemoryFull);
        if (finish.borderStyle == 0) {
            finish.borderStyle = 1;
            finish.forcedHidden = true;
        }
        break;
    case DataReportControl::ImageKind:
        if (!designPictureObject(state, designSection, control, section, made)) {
            state.log.logMessage(DesignMessages::GraphicNotConverted, {control.Name, designSection.Name});
            // A red, opaque box with single black lines marks where the
            // picture was to stand.
            finish.backColour = PlaceholderRed;
            finish.backStyle = 1;
            finish.borderColour = PlaceholderBlack;
            finish.borderStyle = 1;
            made = newDesignBox(section, bounds, RDAdornmentTypeInstance::SingleLine, PlaceholderBlack, PlaceholderRed);
            if (!made)
                return ReportError(Status::MemoryFull);
        }
        break;
    case DataReportControl::FunctionKind:
        if (const uint32_t status = designFormulaControl(state, designSection, control, section, font, made))
            return status;
        break;
    default:
        break;
    }
    if (!made)
        return Status::Ok;
    if (auto* field = dynamic_cast<RDFieldObject*>(made)) {
        if (const uint32_t status = field->prepareFieldObject()) {
            delete made;
            return status;
        }
    }
    return finishDesignObject(made, control, finish, section);
}

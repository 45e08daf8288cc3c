// The dialogs of the designer's report-object interface (IDReportObject):
// the Format Editor of the object's kind, whose confirmed command runs and
// whose changes the property sinks hear of, the chart and cross-tab experts
// and the subreport link dialog, each reached through the designer host
// (ReportObjectDesignerHost.h).
#include "automation/reportobjects/RDReportObjectProxy.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/reportobjects/RDChartObjectProxy.h"
#include "automation/reportobjects/RDReportObjectFieldFormatChanges.h"
#include "automation/reportobjects/RDReportObjectOptionCopies.h"
#include "automation/reportobjects/ReportObjectDesignerHost.h"
#include "commands/analysis/RDChangeChartObjectCommand.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/automation/AutomationResults.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/RDGraphicObject.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IDReport.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// The members whose values a Format Editor may change.
constexpr DISPID LeftMember = 0x66;
constexpr DISPID TopMember = 0x67;
constexpr DISPID WidthMember = 0x68;
constexpr DISPID HeightMember = 0x69;
constexpr DISPID LeftLineStyleMember = 0x6A;
constexpr DISPID RightLineStyleMember = 0x6B;
constexpr DISPID TopLineStyleMember = 0x6C;
constexpr DISPID BottomLineStyleMember = 0x6D;
constexpr DISPID TightHorizontalMember = 0x6E;
constexpr DISPID DropShadowMember = 0x6F;
constexpr DISPID BackColorMember = 0x70;
constexpr DISPID BorderColorMember = 0x71;
constexpr DISPID SuppressMember = 0x72;
constexpr DISPID CloseAtPageBreakMember = 0x73;
constexpr DISPID KeepTogetherMember = 0x74;
constexpr DISPID HorAlignmentMember = 0x78;
constexpr DISPID CanGrowMember = 0x7A;
constexpr DISPID LineColorMember = 0xC8;
constexpr DISPID FillColorMember = 0xC9;
constexpr DISPID RightMember = 0xCA;
constexpr DISPID BottomMember = 0xCB;
constexpr DISPID LineStyleMember = 0xCC;
constexpr DISPID LineThicknessMember = 0xD0;
constexpr DISPID ExtendToBottomMember = 0xD1;
constexpr DISPID TextRotationAngleMember = 0x1F6;
// The internal value type of currency fields.
constexpr int32_t CurrencyValueType = 7;

// The Format Editor page of a field's value type: 0 to 5 the number page,
// 6 to 10 and 15 their own, the strings the string page, none for others.
int32_t fieldFormatPage(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 5)
        return 4;
    if ((valueType >= 6 && valueType <= 10) || valueType == 15)
        return valueType;
    if (valueType >= 11 && valueType <= 13)
        return 11;
    return 255;
}

ReportObjectSheetRequest formatSheetFor(RDReportObject& object, HWND owner)
{
    ReportObjectSheetRequest request;
    request.object = &object;
    request.owner = owner;
    if (auto* field = dynamic_cast<RDFieldObject*>(&object)) {
        request.sheet = ReportObjectSheet::FieldFormat;
        const RDFieldDefinitionInterface* definition = field->getFieldDefinition();
        request.fieldPage = definition ? fieldFormatPage(definition->getValueType()) : 255;
    } else if (object.isTextObject()) {
        request.sheet = ReportObjectSheet::Text;
    } else if (object.isLineObject()) {
        request.sheet = ReportObjectSheet::Line;
    } else if (object.isBoxObject()) {
        request.sheet = ReportObjectSheet::Box;
    } else if (object.isOleObject() || object.isBlobFieldObject()) {
        request.sheet = ReportObjectSheet::Picture;
    } else if (object.isSubreportObject()) {
        request.sheet = ReportObjectSheet::Subreport;
        const auto* graphic = dynamic_cast<const RDGraphicObject*>(&object);
        request.changesBlocked = graphic && graphic->isChangeBlocked();
    }
    return request;
}

// The members of the options that differ between the copies made before
// the editor ran and the object's options after, in the order the sinks
// hear of them.
std::vector<DISPID> changedOptionMembers(const RDReportObject& object, const RDAdornmentType& border,
    const RDReportObjectFormat& format)
{
    std::vector<DISPID> members;
    const std::unique_ptr<RDAdornmentType> nowBorder = CopyReportObjectBorder(object);
    const std::unique_ptr<RDReportObjectFormat> nowFormat = CopyReportObjectFormat(object);
    if (!nowBorder || !nowFormat)
        return members;
    auto changed = [&members](bool differs, DISPID member) {
        if (differs)
            members.push_back(member);
    };
    const bool drawing = object.isLineObject() || object.isBoxObject();
    if (object.isLineObject()) {
        changed(nowBorder->getBorderColor() != border.getBorderColor(), LineColorMember);
        members.push_back(LineStyleMember);
        changed(nowBorder->getLineWidth() != border.getLineWidth(), LineThicknessMember);
    } else if (object.isBoxObject()) {
        changed(nowBorder->getBorderColor() != border.getBorderColor(), LineColorMember);
        changed(nowBorder->getLeftLineStyle() != border.getLeftLineStyle(), LineStyleMember);
        changed(nowBorder->getBackColor() != border.getBackColor(), FillColorMember);
        changed(nowBorder->getLineWidth() != border.getLineWidth(), LineThicknessMember);
        changed(nowBorder->getHasDropShadow() != border.getHasDropShadow(), DropShadowMember);
    } else {
        changed(nowBorder->getBackColor() != border.getBackColor(), BackColorMember);
        changed(nowBorder->getBorderColor() != border.getBorderColor(), BorderColorMember);
        changed(nowBorder->getLeftLineStyle() != border.getLeftLineStyle(), LeftLineStyleMember);
        changed(nowBorder->getTopLineStyle() != border.getTopLineStyle(), TopLineStyleMember);
        changed(nowBorder->getRightLineStyle() != border.getRightLineStyle(), RightLineStyleMember);
        changed(nowBorder->getBottomLineStyle() != border.getBottomLineStyle(), BottomLineStyleMember);
        changed(nowBorder->getHasDropShadow() != border.getHasDropShadow(), DropShadowMember);
        changed(nowBorder->getTightHorizontal() != border.getTightHorizontal(), TightHorizontalMember);
    }
    changed(nowFormat->getCloseAtPageBreak() != format.getCloseAtPageBreak(), CloseAtPageBreakMember);
    changed(nowFormat->getVisible() != format.getVisible(), SuppressMember);
    changed(nowFormat->getKeepObjectTogether() != format.getKeepObjectTogether(), KeepTogetherMember);
    if (object.isFieldObject() || object.isTextObject()) {
        changed(nowFormat->getCanGrow() != format.getCanGrow(), CanGrowMember);
        changed(nowFormat->getHorAlignment() != format.getHorAlignment(), HorAlignmentMember);
    }
    if (drawing)
        members.push_back(ExtendToBottomMember);
    members.push_back(LeftMember);
    members.push_back(TopMember);
    members.push_back(drawing ? RightMember : WidthMember);
    members.push_back(drawing ? BottomMember : HeightMember);
    return members;
}

// The first section of the area the chart expert chose: the report area's
// (group 0) or group n's, header or footer.
RDSection* chartTargetSection(const RDReportDefinition& definition, const ChartExpertPlace& place)
{
    RDAreaPair* pair = place.group == 0 ? definition.getReportAreaPair()
                                        : static_cast<RDAreaPair*>(definition.getGroupAreaPair(place.group - 1));
    RDArea* area = pair ? pair->getArea(place.header) : nullptr;
    return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
}

HWND designerWindow(LONG hWnd)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
}

} // namespace

HRESULT RDReportObjectProxy::XDesignerReportObject::formatObject(LONG hWnd)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        const std::unique_ptr<RDAdornmentType> border = CopyReportObjectBorder(*object);
        const std::unique_ptr<RDReportObjectFormat> format = CopyReportObjectFormat(*object);
        if (!border || !format)
            return E_OUTOFMEMORY;
        std::unique_ptr<RDFieldFormat> fieldFormat;
        bool currency = false;
        if (auto* field = dynamic_cast<RDFieldObject*>(object)) {
            if (const auto* current = dynamic_cast<const RDFieldFormat*>(field->getFieldFormat())) {
                fieldFormat.reset(new (std::nothrow) RDFieldFormat(*current, false));
                if (!fieldFormat)
                    return E_OUTOFMEMORY;
            }
            const RDFieldDefinitionInterface* definition = field->getFieldDefinition();
            currency = definition && definition->getValueType() == CurrencyValueType;
        }
        CSCommand* command = nullptr;
        if (GetReportObjectDesignerHost()->runFormatSheet(*document, formatSheetFor(*object, designerWindow(hWnd)),
                command)
                != IDOK
            || !command)
            return S_OK;
        bool executed = false;
        (void)document->executeCommandWithConfirmation(command, executed);
        // The command may have replaced the object's formats underneath the
        // proxy.
        object = outer()->getReportObject();
        if (!object)
            return S_OK;
        if (auto* field = dynamic_cast<RDFieldObject*>(object)) {
            object->resetProxyFont();
            const auto* now = dynamic_cast<const RDFieldFormat*>(field->getFieldFormat());
            const std::vector<DISPID> changed = fieldFormat && now
                ? ChangedFieldFormatMembers(*fieldFormat, *now, currency)
                : std::vector<DISPID>{TextRotationAngleMember};
            for (const DISPID member : changed)
                (void)outer()->fireOnChanged(member);
        } else if (auto* text = dynamic_cast<RDTextObject*>(object)) {
            text->resetProxyTextFormat();
        }
        for (const DISPID member : changedOptionMembers(*object, *border, *format))
            (void)outer()->fireOnChanged(member);
        return S_OK;
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::formatChart(LONG hWnd)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        auto* chart = dynamic_cast<RDChartObject*>(object);
        RDReportDefinition* definition = object->getReportDefinition();
        if (!chart || !chart->getStyle() || !chart->getChartDefinition() || !definition)
            return E_INVALIDARG;
        std::unique_ptr<RDChartStyle> style(new (std::nothrow) RDChartStyle(*chart->getStyle()));
        if (!style)
            return E_OUTOFMEMORY;
        ChartExpertPlace place;
        if (GetReportObjectDesignerHost()->runChartExpert(designerWindow(hWnd), *document, *chart, *style, place)
            != IDOK)
            return S_OK;
        // The font objects handed out show the old style's fonts; the next
        // request makes them from the new one.
        if (auto* chartProxy = dynamic_cast<RDChartObjectProxy*>(outer()))
            for (int32_t slot = 0; slot < RDChartObjectProxy::ChartFontCount; ++slot)
                (void)chartProxy->attachChartFont(nullptr, slot);
        RDSection* target = chartTargetSection(*definition, place);
        // A chart already in the chosen area stays in its section.
        if (target && object->getSection() && target->getArea() == object->getSection()->getArea())
            target = object->getSection();
        RDChartDefinition* chartDefinition = chart->getChartDefinition();
        auto* command = new (std::nothrow) RDChangeChartObjectCommand(document, chart,
            place.grid ? place.grid : chartDefinition->getValueGridDefinition(), style.get(), target);
        if (!command) {
            delete place.grid;
            return E_OUTOFMEMORY;
        }
        (void)style.release();
        return outer()->runDesignerCommand(IID_IDReportObject, command);
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::formatCrossTab(LONG hWnd)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        RDReportDocument* document = nullptr;
        if (const HRESULT reached = outer()->reachObject(object, document); FAILED(reached))
            return reached;
        auto* crossTab = dynamic_cast<RDCrossTabObject*>(object);
        RDReportDefinition* definition = object->getReportDefinition();
        if (!crossTab || !definition)
            return E_INVALIDARG;
        CrossTabDescription description;
        if (const uint32_t status = crossTab->fillDescription(description))
            return SetAutomationErrorFromStatus(IID_IDReport, status);
        if (GetReportObjectDesignerHost()->runCrossTabExpert(designerWindow(hWnd), *definition, description) != IDOK)
            return S_OK;
        return outer()->runDesignerCommand(IID_IDReport,
            new (std::nothrow) RDChangeCrossTabMultipleCommand(document, crossTab, description));
    });
}

HRESULT RDReportObjectProxy::XDesignerReportObject::formatSubreport(LONG hWnd)
{
    return outer()->formatSubreportLinks(IID_IDReport, hWnd);
}

HRESULT RDReportObjectProxy::formatSubreportLinks(REFIID iid, LONG hWnd)
{
    return runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = reachObject(object); FAILED(reached))
            return reached;
        auto* subreport = dynamic_cast<RDSubreportObject*>(object);
        RDReportDefinition* definition = object->getReportDefinition();
        if (!subreport || !definition)
            return E_INVALIDARG;
        CSCommand* command = nullptr;
        if (GetReportObjectDesignerHost()->runSubreportLinkDialog(designerWindow(hWnd), *definition, *subreport,
                command)
                != IDOK
            || !command)
            return S_OK;
        return runDesignerCommand(iid, command);
    });
}

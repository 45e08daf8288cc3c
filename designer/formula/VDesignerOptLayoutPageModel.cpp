#include "designer/formula/VDesignerOptLayoutPageModel.h"

#include "automation/shared/NewObjectOptions.h"
#include "automation/shared/ReportViewOptions.h"
#include "designer/format/TwipsEditExchange.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT InchTextId = 16831;
constexpr UINT CentimetreTextId = 16832;

int32_t twipsPerUnit(int32_t units)
{
    return units == VDesignerOptLayoutPageModel::InchUnits ? 1440 : 567;
}

} // namespace

float VDesignerOptLayoutPageModel::twipsToUnits(int32_t twips, int32_t units)
{
    const double value = static_cast<double>(twips) / twipsPerUnit(units);
    return static_cast<float>(std::floor(value * 1000.0 + 0.5) / 1000.0);
}

int32_t VDesignerOptLayoutPageModel::unitsToTwips(double value, int32_t units)
{
    return static_cast<int32_t>(std::floor(value * twipsPerUnit(units) + 0.5));
}

int32_t VDesignerOptLayoutPageModel::gridSizeInTwips() const
{
    if (m_loadedGridTwips >= 0 && m_gridSize == twipsToUnits(m_loadedGridTwips, m_units))
        return m_loadedGridTwips;
    return std::clamp(unitsToTwips(m_gridSize, m_units), MinimumGridTwips, MaximumGridTwips);
}

void VDesignerOptLayoutPageModel::loadFromOptions()
{
    m_units = GetMeasurementUnit() == InchUnits ? InchUnits : CentimetreUnits;
    if (const ReportViewOptions* view = ReportViewOptions::getInstance()) {
        if (!view->showFields)
            m_fieldOption = ShowFormatSymbols;
        else
            m_fieldOption = view->showObjectsNames ? ShowObjectNames : ShowFieldNames;
        m_showRulers = view->showRulerInEditWin;
        m_showFieldView = view->showFieldView;
        m_snapToGrid = view->snapToGrid;
        m_gridVisible = view->gridVisibleInEditWin;
        m_addViewer = view->addViewer;
        m_setViewerStartupPage = view->setViewerStartupPage;
        m_promptToAddViewer = view->promptToAddViewer;
        m_showHiddenSections = view->showHiddenSectionInEditWin;
        m_showPageBreaks = view->showPageBreaksInWidePages;
        m_unitText.LoadString(m_units == InchUnits ? InchTextId : CentimetreTextId);
        m_gridSize = twipsToUnits(view->gridSize, m_units);
        m_loadedGridTwips = view->gridSize;
    }
    if (const NewObjectOptions* objects = NewObjectOptions::getInstance()) {
        m_insertHeadings = objects->insertHeadings;
        m_insertGroupName = objects->insertGroupName;
    }
}

void VDesignerOptLayoutPageModel::storeToOptions() const
{
    if (ReportViewOptions* view = ReportViewOptions::getInstance()) {
        switch (m_fieldOption) {
        case ShowFieldNames:
            view->showFields = 1;
            view->showObjectsNames = 0;
            break;
        case ShowObjectNames:
            view->showFields = 1;
            view->showObjectsNames = 1;
            break;
        case ShowFormatSymbols:
            view->showFields = 0;
            view->showObjectsNames = 0;
            break;
        default:
            break;
        }
        view->showRulerInEditWin = static_cast<int16_t>(m_showRulers);
        view->showFieldView = static_cast<int16_t>(m_showFieldView);
        view->snapToGrid = static_cast<int16_t>(m_snapToGrid);
        view->gridVisibleInEditWin = static_cast<int16_t>(m_gridVisible);
        view->addViewer = static_cast<int16_t>(m_addViewer);
        view->setViewerStartupPage = static_cast<int16_t>(m_setViewerStartupPage);
        view->promptToAddViewer = static_cast<int16_t>(m_promptToAddViewer);
        view->showHiddenSectionInEditWin = static_cast<int16_t>(m_showHiddenSections);
        view->showPageBreaksInWidePages = static_cast<int16_t>(m_showPageBreaks);
        view->gridSize = gridSizeInTwips();
    }
    if (NewObjectOptions* objects = NewObjectOptions::getInstance()) {
        objects->insertHeadings = static_cast<int16_t>(m_insertHeadings);
        objects->insertGroupName = static_cast<int16_t>(m_insertGroupName);
    }
}

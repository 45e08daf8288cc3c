// The static application object, and the library's start-up and end run
// from the module's own initialisation. The module's objects are linked
// after every library it holds, so this runs once all their static objects
// (the class factories among them) exist, and ends before any of them goes.
#include "module/TheApp.h"
#include "analysis/chart/RDChartObject.h"
#include "automation/report/CMReportFace.h"
#include "automation/application/CMApplication.h"
#include "automation/designer/CMDesignerReport.h"
#include "commands/installation/RDObjectCommandsInstallation.h"
#include "analysis/convert4x/Convert4xChartMaker.h"
#include "analysis/convert4x/Convert4xCrossTabMaker.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapChartDimensions.h"
#include "analysis/olapview/OlapReportGridRefresh.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/database/DatabaseAutomation.h"
#include "automation/fielddefinitions/FieldDefinitionAutomation.h"
#include "automation/shared/DesignerOptionGroups.h"
#include "automation/shared/NewObjectDefaults.h"

#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/map/DSMapBridge.h"
#include "commands/formats/Alignment.h"
#include "data/older/DSOldSavedDataReceiver.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/source/DSDataSource.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "database/olap/OlapCubeServices.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "formatting/values/PFValueFormatter.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/mfc/app/AfxDllEntry.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSTotallerInfoInstallation.h"
#include "widgets/dialogs/CSDialogFontSettings.h"

namespace {

PEApp theApp;

class ModuleLifetime {
public:
    ModuleLifetime()
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        RDFieldManager::installMakers();
        installReportObjects();
        installCrossTabObjectKind();
        installChartObjectKind();
        installConvert4xChartMaker();
        installConvert4xCrossTabMaker();
        installMapObjectKind();
        installOlapGridObjectKind();
        installColumnAlignment();
        InstallChartBridge();
        InstallMapBridge();
        installFormulaLanguage();
        InstallFormattingValueFormatter();
        (void)InstallReportInstanceFormatInfos();
        InstallTotallerInfoProvider();
        InstallDataSourceTotaller();
        InstallSpilledTotallerSavedForm();
        InstallReadingDataSources(nullptr);
        // A host's dialog font scales the designer's built windows by the dialog base's factors.
        CSDialogFontSettings::install();
        // A converted 4.x report keeps the data saved with it.
        InstallOldSavedDataReceiver();
        InstallSqliteQueryEngine();
        // The first application makes the engine, or fails to be made.
        InstallEngineSession();
        DBDataInterface::installMaker();
        CMReportFace::install();
        // Every report answers its designer hosts through IDReport.
        (void)CMDesignerReport::install();
        // A report its container makes takes an application of its own.
        CMApplication::install();
        // Object commands grow sections and take charts along through these.
        InstallObjectCommandMakers();
        // Every report's database answers IDatabase through its proxy.
        InstallDatabaseAutomation();
        // Every field definition answers through its kind's automation object.
        InstallFieldDefinitionAutomation();
        InstallOlapCubeServices();
        InstallOlapChartDimensions();
        InstallOlapReportGridRefresh();
        DSPromptingVarValue::installRecordReader();
        DSReportParameters::installLoaders();
        // The designer's options, read on first use and written back at shut-down.
        InstallDesignerOptionGroups();
        InstallNewObjectDefaults();
        m_started = AfxDllInitModule(theApp) != FALSE;
    }
    ~ModuleLifetime()
    {
        if (m_started)
            AfxDllTermModule(theApp);
    }
    ModuleLifetime(const ModuleLifetime&) = delete;
    ModuleLifetime& operator=(const ModuleLifetime&) = delete;

    bool started() const { return m_started; }

private:
    bool m_started = false;
};

const ModuleLifetime lifetime;

} // namespace

PEApp& TheApp()
{
    return theApp;
}

bool IsModuleStarted()
{
    return lifetime.started();
}

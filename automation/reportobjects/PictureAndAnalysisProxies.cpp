/*
 * Calls the static install of six proxy classes in turn; another kind belonging to this group
 * needs its own call here, as nothing else in this function finds it.
 */
#include "automation/reportobjects/PictureAndAnalysisProxies.h"

#include "automation/reportobjects/RDBlobFieldObjectProxy.h"
#include "automation/reportobjects/RDChartObjectProxy.h"
#include "automation/reportobjects/RDCrossTabObjectProxy.h"
#include "automation/reportobjects/RDMapObjectProxy.h"
#include "automation/reportobjects/RDOlapGridObjectProxy.h"
#include "automation/reportobjects/RDOleObjectProxy.h"

void InstallPictureAndAnalysisProxies()
{
    RDOleObjectProxy::install();
    RDBlobFieldObjectProxy::install();
    RDCrossTabObjectProxy::install();
    RDOlapGridObjectProxy::install();
    RDMapObjectProxy::install();
    RDChartObjectProxy::install();
}

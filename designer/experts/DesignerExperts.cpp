#include "designer/experts/DesignerExperts.h"

#include "designer/experts/BrowseFieldValues.h"
#include "designer/experts/VCrossTabSheet.h"
#include "designer/format/FieldValueBrowseRequest.h"

void InstallDesignerExperts()
{
    SetFieldValueBrowser(BrowseFieldValues);
    RegisterCrossTabExpert();
}

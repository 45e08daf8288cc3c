#include "designer/format/VCommonFieldFormatPage.h"

#include "designer/format/ReportObjectSample.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "report/objects/RDReportObject.h"

IMPLEMENT_DYNAMIC(VCommonFieldFormatPage, VObjectFormatPage)

bool VCommonFieldFormatPage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    if (!VObjectFormatPage::setSample(sample, fieldManager))
        return false;
    m_name = sample ? sample->getName() : CString();
    return true;
}

uint32_t VCommonFieldFormatPage::applyToObject(RDReportDocument*, RDReportObject* object)
{
    if (!m_sample || !object || m_sample->getName().IsEmpty() || m_sample->getName() == CString(object->getName()))
        return Status::Ok;
    return object->setName(m_sample->getName()) ? Status::Ok : Status::NotSupported;
}

BOOL VCommonFieldFormatPage::OnInitDialog()
{
    const BOOL result = VObjectFormatPage::OnInitDialog();
    if (m_sampleBox.SubclassDlgItem(SampleControl, this))
        m_sampleBox.setSample(m_sample);
    return result;
}

void VCommonFieldFormatPage::DoDataExchange(CDataExchange* exchange)
{
    DDX_Text(exchange, NameControl, m_name);
    if (exchange->m_bSaveAndValidate && m_sample)
        m_sample->setName(m_name);
}

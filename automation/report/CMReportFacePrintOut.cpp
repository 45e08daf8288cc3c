// Printing the report from IReport: the arguments go to the printing
// supervisor as the host gave them.
#include "automation/report/CMReportFace.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/automation/AutomationMutex.h"
#include "platform/com/Bstr.h"

HRESULT CMReportFace::XReport::PrintOut(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated,
    VARIANT startPageN, VARIANT stopPageN)
{
    const AutomationLock lock;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = outer()->changingSupervisor(supervisor); FAILED(found))
        return found;
    return supervisor->printOut(promptUser, numberOfCopy, collated, startPageN, stopPageN, nullptr, IID_IReport);
}

HRESULT CMReportFace::XReport::PrintOutEx(VARIANT promptUser, VARIANT numberOfCopy, VARIANT collated,
    VARIANT startPageN, VARIANT stopPageN, BSTR printFileName)
{
    const AutomationLock lock;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = outer()->changingSupervisor(supervisor); FAILED(found))
        return found;
    // A null or empty name prints on the printer.
    const CString file(std::u16string_view(printFileName ? printFileName : u"", SysStringLen(printFileName)));
    return supervisor->printOut(promptUser, numberOfCopy, collated, startPageN, stopPageN,
        file.IsEmpty() ? nullptr : &file, IID_IReport);
}

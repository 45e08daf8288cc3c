#include "database/olap/OlapViewNames.h"

#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <string>

OlapViewNameCounter& OlapViewNameCounter::process()
{
    static OlapViewNameCounter counter;
    return counter;
}

bool OlapViewNameCounter::draw(uint32_t& number)
{
    number = m_next++;
    if (m_next == UINT32_MAX) {
        m_next = 0;
        return false;
    }
    return true;
}

uint32_t NameOlapRootView(const std::function<HRESULT(const CString&)>& setName, CString& name,
    OlapViewNameCounter& counter)
{
    for (;;) {
        uint32_t number = 0;
        if (!counter.draw(number))
            return ReportError(OlapStatus::OpenCubeFailed);
        name = CString(u"lmwViewpoint") + CString::FromUtf8(std::to_string(number));
        const HRESULT result = setName(name);
        // Any other answer ends the naming: a view the component would not
        // name is still attached, under the component's own name.
        if (result != E_INVALIDARG)
            return Status::Ok;
    }
}

#include "database/olap/OlapCubeServices.h"

#include "database/olap/OlapConnectionCipher.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "engines/olap/IOlapConnection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "report/olap/RDOlapConnectionServices.h"

namespace {

class CubeServices final : public RDOlapConnectionServices {
public:
    uint32_t decipherVersion10(const CString& stored, CString& plain) override
    {
        return DecipherOlapConnectionString(stored, plain, OlapFormFeedbackCipher);
    }
    uint32_t createViewpoint(IUnknown* connection, IUnknown* factory) override
    {
        return CreateOlapViewpoint(connection, factory);
    }
    uint32_t resolveReportFile(const CString& reportFolder, const CString& named, CString& resolved) override
    {
        return QueryFileLocations::resolveReportFilePath(reportFolder, named, resolved);
    }
    // The stand-in reaches no SAP server: nothing to prepare.
    uint32_t prepareSapConnection(IUnknown*) override { return Status::Ok; }
};

} // namespace

uint32_t CreateOlapViewpoint(IUnknown* connection, IUnknown* factory)
{
    auto olap = ComPtr<IOlapConnection>::query(connection, IID_IOlapConnection);
    auto maker = ComPtr<IOlapViewpointFactory>::query(factory, IID_IOlapViewpointFactory);
    ComPtr<IUnknown> cube;
    ComPtr<IOlapView> view;
    if (!olap || !maker)
        return ReportError(OlapStatus::LoadFailed);
    // A connection opened only for the test has no cube yet.
    if (FAILED(olap->getCube(cube.out()))) {
        ComPtr<IUnknown> made;
        if (FAILED(CreateOlapComponentObject(CLSID_OlapCubeObject, CLSCTX_INPROC_SERVER, IID_IOlapServerCube,
                reinterpret_cast<void**>(made.out()))) ||
            FAILED(olap->attachCube(made.get())))
            return ReportComError(OlapStatus::ConnectionFailed);
        cube = std::move(made);
    }
    if (FAILED(maker->createView(view.out())))
        return ReportError(OlapStatus::LoadFailed);
    return AttachOlapViewSource(cube.get(), view.get());
}

void InstallOlapCubeServices()
{
    static CubeServices services;
    RDOlapConnectionServices::install(&services);
}

// A command of a data environment (the data designer of an older
// development environment) added to the report as a table.
#include "report/document/RDReportDocument.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

namespace {

// `text` before and after its first "."; all of it before, and nothing
// after, without one.
void splitAtFirstDot(const CString& text, CString& before, CString& after)
{
    const int dot = text.Find(u'.');
    before = dot < 0 ? text : text.Left(dot);
    after = dot < 0 ? CString() : text.Mid(dot + 1);
}

} // namespace

RDReportDocument::DataEnvironmentPath RDReportDocument::splitDataEnvironmentPath(const CString& commandPath)
{
    DataEnvironmentPath path;
    CString commands;
    splitAtFirstDot(commandPath, path.environment, commands);
    splitAtFirstDot(commands, path.command, path.rest);
    return path;
}

HRESULT RDReportDocument::addDataEnvironment(RDReportDocument* document, IDispatch* dataEnvironment,
    const CString& commandPath)
{
    if (!document || !dataEnvironment)
        return E_INVALIDARG;
    const RDReportDefinition* definition = document->getReportDefinition();
    if (!definition || !definition->getDataInterface())
        return E_UNEXPECTED;
    const DataEnvironmentPath path = splitDataEnvironmentPath(commandPath);
    // A path without a command name matches no command.
    if (path.command.IsEmpty())
        return E_INVALIDARG;
    // Reading the environment's commands and connections needs the
    // development environment that hosts it.
    (void)ReportError(Status::NotSupported, 0, path.environment + u"." + path.command);
    return E_NOTIMPL;
}

#include "database/designimport/DataReportImport.h"

#include "database/designimport/DCAParser.h"
#include "database/designimport/DSRParser.h"
#include "database/designimport/DataEnvironmentConnection.h"
#include "database/designimport/DataEnvironmentInfo.h"
#include "database/designimport/DataReportControlImport.h"
#include "database/designimport/DataReportInfo.h"
#include "database/designimport/DesignFiles.h"
#include "database/designimport/DesignImportLimits.h"
#include "database/designimport/DesignMessages.h"
#include "database/designimport/DesignerConnection.h"
#include "database/interface/DBDataInterface.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/RegularFiles.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char16_t* GroupingSuffix = u"_Grouping";
// How the group of a header marks its pair: the last group a header makes
// is the one its footer belongs to.
constexpr const char16_t* GroupMark = u"group";
constexpr const char16_t* FieldMark = u"field";
constexpr int32_t OriginalOrder = 2;

RDSection* firstSectionOfPair(RDAreaPair* pair, bool header)
{
    RDArea* area = pair ? pair->getArea(header) : nullptr;
    return area ? area->getSection(0) : nullptr;
}

// The import as it runs.
class DesignImport {
public:
    DesignImport(RDReportDocument& document, RDReportDefinition& definition, RDFieldManager& fields,
        DataEnvironmentInfo& environment, const CString& designPath, ImportLog& log)
        : m_state{document, definition, fields, definition.getFontManager(), environment, designPath, log}
    {
    }

    uint32_t importSections(const DataReportInfo& report);

private:
    // The section of the report a design section's controls go into;
    // none to skip it.
    RDSection* sectionFor(const DataReportSection& section);
    RDSection* groupHeader();
    RDSection* groupFooter();
    // A new innermost group on the field of `alias` and `fieldName`.
    RDGroupAreaPair* addGroup(const CString& alias, const CString& fieldName, int32_t direction, const char16_t* mark);

    DataReportImportState m_state;
    uint16_t m_groupCounter = 0;
};

RDGroupAreaPair* DesignImport::addGroup(const CString& alias, const CString& fieldName, int32_t direction,
    const char16_t* mark)
{
    RDReportDefinition& definition = m_state.definition;
    if (definition.getNGroups() >= DesignImportLimits::MaxGroups)
        return nullptr;
    auto pair = std::unique_ptr<RDGroupAreaPair>(new (std::nothrow) RDGroupAreaPair(m_groupCounter, &definition));
    if (!pair || !definition.insertGroupAreaPair(pair.get(), true))
        return nullptr;
    RDGroupAreaPair* added = pair.release();
    RDFieldDefinition* field = nullptr;
    // A group whose field the table does not have keeps no field.
    if (m_state.fields.getOrCreateDatabaseField(fieldName, alias, field))
        field = nullptr;
    (void)ClearCurrentError();
    RDGroupOptions options(nullptr, 0, 0);
    options.setConditionField(field);
    options.setSortDirection(direction);
    options.setSpecifiedOthersName(mark);
    added->setGroupOptions(options);
    return added;
}

RDSection* DesignImport::groupHeader()
{
    bool grouping = false;
    const DERecordset* recordset = m_state.environment.recordsetForLevel(m_groupCounter, grouping);
    if (!recordset)
        return nullptr;
    if (!grouping) {
        CString command;
        CString field;
        CString alias;
        CString fieldName;
        bool found = false;
        if (DataEnvironmentInfo::levelField(*recordset, false, 0, command, field))
            (void)m_state.environment.resolveMember(command, field, found, alias, fieldName);
        RDGroupAreaPair* pair = addGroup(alias, fieldName, OriginalOrder, GroupMark);
        if (!pair)
            return nullptr;
        ++m_groupCounter;
        return firstSectionOfPair(pair, true);
    }
    RDGroupAreaPair* last = nullptr;
    const int32_t count = recordset->NumGroups;
    for (int32_t index = 0; index < count; ++index) {
        CString command;
        CString field;
        if (!DataEnvironmentInfo::levelField(*recordset, true, index, command, field))
            continue;
        CString alias;
        CString fieldName;
        bool found = false;
        (void)m_state.environment.resolveMember(command, field, found, alias, fieldName);
        RDGroupAreaPair* pair = addGroup(alias, fieldName, 0, index + 1 == count ? GroupMark : FieldMark);
        if (!pair)
            return nullptr;
        if (RDSection* header = firstSectionOfPair(pair, true))
            header->setHeight(0);
        ++m_groupCounter;
        last = pair;
    }
    return firstSectionOfPair(last, true);
}

RDSection* DesignImport::groupFooter()
{
    while (m_groupCounter > 0) {
        --m_groupCounter;
        RDGroupAreaPair* pair = m_state.definition.getGroupAreaPair(m_groupCounter);
        if (pair && pair->getGroupOptions().getSpecifiedOthersName() == GroupMark)
            return firstSectionOfPair(pair, false);
    }
    // A footer without a header before it has no group: skipped.
    return nullptr;
}

RDSection* DesignImport::sectionFor(const DataReportSection& section)
{
    RDReportDefinition& definition = m_state.definition;
    switch (section.code) {
    case DataReportSection::ReportHeader:
        return firstSectionOfPair(definition.getReportAreaPair(), true);
    case DataReportSection::PageHeader:
        return firstSectionOfPair(definition.getPageAreaPair(), true);
    case DataReportSection::GroupHeader:
        return groupHeader();
    case DataReportSection::Detail:
        return firstSectionOfPair(definition.getDetailArea(), true);
    case DataReportSection::GroupFooter:
        return groupFooter();
    case DataReportSection::PageFooter:
        return firstSectionOfPair(definition.getPageAreaPair(), false);
    case DataReportSection::ReportFooter:
        return firstSectionOfPair(definition.getReportAreaPair(), false);
    default:
        return nullptr;
    }
}

uint32_t DesignImport::importSections(const DataReportInfo& report)
{
    for (const DataReportSection& designSection : report.sections) {
        RDSection* section = sectionFor(designSection);
        if (!section)
            continue;
        section->setHeight(designSection.Height);
        for (const DataReportControl& control : designSection.controls)
            if (const uint32_t status = ImportDataReportControl(m_state, designSection, control, section))
                return status;
    }
    return Status::Ok;
}

// What a table that was not made leaves: a connection this engine has no
// driver for, or a command the host declined, leaves the report without
// its table, and the layout is still imported; anything else ends the
// import.
uint32_t afterTableFailure(const DesignerTableOutcome& outcome, const CString& alias, const CString& commandText,
    ImportLog& log)
{
    if (outcome.declined) {
        log.logMessage(DesignMessages::CommandDeclined, {alias, commandText});
        return Status::Ok;
    }
    if (outcome.target.driver == DesignerDriver::None && outcome.refusedName.IsEmpty()) {
        log.logMessage(DesignMessages::NoDriver, {alias, outcome.target.problem});
        return Status::Ok;
    }
    if (!outcome.refusedName.IsEmpty())
        log.logMessage(DesignMessages::NameRefused, {outcome.refusedName, alias});
    log.logMessage(DesignMessages::NoDatabase);
    return ReportError(Status::BadVersion);
}

// The command of the report from the cache file beside the design.
uint32_t tableFromCache(DBDataInterface& data, const CString& designPath, const CString& environmentName,
    const CString& commandName, ImportLog& log)
{
    const CString folder = DesignFolderOf(designPath);
    CString cachePath;
    DesignNameProblem problem = DesignNameProblem::None;
    if (!ResolveDesignName(folder, environmentName + u".DCA", cachePath, problem)) {
        log.logMessage(DesignMessages::NameOutsideFolder, {environmentName + u".DCA", designPath});
        log.logMessage(DesignMessages::MissingFile, {u"DataEnvironment DCA", environmentName + u".DCA"});
        return ReportError(Status::BadVersion);
    }
    std::vector<uint8_t> bytes;
    if (const uint32_t status = ReadDesignFile(cachePath, bytes)) {
        log.logMessage(DesignMessages::MissingFile, {u"DataEnvironment DCA", cachePath});
        return status;
    }
    DCAParser parser(bytes);
    DCACommandConnection found;
    if (!parser.read(environmentName) || !parser.findCommandConnection(environmentName, commandName, found)) {
        log.logMessage(DesignMessages::NoDatabase);
        return ReportError(Status::BadVersion);
    }
    DesignerTableOutcome outcome;
    const uint32_t status = CreateDesignerConnection(data, found.connectionString, found.commandText,
        found.tableAlias, folder, outcome);
    if (!status)
        return Status::Ok;
    (void)ClearCurrentError();
    return afterTableFailure(outcome, found.tableAlias, found.commandText, log);
}

// The command of the report from the data environment the host holds.
uint32_t tableFromHost(DBDataInterface& data, IDispatch* host, const CString& designPath,
    const CString& environmentName, const CString& commandName, ImportLog& log)
{
    DesignerTableOutcome outcome;
    const HRESULT result = ConnectFromDataEnvironment(&data, host, environmentName, commandName,
        DesignFolderOf(designPath), outcome);
    (void)ClearCurrentError();
    if (SUCCEEDED(result))
        return Status::Ok;
    if (result != E_FAIL) {
        log.logMessage(DesignMessages::NoDatabase);
        return ReportError(Status::BadVersion);
    }
    return afterTableFailure(outcome, environmentName + u"_" + commandName, CString(), log);
}

uint32_t importFailure(uint32_t status = Status::BadVersion)
{
    return ReportError(status);
}

} // namespace

ImportLog::ImportLog(const CString& designPath) : m_path(DesignLogPath(designPath))
{
    // Beside a design that is not there no log is left behind.
    struct stat design {};
    if (::stat(designPath.ToUtf8().c_str(), &design) != 0)
        return;
    // Whatever else is at the log's name (a FIFO would hold the import until
    // something read it) is left alone, and the log kept in memory only.
    int error = 0;
    const char* kind = nullptr;
    m_descriptor = OpenRegularFileForWriting(m_path.ToUtf8().c_str(), error, kind);
    m_open = m_descriptor >= 0;
}

ImportLog::~ImportLog()
{
    finish();
}

void ImportLog::write(const CString& text)
{
    try {
        m_text += text;
    } catch (const std::bad_alloc&) {
    }
    if (!m_open)
        return;
    const std::string bytes = text.ToUtf8();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_descriptor, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            break;
        done += static_cast<size_t>(written);
    }
}

void ImportLog::logMessage(UINT id, std::initializer_list<MessageArgument> arguments)
{
    write(DesignMessages::format(id, arguments));
    ++m_count;
}

void ImportLog::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_count != 0) {
        const CString text = DesignMessages::format(DesignMessages::FoundProblems, {m_path});
        const CString caption = DesignMessages::format(DesignMessages::Caption);
        (void)MessageBoxW(nullptr, text.GetString(), caption.GetString(), MB_OK);
    } else {
        write(DesignMessages::format(DesignMessages::FinishedSuccessfully));
    }
    if (m_open)
        ::close(m_descriptor);
    m_open = false;
    m_descriptor = -1;
}

uint32_t ImportDataReport(RDReportDocument& document, IDispatch* host, const CString& designPath, bool readCache,
    ImportLog& log)
{
    RDReportDefinition* definition = document.getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    RDDataInterfaceBase* base = definition ? definition->getDataInterface() : nullptr;
    auto* data = base && base->IsKindOf(RUNTIME_CLASS(DBDataInterface)) ? static_cast<DBDataInterface*>(base) : nullptr;
    if (!definition || !fields || !data)
        return importFailure(Status::NotSupported);

    DSRParser parser;
    if (!parser.open(designPath)) {
        log.logMessage(DesignMessages::CannotOpen, {designPath});
        return importFailure();
    }
    DataReportInfo report;
    ReadDataReport(report, parser);
    parser.close();
    if (report.classGuid != DataReportDesignerClass) {
        log.logMessage(DesignMessages::NotADataReport, {designPath});
        return importFailure();
    }
    if (!report.Bindings.isPresent()) {
        log.logMessage(DesignMessages::NoDataEnvironment, {designPath});
        return importFailure();
    }
    DesignNameProblem problem = DesignNameProblem::None;
    if (!report.Bindings.makePathBesides(designPath, problem)) {
        log.logMessage(DesignMessages::NameOutsideFolder, {StripQuotes(report.Bindings.getFileName()), designPath});
        log.logMessage(DesignMessages::MissingFile, {u"DataReport DSX", StripQuotes(report.Bindings.getFileName())});
        return importFailure();
    }
    if (!report.Bindings.readDataSourceName()) {
        log.logMessage(DesignMessages::MissingFile, {u"DataReport DSX", report.Bindings.getPath()});
        return importFailure();
    }
    const CString environmentName = report.Bindings.getResolvedText();

    CString environmentPath;
    if (!ResolveDesignName(DesignFolderOf(designPath), environmentName + u".dsr", environmentPath, problem)) {
        log.logMessage(DesignMessages::NameOutsideFolder, {environmentName + u".dsr", designPath});
        log.logMessage(DesignMessages::MissingFile, {u"DataEnvironment DSR", environmentName + u".dsr"});
        return importFailure();
    }
    DataEnvironmentInfo environment;
    if (!parser.open(environmentPath)) {
        log.logMessage(DesignMessages::MissingFile, {u"DataEnvironment DSR", environmentPath});
        return importFailure();
    }
    ReadDataEnvironment(environment, parser);
    parser.close();

    CString commandName = report.DataMember;
    if (const int grouping = commandName.Find(GroupingSuffix); grouping >= 0)
        commandName = commandName.Left(grouping);
    if (readCache) {
        if (const uint32_t status = tableFromCache(*data, designPath, environmentName, commandName, log))
            return status;
    } else if (const uint32_t status = tableFromHost(*data, host, designPath, environmentName, commandName, log)) {
        return status;
    }

    definition->setPageMargins({report.LeftMargin, report.RightMargin, report.TopMargin, report.BottomMargin});
    DesignImport importing(document, *definition, *fields, environment, designPath, log);
    return importing.importSections(report);
}

uint32_t ImportDataReport(RDReportDocument& document, IDispatch* host, const CString& designPath, bool readCache)
{
    ImportLog log(designPath);
    const uint32_t status = ImportDataReport(document, host, designPath, readCache, log);
    log.finish();
    return status;
}

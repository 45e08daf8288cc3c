/*
 * Turns the names a design gives into paths in its own folder, and opens or reads such files
 * within the import's limits. Resolving works on the text alone; the disk is touched only on
 * opening. DesignFolderOf ends its result with "/" because ResolveDesignName joins folder and name
 * directly.
 */
#include "database/designimport/DesignFiles.h"

#include "database/designimport/DSRParser.h"
#include "database/designimport/DesignImportLimits.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "platform/base/RegularFiles.h"

#include <cerrno>
#include <string>

CString DesignFolderOf(const CString& designPath)
{
    const int slash = designPath.ReverseFind(u'/');
    if (slash < 0)
        return CString(u"./");
    return designPath.Left(slash + 1);
}

bool ResolveDesignName(const CString& folder, const CString& name, CString& resolved, DesignNameProblem& problem)
{
    // Cleared first, so a refused name leaves no path behind.
    resolved.Empty();
    problem = DesignNameProblem::None;
    std::u16string path(StripQuotes(name).view());
    // Separators are unified before the checks, so that "..\x" is split into parts and refused
    // just as "../x" is.
    for (char16_t& c : path)
        if (c == u'\\')
            c = u'/';
    if (path.empty()) {
        problem = DesignNameProblem::Empty;
        return false;
    }
    // A colon is refused at any position, which also catches "C:x", a drive name without a leading
    // slash.
    if (path.front() == u'/' || path.find(u':') != std::u16string::npos) {
        problem = DesignNameProblem::Absolute;
        return false;
    }
    // Each part of the path must name something inside the folder: no
    // "..", and no part that is empty or "." either, so that the name
    // cannot stand for the folder itself.
    size_t start = 0;
    // The <= gives a trailing slash one more turn: for "sub/" start reaches 4, the size, and the
    // empty last part is refused. For "a/b" start ends at 4, past the size of 3.
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == std::u16string::npos)
            end = path.size();
        const std::u16string_view part(path.data() + start, end - start);
        if (part.empty() || part == u"." || part == u"..") {
            problem = DesignNameProblem::ClimbsOut;
            return false;
        }
        start = end + 1;
    }
    resolved = folder + CString(path);
    return true;
}

CString DesignLogPath(const CString& designPath)
{
    const int slash = designPath.ReverseFind(u'/');
    const int dot = designPath.ReverseFind(u'.');
    // The dot must lie beyond the first character of the file name. "/a.b/design" has its dot in
    // the folder and "/a.b/.dsr" has it first in the name, so both get ".log" added instead of
    // replaced.
    CString extension = dot > slash + 1 ? designPath.Mid(dot) : CString();
    extension.MakeLower();
    if (dot <= slash + 1 || extension == u".log")
        return designPath + u".log";
    return designPath.Left(dot) + u".log";
}

uint32_t OpenDesignFile(const CString& path, UINT shareMode, CSFile& file)
{
    const char* kind = nullptr;
    // Only a path found to be of another kind stops here; any other result goes on to open, whose
    // status then tells the cause.
    if (CheckRegularFile(path.ToUtf8().c_str(), kind) == EINVAL && kind)
        return ReportError(Status::BadVersion);
    return file.open(path, CFile::modeRead | shareMode | CFile::typeBinary);
}

uint32_t ReadDesignFile(const CString& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    CSFile file;
    if (const uint32_t status = OpenDesignFile(path, CFile::shareDenyWrite, file))
        return status;
    const uint32_t length = file.getLength();
    uint32_t status = Status::Ok;
    // Checked before the resize, so the file's size cannot drive a large allocation.
    if (length > DesignImportLimits::MaxFileBytes) {
        status = ReportError(Status::BadVersion);
    } else {
        try {
            bytes.resize(length);
        } catch (const std::bad_alloc&) {
            status = ReportError(Status::MemoryFull);
        }
    }
    uint32_t read = 0;
    // An empty file skips the read and succeeds with no bytes.
    if (!status && length)
        status = file.read(bytes.data(), length, read);
    if (!status && read != length)
        status = ReportError(Status::BadVersion);
    (void)file.close();
    // A failed read never hands back part of a file.
    if (status)
        bytes.clear();
    return status;
}

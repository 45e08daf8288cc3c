/*
 * Turns a page or a group tree into HTML by driving a table of function pointers. load() copies
 * and initialises that table, the export methods fill a zeroed options record and wrap the names
 * as texts, and runExport() adds the source and destination records and makes the init, format and
 * term calls. Records carry only text handles, so a text has to stay entered until runExport()
 * returns: per-call texts are locals, those named by the options are members or statics. load()
 * has to come before an export.
 */
#include "designer/format/PageExportLibrary.h"

#include "automation/pages/HtmlText.h"
#include "designer/format/BuiltInPageWriter.h"
#include "foundation/utilities/MachineSettings.h"
#include "platform/base/HResult.h"
#include "platform/images/DibBuilder.h"
#include "platform/kernel/TempFolders.h"

using images::PutLittle16;
using images::PutLittle32;

namespace {

std::string pageExportNarrow(const CString& text)
{
    return text.ToUtf8();
}

} // namespace

PageExportLibrary::PageExportLibrary() : PageExportLibrary(&BuiltInPageWriterEntryPoints()) {}

PageExportLibrary::PageExportLibrary(const PageExportEntryPoints* library) : m_library(library) {}

PageExportLibrary::~PageExportLibrary()
{
    unload();
}

HRESULT PageExportLibrary::load()
{
    if (m_loaded)
        return S_OK;
    if (!m_library)
        return E_FAIL;
    // Works on a copy, so a failed start can blank it and leave the caller's table as it was. The
    // blanked copy is also what makes runExport() refuse.
    m_entryPoints = *m_library;
    m_loaded = true;
    // The null tests come before the call, so EXInitialize runs only when all five entries are
    // there. After a failure m_loaded is false again: unload() does not call EXTerminate for it,
    // and a later load() tries anew.
    if (!m_entryPoints.EXInitialize || !m_entryPoints.EXTerminate || !m_entryPoints.EXInitPageExport
        || !m_entryPoints.EXTermPageExport || !m_entryPoints.EXFormatPage
        || m_entryPoints.EXInitialize(PageExportVersion) != 0) {
        m_entryPoints = PageExportEntryPoints();
        m_loaded = false;
    }
    // The system's temporary folder, with its trailing separator.
    const CString temporary = CString::FromUtf8(SharedTempFolderPath() + "/");
    // Reached after a failed initialisation too; a null m_library returns before the folder is
    // read.
    GetMachineText(m_imageFolder, u"LMImage", u"LMImagePath", temporary.GetString());
    return S_OK;
}

void PageExportLibrary::unload()
{
    if (m_loaded && m_entryPoints.EXTerminate)
        m_entryPoints.EXTerminate();
    m_entryPoints = PageExportEntryPoints();
    m_loaded = false;
}

HRESULT PageExportLibrary::fillPageOptions(PageExportOptions& options, int32_t pageStyle, int32_t toolbarFlags,
    int16_t links)
{
    using namespace PageExportField;
    // Clearing first leaves 0 in each field not written below, whatever the caller's record held.
    options.fill(0);
    PutLittle16(&options[OptionsSize], static_cast<uint16_t>(options.size()));
    PutLittle16(&options[OptionsIsPage], 1);
    // Widens with the sign: links of -1 is stored as 0xFFFFFFFF, not as 0x0000FFFF.
    const int32_t widenedLinks = links;
    PutLittle32(&options[Links], static_cast<uint32_t>(widenedLinks));
    uint16_t linkMode = PageExportLinkMode::NoLinks;
    // The style is checked only when there are links; without them a style of 9 passes and gets
    // NoLinks and no toolbar.
    if (links != 0) {
        if (pageStyle < 0 || pageStyle > 4)
            return E_FAIL;
        linkMode = pageStyle == 2 ? PageExportLinkMode::FrameLinks : PageExportLinkMode::PageLinks;
    }
    PutLittle16(&options[LinkMode], linkMode);
    PutLittle16(&options[PageLinks], linkMode == PageExportLinkMode::PageLinks ? 1 : 0);
    // A member, because the record stores just the handle. The next fill erases this text, so a
    // record filled earlier then holds a handle that is no longer entered.
    m_imageFolderText = PageExportText(pageExportNarrow(m_imageFolder));
    PutLittle32(&options[ImageFolder], m_imageFolderText.handle());
    uint32_t top = 0;
    uint32_t bottom = 0;
    uint32_t refresh = 0;
    uint32_t search = 0;
    if (pageStyle == 1 || pageStyle == 3 || pageStyle == 4) {
        // Style 1 has the toolbar at both ends, 3 at the top only, 4 at the bottom only. Style 3
        // with toolbarFlags 2 gives top 1, bottom 0, refresh 0, search 1; styles 0 and 2 ignore
        // the flags.
        top = pageStyle != 4 ? 1 : 0;
        bottom = pageStyle != 3 ? 1 : 0;
        refresh = (toolbarFlags & 1) ? 1 : 0;
        search = (toolbarFlags & 2) ? 1 : 0;
    }
    PutLittle32(&options[ToolbarAtTop], top);
    PutLittle32(&options[ToolbarAtBottom], bottom);
    PutLittle32(&options[RefreshButton], refresh);
    PutLittle32(&options[SearchBox], search);
    // These three fields write yes as 1 and no as 2, unlike the 1 and 0 of the four fields above.
    PutLittle16(&options[ToolbarShown], top || bottom ? 1 : 2);
    PutLittle16(&options[RefreshShown], refresh ? 1 : 2);
    PutLittle16(&options[SearchShown], search ? 1 : 2);
    PutLittle16(&options[PageLayout], 2);
    PutLittle16(&options[TextLayout], 2);
    PutLittle16(&options[FrameLinks], 2);
    PutLittle32(&options[PageFlagA], 1);
    PutLittle32(&options[PageFlagB], 1);
    return S_OK;
}

void PageExportLibrary::fillTotallerOptions(PageExportOptions& options, const std::vector<uint32_t>& openGroupPath,
    int16_t links)
{
    using namespace PageExportField;
    options.fill(0);
    PutLittle16(&options[OptionsSize], static_cast<uint16_t>(options.size()));
    // Entered once, at the first call, so their handles stay the same and valid for later records.
    static const PageExportText imagePrefix("images/");
    static const PageExportText linkTarget("_parent");
    static const PageExportText frameName("LumoraViewerPageFrame");
    PutLittle32(&options[ImagePrefix], imagePrefix.handle());
    const uint32_t widenedLinks = static_cast<uint32_t>(static_cast<int32_t>(links));
    PutLittle32(&options[Links], widenedLinks);
    PutLittle32(&options[TotallerLinks], widenedLinks);
    PutLittle16(&options[LinkMode], links ? PageExportLinkMode::TotallerLinks : PageExportLinkMode::NoLinks);
    if (links) {
        PutLittle32(&options[LinkTarget], linkTarget.handle());
        PutLittle32(&options[FrameName], frameName.handle());
        PutLittle16(&options[FrameLinks], 1);
    }
    PutLittle16(&options[PageLayout], 3);
    PutLittle16(&options[TextLayout], 2);
    PutLittle16(&options[ToolbarShown], 2);
    PutLittle16(&options[RefreshShown], 2);
    PutLittle16(&options[SearchShown], 2);
    // Kept in a member for the same reason as m_imageFolderText: the handle has to outlast this
    // method.
    m_openGroupPathText = PageExportText(JoinGroupPath(openGroupPath));
    PutLittle32(&options[OpenGroupPath], m_openGroupPathText.handle());
}

HRESULT PageExportLibrary::runExport(const PageExportText& sourceName, uint16_t kind,
    const PageExportText& destinationFile, const std::vector<uint32_t>& groupPath, const PageExportText& baseURL,
    const PageExportOptions& options)
{
    using namespace PageExportField;
    // The pointer is null before load() and after a failed start, so this one test covers both.
    // When it is set, load() has found the other entries as well.
    if (!m_entryPoints.EXInitPageExport)
        return E_FAIL;
    // An empty path is an empty text, not 0.
    const PageExportText groupPathText(JoinGroupPath(groupPath));
    PageExportSource source{};
    PutLittle16(&source[SourceSize], static_cast<uint16_t>(source.size()));
    PutLittle32(&source[SourceName], sourceName.handle());
    PutLittle32(&source[SourceBaseUrl], baseURL.handle());
    PutLittle32(&source[SourceGroupPath], groupPathText.handle());
    PutLittle16(&source[SourceKind], kind);
    PageExportDestination destination{};
    PutLittle16(&destination[DestinationSize], static_cast<uint16_t>(destination.size()));
    PutLittle32(&destination[DestinationFile], destinationFile.handle());
    uint32_t handle = 0;
    // On a nonzero result the handle is not used, and neither format nor term is called.
    if (m_entryPoints.EXInitPageExport(PageExportVersion, source.data(), 0, options.data(), 0, destination.data(),
            &handle)
        != 0)
        return E_FAIL;
    // The result is held back so that EXTermPageExport also runs after a failed format.
    const HRESULT result = m_entryPoints.EXFormatPage(handle) == 0 ? S_OK : E_FAIL;
    (void)m_entryPoints.EXTermPageExport(handle, 0);
    return result;
}

HRESULT PageExportLibrary::exportPageToHtml(const CString& sourceName, const CString& destinationFile,
    const std::vector<uint32_t>& groupPath, int32_t pageStyle, int32_t toolbarFlags, int16_t links,
    const CString& baseURL)
{
    PageExportOptions options{};
    if (const HRESULT filled = fillPageOptions(options, pageStyle, toolbarFlags, links); FAILED(filled))
        return filled;
    const PageExportText source(pageExportNarrow(sourceName));
    const PageExportText destination(pageExportNarrow(destinationFile));
    const PageExportText base(pageExportNarrow(baseURL));
    return runExport(source, PageExportKind::Page, destination, groupPath, base, options);
}

HRESULT PageExportLibrary::exportTotallerToHtml(const CString& sourceName, const CString& destinationFile,
    const std::vector<uint32_t>& groupPath, const std::vector<uint32_t>& openGroupPath, int16_t links,
    const CString& baseURL)
{
    PageExportOptions options{};
    fillTotallerOptions(options, openGroupPath, links);
    const PageExportText source(pageExportNarrow(sourceName));
    const PageExportText destination(pageExportNarrow(destinationFile));
    const PageExportText base(pageExportNarrow(baseURL));
    return runExport(source, PageExportKind::Totaller, destination, groupPath, base, options);
}

#pragma once
// The bridge through which the page engine's hosts get a formatted page or
// the tree of group totals as HTML: it binds the writer's five entry
// points, fills the records they take, runs one export into a file and
// unbinds them again. The writer is built in (`BuiltInPageWriter`); no
// library is loaded from a configured folder.
#include "designer/format/PageExportRecords.h"
#include "designer/format/PageExportTexts.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The writer's entry points; any may be missing.
struct PageExportEntryPoints {
    using Initialize = int32_t (*)(uint16_t version);
    using Terminate = void (*)();
    // `source`, `options` and `destination` are the records' bytes; the two
    // unnamed arguments are 0.
    using InitPageExport = int32_t (*)(uint16_t version, const uint8_t* source, uint32_t, const uint8_t* options,
        uint32_t, const uint8_t* destination, uint32_t* handle);
    using TermPageExport = int32_t (*)(uint32_t handle, uint32_t);
    using FormatPage = int32_t (*)(uint32_t handle);

    Initialize EXInitialize = nullptr;
    Terminate EXTerminate = nullptr;
    InitPageExport EXInitPageExport = nullptr;
    TermPageExport EXTermPageExport = nullptr;
    FormatPage EXFormatPage = nullptr;
};

class PageExportLibrary {
public:
    // Bound to the built-in writer.
    PageExportLibrary();
    // Bound to `library` (null: none that loads); it must outlive the bridge.
    explicit PageExportLibrary(const PageExportEntryPoints* library);
    // Terminates the writer when it is loaded.
    ~PageExportLibrary();
    PageExportLibrary(const PageExportLibrary&) = delete;
    PageExportLibrary& operator=(const PageExportLibrary&) = delete;

    // Binds and initialises the writer unless it is loaded: 0, or E_FAIL
    // when there is no writer. A missing entry point or a failed
    // initialisation unbinds it again and still gives 0; every export then
    // fails with E_FAIL. Reads the image folder ("LMImagePath" of the
    // machine section "LMImage", else the temporary folder).
    [[nodiscard]] HRESULT load();
    bool isLoaded() const { return m_loaded; }
    const CString& getImageFolder() const { return m_imageFolder; }

    // One page (the encapsulated page file `sourceName`) as HTML into
    // `destinationFile`; 0 or E_FAIL.
    [[nodiscard]] HRESULT exportPageToHtml(const CString& sourceName, const CString& destinationFile,
        const std::vector<uint32_t>& groupPath, int32_t pageStyle, int32_t toolbarFlags, int16_t links,
        const CString& baseURL);
    // The group tree (the totaller stream file `sourceName`) as HTML into
    // `destinationFile`, the groups down to `openGroupPath` open; 0 or E_FAIL.
    [[nodiscard]] HRESULT exportTotallerToHtml(const CString& sourceName, const CString& destinationFile,
        const std::vector<uint32_t>& groupPath, const std::vector<uint32_t>& openGroupPath, int16_t links,
        const CString& baseURL);

    // The page's options record: E_FAIL with links for a page style outside
    // 0 to 4 (nothing else filled), else 0.
    [[nodiscard]] HRESULT fillPageOptions(PageExportOptions& options, int32_t pageStyle, int32_t toolbarFlags,
        int16_t links);
    void fillTotallerOptions(PageExportOptions& options, const std::vector<uint32_t>& openGroupPath, int16_t links);

private:
    [[nodiscard]] HRESULT runExport(const PageExportText& sourceName, uint16_t kind,
        const PageExportText& destinationFile, const std::vector<uint32_t>& groupPath,
        const PageExportText& baseURL, const PageExportOptions& options);
    void unload();

    const PageExportEntryPoints* m_library;
    bool m_loaded = false;
    PageExportEntryPoints m_entryPoints;
    PageExportText m_openGroupPathText;
    PageExportText m_imageFolderText;
    CString m_imageFolder;
};

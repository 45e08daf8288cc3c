/*
 * Turns a path or an open root storage into a descriptor of 4.x items and runs the conversion over
 * it. Both loaders end in convert4xReport and close their descriptor afterwards, whatever the
 * status. convert4xReport gives the document a new definition, lets the converter fill it, and
 * then finishes formulas and saved data in that order. A conversion that fails after the
 * definition was replaced leaves the document with none.
 */
#include "report/convert4x/Load4xReport.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/convert4x/Convert4xItems.h"
#include "report/convert4x/Convert4xSavedData.h"
#include "report/convert4x/RDConvert4xReport.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <memory>
#include <new>

namespace {

// Transacted, deny none, read: the file is never written by its open.
constexpr DWORD openReadOnly = 0x10040;
constexpr const char16_t* contentsName = u"CONTENTS";

// A missing stream is reported as InvalidFileHandle, so that it can be told from a missing file,
// which fileLengthOf reports as FileNotFound.
uint32_t openContents(IStorage* storage, TLVDescriptor*& items)
{
    const uint32_t status = OpenStreamDescriptor(storage, CString(contentsName), items);
    if (status == Status::FileNotFound)
        return ReportError(Status::InvalidFileHandle, status);
    return status;
}

uint32_t fileLengthOf(LPCWSTR path, uint32_t& length)
{
    CFile file;
    CFileException error;
    if (!file.Open(CString(path), CFile::modeRead | CFile::shareDenyNone, &error))
        return ReportError(Status::FileNotFound);
    try {
        const ULONGLONG size = file.GetLength();
        // The length is held in 32 bits, so a file of 5 GB counts as 4294967295 instead of
        // wrapping to a small number.
        length = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
    } catch (const CException&) {
        return ReportError(Status::DosError);
    }
    return Status::Ok;
}

} // namespace

uint32_t load4xReportFile(RDReportDocument& document, LPCWSTR path, bool discardSavedData)
{
    const HRESULT kind = StgIsStorageFile(path);
    ComPtr<IStorage> storage;
    TLVDescriptor* items = nullptr;
    uint32_t status = Status::Ok;
    // S_OK means a compound file and S_FALSE an existing file of another form, read as plain
    // items; anything else is a failure to look at the path. For a plain file `storage` stays
    // null, and the converter gets that null.
    if (kind == S_OK) {
        const HRESULT opened = StgOpenStorage(path, nullptr, openReadOnly, nullptr, 0, storage.out());
        status = FAILED(opened) || !storage ? StatusFromOleResult(FAILED(opened) ? opened : E_FAIL)
                                            : openContents(storage.get(), items);
    } else if (kind == S_FALSE) {
        status = OpenFileDescriptor(CString(path), CFile::modeRead | CFile::shareDenyWrite, items);
    } else {
        status = StatusFromOleResult(kind);
    }
    uint32_t length = 0;
    if (status == Status::Ok)
        status = fileLengthOf(path, length);
    if (status == Status::Ok)
        status = convert4xReport(document, *items, storage.get(), length, discardSavedData);
    (void)CloseDescriptor(items);
    // A plain file without the 4.x header is reported as a bad record, while a compound file keeps
    // Not4xReport.
    if (status == Status::Not4xReport && kind == S_FALSE)
        status = ReportError(Status::InvalidTlvRecord);
    return status;
}

uint32_t load4xReportStorage(RDReportDocument& document, IStorage* rootStorage, bool discardSavedData)
{
    if (!rootStorage)
        return ReportError(Status::Not4xReport);
    TLVDescriptor* items = nullptr;
    uint32_t status = openContents(rootStorage, items);
    // The storage remains the caller's; no file length is known here, so 0 is passed.
    if (status == Status::Ok)
        status = convert4xReport(document, *items, rootStorage, 0, discardSavedData);
    (void)CloseDescriptor(items);
    return status;
}

uint32_t convert4xReport(RDReportDocument& document, TLVDescriptor& items, IStorage* storage, uint32_t fileLength,
    bool discardSavedData)
{
    // Tested before the document is touched, so a stream of another kind leaves its present
    // definition in place.
    if (!convert4x::nextIs(items, convert4x::Tag::Header))
        return ReportError(Status::Not4xReport);
    // Read before the definition is replaced and set again after it, so that the document keeps
    // its path. FALSE keeps the path out of the recent file list.
    const CString path = document.GetPathName();
    auto* definition = new (std::nothrow) RDReportDefinition(&document);
    if (!definition)
        return ReportError(Status::MemoryFull);
    document.replaceReportDefinition(definition);
    document.SetPathName(path, FALSE);
    uint32_t status = Status::Ok;
    std::unique_ptr<convert4x::SavedDataReceiver> savedData;
    {
        // The converter takes the definition from the document when it is built, so it must come
        // after replaceReportDefinition. Its scope ends before a failure below can take that
        // definition away; the saved data is moved out first.
        RDConvert4xReport converter(document, storage);
        status = converter.convert(items, fileLength, discardSavedData);
        savedData = converter.takeSavedData();
    }
    if (status == Status::Ok)
        status = document.createDefaultFormulaInterface();
    if (status != Status::Ok) {
        // Half a conversion is no report: the open that failed leaves none.
        document.replaceReportDefinition(nullptr);
        document.setModified(FALSE, FALSE);
        return status;
    }
    // A formula that does not compile is the user's to mend in the report;
    // the conversion stands.
    if (definition->endChangingStructure(0) != Status::Ok) {
        ClearCurrentError();
        savedData.reset();
    }
    // Saved data that does not fit the converted report goes; the report
    // stands without it.
    if (savedData && (GetDesignerOptions().discardDataSavedWithReport || !savedData->attach(document))) {
        savedData.reset();
        document.setSaveDataWithReport(false);
    }
    // The header record a save writes says the body is enciphered; a
    // converted body always is, so that the saved file reopens.
    document.getArchiveState().encipheredWord = 1;
    document.setModified(FALSE, FALSE);
    return Status::Ok;
}

// The data saved with a 4.x report: its imploded blocks are expanded into
// temporary files and handed, with the fields its records hold, to the
// receiver the data subsystem makes.
#include "report/convert4x/RDConvert4xReport.h"

#include "foundation/codecs/ExplodeItems.h"
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/files/TLVDescriptor.h"
#include "foundation/logging/DiagnosticLog.h"
#include "platform/mfc/files/CFile.h"
#include "platform/user/MessageBox.h"
#include "report/convert4x/Convert4xItems.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <memory>
#include <new>
#include <utility>

using namespace convert4x;

namespace {

// "There are not enough free System Resources to perform this operation."
constexpr uint32_t savedDataNotExpanded = 14595;
// The message shown when the saved data is dropped for want of the implode
// library, under the engine's error caption.
constexpr UINT errorCaption = 14592;
constexpr UINT savedDataDiscardedText = 26564;
constexpr UINT temporaryFileFlags = CFile::modeReadWrite | CFile::shareExclusive;

// Temporary files that are removed from disk unless handed over.
class TemporaryFiles {
public:
    ~TemporaryFiles()
    {
        for (std::unique_ptr<CSFile>& file : m_files)
            discard(file);
    }
    TemporaryFiles() = default;
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    // A new open file, or none ("Memory full." or the file's status).
    CSFile* create(uint32_t& status)
    {
        auto file = std::unique_ptr<CSFile>(new (std::nothrow) CSFile);
        if (!file) {
            status = ReportError(Status::MemoryFull);
            return nullptr;
        }
        status = CSFile::createTempFile(*file, nullptr, temporaryFileFlags, nullptr);
        if (status != Status::Ok)
            return nullptr;
        m_files.push_back(std::move(file));
        return m_files.back().get();
    }
    std::unique_ptr<CSFile> take(CSFile* file)
    {
        for (std::unique_ptr<CSFile>& each : m_files) {
            if (each.get() == file)
                return std::move(each);
        }
        return nullptr;
    }
    static void discard(std::unique_ptr<CSFile>& file)
    {
        if (!file)
            return;
        const CString path = file->getPath();
        (void)file->close();
        file.reset();
        (void)removeFile(path);
    }

private:
    std::vector<std::unique_ptr<CSFile>> m_files;
};

// The run of `tag` items found and expanded into `file`.
bool expandInto(TLVDescriptor& items, uint16_t tag, CSFile& file, bool resetCounter)
{
    if (TLVFindTag(items, tag) != Status::Ok)
        return false;
    return ExplodeItemsToFile(items, tag, file, nullptr, 0, resetCounter) && file.seekToBegin() == Status::Ok;
}

} // namespace

uint32_t RDConvert4xReport::decideSavedData(bool discardSavedData)
{
    m_savedData.reset();
    if (!m_header.savedDataPresent || !m_header.savedRecordCountWord || !m_header.savedLayoutWord
        || discardSavedData)
        return Status::Ok;
    // Without the library the blocks cannot be expanded: the report
    // converts without them, and the user is told.
    if (!LoadImplodeLibrary()) {
        ClearCurrentError();
        if (IsDiagnosticLogEnabled())
            WriteDiagnosticEvent(u"Saved Data was discarded because IMPLODE.DLL could not be loaded", {});
        (void)MessageBoxFromResources(errorCaption, savedDataDiscardedText, MB_OK | MB_ICONEXCLAMATION);
        return Status::Ok;
    }
    // Without the data subsystem nothing could read them.
    const SavedDataMaker maker = getSavedDataMaker();
    if (!maker)
        return Status::Ok;
    m_savedData = maker(m_header.savedDataParameter1, m_header.savedDataParameter2);
    if (!m_savedData)
        return ReportError(Status::MemoryFull);
    SavedDataDescription description;
    description.parameter3 = m_header.savedDataParameter3;
    description.date = m_header.savedDate;
    description.time = m_header.savedTime;
    description.firstVersion = m_header.savedDataVersion[4] == 0;
    m_savedData->describe(description);
    return Status::Ok;
}

uint32_t RDConvert4xReport::readSavedData(TLVDescriptor& items)
{
    if (!m_savedData)
        return Status::Ok;
    TemporaryFiles files;
    uint32_t status = Status::Ok;
    CSFile* first = files.create(status);
    if (!first)
        return status;
    if (!expandInto(items, Tag::SavedData, *first, true))
        return ReportError(savedDataNotExpanded);
    CSFile* second = nullptr;
    if (m_header.secondSavedBlockPresent) {
        second = files.create(status);
        if (!second)
            return status;
        if (!expandInto(items, Tag::SecondSavedData, *second, false))
            return ReportError(savedDataNotExpanded);
    }
    if (m_header.thirdSavedBlockSize > 0) {
        CSFile* third = files.create(status);
        if (!third)
            return status;
        if (!expandInto(items, Tag::ThirdSavedData, *third, false))
            return ReportError(savedDataNotExpanded);
        std::unique_ptr<CSFile> taken = files.take(third);
        const CString path = taken->getPath();
        (void)taken->close();
        status = m_savedData->readThirdBlock(path, m_header.thirdSavedBlockSize);
        (void)removeFile(path);
        if (status != Status::Ok)
            return status;
    }
    m_savedData->takeFiles(files.take(first), second ? files.take(second) : nullptr);
    const RDFieldManagerInterface* fields = m_definition->getFieldManager();
    m_savedData->setFormulaCountChanged(fields && fields->getNFormulaFields(true) != m_formulaCount);
    return Status::Ok;
}

uint32_t RDConvert4xReport::registerSavedField(RDFieldDefinitionInterface* field, uint16_t kindTag,
    const Bytes& reference)
{
    if (!m_savedData || !field)
        return Status::Ok;
    // The old records hold no values of formulas evaluated while printing.
    if (kindTag == Tag::FormulaName && field->isWhilePrintingRecords())
        return Status::Ok;
    return m_savedData->registerField(*field, wordAt(reference, 2), wordAt(reference, 4));
}

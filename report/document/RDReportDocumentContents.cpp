// The report document's "Contents" stream: the document record 100, the
// definition and the records after it, the external data streams, the
// saved-data decisions, and the legacy layout's version checks.
#include "report/document/RDReportDocument.h"

#include "foundation/containers/CSArrayOperations.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/object/CSArchive.h"
#include "foundation/object/CSStorageSideStreams.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSOlapGridManager.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportInfo.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/views/VSViewStateController.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr const char16_t* contentsStreamName = u"Contents";
constexpr DWORD readContents = 0x10;
constexpr DWORD createContents = 0x1012;
constexpr DWORD createExternalStream = 0x1011;
constexpr DWORD readExternalStream = 0x10;
constexpr uint32_t legacyBufferSize = 4096;

// "Error in serializing view info."
constexpr uint32_t viewInfoFailed = 29837;
// "Error in storing data sources.\nPlease turn off "Save Data With Report" flag and try again."
constexpr uint32_t dataSourcesStoreFailed = 29851;
// Legacy layout.
constexpr uint32_t legacy4xReport = 29825;
constexpr uint32_t invalidReportSchema = 29831;
constexpr uint32_t invalidReportVersion = 29832;

// The document mode classification a packed word can hold.
constexpr uint32_t documentModeKept = 201;

// "major.minor.letter"; a letter of 0 adds nothing after the point.
CString versionText(uint16_t major, uint16_t minor, uint8_t letter)
{
    // Two 16-bit numbers at their largest give "65535.65535.", twelve characters and a terminator,
    // so the buffer always holds the text. Version 8.5 with letter 0 gives "8.5." and with letter
    // 'a' gives "8.5.a".
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.", major, minor);
    CString version = CString::FromUtf8(text);
    if (letter)
        version += static_cast<char16_t>(letter);
    return version;
}

// The fields go out one at a time, 4 + 2 + 2 + 8 = 16 bytes, in the order readGuid takes them
// back. The two must change together, because nothing in the record marks where one field ends.
uint32_t writeGuid(CSRecordArchive& archive, const GUID& id)
{
    if (const uint32_t status = archive.writeDword(id.Data1))
        return status;
    if (const uint32_t status = archive.writeWord(id.Data2))
        return status;
    if (const uint32_t status = archive.writeWord(id.Data3))
        return status;
    for (uint8_t byte : id.Data4) {
        if (const uint32_t status = archive.writeByte(byte))
            return status;
    }
    return 0;
}

// Reads into a local and assigns `id` only after the last byte has arrived, so a read that fails
// halfway leaves the caller's value as it was.
uint32_t readGuid(CSRecordArchive& archive, GUID& id)
{
    GUID read{};
    if (const uint32_t status = archive.readDword(read.Data1))
        return status;
    if (const uint32_t status = archive.readWord(read.Data2))
        return status;
    if (const uint32_t status = archive.readWord(read.Data3))
        return status;
    for (uint8_t& byte : read.Data4) {
        if (const uint32_t status = archive.readByte(byte))
            return status;
    }
    id = read;
    return 0;
}

// Copies everything from `source`'s beginning into `destination`.
uint32_t copyStream(CSFileBase& source, CSFileBase& destination)
{
    // Only the source is rewound; the destination is written from wherever it stands, which is its
    // start for the newly made targets used here.
    if (const uint32_t status = source.seekToBegin())
        return status;
    uint8_t chunk[4096];
    // A stream of 10000 bytes goes over in pieces of 4096, 4096 and 1808. The count that arrived
    // is written and subtracted, not the count asked for, so a short read leaves its remainder for
    // the next turn.
    for (uint32_t left = source.getLength(); left > 0;) {
        const uint32_t wanted = left < sizeof chunk ? left : static_cast<uint32_t>(sizeof chunk);
        uint32_t got = 0;
        if (const uint32_t status = source.read(chunk, wanted, got))
            return status;
        if (const uint32_t status = destination.write(chunk, got))
            return status;
        left -= got;
    }
    return Status::Ok;
}


} // namespace

// What reading record 100 decided, for the steps after the definition.
struct RDReportDocument::LoadState {
    // Holds the SaveDataFlag and CompanionSavedDataFlag bits as the file has them. They tell what
    // the user chose, while the next field tells whether data was written.
    int16_t savedDataFlags = 0;
    // Compared with exactly 1 throughout; any other value means no saved data.
    int16_t savedDataPresent = 0;
    int16_t formulaInterfacePresent = 0;
    // In the record only when savedDataPresent is 1; otherwise it stays 0.
    uint32_t savedDataStreamId = 0;
    // Keeps this default when the record ends before the schema word.
    uint16_t savedDataSchema = MissingSavedDataSchema;
    // Takes the schema's value when the record has no format word of its own, and decides whether
    // the data is read at all.
    uint16_t savedDataFormat = MissingSavedDataSchema;
    // Set when the definition could not finish its structure; the report still opens, without its
    // data.
    bool dontLoadSavedData = false;
    // True only after the data sources, the parameters and the grid records have all been read.
    bool loaded = false;
};

// ---- the document base's slots ----

uint32_t RDReportDocument::loadContents(uint32_t flags)
{
    // Any nonzero flag means that saved data is to be discarded. LoadContents reports failure by
    // throwing, so a return from here is always Ok.
    LoadContents(flags != 0);
    return Status::Ok;
}

void RDReportDocument::saveContents(uint32_t flags)
{
    SaveContents(flags);
}

void RDReportDocument::LoadFromStorage()
{
    // Passes false so that saved data is loaded when the file holds some that can be read.
    LoadContents(false);
}

uint32_t RDReportDocument::storeDocument(CSRecordArchive& archive)
{
    return StoreDocument(archive);
}

// ---- reading ----

void RDReportDocument::LoadContents(bool discard)
{
    // The stream is opened, its first record is probed, and the result picks one of two readers:
    // the record layout through LoadReportDocument or the legacy layout through Serialize. Both
    // return status codes, which become one exception at the end.
    IStorage* root = getRootStorage();
    if (!root)
        AfxThrowOleException(E_UNEXPECTED);
    // Owned here until the archive takes it: opening the stream can throw
    // once it holds the stream.
    auto made = std::make_unique<CSOleStreamFile>();
    CFileException error;
    if (!made->openStream(root, contentsStreamName, readContents, &error)) {
        made.reset();
        // A storage without "Contents" is not a report: loading it as an
        // empty one would let the next save write over what it holds.
        if (error.m_lOsError == STG_E_FILENOTFOUND)
            ThrowErrorCode(ReportError(Status::InvalidReportSchema));
        throwContentsFailure(error);
    }
    // A plain pointer stays behind because ownership moves to the archive below, while the length
    // test and the legacy path still need the file.
    CSOleStreamFile* file = made.get();
    // Reads a legacy archive from the start of the stream; an empty stream
    // holds nothing.
    auto readLegacy = [this, discard](CSOleStreamFile& stream, bool empty) -> uint32_t {
        // The probe for a record ran on this same stream, so the position can no longer be relied
        // on.
        if (uint32_t status = stream.seekToBegin())
            return status;
        // Success with nothing read. Returning here also leaves encipheredWord at 0, since only a
        // legacy body that was really read sets it.
        if (empty)
            return 0;
        // "Contents SS <id>l" beside it in the root storage, of the ids the
        // document supports.
        CSStorageSideStreams sides(getRootStorage(), u"Contents SS",
            [this](uint16_t id) { return isSupportedVersion(id); });
        CSArchive legacy(&stream, CArchive::load | CArchive::bNoFlushOnDelete, static_cast<int>(legacyBufferSize));
        legacy.m_pDocument = this;
        legacy.setSlipStreamDocument(&sides);
        const uint32_t status = Serialize(legacy, discard);
        // Abort detaches the archive without throwing, so its destructor has nothing left to
        // close. The stream itself is closed by the caller, which owns it.
        legacy.Abort();
        // The header record every save writes says the body is enciphered:
        // an older file's body is, whatever the setting, so that it reopens.
        if (status == 0)
            getArchiveState().encipheredWord = 1;
        return status;
    };
    auto readRecords = [this, discard](RDReportFileArchive& archive, bool header) -> uint32_t {
        // A header record announces a compressed body, so it is read first and the compressed read
        // is ended after the document. A stream that starts directly with record 100 gets neither
        // call.
        if (header) {
            if (uint32_t status = archive.readHeader())
                return status;
        }
        if (uint32_t status = LoadReportDocument(archive, discard))
            return status;
        return header ? archive.endCompressedRead() : 0;
    };
    // The document record is looked for only when no header comes first. With a header,
    // documentRecord therefore stays false, and the legacy test below has to check both flags.
    auto probe = [](RDReportFileArchive& archive, bool& header, bool& documentRecord) -> uint32_t {
        if (uint32_t status = archive.isHeaderRecordNext(header))
            return status;
        return header ? 0 : archive.peekRecordTag(DocumentTag, documentRecord);
    };
    // The work sits in a lambda so that the archive and the stream are gone before the status is
    // turned into an exception.
    const uint32_t status = [&]() -> uint32_t {
        RDReportFileArchive archive(made.release());
        archive.setDocument(&getArchiveState());
        bool header = false;
        bool documentRecord = false;
        const uint32_t probed = probe(archive, header, documentRecord);
        // Cleared whether or not the probe succeeded, so that a value from an earlier load does
        // not carry over. The archive shares this state through setDocument, so the clearing has
        // to come before the body is read.
        getArchiveState().encipheredWord = 0;
        if (probed)
            return probed;
        const bool empty = file->getLength() == 0;
        if (!header && !documentRecord) {
            // Older files hold a legacy archive.
            const uint32_t detached = archive.setFile(nullptr);
            std::unique_ptr<CSOleStreamFile> stream(file);
            const uint32_t read = detached ? detached : readLegacy(*stream, empty);
            (void)stream->close();
            return read;
        }
        return empty ? 0 : readRecords(archive, header);
    }();
    if (status != 0)
        ThrowErrorCode(status);
}

uint32_t RDReportDocument::LoadReportDocument(CSRecordArchive& archive, bool discard)
{
    // The order follows the stream: record 100, the definition, the formula interface if flagged,
    // the reimport and document mode records, and the end record. Sub-documents come next, and
    // only then the saved data, whose grid records are read from this same archive. StoreDocument
    // writes in the same order.
    DiagnosticLogger trace;
    trace.start(u"Loading report document", 0);
    const bool main = isTopLevel();
    RDReportInfo reportInfo;
    // A failed read is ignored and leaves reportInfo as constructed, so a report without this
    // information still opens. Sub-documents do not read it.
    if (main)
        (void)reportInfo.readFromStorage(getRootStorage());
    setCurrentStorage(getRootStorage());

    LoadState state;
    // Must come first: it sets the document's version, which later steps test, and fills `state`,
    // which tells which optional parts follow.
    if (const uint32_t status = readDocumentRecord(archive, state))
        return status;
    trace.writeEntry(u"Version", versionText(m_versionMajor, m_versionMinor, m_versionLetter));
    trace.writeBoolEntry(u"Saved Data", static_cast<uint16_t>(state.savedDataPresent));
    trace.writeBoolEntry(u"Valid formula interface", static_cast<uint16_t>(state.formulaInterfacePresent));

    // The formula interface is built on the definition, so it is dropped before the definition is.
    m_formulaInterface.reset();
    setReportDefinition(nullptr);
    RDReportDefinition* definition = nullptr;
    // If this fails, the document is left without a definition, and StoreDocument then refuses to
    // write it.
    if (const uint32_t status = RDReportDefinition::readDefinition(archive, definition))
        return status;
    setReportDefinition(definition);

    // The flag must agree with the stream: at 1 the interface's records come next and have to be
    // read, at any other value there are none and a default interface is made.
    if (state.formulaInterfacePresent == 1) {
        std::unique_ptr<RDReportFormulaInterface> loaded;
        if (const uint32_t status = RDReportFormulaInterface::load(archive, definition, loaded))
            return status;
        m_formulaInterface = std::move(loaded);
        // Takes no argument, so the member has to be set before the call.
        linkFormulaInterface();
        // The libraries the report was saved using, so that a name of one
        // this machine lacks is reported as that library missing.
        if (const uint32_t status = m_formulaInterface->setUsedFunctions(reportInfo.getUsedFunctions()))
            return status;
    } else if (const uint32_t status = createDefaultFormulaInterface()) {
        return status;
    }

    // A failure here does not fail the load. It only gives up the saved data, which depends on a
    // finished structure.
    if (definition->endChangingStructure(0) != 0) {
        trace.writeEntry(u"Don't load saved data as endChangingReportStructure failed", CString());
        state.dontLoadSavedData = true;
    }

    // Only a record 322 that comes next is read: a search for a missing one
    // would pass over the records after it.
    bool reimportNext = false;
    if (const uint32_t status = archive.peekRecordTag(RDReportReimportInfo::RecordTag, reimportNext))
        return status;
    if (reimportNext) {
        if (const uint32_t status = m_reimportInfo->readRecord(archive))
            return status;
    } else {
        // A new object replaces whatever an earlier load left. The member must not be null,
        // because StoreDocument calls it without a test.
        m_reimportInfo = std::make_unique<RDReportReimportInfo>();
    }

    if (const uint32_t status = readDocumentModeRecords(archive))
        return status;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    // Searching for the end record, instead of expecting it next, passes over any records in
    // between that are not read here.
    if (const uint32_t status = archive.findRecord(EndOfDocumentTag, version, EndOfDocumentTag, length))
        return status;
    if (const uint32_t status = archive.endRecordRead())
        return status;

    if (const uint32_t status = loadSubDocuments(discard ? 1 : 0))
        return status;
    // The links' parameters are the sub-documents' fields.
    definition->resolveLinkObjects();
    // Only the top-level report applies this option; the value a subreport holds is not passed on
    // here.
    if (main)
        definition->setMorePrintEngineErrorMessages(definition->getReportOptions().getMorePrintEngineErrorMessages() != 0);

    // Format 0x701 counts only with a schema of at least 0x701: schema 0x700 with format 0x701 is
    // refused, while schema 0x701 gets as far as the upper limit. Format 0x800 is refused by
    // itself. A refusal is no error; the report opens without data and m_savedDataDropped is set
    // at the end.
    const bool attempt = state.savedDataPresent == 1 && !discard && !state.dontLoadSavedData
        && !(state.savedDataFormat == 0x701 && state.savedDataSchema < 0x701)
        && state.savedDataFormat <= CurrentSavedDataFormat && state.savedDataFormat != 0x800;
    if (attempt) {
        if (const uint32_t status = loadSavedData(archive, state))
            return status;
        if (!state.loaded) {
            setSaveDataWithReport(false);
            invalidateAllDataSources(false);
        }
    }
    if (state.loaded) {
        // The argument 0 asks the first view to read its information; StoreDocument sends the same
        // message with 1. Subreports send nothing.
        if (main && sendMessageToFirstView(MessageViewInfo, 0) != 0)
            return ReportError(viewInfoFailed);
        // The data is read first and thrown away afterwards. `loaded` stays true, so data given up
        // by this option is not counted as dropped.
        if (GetDesignerOptions().discardDataSavedWithReport) {
            invalidateAllDataSources(true);
            if (VSViewStateController* controller = findViewStateController())
                controller->cleanUp(*getTopLevelDocument());
        }
    }

    // The companion bit wins: it turns the save-data setting on even when SaveDataFlag is clear.
    // With `discard`, both settings end up off whatever the file says.
    if ((state.savedDataFlags & CompanionSavedDataFlag) && !discard) {
        setSaveDataWithReport(true);
        setCompanionSavedDataFlag(true);
    } else {
        setSaveDataWithReport((state.savedDataFlags & SaveDataFlag) && !discard);
        setCompanionSavedDataFlag(false);
    }

    // A version 9 report is marked as checked even with no data sources, while a version 8 report
    // needs at least one.
    if (state.loaded && m_dataSourceManager
        && (m_dataSourceManager->getDataSourceCount() > 0 || m_versionMajor > 8))
        m_dataSourceManager->setChecked(true);
    resetUnfixedPrintDateTime();

    // Legacy files pass this kind of test as well, since Serialize records them as version 5.
    if (m_versionMajor > 4 && m_dataSourceManager) {
        if (const uint32_t status = m_dataSourceManager->checkDataSources())
            return status;
    }
    dropOrphanedSubDocuments();
    releaseTemporarySavedData();
    // Covers each way of ending without the data the file announced: discarded on request, refused
    // by its format, given up after a structure failure, or failed while loading.
    if (state.savedDataPresent == 1 && !state.loaded)
        m_savedDataDropped = 1;
    return Status::Ok;
}

uint32_t RDReportDocument::readDocumentRecord(CSRecordArchive& archive, LoadState& state)
{
    // The fixed fields come first, then the base document's part, then groups that are read only
    // while bytes remain in the record. writeDocumentRecord is the counterpart, and a change to
    // either order has to be made in both.
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(DocumentTag, version, EndOfDocumentTag, length))
        return status;
    // The document's own fields are read into locals and assigned together, so a failure among
    // them leaves the members unchanged. The three values in `state` are filled directly.
    uint16_t major = 0;
    uint16_t minor = 0;
    uint8_t letter = 0;
    int16_t reserved = 0;
    CString name;
    uint32_t kind = 0;
    int32_t printDate = -1;
    int32_t printTime = -1;
    int16_t printDateFixed = 0;
    if (uint32_t status = archive.readWord(major))
        return status;
    if (uint32_t status = archive.readWord(minor))
        return status;
    if (uint32_t status = archive.readByte(letter))
        return status;
    // Read only to move past it; the writer puts 0 here.
    if (uint32_t status = archive.readShort(reserved))
        return status;
    if (uint32_t status = archive.readString(name))
        return status;
    if (uint32_t status = archive.readPackedWord(kind))
        return status;
    if (uint32_t status = archive.readLong(printDate))
        return status;
    if (uint32_t status = archive.readLong(printTime))
        return status;
    if (uint32_t status = archive.readShort(printDateFixed))
        return status;
    if (uint32_t status = archive.readShort(state.savedDataFlags))
        return status;
    if (uint32_t status = archive.readShort(state.savedDataPresent))
        return status;
    if (uint32_t status = archive.readShort(state.formulaInterfacePresent))
        return status;
    // Set as soon as it is known, because readDocumentModeRecords and the data source checks
    // choose by m_versionMajor.
    setVersion(major, minor, letter);
    // The name has to be in the member before makeSubreportNameUnique runs, since that method
    // compares and changes the member.
    m_subreportName = name;
    if (!isTopLevel())
        makeSubreportNameUnique();
    m_reportKind = static_cast<int32_t>(kind);
    m_printDate = printDate;
    m_printTime = printTime;
    m_printDateFixed = printDateFixed ? 1 : 0;

    uint32_t counter = 0;
    // The base document keeps its part in the middle of this record, after the formula flag.
    // storeDocument writes it at the same place.
    if (const uint32_t base = loadDocument(archive, counter))
        return base;
    // The writer adds this number only with saved data, so reading it without the flag would shift
    // all that follows by four bytes.
    if (state.savedDataPresent == 1) {
        if (const uint32_t read = archive.readDword(state.savedDataStreamId))
            return read;
    }
    // A record may end at this test or at any of the later ones, and the members then keep their
    // values. Once this group starts it must be complete: 16 + 16 + 4 + 4 = 40 bytes.
    if (archive.bytesLeftInRecord() > 0) {
        GUID typeLibraryId{};
        GUID dynamicTypeId{};
        uint32_t cookie = 0;
        uint32_t nextMemberId = 0;
        if (uint32_t status = readGuid(archive, typeLibraryId))
            return status;
        if (uint32_t status = readGuid(archive, dynamicTypeId))
            return status;
        if (uint32_t status = archive.readDword(cookie))
            return status;
        if (uint32_t status = archive.readDword(nextMemberId))
            return status;
        // Assigned only now, when all four values have been read, so the ids, the cookie and the
        // member number always belong together.
        m_typeLibraryId = typeLibraryId;
        m_dynamicTypeId = dynamicTypeId;
        m_dynamicClassCookie = cookie;
        m_nextMemberId = nextMemberId;
        state.savedDataSchema = MissingSavedDataSchema;
        if (archive.bytesLeftInRecord() > 0) {
            if (const uint32_t read = archive.readWord(state.savedDataSchema))
                return read;
        }
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (const uint32_t read = readExternalDataStreams(archive))
            return read;
    }
    if (archive.bytesLeftInRecord() > 0) {
        int16_t preview = 0;
        if (const uint32_t read = archive.readShort(preview))
            return read;
        CSDoc::setSavePreviewPicture(preview ? TRUE : FALSE);
    }
    // A record that stops after schema 0x700 gives format 0x700 too. A record with a last word
    // uses that word, so one with schema 0 and last word 0x700 gives format 0x700 as well.
    state.savedDataFormat = state.savedDataSchema;
    if (archive.bytesLeftInRecord() > 0) {
        if (const uint32_t read = archive.readWord(state.savedDataFormat))
            return read;
    }
    return archive.endRecordRead();
}

void RDReportDocument::makeSubreportNameUnique()
{
    // Names are compared across all sub-documents of the top-level report. After each change the
    // search starts again from the first one, because the new name may itself be taken.
    RDReportDocument* top = getTopLevelReportDocument();
    int32_t counter = 0;
    for (;;) {
        bool taken = false;
        for (int32_t i = 0; i < top->getSubDocumentCount(); ++i) {
            const RDReportDocument* other = top->getSubDocument(i);
            // Stops at this document, so only those listed before it can force a change: of two
            // equal names the earlier is kept and the later is altered.
            if (other == this)
                break;
            if (other->m_subreportName == m_subreportName) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return;
        // The suffix is added to the name as it now stands. "Sales" becomes "Sales - 01", and if
        // that is taken too, "Sales - 01 - 02". Even a ten-digit counter fits the 16 characters.
        ++counter;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, " - %02d", counter);
        m_subreportName += CString::FromUtf8(suffix);
    }
}

uint32_t RDReportDocument::readExternalDataStreams(CSRecordArchive& archive)
{
    // Each entry is a stream number and a name. The streams are copied into memory, so that a
    // later save can write them into another storage.
    uint32_t count = 0;
    if (const uint32_t status = archive.readDword(count))
        return status;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t number = 0;
        CString name;
        if (const uint32_t status = archive.readDword(number))
            return status;
        if (const uint32_t status = archive.readString(name))
            return status;
        // A stream that cannot be opened is skipped and does not fail the load. Its number and
        // name have already been consumed, so the next entry still lines up.
        std::unique_ptr<CSOleStreamFile> source = openNumberedStream(number, readExternalStream, name, nullptr);
        if (!source)
            continue;
        auto copy = std::unique_ptr<CSMemFile>(new (std::nothrow) CSMemFile);
        // Names and streams are two lists matched by position. The name goes in first, so a copy
        // that fails must take it out again or each later stream would carry its neighbour's name.
        if (!copy || !m_externalDataStreamNames.add(name))
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = copyStream(*source, *copy)) {
            m_externalDataStreamNames.removeAt(m_externalDataStreamNames.getSize() - 1);
            return status;
        }
        m_externalDataStreams.add(std::move(copy));
    }
    return Status::Ok;
}

uint32_t RDReportDocument::readDocumentModeRecords(CSRecordArchive& archive)
{
    // Version 8 files use a pair of tags of their own; other versions use the general pair, which
    // is also what writeDocumentModeRecords writes.
    const bool version8 = m_versionMajor == 8;
    const uint16_t tag = version8 ? Version8DocumentModeTag : DocumentModeTag;
    const uint16_t endTag = version8 ? Version8DocumentModeEndTag : DocumentModeEndTag;
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    const uint32_t found = archive.findRecord(tag, version, EndOfDocumentTag, length);
    // The records are optional. Without them m_documentModeCode keeps its present value and the
    // load goes on.
    if (found == Status::TslvRecordNotFound)
        return Status::Ok;
    if (found != 0)
        return found;
    uint32_t classification = 0;
    if (const uint32_t status = archive.readPackedWord(classification))
        return status;
    // The fallback for a record that holds only the packed word: 201 gives code 201 and anything
    // else gives 0. A long that follows replaces it, so a packed 0 followed by 37 gives 37.
    int32_t code = classification == documentModeKept ? static_cast<int32_t>(documentModeKept) : 0;
    if (archive.bytesLeftInRecord() > 0) {
        if (const uint32_t status = archive.readLong(code))
            return status;
    }
    if (const uint32_t status = archive.endRecordRead())
        return status;
    m_documentModeCode = code;
    version = RecordVersion;
    // Once the first record has been found, its end record is required; a failed search is now
    // returned as an error.
    if (const uint32_t status = archive.findRecord(endTag, version, EndOfDocumentTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDReportDocument::loadSavedData(CSRecordArchive& archive, LoadState& state)
{
    // Leaves `loaded` false, which the caller treats as saved data that was dropped, not as a
    // failure.
    if (!m_dataSourceManager)
        return Status::Ok;
    bool loaded = false;
    // An error from the data sources is not passed on. What was read so far is released and the
    // report opens without data, where the legacy reader returns such an error.
    if (m_dataSourceManager->LoadDataSources(state.savedDataStreamId, state.savedDataFormat, loaded) != 0) {
        m_dataSourceManager->releaseTemporarySavedData();
        loaded = false;
    }
    // The parameters belong to the saved data, so they are read only after it, and a failure here
    // gives up both.
    if (loaded && m_parametersStream.read(state.savedDataFormat) != 0)
        loaded = false;
    if (loaded) {
        // These records are in the document's own archive, so here an error does end the load.
        // They were written only together with saved data, which is why they are read only after
        // it loaded.
        if (const uint32_t status = loadGridManagers(archive))
            return status;
    }
    state.loaded = loaded;
    return Status::Ok;
}

uint32_t RDReportDocument::loadGridManagers(CSRecordArchive& archive)
{
    // storeGridManagers writes in this same order under the same conditions: the OLAP grids, then
    // the object instances, the grids and the cross-tabs. The caller has already made sure that
    // there is a data source manager.
    if (m_reportDefinition->hasOlapGrids() && m_olapGridManager) {
        if (const uint32_t status = m_olapGridManager->load(archive))
            return status;
    }
    // The cross-tab slot is null when the definition has no cross-tabs, and the loop passes over
    // null slots.
    DSGridRecordsManager* managers[] = {m_dataSourceManager->getObjectInstanceManager(),
        m_dataSourceManager->getGridManager(),
        m_reportDefinition->hasCrossTabs() ? m_dataSourceManager->getCrossTabGridManager() : nullptr};
    for (DSGridRecordsManager* manager : managers) {
        if (!manager)
            continue;
        if (const uint32_t status = manager->load(archive))
            return status;
    }
    return Status::Ok;
}

// ---- the legacy layout ----

uint32_t RDReportDocument::Serialize(CSArchive& archive, bool discard)
{
    // This layout is only ever read; saving goes through StoreDocument and the record layout.
    if (!archive.IsLoading())
        return ReportError(Status::NotSupported);
    DiagnosticLogger trace;
    trace.start(u"Serialize report document", 0);
    uint16_t schema = 0;
    uint16_t major = 0;
    uint16_t minor = 0;
    if (uint32_t status = archive.readWordSafe(schema))
        return status;
    trace.writeWordEntry(u"Document schema", schema);
    if (uint32_t status = archive.readWordSafe(major))
        return status;
    if (uint32_t status = archive.readWordSafe(minor))
        return status;
    {
        char text[16];
        // The longest text, "65535.65535", takes eleven characters and a terminator.
        std::snprintf(text, sizeof text, "%u.%u", major, minor);
        trace.writeEntry(u"Version", CString::FromUtf8(text));
    }
    // Tested before the range below, which would also refuse 0x1000 but with the general schema
    // error.
    if (schema == 0x1000)
        return ReportError(legacy4xReport);
    // The three schemas accepted are 0x500, 0x501 and 0x502.
    if (schema < 0x500 || schema > 0x502)
        return ReportError(invalidReportSchema);
    // Versions up to 5.1 pass, so 4.9 and 5.1 are read while 5.2 and 6.0 are refused.
    if (major > 5 || (major == 5 && minor > 1))
        return ReportError(invalidReportVersion);
    // Whatever version was read, the document counts as 5.0 from here on; the file's own numbers
    // go only to the log. Later tests on the major version rely on this value.
    setVersion(5, 0, 0);
    const bool main = isTopLevel();
    setCurrentStorage(getRootStorage());

    if (uint32_t status = readLegacyClassInfo(archive))
        return status;
    CString name;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    m_subreportName = name;
    if (!main)
        makeSubreportNameUnique();
    int32_t kind = 0;
    if (uint32_t status = archive.readShortAsLongSafe(kind))
        return status;
    m_reportKind = kind;
    // Only schema 0x502 has this extra word. Leaving it unread would shift the definition that
    // follows by two bytes, and so would reading it for the two earlier schemas.
    if (schema == 0x502) {
        uint16_t reserved = 0;
        if (uint32_t status = archive.readWordSafe(reserved))
            return status;
    }

    // The definition is read in place; the objects after it refer back to
    // it through the archive's map.
    m_formulaInterface.reset();
    setReportDefinition(nullptr);
    // The pointer keeps ownership until the definition has been read in full, so each early return
    // below frees it.
    std::unique_ptr<RDReportDefinition> made(new (std::nothrow) RDReportDefinition(this));
    if (!made)
        return ReportError(Status::MemoryFull);
    // Entered in the map before its contents are read, so that references met while reading it
    // already resolve.
    if (uint32_t status = archive.mapObjectSafe(made.get()))
        return status;
    if (uint32_t status = made->serialize(archive)) {
        // The object is freed on return, so the map must not go on pointing at it.
        archive.ForgetLoadedObject(made.get());
        return status;
    }
    RDReportDefinition* definition = made.release();
    setReportDefinition(definition);

    int32_t printDate = -1;
    int32_t printTime = -1;
    int16_t printDateFixed = 0;
    if (uint32_t status = archive.readLongSafe(printDate))
        return status;
    if (uint32_t status = archive.readLongSafe(printTime))
        return status;
    if (uint32_t status = archive.readShortSafe(printDateFixed))
        return status;
    m_printDate = printDate;
    m_printTime = printTime;
    m_printDateFixed = printDateFixed ? 1 : 0;

    std::unique_ptr<RDReportFormulaInterface> formulas;
    // This layout has no flag for the formula interface; its data always follows the print date
    // and time.
    if (uint32_t status = RDReportFormulaInterface::create(definition, formulas))
        return status;
    if (uint32_t status = formulas->serialize(archive))
        return status;
    m_formulaInterface = std::move(formulas);
    linkFormulaInterface();
    bool dontLoad = false;
    if (definition->endChangingStructure(0) != 0) {
        trace.writeEntry(u"Don't load saved data as endChangingReportStructure failed", CString());
        dontLoad = true;
    }

    // The base document's part comes after the definition and the formulas here, whereas the
    // record layout has it inside record 100.
    if (uint32_t status = CSDoc::serializeDocument(archive, discard ? 1 : 0))
        return status;
    // The links' parameters are the sub-documents' fields.
    definition->resolveLinkObjects();
    if (main)
        definition->setMorePrintEngineErrorMessages(definition->getReportOptions().getMorePrintEngineErrorMessages() != 0);
    return readLegacySavedData(archive, schema, discard, dontLoad);
}

uint32_t RDReportDocument::readLegacyClassInfo(CSArchive& archive)
{
    // The defaults are set first, so a file without this side stream ends with empty ids and with
    // member numbers starting at FirstDynamicMemberId.
    m_typeLibraryId = GUID{};
    m_dynamicTypeId = GUID{};
    m_dynamicClassCookie = 0;
    m_nextMemberId = FirstDynamicMemberId;
    CSArchive* side = archive.getSlipStream(LegacyClassInfoStream);
    if (!side)
        return Status::Ok;
    // Hides the file's other readGuid, because these values come from the side stream's archive
    // and not from a record archive. It too assigns `id` only after a complete read.
    auto readGuid = [side](GUID& id) -> uint32_t {
        GUID read{};
        if (uint32_t status = side->readDwordSafe(read.Data1))
            return status;
        if (uint32_t status = side->readWordSafe(read.Data2))
            return status;
        if (uint32_t status = side->readWordSafe(read.Data3))
            return status;
        for (uint8_t& byte : read.Data4) {
            if (uint32_t status = side->readByteSafe(byte))
                return status;
        }
        id = read;
        return 0;
    };
    // All four values are read before any member changes, so a side stream that ends early leaves
    // the defaults in place.
    GUID typeLibrary{};
    GUID dynamicType{};
    uint32_t cookie = 0;
    uint32_t nextMember = 0;
    if (uint32_t status = readGuid(typeLibrary))
        return status;
    if (uint32_t status = readGuid(dynamicType))
        return status;
    if (uint32_t status = side->readDwordSafe(cookie))
        return status;
    if (uint32_t status = side->readDwordSafe(nextMember))
        return status;
    m_typeLibraryId = typeLibrary;
    m_dynamicTypeId = dynamicType;
    m_dynamicClassCookie = cookie;
    m_nextMemberId = nextMember;
    return Status::Ok;
}

uint32_t RDReportDocument::readLegacySavedData(CSArchive& archive, uint16_t schema, bool discard, bool dontLoad)
{
    // The closing steps follow LoadReportDocument: view information, designer option, flags,
    // checks and the dropped-data mark. A change to those rules usually belongs in both methods.
    const bool main = isTopLevel();
    uint16_t flags = 0;
    uint16_t present = 0;
    if (uint32_t status = archive.readWordSafe(flags))
        return status;
    if (uint32_t status = archive.readWordSafe(present))
        return status;
    bool loaded = false;
    if (present == 1) {
        // Data that is not wanted still has its table read, so that its stream numbers are known
        // when removeDiscardedStreams runs on a later save.
        if (dontLoad || discard) {
            if (uint32_t status = ReadSavedDataStreamTable(archive, schema))
                return status;
        } else if (m_dataSourceManager) {
            // An error here ends the load after the data sources are invalidated. Success with
            // `loaded` still false only opens the report without data.
            if (uint32_t status = m_dataSourceManager->LoadDataSourcesV60(archive, loaded, schema)) {
                invalidateAllDataSources(false);
                return status;
            }
        } else if (uint32_t status = ReadSavedDataStreamTable(archive, schema)) {
            return status;
        }
        // As in the record layout, saved data without its parameters is not used.
        if (loaded && m_parametersStream.readLegacy() != 0)
            loaded = false;
        if (loaded && m_reportDefinition->hasOlapGrids() && m_olapGridManager) {
            if (uint32_t status = m_olapGridManager->loadLegacy(archive))
                return status;
        }
        if (!loaded) {
            setSaveDataWithReport(false);
            invalidateAllDataSources(false);
        }
    }
    if (loaded) {
        if (main && sendMessageToFirstView(MessageLegacyViewInfo, 0) != 0)
            return ReportError(viewInfoFailed);
        if (GetDesignerOptions().discardDataSavedWithReport) {
            invalidateAllDataSources(true);
            if (VSViewStateController* controller = findViewStateController())
                controller->cleanUp(*getTopLevelDocument());
        }
    }
    // A file with only the companion bit ends with both settings on, one with only SaveDataFlag
    // with the first alone, and `discard` turns off both.
    if ((flags & CompanionSavedDataFlag) && !discard) {
        setSaveDataWithReport(true);
        setCompanionSavedDataFlag(true);
    } else {
        setSaveDataWithReport((flags & SaveDataFlag) && !discard);
        setCompanionSavedDataFlag(false);
    }
    if (loaded && m_dataSourceManager
        && (m_dataSourceManager->getDataSourceCount() > 0 || m_versionMajor > 8))
        m_dataSourceManager->setChecked(true);
    resetUnfixedPrintDateTime();
    if (m_versionMajor > 4 && m_dataSourceManager) {
        if (const uint32_t status = m_dataSourceManager->checkDataSources())
            return status;
    }
    dropOrphanedSubDocuments();
    releaseTemporarySavedData();
    if (present == 1 && !loaded)
        m_savedDataDropped = 1;
    return Status::Ok;
}

uint32_t RDReportDocument::ReadSavedDataStreamTable(CSArchive& archive, uint16_t schema)
{
    // Collects the streams of saved data that is not being loaded, so that the first save into the
    // same file can remove them. Nothing is deleted here.
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    // Each entry takes at least its stream number; from 0x501 on its word
    // and six numbers.
    const bool full = schema >= 0x501;
    // The last argument is the least size of an entry in bytes: a word and six numbers make 2 + 6
    // * 4 = 26, a single number 4. A count of 3 in the full form therefore needs at least 78
    // bytes.
    if (uint32_t status = CSCheckArchiveCount(archive, count, full ? 26 : 4))
        return status;
    // Base names in the order of an entry's six numbers. The null stands for the entry's own name,
    // such as "DataSource0".
    static constexpr const char16_t* entryStreams[] = {nullptr, u"TotallerStream", u"SavedRecordsStream",
        u"FormulaRecordsStream", u"IndexStream", u"MemoValuesStream"};
    // Gathered in a local list, so a table that fails partway adds nothing to m_discardedStreams.
    std::vector<DiscardedStream> streams;
    try {
        for (uint16_t source = 0; source < count; ++source) {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "DataSource%u", static_cast<unsigned>(source));
            const CString dataSource = CString::FromUtf8(prefix);
            if (!full) {
                uint32_t number = 0;
                if (uint32_t status = archive.readDwordSafe(number))
                    return status;
                // A number of 0 means that the entry has no such stream.
                if (number)
                    streams.push_back({dataSource, number});
                continue;
            }
            uint16_t word = 0;
            if (uint32_t status = archive.readWordSafe(word))
                return status;
            // Each full entry must start with this word; any other value ends the load with a
            // version error.
            if (word != 0x500)
                return ReportError(Status::BadVersion);
            for (const char16_t* base : entryStreams) {
                uint32_t number = 0;
                if (uint32_t status = archive.readDwordSafe(number))
                    return status;
                if (number)
                    streams.push_back({base ? CString(base) : dataSource, number});
            }
            // This stream is numbered by the entry's position and not by the table. Entry 2 with
            // the numbers 7, 0, 9, 0, 0, 0 adds DataSource2 with 7, SavedRecordsStream with 9 and
            // IndexStream with 2.
            streams.push_back({CString(u"IndexStream"), source});
        }
        m_discardedStreams.insert(m_discardedStreams.end(), streams.begin(), streams.end());
    } catch (const std::bad_alloc&) {
        // Growing the lists can throw, while callers of this method expect a status.
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

void RDReportDocument::removeDiscardedStreams()
{
    // The result is ignored, so one stream that cannot be removed does not stop the others.
    // Clearing the list keeps the next save from trying the same numbers again.
    for (const DiscardedStream& stream : m_discardedStreams)
        (void)destroyNumberedStream(stream.baseName, stream.number);
    m_discardedStreams.clear();
}

// ---- writing ----

void RDReportDocument::SaveContents(uint32_t flags)
{
    // The record archive is written and closed, the session writer is finished, discarded streams
    // are removed and only then is the storage committed. Failures leave as exceptions, after
    // CommitItems(FALSE).
    IStorage* root = getRootStorage();
    if (!root)
        AfxThrowOleException(E_UNEXPECTED);
    stampSummaryForSave();
    // Owned here until the archive takes it: making the stream can throw
    // once it holds the stream.
    auto made = std::make_unique<CSOleStreamFile>();
    CFileException error;
    if (!made->createStream(root, contentsStreamName, createContents, &error))
        throwContentsFailure(error);
    CSOleStreamFile* file = made.get();
    // Kept because writeDocumentRecord writes the version from the members, which therefore have
    // to hold the current version while the file is written.
    const uint16_t keptMajor = m_versionMajor;
    const uint16_t keptMinor = m_versionMinor;
    const uint8_t keptLetter = m_versionLetter;
    setVersion(CurrentVersionMajor, CurrentVersionMinor, 0);
    // StoreDocument has no parameter for the flags; it takes them from this member when it saves
    // the sub-documents.
    m_saveFlags = flags;
    // The header record says every body is enciphered. A sub-document made
    // since the open (a subreport added to a converted report) has no
    // enciphered body of its own yet; it is enciphered as its parent's is,
    // whatever its setting, so that it reopens.
    if (const CSDoc* parent = getParentDocument(); parent && parent->getArchiveState().encipheredWord)
        getArchiveState().encipheredWord = 1;
    // The counterpart of the reader's steps: the header goes before the document, and the
    // compressed part is finished before the flush.
    auto writeContents = [this](RDReportFileArchive& archive) -> uint32_t {
        if (uint32_t status = archive.writeHeader())
            return status;
        if (uint32_t status = StoreDocument(archive))
            return status;
        if (uint32_t status = archive.finishCompressedWrite())
            return status;
        return archive.flush();
    };
    uint32_t status = 0;
    // What the failed write reported, which names what failed (such as a
    // stream); closing the archive and the items may report more.
    CSErrorInfoRef failure;
    {
        RDReportFileArchive archive(made.release());
        archive.setDocument(&getArchiveState());
        // The end of this block closes the stream, which has to happen before the session is
        // finished and the storage committed.
        archive.setCloseFileOnDestroy(true);
        status = writeContents(archive);
        if (status != 0) {
            failure = GetCurrentError();
            (void)file->abort();
        }
    }
    // The engine's session is finished into the storage before it is
    // committed.
    if (m_reportDefinition) {
        // Released even when the write failed, but its error counts only when there was none
        // before, so the first failure is the one reported.
        const uint32_t released = m_reportDefinition->releaseSessionWriter();
        if (status == 0 && released != 0) {
            status = released;
            failure = GetCurrentError();
        }
    }
    if (status == 0 && isEncipheredOnSave())
        getArchiveState().encipheredWord = 1;
    // When the document does not move to the storage just written, it takes back the version it
    // had, whether the save succeeded or not.
    if (!m_bRemember)
        setVersion(keptMajor, keptMinor, keptLetter);
    if (status != 0) {
        CommitItems(FALSE);
        // Put back only when the captured error really belongs to this status; otherwise the
        // exception carries the code alone.
        if (failure.getCode() == status)
            (void)SetCurrentError(failure);
        ThrowErrorCode(status);
    }
    // Saved data an older file held and the open discarded goes with the
    // first save into that file; a new file never received it.
    if (m_bSameAsLoad)
        removeDiscardedStreams();
    else if (m_bRemember)
        m_discardedStreams.clear();
    // Comes after the stream removals so that they are part of the same commit. The flag makes it
    // fail if someone else has changed the storage since it was opened or last committed.
    const HRESULT committed = root->Commit(STGC_ONLYIFCURRENT);
    if (FAILED(committed)) {
        CommitItems(FALSE);
        AfxThrowOleException(committed);
    }
}

uint32_t RDReportDocument::StoreDocument(CSRecordArchive& archive)
{
    DiagnosticLogger trace;
    const bool main = isTopLevel();
    trace.start(main ? u"Storing document (main doc)" : u"Storing document (subreport)", 0);
    // Checked before the first record goes out, so a document that cannot be stored writes nothing
    // to the archive.
    if (!m_reportDefinition || m_reportDefinition->holdsFieldsWithoutRecords())
        return ReportError(Status::NotSupported);
    RDFieldManagerInterface* fields = m_reportDefinition->getFieldManager();
    if (fields)
        fields->setStoring(true);
    // All the early returns lead to one place after the lambda, so that setStoring(false) follows
    // each of them.
    const uint32_t status = [&]() -> uint32_t {
        const bool saveData = isSaveDataWithReport();
        uint32_t streamId = 0;
        // `streamId` is handed out while record 100 is written and used again by storeSavedData,
        // which ties the number in the record to the stream that holds the data.
        if (const uint32_t failed = writeDocumentRecord(archive, saveData, streamId))
            return failed;
        trace.writeEntry(u"Version", versionText(m_versionMajor, m_versionMinor, m_versionLetter));
        trace.writeBoolEntry(u"Saved data", saveData ? 1 : 0);
        if (const uint32_t failed = m_reportDefinition->store(archive))
            return failed;
        // Written under the same condition as the flag in record 100, so that the reader knows
        // whether these records follow.
        if (m_formulaInterface) {
            if (const uint32_t failed = m_formulaInterface->store(archive))
                return failed;
        }
        if (const uint32_t failed = m_reimportInfo->store(archive))
            return failed;
        if (const uint32_t failed = writeDocumentModeRecords(archive))
            return failed;
        if (const uint32_t failed = archive.beginRecord(EndOfDocumentTag, RecordVersion, 0))
            return failed;
        if (const uint32_t failed = archive.endRecord())
            return failed;

        // Orphans go first so that they are not saved. The sub-documents follow the parent's end
        // record, and the reader loads them at the same point.
        dropOrphanedSubDocuments();
        if (const uint32_t failed = saveSubDocuments(m_saveFlags))
            return failed;

        uint32_t dataStatus = 0;
        // Data to be saved is prepared before the temporary copy is released. If preparing fails,
        // the temporary data is kept and the error is reported below.
        if (m_dataSourceManager) {
            if (saveData)
                dataStatus = m_dataSourceManager->prepareSavedData();
            if (dataStatus == 0)
                m_dataSourceManager->releaseTemporarySavedData();
        }
        if (saveData) {
            if (dataStatus == 0)
                dataStatus = storeSavedData(archive, streamId);
            // Reports the general message with the underlying status beside it, so the cause is
            // not lost.
            if (dataStatus != 0)
                return ReportError(dataSourcesStoreFailed, dataStatus);
            if (main && sendMessageToFirstView(MessageViewInfo, 1) != 0)
                return ReportError(viewInfoFailed);
        } else if (!m_bRemember) {
            // Runs when a copy is saved without data: the document stays with its own file and
            // goes on using its data.
            if (const uint32_t failed = keepSavedData())
                return failed;
        } else {
            // The document now belongs to a file that holds no data, so its data sources are
            // marked invalid.
            invalidateAllDataSources(false);
        }
        // Comes after the record was written, because writeDocumentRecord still needs the
        // remembered flags.
        if (main)
            restoreRememberedSaveDataFlags();
        resetUnfixedPrintDateTime();
        if (main) {
            RDReportInfo info;
            if (const uint32_t failed = collectReportInfo(info))
                return failed;
            if (const uint32_t failed = info.writeToStorage(getRootStorage()))
                return failed;
        }
        return Status::Ok;
    }();
    if (fields)
        fields->setStoring(false);
    // Moves to the new storage only after a complete write; after a failure or a saved copy the
    // current storage is left alone.
    if (status == 0 && m_bRemember)
        setCurrentStorage(getRootStorage());
    return status;
}

uint32_t RDReportDocument::writeDocumentRecord(CSRecordArchive& archive, bool saveData, uint32_t& streamId)
{
    // Remembered flags count as well, so a file can hold SaveDataFlag while its presence value is
    // 0: with saving turned off for now but remembered as on, the choice survives although no data
    // is written.
    uint16_t flags = 0;
    if (isSaveDataWithReport() || m_rememberedSaveDataFlag)
        flags |= SaveDataFlag;
    if (isCompanionSavedDataFlag() || m_rememberedCompanionFlag)
        flags |= CompanionSavedDataFlag;
    if (uint32_t status = archive.beginRecord(DocumentTag, RecordVersion, 4))
        return status;
    if (uint32_t status = archive.writeWord(m_versionMajor))
        return status;
    if (uint32_t status = archive.writeWord(m_versionMinor))
        return status;
    if (uint32_t status = archive.writeByte(m_versionLetter))
        return status;
    if (uint32_t status = archive.writeShort(0))
        return status;
    if (uint32_t status = archive.writeString(m_subreportName))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(m_reportKind)))
        return status;
    if (uint32_t status = archive.writeLong(m_printDate))
        return status;
    if (uint32_t status = archive.writeLong(m_printTime))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_printDateFixed)))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(flags)))
        return status;
    // Must agree with the stream number written further down, because the reader takes that number
    // only when this is 1.
    if (uint32_t status = archive.writeShort(saveData ? 1 : 0))
        return status;
    if (uint32_t status = archive.writeShort(m_formulaInterface ? 1 : 0))
        return status;
    // No preview picture is ever made, so the summary information holds
    // none to remove for a sub-document or a report that does not save one.
    if (uint32_t status = CSDoc::storeDocument(archive))
        return status;
    if (saveData) {
        // Returned through the parameter so that the data, written after the sub-documents, goes
        // under the same number.
        streamId = nextObjectNumber();
        if (uint32_t status = archive.writeDword(streamId))
            return status;
    }
    if (uint32_t status = writeGuid(archive, m_typeLibraryId))
        return status;
    if (uint32_t status = writeGuid(archive, m_dynamicTypeId))
        return status;
    if (uint32_t status = archive.writeDword(m_dynamicClassCookie))
        return status;
    if (uint32_t status = archive.writeDword(m_nextMemberId))
        return status;
    // Fills the schema's place with 0. The reader does not fall back on it, since the record's
    // last word gives the format.
    if (uint32_t status = archive.writeWord(0))
        return status;
    if (uint32_t status = writeExternalDataStreams(archive, saveData))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(getSavePreviewPicture())))
        return status;
    // storeSavedData asks for the same option word, so the format named here is the one the data
    // is written in.
    if (uint32_t status = archive.writeWord(archive.getOptionWord()))
        return status;
    return archive.endRecord();
}

uint32_t RDReportDocument::writeExternalDataStreams(CSRecordArchive& archive, bool saveData)
{
    // The chosen positions are gathered first because the count goes ahead of the entries. Without
    // saved data, any name containing ".data" is left out: of "a.data" and "b.xml" only the second
    // is written and the count is 1.
    std::vector<int32_t> written;
    for (int32_t i = 0; i < m_externalDataStreams.getSize(); ++i) {
        // Streams of saved data travel only with the data.
        if (saveData || m_externalDataStreamNames.getAt(i).Find(u".data") < 0)
            written.push_back(i);
    }
    if (const uint32_t status = archive.writeDword(static_cast<uint32_t>(written.size())))
        return status;
    for (int32_t index : written) {
        const CString& name = m_externalDataStreamNames.getAt(index);
        // Each save gives the stream a new number. The reader needs both number and name to open
        // it, so both go into the record.
        const uint32_t number = nextObjectNumber();
        std::unique_ptr<CSOleStreamFile> target = openNumberedStream(number, createExternalStream, name, nullptr);
        if (!target)
            return ReportError(Status::FileNotFound);
        if (const uint32_t status = copyStream(*m_externalDataStreams.getAt(index), *target))
            return status;
        // The stream is complete and closed before the record names it, so a failure to close is
        // caught while the entry is still unwritten.
        if (const uint32_t status = target->close())
            return status;
        if (const uint32_t status = archive.writeDword(number))
            return status;
        if (const uint32_t status = archive.writeString(name))
            return status;
    }
    return Status::Ok;
}

uint32_t RDReportDocument::writeDocumentModeRecords(CSRecordArchive& archive)
{
    // The packed word can say only 201 or 0, so the full code follows as a long. Code 37 is
    // written as 0 and then 37, and the reader takes the 37.
    const uint32_t classification = m_documentModeCode == static_cast<int32_t>(documentModeKept) ? documentModeKept : 0;
    if (uint32_t status = archive.beginRecord(DocumentModeTag, RecordVersion, 2))
        return status;
    if (uint32_t status = archive.writePackedWord(classification))
        return status;
    if (uint32_t status = archive.writeLong(m_documentModeCode))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    // An empty record, but a needed one: the reader returns an error when it finds the first
    // record without this one.
    if (uint32_t status = archive.beginRecord(DocumentModeEndTag, RecordVersion, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDReportDocument::storeSavedData(CSRecordArchive& archive, uint32_t streamId)
{
    // One format serves both the data sources and the parameters, since the reader applies the
    // single format from record 100 to both.
    const uint16_t format = archive.getOptionWord();
    if (m_dataSourceManager) {
        if (const uint32_t status = m_dataSourceManager->StoreDataSources(streamId, format))
            return status;
    }
    // Written even without a data source manager; a failure in either step stops the save before
    // the grid records.
    if (const uint32_t status = m_parametersStream.write(format))
        return status;
    return storeGridManagers(archive);
}

uint32_t RDReportDocument::storeGridManagers(CSRecordArchive& archive)
{
    // The order and conditions match loadGridManagers, and nothing is written in place of a
    // manager that is skipped. A change made on one side alone would leave the reader out of step.
    if (m_reportDefinition->hasOlapGrids() && m_olapGridManager) {
        if (const uint32_t status = m_olapGridManager->store(archive))
            return status;
    }
    if (!m_dataSourceManager)
        return Status::Ok;
    // Object instances, grids, then cross-tabs; the last slot is null when the definition has
    // none.
    DSGridRecordsManager* managers[] = {m_dataSourceManager->getObjectInstanceManager(),
        m_dataSourceManager->getGridManager(),
        m_reportDefinition->hasCrossTabs() ? m_dataSourceManager->getCrossTabGridManager() : nullptr};
    for (DSGridRecordsManager* manager : managers) {
        if (!manager)
            continue;
        if (const uint32_t status = manager->store(archive))
            return status;
    }
    return Status::Ok;
}

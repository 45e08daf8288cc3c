#pragma once
// Wrappers of the export format and destination libraries: each knows its
// library's file, loads it on first use, checks its entry points and its
// version, and offers every entry point as an operation. An operation that
// cannot reach its entry point returns 7 (0 for a value query).
#include "engines/exportlibs/ExportLibraryApi.h"
#include "foundation/module/CSDLL.h"

#include <memory>
#include <string>

class RXExportDLL : public CSDLL {
    DECLARE_DYNAMIC(RXExportDLL)
public:
    RXExportDLL(const CString& path, uint32_t engineVersion);
    virtual int32_t isWide() const { return 0; }
    // Only an absolute path is ever loaded, so that no search order applies.
    [[nodiscard]] uint32_t load() override;
    // Calls XRSerializeOptions when the library has it: 1 when it answers 0.
    int32_t serializeOptions(uint32_t a, uint32_t b, uint16_t c, uint32_t d, uint32_t e);

protected:
    uint32_t m_engineVersion;
    XRSerializeOptionsFunction m_serializeOptions = nullptr;
};

class RXExportFormatDLL : public RXExportDLL {
    DECLARE_DYNAMIC(RXExportFormatDLL)
public:
    using RXExportDLL::RXExportDLL;
    uint32_t onUnload() override;

    virtual int32_t initialize(uint32_t engineVersion) = 0;
    virtual int32_t terminate() = 0;
    virtual uint32_t getVersion() = 0;
    // The format list's handle in the library's table (0 when none).
    virtual uint32_t getExportFormats(const XRObjectTable** table) = 0;
    virtual int32_t initExportFormat(uint32_t parentWindow, const XRObjectTable* reportTable, uint32_t reportRecord,
        uint32_t formatIndex, void* formatOptions, uint32_t* formatInstance, const XRObjectTable** itemTable,
        uint32_t* outputItems) = 0;
    virtual int32_t termExportFormat(uint32_t instance, uint32_t cancelled) = 0;
    virtual int32_t encodeFormatOptions(uint32_t formatIndex, void* options, XRBytes* encoded) = 0;
    virtual int32_t decodeFormatOptions(const XRBlock* encoded, void** options) = 0;
    virtual int32_t a2wFormatOptions(void* in, void** out) = 0;
    virtual int32_t w2aFormatOptions(void* in, void** out) = 0;
    virtual int32_t freeFormatOptions(uint32_t formatIndex, void* options) = 0;
    virtual int32_t startJob(uint32_t instance, const XRObjectTable* table, uint32_t callbackRecord) = 0;
    virtual int32_t endJob(uint32_t instance) = 0;
    virtual int32_t processRecord(uint32_t instance, uint32_t a, uint32_t b) = 0;
    virtual int32_t processRecordEx(uint32_t instance, uint32_t a) = 0;
    virtual int32_t callerFreesEncodedOptions() = 0;
    virtual uint32_t getPageN(uint32_t instance) = 0;
    virtual int32_t pageNeeded(uint32_t instance, uint32_t a, uint32_t b) = 0;
    virtual int32_t processPage(uint32_t instance, uint32_t a, uint32_t b, uint32_t c) = 0;
    virtual int32_t processMemPage(uint32_t instance, uint32_t a, uint32_t b, uint32_t c, uint32_t d) = 0;
    virtual uint32_t getNPageRanges(uint32_t instance) = 0;
    virtual int32_t getNthPageRange(uint32_t instance, uint32_t n, uint32_t* first, uint32_t* last) = 0;
    // The library's last error text (UTF-16), empty when it has none.
    virtual std::u16string getErrorText(uint32_t instance) = 0;
    virtual bool hasProcessMemPage() const = 0;
    virtual bool hasProcessRecordEx() const = 0;
    virtual bool hasCallerFreesEncodedOptions() const = 0;
    // Whether the library draws page models of the engine's own version
    // (XRFProcessPageModelW), and the entry: 7 without it.
    virtual bool hasProcessPageModel() const { return false; }
    virtual int32_t processPageModel(uint32_t instance, uint32_t page, uint32_t lastPage, const void* model)
    {
        (void)instance;
        (void)page;
        (void)lastPage;
        (void)model;
        return XR_NOT_IMPLEMENTED;
    }
};

class RXExportFormatDLLW : public RXExportFormatDLL {
    DECLARE_DYNAMIC(RXExportFormatDLLW)
public:
    RXExportFormatDLLW(const CString& path, uint32_t engineVersion);
    ~RXExportFormatDLLW() override;
    int32_t isWide() const override { return 1; }
    [[nodiscard]] uint32_t resolveEntryPoints() override;

    int32_t initialize(uint32_t engineVersion) override;
    int32_t terminate() override;
    uint32_t getVersion() override;
    uint32_t getExportFormats(const XRObjectTable** table) override;
    int32_t initExportFormat(uint32_t parentWindow, const XRObjectTable* reportTable, uint32_t reportRecord,
        uint32_t formatIndex, void* formatOptions, uint32_t* formatInstance, const XRObjectTable** itemTable,
        uint32_t* outputItems) override;
    int32_t termExportFormat(uint32_t instance, uint32_t cancelled) override;
    int32_t encodeFormatOptions(uint32_t formatIndex, void* options, XRBytes* encoded) override;
    int32_t decodeFormatOptions(const XRBlock* encoded, void** options) override;
    int32_t a2wFormatOptions(void* in, void** out) override;
    int32_t w2aFormatOptions(void* in, void** out) override;
    int32_t freeFormatOptions(uint32_t formatIndex, void* options) override;
    int32_t startJob(uint32_t instance, const XRObjectTable* table, uint32_t callbackRecord) override;
    int32_t endJob(uint32_t instance) override;
    int32_t processRecord(uint32_t instance, uint32_t a, uint32_t b) override;
    int32_t processRecordEx(uint32_t instance, uint32_t a) override;
    int32_t callerFreesEncodedOptions() override;
    uint32_t getPageN(uint32_t instance) override;
    int32_t pageNeeded(uint32_t instance, uint32_t a, uint32_t b) override;
    int32_t processPage(uint32_t instance, uint32_t a, uint32_t b, uint32_t c) override;
    int32_t processMemPage(uint32_t instance, uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
    uint32_t getNPageRanges(uint32_t instance) override;
    int32_t getNthPageRange(uint32_t instance, uint32_t n, uint32_t* first, uint32_t* last) override;
    std::u16string getErrorText(uint32_t instance) override;
    bool hasProcessMemPage() const override { return m_hasProcessMemPage != 0; }
    bool hasProcessRecordEx() const override { return m_hasProcessRecordEx != 0; }
    bool hasCallerFreesEncodedOptions() const override { return m_hasCallerFreesEncodedOptions != 0; }
    bool hasProcessPageModel() const override { return m_processPageModel != nullptr; }
    int32_t processPageModel(uint32_t instance, uint32_t page, uint32_t lastPage, const void* model) override;

protected:
    // The name an entry point has in this flavour: the wide flavour's ends
    // in W, the narrow one's is the plain name.
    virtual std::string entryName(const char* name) const;

    XRFInitializeFunction m_initialize = nullptr;
    XRFTerminateFunction m_terminate = nullptr;
    XRFGetVersionFunction m_getVersion = nullptr;
    XRFGetExportFormatsFunction m_getExportFormats = nullptr;
    XRFInitExportFormatFunction m_initExportFormat = nullptr;
    XRFTermExportFormatFunction m_termExportFormat = nullptr;
    XRFEncodeFormatOptionsFunction m_encodeFormatOptions = nullptr;
    XRFDecodeFormatOptionsFunction m_decodeFormatOptions = nullptr;
    XRFFreeFormatOptionsFunction m_freeFormatOptions = nullptr;
    XRFStartJobFunction m_startJob = nullptr;
    XRFEndJobFunction m_endJob = nullptr;
    XRFProcessRecordFunction m_processRecord = nullptr;
    XRFProcessRecordExFunction m_processRecordEx = nullptr;
    XRFGetPageNFunction m_getPageN = nullptr;
    XRFPageNeededFunction m_pageNeeded = nullptr;
    XRFGetNPageRangesFunction m_getNPageRanges = nullptr;
    XRFGetNthPageRangeFunction m_getNthPageRange = nullptr;
    XRFProcessPageFunction m_processPage = nullptr;
    XRFProcessMemPageFunction m_processMemPage = nullptr;
    XRFGetErrorTextFunction m_getErrorText = nullptr;
    XRFCallerFreesEncodedOptionsFunction m_callerFreesEncodedOptions = nullptr;
    XRFConvertFormatOptionsFunction m_a2wFormatOptions = nullptr;
    XRFConvertFormatOptionsFunction m_w2aFormatOptions = nullptr;
    // Only when the library's model version is the engine's.
    XRFProcessPageModelFunction m_processPageModel = nullptr;
    uint32_t m_hasProcessMemPage = 0;
    uint32_t m_hasProcessRecordEx = 0;
    uint32_t m_hasCallerFreesEncodedOptions = 0;
};

// The narrow flavour: the same entry points without their final W, strings
// in UTF-8 (the system's narrow encoding here). Discovery never makes one;
// a host may wrap such a library itself.
class RXExportFormatDLLA : public RXExportFormatDLLW {
    DECLARE_DYNAMIC(RXExportFormatDLLA)
public:
    RXExportFormatDLLA(const CString& path, uint32_t engineVersion);
    int32_t isWide() const override { return 0; }
    int32_t a2wFormatOptions(void* in, void** out) override;
    std::u16string getErrorText(uint32_t instance) override;

protected:
    std::string entryName(const char* name) const override;
};

class RXExportDestinationDLL : public RXExportDLL {
    DECLARE_DYNAMIC(RXExportDestinationDLL)
public:
    using RXExportDLL::RXExportDLL;
    uint32_t onUnload() override;

    virtual int32_t initialize(uint32_t engineVersion) = 0;
    virtual int32_t terminate() = 0;
    virtual uint32_t getVersion() = 0;
    virtual uint32_t getExportDestinations(const XRObjectTable** table) = 0;
    virtual int32_t initExportDestination(uint32_t parentWindow, uint32_t destinationIndex, void* options,
        const XRObjectTable* recordTable, uint32_t destinationRecord, uint32_t* instance,
        const XRObjectTable** infoTable, uint32_t* destinationInfo) = 0;
    virtual int32_t termExportDestination(uint32_t instance, uint32_t cancelled) = 0;
    virtual int32_t encodeDestinationOptions(uint32_t destinationIndex, void* options, XRBytes* encoded) = 0;
    virtual int32_t decodeDestinationOptions(const XRBlock* encoded, void** options) = 0;
    virtual int32_t a2wDestinationOptions(void* in, void** out) = 0;
    virtual int32_t w2aDestinationOptions(void* in, void** out) = 0;
    virtual int32_t freeDestinationOptions(uint32_t destinationIndex, void* options) = 0;
    virtual int32_t exportToDestination(uint32_t instance, const XRObjectTable* table, uint32_t filesRecord) = 0;
    virtual std::u16string getErrorText(uint32_t instance) = 0;
};

class RXExportDestinationDLLW : public RXExportDestinationDLL {
    DECLARE_DYNAMIC(RXExportDestinationDLLW)
public:
    RXExportDestinationDLLW(const CString& path, uint32_t engineVersion);
    ~RXExportDestinationDLLW() override;
    int32_t isWide() const override { return 1; }
    [[nodiscard]] uint32_t resolveEntryPoints() override;

    int32_t initialize(uint32_t engineVersion) override;
    int32_t terminate() override;
    uint32_t getVersion() override;
    uint32_t getExportDestinations(const XRObjectTable** table) override;
    int32_t initExportDestination(uint32_t parentWindow, uint32_t destinationIndex, void* options,
        const XRObjectTable* recordTable, uint32_t destinationRecord, uint32_t* instance,
        const XRObjectTable** infoTable, uint32_t* destinationInfo) override;
    int32_t termExportDestination(uint32_t instance, uint32_t cancelled) override;
    int32_t encodeDestinationOptions(uint32_t destinationIndex, void* options, XRBytes* encoded) override;
    int32_t decodeDestinationOptions(const XRBlock* encoded, void** options) override;
    int32_t a2wDestinationOptions(void* in, void** out) override;
    int32_t w2aDestinationOptions(void* in, void** out) override;
    int32_t freeDestinationOptions(uint32_t destinationIndex, void* options) override;
    int32_t exportToDestination(uint32_t instance, const XRObjectTable* table, uint32_t filesRecord) override;
    std::u16string getErrorText(uint32_t instance) override;

private:
    XRDInitializeFunction m_initialize = nullptr;
    XRDTerminateFunction m_terminate = nullptr;
    XRDGetVersionFunction m_getVersion = nullptr;
    XRDGetExportDestinationsFunction m_getExportDestinations = nullptr;
    XRDInitExportDestinationFunction m_initExportDestination = nullptr;
    XRDTermExportDestinationFunction m_termExportDestination = nullptr;
    XRDEncodeDestinationOptionsFunction m_encodeDestinationOptions = nullptr;
    XRDDecodeDestinationOptionsFunction m_decodeDestinationOptions = nullptr;
    XRDFreeDestinationOptionsFunction m_freeDestinationOptions = nullptr;
    XRDExportToDestinationFunction m_exportToDestination = nullptr;
    XRDConvertDestinationOptionsFunction m_a2wDestinationOptions = nullptr;
    XRDConvertDestinationOptionsFunction m_w2aDestinationOptions = nullptr;
    XRDGetErrorTextFunction m_getErrorText = nullptr;
};

// Converts a UTF-16 text to UTF-8 in a buffer the converter sizes (up to
// three bytes a unit, four for a pair); null stays null.
std::unique_ptr<char[]> WideToNarrow(const char16_t* text);

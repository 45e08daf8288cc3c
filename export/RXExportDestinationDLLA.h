#pragma once
// The narrow flavour of a destination library: the same entry points
// without their final W, strings in UTF-8. The wrapper converts every
// record and string between the engine's UTF-16 and the library's UTF-8;
// the instance it gives out is the handle of its converter, which keeps the
// library's own instance and the converted copies until the instance ends.
#include "engines/exportlibs/ExportRecordBytes.h"
#include "export/RXExportDLL.h"

#include <map>
#include <memory>

class RXExportDestinationDLLA : public RXExportDestinationDLL {
    DECLARE_DYNAMIC(RXExportDestinationDLLA)
public:
    struct A2WConverter {
        uint32_t libraryInstance = 0;
        exportlibs::TableBuilder narrowRecord;
        std::unique_ptr<exportlibs::TableBuilder> narrowFiles;
        exportlibs::TableBuilder wideInfo;
        std::u16string errorText;
    };

    RXExportDestinationDLLA(const CString& path, uint32_t engineVersion);
    ~RXExportDestinationDLLA() override;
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
    // The converter of an instance handle; the current one for 0.
    A2WConverter* converterOf(uint32_t instance);

    std::unique_ptr<exportlibs::TableBuilder> m_destinationList;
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
    std::map<uint32_t, std::unique_ptr<A2WConverter>> m_converters;
    uint32_t m_nextConverter = 0;
    uint32_t m_currentConverter = 0;
};

// The conversions, each into a new table: false when the record is
// damaged. Fields other than strings are copied unchanged, and so are the
// table's entries (so entry handles keep their meaning).
bool NarrowDestinationRecord(const XRObjectTable* wide, uint32_t record, exportlibs::TableBuilder& out, uint32_t& root);
bool NarrowIntermediateFiles(const XRObjectTable* wide, uint32_t record, exportlibs::TableBuilder& out, uint32_t& root);
bool WidenDestinationInfo(const XRObjectTable* narrow, uint32_t record, exportlibs::TableBuilder& out, uint32_t& root);
bool WidenDestinationList(const XRObjectTable* narrow, uint32_t list, exportlibs::TableBuilder& out, uint32_t& root);

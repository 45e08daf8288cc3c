#pragma once
// What export format libraries (lmxf_*.so, older xpf*.so) and destination
// libraries (xpd*.so) export, and the records they exchange with the engine.
//
// Records are packed little-endian byte blocks that begin with their size
// as a u16. A field that holds a reference to another record, a string or
// an entry is 32 bits wide and holds a handle: 0 for none, else the
// 1-based index of a block (or of an entry) in the object table that
// travels with the record. Whoever made a table owns it; the other side
// only reads it and checks every handle and every offset against it.
// Strings are blocks of UTF-16LE units ending in a zero unit in the wide
// flavour, of UTF-8 bytes ending in a zero byte in the narrow one.
//
// Every record's layout is one field list below (record, field, offset,
// width); the engine's readers and writers and its checks of the layouts
// are generated from them.
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The engine version handed to Initialize: major 10, minor 0.
#define XR_ENGINE_VERSION 0x000A0000u

// Library results as the engine reads them.
#define XR_OK 0
#define XR_NOT_HANDLED 1
#define XR_NO_MEMORY 2
#define XR_DISK_FULL 3
#define XR_BAD_ARGUMENT 5
#define XR_CANCELLED 6
#define XR_NOT_IMPLEMENTED 7
#define XR_FAILED (-1)

typedef void (*XRCallback)(void);

typedef struct XRBlock {
    const uint8_t* bytes;
    uint32_t size;
} XRBlock;

typedef struct XRObjectTable {
    uint32_t blockCount;
    const XRBlock* blocks;
    uint32_t entryCount;
    const XRCallback* entries;
} XRObjectTable;

// Bytes a library allocates for the engine (encoded options); freed by the
// library's FreeFormatOptions / FreeDestinationOptions unless the library
// says the caller frees them.
typedef struct XRBytes {
    uint8_t* bytes;
    uint32_t size;
} XRBytes;

// clang-format off
// Format list: the library's formats.
#define XR_FORMAT_LIST_FIELDS(F) \
    F(FormatList, size, 0, 2) \
    F(FormatList, count, 2, 2) \
    F(FormatList, entries, 4, 4)
#define XR_FORMAT_LIST_SIZE 8

// Format entry; a shorter entry's missing fields read as 0. printerUse
// holds the XR_PRINTER_* flags of what the format does without.
#define XR_FORMAT_ENTRY_FIELDS(F) \
    F(FormatEntry, size, 0, 2) \
    F(FormatEntry, name, 2, 4) \
    F(FormatEntry, formatIndex, 6, 4) \
    F(FormatEntry, sortFlag, 10, 2) \
    F(FormatEntry, unused12, 12, 2) \
    F(FormatEntry, exportKind, 14, 2) \
    F(FormatEntry, pageExportFlags, 16, 4) \
    F(FormatEntry, printerUse, 20, 2) \
    F(FormatEntry, unused22, 22, 4) \
    F(FormatEntry, encapsulation, 26, 2)
#define XR_FORMAT_ENTRY_SIZE 28

// A record format that neither measures nor draws (values, not pages): its
// job then has no printer device (the callback record's device is 0), its
// report record no printer names or settings and no margins from the
// printer (a margin the report leaves to the printer reads as the default
// one), and its font records no realised cell height (height 0), so that
// the engine neither reaches the print system nor realises the report's
// fonts for it. Without the flag (every older library) all are filled.
#define XR_PRINTER_UNUSED 1

#define XR_DESTINATION_LIST_FIELDS(F) \
    F(DestinationList, size, 0, 2) \
    F(DestinationList, count, 2, 2) \
    F(DestinationList, entries, 4, 4)
#define XR_DESTINATION_LIST_SIZE 8

#define XR_DESTINATION_ENTRY_FIELDS(F) \
    F(DestinationEntry, size, 0, 2) \
    F(DestinationEntry, name, 2, 4) \
    F(DestinationEntry, destinationIndex, 6, 4)
#define XR_DESTINATION_ENTRY_SIZE 10

#define XR_OUTPUT_ITEM_LIST_FIELDS(F) \
    F(OutputItemList, size, 0, 2) \
    F(OutputItemList, count, 2, 2) \
    F(OutputItemList, items, 4, 4)
#define XR_OUTPUT_ITEM_LIST_SIZE 8

// One file the format produces; writtenByFormat non-zero: the library
// writes it itself.
#define XR_OUTPUT_ITEM_FIELDS(F) \
    F(OutputItem, size, 0, 2) \
    F(OutputItem, writtenByFormat, 2, 4) \
    F(OutputItem, fileName, 6, 4) \
    F(OutputItem, text1, 10, 4) \
    F(OutputItem, text2, 14, 4) \
    F(OutputItem, text3, 18, 4) \
    F(OutputItem, extension, 22, 4)
#define XR_OUTPUT_ITEM_SIZE 26

// What a destination instance offers. The five values are the library's;
// openItem to seek are entry handles (0: none). openItem 0: the
// destination takes files, not streams, named by the name array.
#define XR_DESTINATION_INFO_FIELDS(F) \
    F(DestinationInfo, size, 0, 2) \
    F(DestinationInfo, value1, 2, 4) \
    F(DestinationInfo, value2, 6, 4) \
    F(DestinationInfo, value3, 10, 4) \
    F(DestinationInfo, value4, 14, 4) \
    F(DestinationInfo, value5, 18, 4) \
    F(DestinationInfo, nameCount, 22, 2) \
    F(DestinationInfo, names, 24, 4) \
    F(DestinationInfo, openItem, 28, 4) \
    F(DestinationInfo, closeItem, 32, 4) \
    F(DestinationInfo, abortItem, 36, 4) \
    F(DestinationInfo, value6, 40, 4) \
    F(DestinationInfo, write, 44, 4) \
    F(DestinationInfo, seek, 48, 4)
#define XR_DESTINATION_INFO_SIZE 52

// Handed to ExportToDestination: the intermediate files and the job's
// entries (all 0 when no file is the engine's to hand over).
#define XR_INTERMEDIATE_FILES_FIELDS(F) \
    F(ExportIntermediateFilesRecord, size, 0, 2) \
    F(ExportIntermediateFilesRecord, fileCount, 2, 2) \
    F(ExportIntermediateFilesRecord, fileNames, 4, 4) \
    F(ExportIntermediateFilesRecord, job, 8, 4) \
    F(ExportIntermediateFilesRecord, entry0, 12, 4) \
    F(ExportIntermediateFilesRecord, entry1, 16, 4) \
    F(ExportIntermediateFilesRecord, entry2, 20, 4) \
    F(ExportIntermediateFilesRecord, entry3, 24, 4) \
    F(ExportIntermediateFilesRecord, entry4, 28, 4)
#define XR_INTERMEDIATE_FILES_SIZE 32

// Handed to InitExportDestination.
#define XR_DESTINATION_RECORD_FIELDS(F) \
    F(ExportDestinationRecord, size, 0, 2) \
    F(ExportDestinationRecord, formatIndex, 2, 4) \
    F(ExportDestinationRecord, formatInstance, 6, 4) \
    F(ExportDestinationRecord, itemCount, 10, 2) \
    F(ExportDestinationRecord, items, 12, 4) \
    F(ExportDestinationRecord, reportName, 16, 4) \
    F(ExportDestinationRecord, reportPath, 20, 4) \
    F(ExportDestinationRecord, comments, 24, 4) \
    F(ExportDestinationRecord, one, 28, 4)
#define XR_DESTINATION_RECORD_SIZE 32

// One per output item of the format, in the item list's order.
#define XR_ITEM_DESCRIPTION_FIELDS(F) \
    F(ItemDescription, size, 0, 2) \
    F(ItemDescription, writtenByFormat, 2, 4) \
    F(ItemDescription, fileName, 6, 4) \
    F(ItemDescription, text1, 10, 4) \
    F(ItemDescription, text2, 14, 4) \
    F(ItemDescription, text3, 18, 4) \
    F(ItemDescription, lastFolder, 22, 4) \
    F(ItemDescription, pattern, 26, 4) \
    F(ItemDescription, extension, 30, 4)
#define XR_ITEM_DESCRIPTION_SIZE 34

// Handed to StartJob: the job handle (first argument of every entry), the
// job's printer device (non-zero when the job holds one) and the entry
// handles of the job's services, in this order: 0 enterSectionGroup,
// 1 leaveSection, 2 evaluateSections, 3 getFormattedFieldValue,
// 4 getFieldValue, 5 formatFieldValue, 6 getPageRecord, 7 writeItem,
// 8 seekItem, 9 getGraphicImage, 10 enterSection,
// 11 getFormattedEmbeddedFieldValue, 12 getEmbeddedFieldValue,
// 13 formatEmbeddedFieldValue, 14 getGridRecord (flag 0), 15 getMapImage,
// 16 getFontColourRecord, 17 getBorderRecord, 18 getFieldFormatRecord,
// 19 getObjectFormatRecord, 20 getSectionFormatRecord, 21 exportSubreport,
// 22 getRecordPosition, 23 getGroupPath, 24 getFontColourRecordForValue,
// 25 getBorderRecordForValue, 26 getFieldFormatRecordForValue,
// 27 getObjectFormatRecordForValue, 28 getFieldTextRecord,
// 29 getTextObjectRecord, 30 getSubreportName, 31 getGridRecord (flag 1).
#define XR_CALLBACK_RECORD_FIELDS(F) \
    F(CallbackRecord, size, 0, 2) \
    F(CallbackRecord, handle, 2, 4) \
    F(CallbackRecord, device, 6, 4) \
    F(CallbackRecord, entry0, 10, 4) \
    F(CallbackRecord, entry1, 14, 4) \
    F(CallbackRecord, entry2, 18, 4) \
    F(CallbackRecord, entry3, 22, 4) \
    F(CallbackRecord, entry4, 26, 4) \
    F(CallbackRecord, entry5, 30, 4) \
    F(CallbackRecord, entry6, 34, 4) \
    F(CallbackRecord, entry7, 38, 4) \
    F(CallbackRecord, entry8, 42, 4) \
    F(CallbackRecord, entry9, 46, 4) \
    F(CallbackRecord, entry10, 50, 4) \
    F(CallbackRecord, entry11, 54, 4) \
    F(CallbackRecord, entry12, 58, 4) \
    F(CallbackRecord, entry13, 62, 4) \
    F(CallbackRecord, entry14, 66, 4) \
    F(CallbackRecord, entry15, 70, 4) \
    F(CallbackRecord, entry16, 74, 4) \
    F(CallbackRecord, entry17, 78, 4) \
    F(CallbackRecord, entry18, 82, 4) \
    F(CallbackRecord, entry19, 86, 4) \
    F(CallbackRecord, entry20, 90, 4) \
    F(CallbackRecord, entry21, 94, 4) \
    F(CallbackRecord, entry22, 98, 4) \
    F(CallbackRecord, entry23, 102, 4) \
    F(CallbackRecord, entry24, 106, 4) \
    F(CallbackRecord, entry25, 110, 4) \
    F(CallbackRecord, entry26, 114, 4) \
    F(CallbackRecord, entry27, 118, 4) \
    F(CallbackRecord, entry28, 122, 4) \
    F(CallbackRecord, entry29, 126, 4) \
    F(CallbackRecord, entry30, 130, 4) \
    F(CallbackRecord, entry31, 134, 4)
#define XR_CALLBACK_RECORD_SIZE 138
#define XR_CALLBACK_ENTRY_COUNT 32
// clang-format on

#define XR_FIELD_OFFSET_CONSTANT(record, field, offset, width) XR_##record##_##field = offset,
enum {
    XR_FORMAT_LIST_FIELDS(XR_FIELD_OFFSET_CONSTANT) XR_FORMAT_ENTRY_FIELDS(XR_FIELD_OFFSET_CONSTANT)
        XR_DESTINATION_LIST_FIELDS(XR_FIELD_OFFSET_CONSTANT) XR_DESTINATION_ENTRY_FIELDS(XR_FIELD_OFFSET_CONSTANT)
            XR_OUTPUT_ITEM_LIST_FIELDS(XR_FIELD_OFFSET_CONSTANT) XR_OUTPUT_ITEM_FIELDS(XR_FIELD_OFFSET_CONSTANT)
                XR_DESTINATION_INFO_FIELDS(XR_FIELD_OFFSET_CONSTANT)
                    XR_INTERMEDIATE_FILES_FIELDS(XR_FIELD_OFFSET_CONSTANT)
                        XR_DESTINATION_RECORD_FIELDS(XR_FIELD_OFFSET_CONSTANT)
                            XR_ITEM_DESCRIPTION_FIELDS(XR_FIELD_OFFSET_CONSTANT)
                                XR_CALLBACK_RECORD_FIELDS(XR_FIELD_OFFSET_CONSTANT) XR_FIELD_OFFSET_END = 0
};

// Destination stream entries (entries of the table that came with the
// destination information). itemIndex, length and the written count are
// 16-bit values as the record gives them.
typedef int32_t (*XRDItemFunction)(uint32_t instance, uint32_t zero);
typedef int32_t (*XRDWriteFunction)(
    uint32_t instance, uint16_t itemIndex, uint16_t length, uint16_t* written, const uint8_t* buffer);
typedef int32_t (*XRDSeekFunction)(
    uint32_t instance, uint16_t itemIndex, uint16_t origin, int32_t offset, uint32_t* position);

// The engine's intermediate-file entries: the job handle first; entries 0
// to 2 take one more argument, 3 and 4 four.
typedef int32_t (*XRFileEntry1)(uint32_t job, uint32_t a);
typedef int32_t (*XRFileEntry4)(uint32_t job, uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// The job's service entries (callback record): the job handle, then the
// service's arguments as pointer-sized words, passed on unchanged (entry
// i takes the count the service takes: 0 to 5).
typedef int32_t (*XRJobEntry0)(uint32_t job);
typedef int32_t (*XRJobEntry1)(uint32_t job, uintptr_t a);
typedef int32_t (*XRJobEntry2)(uint32_t job, uintptr_t a, uintptr_t b);
typedef int32_t (*XRJobEntry3)(uint32_t job, uintptr_t a, uintptr_t b, uintptr_t c);
typedef int32_t (*XRJobEntry4)(uint32_t job, uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d);
typedef int32_t (*XRJobEntry5)(uint32_t job, uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e);

// Format library entry points (the narrow flavour drops the final W).
typedef int32_t (*XRFInitializeFunction)(uint32_t engineVersion);
typedef int32_t (*XRFTerminateFunction)(void);
typedef uint32_t (*XRFGetVersionFunction)(void);
// The handle of the format list in the library's table.
typedef uint32_t (*XRFGetExportFormatsFunction)(const XRObjectTable** table);
typedef int32_t (*XRFInitExportFormatFunction)(uint32_t parentWindow, const XRObjectTable* reportTable,
    uint32_t reportRecord, uint32_t formatIndex, void* formatOptions, uint32_t* formatInstance,
    const XRObjectTable** itemTable, uint32_t* outputItems);
typedef int32_t (*XRFTermExportFormatFunction)(uint32_t formatInstance, uint32_t cancelled);
typedef int32_t (*XRFEncodeFormatOptionsFunction)(uint32_t formatIndex, void* options, XRBytes* encoded);
typedef int32_t (*XRFDecodeFormatOptionsFunction)(const XRBlock* encoded, void** options);
typedef int32_t (*XRFFreeFormatOptionsFunction)(uint32_t formatIndex, void* options);
typedef int32_t (*XRFStartJobFunction)(uint32_t formatInstance, const XRObjectTable* table, uint32_t callbackRecord);
typedef int32_t (*XRFEndJobFunction)(uint32_t formatInstance);
typedef int32_t (*XRFProcessRecordFunction)(uint32_t formatInstance, uint32_t a, uint32_t b);
typedef int32_t (*XRFProcessRecordExFunction)(uint32_t formatInstance, uint32_t a);
typedef uint32_t (*XRFGetPageNFunction)(uint32_t formatInstance);
typedef int32_t (*XRFPageNeededFunction)(uint32_t formatInstance, uint32_t a, uint32_t b);
typedef uint32_t (*XRFGetNPageRangesFunction)(uint32_t formatInstance);
typedef int32_t (*XRFGetNthPageRangeFunction)(uint32_t formatInstance, uint32_t n, uint32_t* first, uint32_t* last);
typedef int32_t (*XRFProcessPageFunction)(uint32_t formatInstance, uint32_t a, uint32_t b, uint32_t c);
typedef int32_t (*XRFProcessMemPageFunction)(uint32_t formatInstance, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
// Optional, between the engine and a page library built with it: the page
// `page` (`lastPage` non-zero for the report's last) as the page model of
// ExportPageModel.h, filled by the engine straight from its formatted page
// instead of written as an encapsulated page for the library to read back.
// XRFGetPageModelVersionW answers the model's version the library was built
// with (exportlibs::PageModelVersion); the engine hands models over only
// when it is its own. `model` is the engine's and lives for the call.
typedef uint32_t (*XRFGetPageModelVersionFunction)(void);
typedef int32_t (*XRFProcessPageModelFunction)(uint32_t formatInstance, uint32_t page, uint32_t lastPage,
    const void* model);
// The library's text of its last error (UTF-16 wide, UTF-8 narrow), or null.
typedef const void* (*XRFGetErrorTextFunction)(uint32_t formatInstance);
// XRFCallerFreesEncodedOptionsW: non-zero when the caller frees the encoded
// options itself (optional; 0 without it).
typedef int32_t (*XRFCallerFreesEncodedOptionsFunction)(void);
typedef int32_t (*XRFConvertFormatOptionsFunction)(void* in, void** out);
typedef int32_t (*XRSerializeOptionsFunction)(uint32_t a, uint32_t b, uint16_t c, uint32_t d, uint32_t e,
    uint32_t* ignored);

// Destination library entry points.
typedef int32_t (*XRDInitializeFunction)(uint32_t engineVersion);
typedef int32_t (*XRDTerminateFunction)(void);
typedef uint32_t (*XRDGetVersionFunction)(void);
typedef uint32_t (*XRDGetExportDestinationsFunction)(const XRObjectTable** table);
typedef int32_t (*XRDInitExportDestinationFunction)(uint32_t parentWindow, uint32_t destinationIndex,
    void* destinationOptions, const XRObjectTable* recordTable, uint32_t destinationRecord, uint32_t* instance,
    const XRObjectTable** infoTable, uint32_t* destinationInfo);
typedef int32_t (*XRDTermExportDestinationFunction)(uint32_t instance, uint32_t cancelled);
typedef int32_t (*XRDEncodeDestinationOptionsFunction)(uint32_t destinationIndex, void* options, XRBytes* encoded);
typedef int32_t (*XRDDecodeDestinationOptionsFunction)(const XRBlock* encoded, void** options);
typedef int32_t (*XRDFreeDestinationOptionsFunction)(uint32_t destinationIndex, void* options);
typedef int32_t (*XRDExportToDestinationFunction)(uint32_t instance, const XRObjectTable* table, uint32_t filesRecord);
typedef const void* (*XRDGetErrorTextFunction)(uint32_t instance);
typedef int32_t (*XRDConvertDestinationOptionsFunction)(void* in, void** out, uint32_t* ignored);

// The disk destination's (xpddisk) options as a host makes them and as
// its decoder returns them: the path of the file the first item goes to;
// further items go beside it. Encoded: u16 size, u16 1, u32 number of
// units n, then n UTF-16LE units (no zero unit).
typedef struct XRDiskOptions {
    uint16_t size;
    const char16_t* path;
} XRDiskOptions;
#define XR_DISK_OPTIONS_HEADER 8

// The PDF format's (lmxf_pdf) options as a host makes them: the pages to
// export, firstPage to lastPage (0: to the end); both 0: every page.
typedef struct XRPdfOptions {
    uint16_t size;
    uint32_t firstPage;
    uint32_t lastPage;
} XRPdfOptions;

// The separated-values format's (lmxf_csv) options as a host makes them:
// the separator and the quote (UTF-16 units; 0 takes ',' and '"'),
// whether every value is quoted (0: only a value that holds the
// separator, the quote or a line end), and whether a heading line of the
// fields' names comes first (1) or not (0). A record that ends before
// `heading` (XR_CSV_OPTIONS_OLDER_SIZE), as hosts made it before there was
// one, has no heading: what such a host reads back stays as it was. No
// options at all take the defaults, a heading among them.
typedef struct XRCsvOptions {
    uint16_t size;
    char16_t separator;
    char16_t quote;
    uint16_t quoteAll;
    uint16_t heading;
} XRCsvOptions;
#define XR_CSV_OPTIONS_OLDER_SIZE 8

// The XLSX format's (lmxf_xlsx) options as a host makes them: whether the
// sheet of the details begins with a heading row of the fields' names (1)
// or not (0). No options take the defaults, a heading among them.
typedef struct XRXlsxOptions {
    uint16_t size;
    uint16_t heading;
} XRXlsxOptions;

// Versions the engine accepts, in the low 16 bits of GetVersion.
#define XRF_VERSIONS {0x0100u, 0x0452u, 0x0500u, 0x0800u, 0x0801u, 0x0806u}
#define XRD_VERSIONS {0x0100u, 0x0500u}

// Calling order of one export: Initialize (once per library and process),
// GetVersion, GetExportFormats / GetExportDestinations, InitExportFormat,
// InitExportDestination, per output item openItem (or the file made),
// StartJob, the job's pulls and writes, EndJob, closeItem of each item,
// ExportToDestination, then TermExportDestination and TermExportFormat.
// After a failed or cancelled job: TermExportDestination (cancelled 1),
// abortItem of each stream item still open, TermExportFormat (cancelled
// 1). Terminate runs when the library is unloaded.

#ifdef __cplusplus
}
#endif

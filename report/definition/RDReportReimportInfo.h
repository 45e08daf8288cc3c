#pragma once
// Where a subreport was imported from and how fresh that source was, so that
// the subreport can be imported again when its source changes: a report
// file path, or a report server object ("lxcuid:///..." by cluster unique
// id, "lxruid:///..." by repository unique id).
//
// Record 322 (version 0x700, 2-byte length): the source, the source stamp
// date and time, the manual flag (packed word), the file date and time.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSRecordArchive;
class RDReportDocument;
struct SYSTEMTIME;

class RDReportReimportInfo : public CSObject {
    DECLARE_DYNAMIC(RDReportReimportInfo)
public:
    static constexpr uint16_t RecordTag = 322;
    static constexpr uint16_t RecordVersion = 0x700;
    // Mode of needsReimport that asks only whether the source file exists.
    static constexpr int32_t ModeIfSourceExists = 1;
    static constexpr uint32_t DialogCaptionId = 57344;
    // "The report %1s could not be found.  Would you like to search for it?"
    static constexpr uint32_t MissingReportTextId = 17295;
    // The report file filter of the file dialog.
    static constexpr uint32_t ReportFileFilterId = 24383;

    // No source, no file time, the stamp of now (engine clock) and manual
    // unless the designer re-imports subreports when a report is opened.
    RDReportReimportInfo();
    explicit RDReportReimportInfo(const CString& source);
    RDReportReimportInfo(const RDReportReimportInfo& other);
    RDReportReimportInfo& operator=(const RDReportReimportInfo& other);

    uint32_t getManual() const { return m_manual; }
    void setManual(uint32_t manual) { m_manual = manual; }
    const CString& getSource() const { return m_source; }
    void setSource(const CString& source) { m_source = source; }
    uint32_t getSourceStampDate() const { return m_sourceStampDate; }
    uint32_t getSourceStampTime() const { return m_sourceStampTime; }
    uint32_t getFileDate() const { return m_fileDate; }
    uint32_t getFileTime() const { return m_fileTime; }

    // Record 322; stops at the first failure.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Finds record 322 (stop tag 101) and reads it; 14565 when there is
    // none. The fields change only when the whole record was read.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive);

    bool hasSource() const { return !m_source.IsEmpty(); }
    // The source names a server object; the scheme is matched without case.
    bool isServerObject() const;

    // The document's stamp becomes the source stamp.
    void setSourceStamp(RDReportDocument* document);
    bool isSourceStampDifferent(uint32_t date, uint32_t time) const;
    // The last-write time of the file at `path` in local time becomes the
    // file time; 0 and 0 when the file cannot be found.
    void setFileTime(const CString& path);
    // `dateTime` as a day number and seconds differs from the file time.
    bool isFileTimeDifferent(const SYSTEMTIME& dateTime) const;

    // Opens the source into `document` through the document's own open
    // operation; its answer.
    bool loadSource(RDReportDocument* document) const;
    // Whether the subreport should be imported again now; `mode` 1 asks only
    // whether the source file exists, any other also compares its time.
    bool needsReimport(int32_t mode) const;

    // The host's report file dialog; true with the chosen path, false when
    // the user cancels or chooses nothing.
    static bool browseForReport(CString& path);
    // Asks whether to search for the missing report `path` and, unless the
    // user says No, lets them choose one. False with `chosen` empty when
    // nothing was chosen.
    static bool askForMissingReport(CString& chosen, const CString& path);

private:
    uint32_t m_manual;
    CString m_source;
    uint32_t m_sourceStampDate;
    uint32_t m_sourceStampTime;
    uint32_t m_fileDate = 0;
    uint32_t m_fileTime = 0;
};

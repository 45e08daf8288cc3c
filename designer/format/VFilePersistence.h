#pragma once
// A report file as a persistence object: its path names it. The file is
// outside input (a link or a bookmark may name it): it is read only when it
// is a regular file no larger than MaxReportFileSize, opened without
// waiting, and read through the bounds-checked compound-file reader.
// Saving goes through the document's own save, which writes beside the
// file and renames over it once the new one is whole, with the old file's
// permission bits: the old file is never truncated or deleted first.
#include "designer/format/VPersistence.h"

class VFilePersistence : public VPersistence {
public:
    // Report files larger than this are refused unread.
    static constexpr int64_t MaxReportFileSize = int64_t{1} << 30;
    // The change the document is told of after a save that took its path.
    static constexpr int32_t SavedUnderNewPathHint = 1053;

    explicit VFilePersistence(const CString& path) : m_path(path) {}

    // The document made by the report template and opened from the file;
    // its path becomes the file's.
    std::unique_ptr<RDReportDocument> createDocument() override;
    // Under the wait cursor, the file loaded into a new sub-document of
    // `parent` that records the file, its last write time and the imported
    // document's stamp for a later re-import; none (and `parent`'s list as
    // it was) when it cannot be read.
    RDReportDocument* openAsSubDocument(RDReportDocument& parent) override;
    // Writes `document` to the path through its save. With `adoptPath` the
    // document takes the path (and the recent-files flag) and hears change
    // 1053 after the save; without it a copy is written and the document
    // keeps its own file. The file at the path stays as it was when the
    // save fails, whether or not `keepBackup` asks for it; a new file that
    // failed leaves nothing behind.
    [[nodiscard]] bool saveDocument(RDReportDocument& document, bool keepBackup, bool adoptPath) override;
    void getPath(CString& path) const override { path = m_path; }
    void getLocationText(CString& text) const override { text = m_path; }
    void setPath(const CString& path) override { m_path = path; }

private:
    CString m_path;
};

// Opens the report file at `path` for reading, for a load that reads it
// through `readablePath` (a name of the very file opened, whatever is put
// at `path` meanwhile): 0 with the descriptor (which the caller closes), or
// 14531 (file not found) for a path that holds no regular file or none
// within MaxReportFileSize. The open never waits on a FIFO or a device.
[[nodiscard]] uint32_t OpenReportFileForReading(const CString& path, int& descriptor, CString& readablePath);

// Asks the user for a report file through the host's file dialog ("Lumora
// Reports|*.rpt|All Files|*.*||", extension "rpt", a folder that exists):
// a persistence object of kind "rpt" for the chosen file, which the caller
// owns; none when the user cancels.
std::unique_ptr<VFilePersistence> BrowseForReportFile();

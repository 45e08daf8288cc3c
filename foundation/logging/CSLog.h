#pragma once
// A log of traced events, written one line at a time to a text file and/or
// the debugger output. The formats come from the derived log; with empty
// formats nothing is written.
//
// Files live in a private per-user folder, $XDG_STATE_HOME/lumora/logs
// (~/.local/state/lumora/logs without it), made with mode 0700 when first
// written; files are opened without following links. The debugger output is
// standard error, and only while the environment variable
// LUMORA_DEBUG_OUTPUT is set; otherwise debugger lines go nowhere.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// Writes the line to the debugger output (standard error while
// LUMORA_DEBUG_OUTPUT is set; nowhere otherwise).
void WriteDebugOutput(const CString& line);

// The outcome of a file append: the failed operation ("open", "write",
// "close", "MakeMBCS" or "Incorrect parameters") and its errno; an empty
// operation with errno 0 is success.
struct CSLogWriteError {
    uint32_t errnoValue = 0;
    CString operation;
};

class CSLog : public CSObject {
    DECLARE_DYNAMIC(CSLog)
public:
    static constexpr uint32_t DestinationFile = 1;
    static constexpr uint32_t DestinationDebugger = 2;
    static constexpr uint32_t PositionStartTime = 1;
    static constexpr uint32_t PositionElapsedTime = 2;

    // The log is off (no destinations); its file goes to the default folder.
    CSLog(const char16_t* name, const char16_t* subName, uint32_t position);

    // ORs `bits` into the destinations; returns `bits`.
    virtual uint32_t addDestinations(uint32_t bits);
    // As folder: the file path is rebuilt from the folder by the file-name
    // rule. Otherwise the path is taken, ending in "_<sub-name>.log" (a
    // trailing ".log" replaced) or, without a sub-name, in ".log". Either
    // way the header is written again before the next line.
    virtual void setFile(const CString& path, BOOL asFolder);
    virtual CString getHeaderLine() const;
    virtual CString getFileLineFormat() const;
    virtual CString getDebugLineFormat() const;

    // Reads "Destinations", "Position" (non-zero only) and "LogErrorsOnly"
    // from HKLM `keyPath`\<name>.<sub-name>; what is missing stays as it was.
    void readSettings(const CString& keyPath);
    // Writes one event to each destination; nothing while there is none.
    void writeLine(uint32_t threadId, const CString& event, const CString& data, const CString& value);
    // Appends `text`, in the ANSI code page, to the file at `path` with
    // retries; false with `error` naming the failed step.
    static bool appendToFile(const CString& path, const CString& text, CSLogWriteError& error);

    // $XDG_STATE_HOME/lumora/logs, or ~/.local/state/lumora/logs.
    static CString getDefaultFolder();

    uint32_t getDestinations() const { return m_destinations; }
    uint32_t getPosition() const { return m_position; }
    bool isErrorsOnly() const { return m_errorsOnly != 0; }
    const CString& getFilePath() const { return m_filePath; }

protected:
    void writeFileLine(const CString& line);
    CString buildFilePath(const CString& folder) const;

    CString m_name;
    CString m_subName;
    uint32_t m_fileReady = 0;
    uint32_t m_destinations = 0;
    uint32_t m_position;
    uint16_t m_errorsOnly = 0;
    CString m_filePath;
};

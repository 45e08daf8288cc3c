/*
 * Declares exception classes that a handler tells apart by type, some of which also carry a cause,
 * file name or status. Throwing code can use the AfxThrow functions at the end, which build the
 * object and throw it. Because CObject deletes its copy constructor, CException supplies one, and
 * the derived classes with fields copy those themselves.
 */
#pragma once
// The framework's exceptions. They are thrown by value and caught by
// reference (`catch (const CException&)`); the run-time class tells them apart.
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    // Throwing a named object or catching by value needs a copy, which CObject forbids. The base
    // is therefore default-constructed; nothing is lost, since CObject has no data members.
    CException(const CException&) : CObject() {}
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
};

class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    // OsErrorToException does not yield removeCurrentDir, directoryFull, lockViolation or
    // endOfFile; those causes have to be given directly by the thrower.
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    explicit CFileException(int cause = none, LONG osError = -1, CString fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}
    // Lists the fields by hand, so a field added to the class must be added here too, or copies
    // will not carry its value.
    CFileException(const CFileException& other)
        : CException(), m_cause(other.m_cause), m_lOsError(other.m_lOsError), m_strFileName(other.m_strFileName) {}

    // The cause that an operating-system error number (errno) stands for.
    static int OsErrorToException(int error);

    // One of the enumerators above; the type is a plain int, so nothing enforces the range.
    int m_cause;
    // The operating-system error number, or -1 when the thrower gave none.
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    // These numbers overlap those of CFileException with other meanings: 3 is endOfFile here but
    // badPath there. Establish the class before reading m_cause.
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit CArchiveException(int cause = none, CString fileName = CString())
        : m_cause(cause), m_strFileName(std::move(fileName)) {}
    CArchiveException(const CArchiveException& other)
        : CException(), m_cause(other.m_cause), m_strFileName(other.m_strFileName) {}

    int m_cause;
    CString m_strFileName;
};

class COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(HRESULT status = 0) : m_sc(status) {}
    COleException(const COleException& other) : CException(), m_sc(other.m_sc) {}

    HRESULT m_sc;
};


// Because these functions are marked as not returning, a caller needs no return statement after
// the call.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const CString& fileName = CString());
[[noreturn]] void AfxThrowArchiveException(int cause, const CString& fileName = CString());
[[noreturn]] void AfxThrowOleException(HRESULT status);

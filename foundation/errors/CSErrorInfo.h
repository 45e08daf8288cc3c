#pragma once
// Error records: the details of a failure, chained from the latest failure
// down to its root cause, held through counted references.
//
// A chain keeps at most getMaxChainLength() records. A record made on top
// of a full chain drops the oldest ones (the root cause first), so the
// latest failure and the causes nearest to it are always kept. The cut
// changes the shared records below the new one: every chain that runs
// through them is shortened with it, which is why a chain is extended only
// by the thread that holds it.
#include "platform/mfc/core/CException.h"
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

#include <atomic>

class CSErrorInfoRef;

class CSErrorInfo : public CObject {
    DECLARE_DYNAMIC(CSErrorInfo)
public:
    // The chain length kept when no host sets another.
    static constexpr uint32_t DefaultMaxChainLength = 1024;
    // The fewest records a chain may be limited to: a failure and its cause.
    static constexpr uint32_t MinChainLength = 2;

    // Takes its own reference to `cause`; past the chain length in force the
    // oldest records of the chain are released.
    CSErrorInfo(uint32_t code, CSErrorInfo* cause, const CString& message);
    // Releases the cause and, without recursion, every record only it held.
    ~CSErrorInfo() override;

    // The chain length in force for the whole process.
    static uint32_t getMaxChainLength();
    // Sets it (raised to MinChainLength when below) and returns the previous
    // one; chains made earlier are cut when they are next extended.
    static uint32_t setMaxChainLength(uint32_t length);

    uint32_t getCode() const { return m_code; }
    CSErrorInfo* getCause() const { return m_cause; }
    const CString& getDetail() const { return m_message; }
    // True when this record or one of its causes has the code.
    bool hasCode(uint32_t code) const;
    // The text shown for this record: the code's string with the detail as
    // %1s, and a "Details:" line when the string does not hold the detail.
    // Records that keep typed message arguments format their own.
    virtual CString getMessage() const;

    void addRef();
    // Drops one reference; deletes the record at zero.
    void release();
    uint16_t getRefCount() const { return m_refs.load(); }

private:
    // Drops one reference to each record from `record` down while that was
    // the last one, deleting them in a loop rather than by recursion.
    static void releaseChain(CSErrorInfo* record);
    // Keeps the first `length` records of the chain from this one.
    void cutChain(uint32_t length);

protected:
    uint32_t m_code;
    CSErrorInfo* m_cause;
    CString m_message;
    // The records from this one to the root cause. Never less than the
    // true count: a cut made through another chain may leave it larger.
    uint32_t m_chainLength = 1;
    // Counted atomically: static records are shared by every thread.
    std::atomic<uint16_t> m_refs{0};
};

// A record for an OLE status: code 14667, no cause, "OLE Error 0x%08X".
class CSOleErrorInfo : public CSErrorInfo {
    DECLARE_DYNAMIC(CSOleErrorInfo)
public:
    explicit CSOleErrorInfo(HRESULT status);
    HRESULT getOleStatus() const { return m_status; }

private:
    HRESULT m_status;
};

// A process-wide record that is never deleted, whatever its count.
class CSStaticErrorInfo : public CSErrorInfo {
    DECLARE_DYNAMIC(CSStaticErrorInfo)
public:
    explicit CSStaticErrorInfo(uint32_t code);
};

class CSErrorInfoRef {
public:
    CSErrorInfoRef() = default;
    explicit CSErrorInfoRef(CSErrorInfo* record);
    CSErrorInfoRef(const CSErrorInfoRef& other);
    CSErrorInfoRef& operator=(const CSErrorInfoRef& other);
    CSErrorInfoRef& operator=(CSErrorInfo* record);
    ~CSErrorInfoRef();

    CSErrorInfo* get() const { return m_record; }
    CSErrorInfo* operator->() const { return m_record; }
    explicit operator bool() const { return m_record != nullptr; }
    bool isEmpty() const { return m_record == nullptr; }
    // The head's code, 0 for an empty reference.
    uint32_t getCode() const { return m_record ? m_record->getCode() : 0; }

private:
    CSErrorInfo* m_record = nullptr;
};

// The framework exception that carries a chain across framework code.
class CSReturnException : public CException {
    DECLARE_DYNAMIC(CSReturnException)
public:
    explicit CSReturnException(const CSErrorInfoRef& chain) : m_chain(chain) {}
    CSReturnException(const CSReturnException& other) : CException(other), m_chain(other.m_chain) {}

    CSErrorInfoRef m_chain;
};

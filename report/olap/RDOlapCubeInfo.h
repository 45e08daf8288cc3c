#pragma once
// Everything the report knows about one OLAP cube: where it is, how it is
// reached, and, once connected, the open connection and the cube interface
// that OLAP grids and charts on that cube share. The report definition's
// RDOLAPCubeManager keeps one information per cube; holders count their
// uses.
//
// Texts are BSTRs, null when absent. The connection string is held in the
// scrambler's text form (beginning with "z"); its plain form is a provider
// part, ";", key-and-value items separated by ";" and an optional "#" and
// cube path. Neither the held nor any stored form carries credentials: the
// user name and password live only in this object's memory and go only to
// the server they were entered for.
//
// Record 106 (version 0x700, 2-byte length): serverType, extraText,
// driverName, serverName, databaseName, an empty user name, the connection
// string without credentials and, when there is one, the connection's state
// text. The clipboard form is the seven texts as optional texts of the plain
// archive; the legacy form (version 0x500) the owner reference and the seven
// texts.
#include "foundation/object/CSObject.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>

class CSArchive;
class CSRecordArchive;
class RDOLAPCubeManager;

class RDOlapCubeInfo : public CSObject {
    DECLARE_SERIAL(RDOlapCubeInfo)
public:
    static constexpr uint16_t RecordTag = 106;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t LegacyVersion = 0x500;
    static constexpr size_t TextCount = 7;
    // The texts in the order init takes them (and the record stores them).
    enum TextIndex : size_t {
        ServerType,
        ExtraText,
        DriverName,
        ServerName,
        DatabaseName,
        ConnectionString,
        UserName,
    };
    // The forms of a connection string: 0 the scrambler's, 1 the enciphered
    // form of version-10 report files.
    static constexpr uint32_t ScrambledForm = 0;
    static constexpr uint32_t EncipheredForm = 1;

    // The text copies are made through `copy` (a test's counting or failing
    // copy); it answers null when the copy cannot be made.
    using TextCopy = BSTR (*)(const OLECHAR* text);

    RDOlapCubeInfo();
    explicit RDOlapCubeInfo(RDOLAPCubeManager* owner, TextCopy copy = &SysAllocString);
    ~RDOlapCubeInfo() override;
    RDOlapCubeInfo(const RDOlapCubeInfo&) = delete;
    RDOlapCubeInfo& operator=(const RDOlapCubeInfo&) = delete;

    // Empties everything, then takes the two interfaces and copies of the
    // texts (texts[ServerType] first; null leaves a text absent). The copies
    // are made with the connection string last; false when any could not be
    // made (the others are made all the same).
    bool init(IUnknown* connection, IUnknown* cube, const std::array<const OLECHAR*, TextCount>& texts);
    bool copyFrom(const RDOlapCubeInfo& other);
    // Releases connection, cube and logon agent and frees every text.
    void reset();
    void setConnection(IUnknown* connection);
    void setCube(IUnknown* cube);
    void setLogonAgent(IUnknown* agent);
    // The cube with a reference added when there is one; `cube` untouched
    // otherwise.
    void getCube(IUnknown** cube) const;

    // Connects unless connected, handing the connection out with a
    // reference. 0 with no connection handed out when the user cancels the
    // connection dialog or a host refuses the server; callers test the
    // interface. 31794 when connecting fails, 31880 for a cube file outside
    // the report's data folders.
    [[nodiscard]] uint32_t connect(IUnknown** connection, IUnknown* dispatch = nullptr);
    // Builds a query view over the held connection, or over a temporary one
    // opened with the remembered credentials. 14597 when the user or host
    // declines.
    [[nodiscard]] virtual uint32_t testConnection();

    bool isEquivalentTo(const RDOlapCubeInfo& other) const;
    bool matches(IUnknown* connection, const std::array<const OLECHAR*, TextCount>& texts) const;

    bool isOleDbForOlap() const;
    bool isOleDbForOlap8() const;
    bool isEssbaseServer() const;
    bool isEssbaseServerLong() const;
    bool isSapConnection() const;
    // True when a connection is held that does not keep passwords.
    bool mustRemovePassword() const;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive);
    // Record 106; `savedByVersion10` tells the report's file version.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, bool savedByVersion10);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] virtual uint32_t writeLayout(CSArchive& archive);
    [[nodiscard]] virtual uint32_t readLayout(CSArchive& archive);

    // The user name and password entered for the server the connection
    // string names now; never stored.
    bool setCredentials(const CString& user, const CString& password);
    // The object came from a report file or the clipboard: what it names is
    // reached only under the report's rules.
    void setNamedByReport(bool named) { m_namedByReport = named; }
    bool isNamedByReport() const { return m_namedByReport; }

    void addUse() { ++m_useCount; }
    // Never below 0.
    void releaseUse()
    {
        if (m_useCount > 0)
            --m_useCount;
    }
    int32_t getUseCount() const { return m_useCount; }
    void setUseCount(int32_t count) { m_useCount = count; }

    RDOLAPCubeManager* getOwner() const { return m_owner; }
    // For informations a legacy list made without their manager.
    void setOwner(RDOLAPCubeManager* owner) { m_owner = owner; }
    IUnknown* getConnection() const { return m_connection.get(); }
    // The text `index`; null when absent.
    BSTR getText(size_t index) const { return index < TextCount ? m_texts[index] : nullptr; }
    BSTR getConnectionState() const { return m_connectionState; }
    // The plain connection string (empty when there is none or it does not
    // read).
    CString getPlainConnectionString() const;
    // Replaces the connection string by the protected form of `plain`
    // (without its credentials).
    [[nodiscard]] uint32_t setPlainConnectionString(const CString& plain);

    // The plain text of a protected string and back; the protected form
    // never holds credentials.
    [[nodiscard]] static uint32_t decodeConnectionString(const CString& text, uint32_t form, CString& plain);
    [[nodiscard]] static uint32_t encodeConnectionString(const CString& plain, CString& text);
    // "AlwaysAttemptOlapLogon" of the current user: false only for "no" in
    // any case.
    static bool alwaysAttemptOlapLogon();

private:
    bool replaceText(size_t index, const OLECHAR* text);
    void freeTexts();
    // The plain text to open: the files it names resolved for the report and
    // a server it names confirmed. 0 with `allowed` false when refused.
    [[nodiscard]] uint32_t reachablePlain(const CString& plain, CString& reachable, bool& allowed) const;
    [[nodiscard]] uint32_t openConnection(const CString& plain, IUnknown* dispatch, ComPtr<IUnknown>& connection,
        bool& opened);
    [[nodiscard]] uint32_t stripPasswordProperty();
    [[nodiscard]] uint32_t convertLoadedConnectionString(bool savedByVersion10);

    RDOLAPCubeManager* m_owner = nullptr;
    TextCopy m_copy = &SysAllocString;
    std::array<BSTR, TextCount> m_texts{};
    BSTR m_password = nullptr;
    int32_t m_useCount = 0;
    ComPtr<IUnknown> m_connection;
    ComPtr<IUnknown> m_cube;
    ComPtr<IUnknown> m_logonAgent;
    BSTR m_connectionState = nullptr;
    // The server the user name and password were entered for.
    CString m_credentialServer;
    bool m_namedByReport = false;
};

#pragma once
// The logon dialog belongs to the host's user interface; the logon asks for
// it here. Without an installed host the headless one answers: it cancels,
// unless the host program supplied credentials, which it then writes into
// the connection once and answers OK.
#include "platform/mfc/core/CString.h"

#include <optional>
#include <vector>

class DBDatabaseConnection;

// The answers of the logon dialog.
constexpr int DBLogonOk = 1;
constexpr int DBLogonCancel = 2;
constexpr int DBLogonThirdAnswer = 3;

class IDBLogonHost {
public:
    virtual ~IDBLogonHost() = default;
    // Lets the user fill the logon properties of `connection`, starting in
    // `folder`. The answer is DBLogonOk, DBLogonCancel or DBLogonThirdAnswer,
    // or the failing result of a dialog that could not log on (the
    // credentials it had were refused), which the logon returns as its
    // status with the current error the dialog left; `chosenFile` is the
    // database file the user chose, if any.
    virtual int runLogonDialog(DBDatabaseConnection& connection, const CString& folder, CString& chosenFile) = 0;
};

class HeadlessLogonHost : public IDBLogonHost {
public:
    int runLogonDialog(DBDatabaseConnection& connection, const CString& folder, CString& chosenFile) override;

    // The user and password the next request answers with; used once.
    void supplyCredentials(const CString& user, const CString& password);
    void clear();
    // The server texts of the connections asked for, in order (never a
    // secret).
    const std::vector<CString>& asked() const { return m_asked; }

private:
    struct Credentials {
        CString user;
        CString password;
    };
    std::optional<Credentials> m_credentials;
    std::vector<CString> m_asked;
};

// Installs the host's dialog (null restores the headless one) and returns
// the previous host; it must stay alive while installed.
IDBLogonHost* SetLogonHost(IDBLogonHost* host);
IDBLogonHost& GetLogonHost();
HeadlessLogonHost& GetHeadlessLogonHost();

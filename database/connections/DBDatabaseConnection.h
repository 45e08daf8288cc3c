#pragma once
// The report's handle on one connection of the query engine: its logon
// properties, its logon and log-off, its capabilities and the tables it
// adds. It holds one counted reference to the engine connection and stores
// nothing of its own: the connection's properties live in the engine.
#include "engines/queryengine/IQEConnection.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

struct IQECollection;
struct IQEQueryFile;
class DBDataInterface;
class DBDatabaseTable;
class DBServerFunctionCategoryList;
class DBTableProperties;
class PromptParameterValueList;

class DBDatabaseConnection : public CSObject {
    DECLARE_DYNAMIC(DBDatabaseConnection)
public:
    explicit DBDatabaseConnection(DBDataInterface* owner = nullptr);
    // Takes a reference to `connection` (null: none).
    DBDatabaseConnection(DBDataInterface* owner, IQEConnection* connection);
    DBDatabaseConnection(const DBDatabaseConnection& other);
    DBDatabaseConnection& operator=(const DBDatabaseConnection& other);
    ~DBDatabaseConnection() override;

    // Replaces the held connection and the owner.
    void assign(IQEConnection* connection, DBDataInterface* owner);
    // The engine connection with a reference added for the caller.
    IQEConnection* getHeldInterface() const { return m_connection.handOut(); }
    IQEConnection* get() const { return m_connection.get(); }
    DBDataInterface* getOwner() const { return m_owner; }
    bool hasConnection() const { return static_cast<bool>(m_connection); }
    // Equal when both hold the same engine object (two empty holders too).
    BOOL isEqual(const CSObject* other) const override;
    bool isSame(const DBDatabaseConnection& other) const;

    // Texts of the engine connection; empty when the engine fails.
    CString getDLLName() const;
    CString getServerTypeText() const;
    CString getServerText() const;
    CString getDescriptionText() const;

    [[nodiscard]] uint32_t putStringValue(const CString& text);
    // Result ignored, as a driver that cannot be changed keeps the old one.
    void convertDriver(const CString& dllName);
    // The owner's report path as the engine's report location, when there is
    // one; always 0.
    uint32_t setReportLocation(DBDataInterface* owner);

    // The connection's property bag: its logon properties as the engine
    // holds them; an engine failure is a status with the engine's text.
    [[nodiscard]] uint32_t getPropertyBag(ComPtr<IQECollection>& properties) const;
    // The count without the hidden properties.
    [[nodiscard]] uint32_t getVisiblePropertyCount(int32_t& count) const;
    // The property at a visible index (hidden ones skipped): its name and
    // value; a value that cannot be read is no failure for a secret
    // property, whose attributes are then given.
    [[nodiscard]] uint32_t getPropertyAt(int32_t visibleIndex, CString& name, VARIANT& value, int32_t& attributes) const;
    [[nodiscard]] uint32_t getPropertyValue(const CString& name, VARIANT& value) const;
    // The value as text or integer; on any failure the output stays as it
    // was and false is returned. Both clear the current error.
    bool getStringProperty(const CString& name, CString& text) const;
    bool getIntProperty(const CString& name, int32_t& number) const;
    // Creates the property when it is missing. A name or text value that is
    // not public (QEConnectionKeys.h) is always given the secret attribute.
    [[nodiscard]] uint32_t setProperty(const CString& name, const VARIANT& value, int32_t attributes);
    [[nodiscard]] uint32_t setStringProperty(const CString& name, const CString& text, int32_t attributes);

    // Capabilities, from the connection or from `engineObject` when given;
    // the value is coerced to `wanted`.
    [[nodiscard]] uint32_t getCapability(const CString& name, VARIANT& value, VARTYPE wanted,
        IUnknown* engineObject = nullptr) const;
    CString getQuotePrefix() const;
    // Whether the boolean capability `name` is true; any failure is false
    // and cleared.
    bool hasBooleanCapability(const char16_t* name) const;
    bool supportsExpressions() const;
    bool canHandleParameterizedCommand() const;
    // The engine's SQL query information is (1, 2).
    bool isSqlQueryConnection() const;

    // The fixed property names of server, database and user.
    void getServerDatabaseUser(CString& server, CString& database, CString& user) const;
    void getUserName(CString& user) const;
    [[nodiscard]] uint32_t setLogonInfo(const CString& server, const CString& database, const CString& user,
        const CString& password, bool writeEmptyPassword);
    [[nodiscard]] uint32_t setServerType(const CString& text);
    [[nodiscard]] uint32_t setConnectionString(const CString& text);
    void getSessionUserID(CString& text) const;
    [[nodiscard]] uint32_t setSessionInfo(const CString& user, const CString& password);

    // State: connected (or enough for a partial open when `partialEnough`).
    bool isConnected(bool partialEnough) const;
    bool isDisconnected() const;
    bool isSameConnection(const DBDatabaseConnection& other, int32_t flag) const;
    // The engine's shared connection for this one; 31827 when it cannot be
    // had. The result has this owner.
    [[nodiscard]] uint32_t findMatchingConnection(DBDatabaseConnection& match, int32_t matchLogOnInfo) const;
    [[nodiscard]] uint32_t getSubConnections(ComPtr<IQECollection>& connections) const;
    [[nodiscard]] uint32_t getSubConnectionCount(int16_t& count) const;
    // This connection when it is not connected, else its first sub-connection
    // that is not; false when all are.
    bool firstUnconnected(bool partialEnough, DBDatabaseConnection& unconnected) const;

    // Connects and takes over the engine's matching connection; the raw
    // engine result.
    HRESULT connect(int32_t mode);
    // Logs on: see the logon algorithm in the source. `logonMode` 0 never
    // asks the user, 1 asks when a logon is needed, 2 always asks.
    [[nodiscard]] uint32_t logOn(bool partialEnough, DBDataInterface* owner, int32_t logonMode,
        bool tolerateLogonRequired, uint16_t& prompted, bool force);
    // logOn, then registration with the open-connection registry.
    [[nodiscard]] uint32_t open(bool partialEnough, DBDataInterface* owner, int32_t logonMode, bool registerIt,
        bool tolerateLogonRequired, uint16_t& prompted, bool force);
    [[nodiscard]] uint32_t openNoPromptFlag(bool partialEnough, DBDataInterface* owner, int32_t logonMode,
        bool registerIt, bool tolerateLogonRequired);
    // Opens without asking the user; logs off again when `logOffAfter`.
    [[nodiscard]] uint32_t testConnectivity(DBDataInterface* owner, bool logOffAfter);
    // Disconnects; with `all`, clears the secret values of the connection and
    // its sub-connections.
    [[nodiscard]] uint32_t logOff(bool all);
    // Empties every secret value unless it is marked to be kept, and every
    // value whose name is not public whatever its attributes say; failures
    // on single properties are passed over.
    void clearSecretValues();

    // The open-connection registry.
    [[nodiscard]] uint32_t registerOpenConnection() const;
    void markBusy(bool busy) const;
    void touch() const;
    bool isIdleFor(uint32_t minutes) const;

    // Tables and commands.
    [[nodiscard]] uint32_t getTable(const CString& name, DBDatabaseTable& table) const;
    [[nodiscard]] uint32_t getServerFunctionCategories(DBServerFunctionCategoryList& list) const;
    [[nodiscard]] uint32_t addDataObjectTable(const DBTableProperties& source, ComPtr<IQETable>* table);
    [[nodiscard]] uint32_t addCommandTable(const DBTableProperties& command, bool storeText, ComPtr<IQETable>& table);
    // `described`: the user's descriptions of the command's parameters
    // (prompting text, value type, default), taken over by name.
    [[nodiscard]] uint32_t addCommand(const DBTableProperties& command, ComPtr<IQETable>& table,
        const PromptParameterValueList* described = nullptr);
    // The stored query object of a query-file connection; left as it was
    // when none can be rebuilt.
    [[nodiscard]] uint32_t getQueryObject(ComPtr<IQEQueryFile>& queryObject) const;

private:
    int32_t getState() const;

    ComPtr<IQEConnection> m_connection;
    DBDataInterface* m_owner;
};

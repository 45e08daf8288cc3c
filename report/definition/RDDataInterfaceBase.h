#pragma once
// The report definition's data interface as the report structure sees it:
// the one link of a main report or subreport to the query engine. The
// database layer implements it and installs its maker at start-up; until
// then definitions are made without one.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class CSRecordArchive;
class RDFieldDefinitionInterface;
class RDReportDefinition;
class TLVDescriptor;
struct IStorage;

class RDDataInterfaceBase : public CSObject {
    DECLARE_DYNAMIC(RDDataInterfaceBase)
public:
    // Makes the data interface of `definition`: 0 and the object, or a
    // failure and none.
    using Maker = uint32_t (*)(RDReportDefinition* definition, RDDataInterfaceBase*& made);
    // Installs `maker` (none: nothing installed) and returns the previous.
    static Maker setMaker(Maker maker);
    // 0 and none when no maker is installed; else the maker's answer.
    [[nodiscard]] static uint32_t create(RDReportDefinition* definition, RDDataInterfaceBase*& made);

    // The report's file got a new path (empty: none); connections receive
    // its folder as the report's location.
    virtual void setReportFolder(const CString& path) = 0;
    // While the query engine's work is being waited for, the document and
    // its tables must stay as they are; what would change them is refused
    // with this status.
    static constexpr uint32_t BusyStatus = 31868;
    virtual bool isBusy() const = 0;
    // Writes the report's database side: the engine's session into
    // `storage` and the database record into `archive`. The session is
    // finished by releaseSessionWriter once the record is written.
    [[nodiscard]] virtual uint32_t storeDatabase(CSRecordArchive& archive, IStorage* storage) = 0;
    [[nodiscard]] virtual uint32_t releaseSessionWriter() = 0;
    // Reads what storeDatabase wrote.
    [[nodiscard]] virtual uint32_t loadDatabase(CSRecordArchive& archive, IStorage* storage) = 0;
    // The version of the program that wrote an older report's database
    // definition: major, minor and a third byte.
    struct WriterVersion {
        uint16_t major = 5;
        uint16_t minor = 0;
        uint8_t third = 0;
    };
    // Reads an older report's database definition, kept beside its legacy
    // archive in the storage, and gives the version that wrote it; 14596
    // where the database layer does not read older reports.
    [[nodiscard]] virtual uint32_t loadLegacyDatabase(IStorage* storage, WriterVersion& version);
    // Reads the database definition of a 4.x report from the items of its
    // database item; 14596 where the database layer does not read them.
    [[nodiscard]] virtual uint32_t loadLegacyDatabaseItems(TLVDescriptor& items);
    // The database side's step once the report's file is open.
    [[nodiscard]] virtual uint32_t afterReportOpened() = 0;
    // Once the report's fields are read: binds the remembered parameter
    // values to their parameter fields and names the groups of them that
    // were saved without a name.
    [[nodiscard]] virtual uint32_t nameUnnamedGroups() = 0;
    // The step after the report's database is opened: the remembered
    // parameter values are bound to the parameter fields as they are now.
    [[nodiscard]] virtual uint32_t afterDatabaseOpen() = 0;
    // Forgets the parameter values remembered for the report's command and
    // stored-procedure tables (saved data discarded).
    virtual void removeAllPromptingVarGroups() = 0;

    // ---- verification against the database ----
    // What the report's database verification tells: whether it changed the
    // report, and whether the stored procedures' parameters changed.
    struct VerifyAnswers {
        uint16_t changed = 0;
        uint16_t proceduresChanged = 0;
        // A table or fields went: data saved with the report no longer fits
        // it.
        uint16_t dropSavedData = 0;
    };
    virtual int32_t getNumberOfTables() const { return 0; }
    // The connections are logged off, so that the next open connects anew.
    [[nodiscard]] virtual uint32_t dropConnections() { return 0; }
    // Asks the database whether the stored procedures' parameters changed.
    [[nodiscard]] virtual uint32_t verifyStoredProcedures(uint16_t& changed)
    {
        changed = 0;
        return 0;
    }
    // Compares the report's tables with the database and fixes the report
    // up, telling the user unless `silent`.
    [[nodiscard]] virtual uint32_t verifyAgainstDatabase(bool silent, bool checkStoredProcedures,
        VerifyAnswers& answers)
    {
        (void)silent;
        (void)checkStoredProcedures;
        answers = VerifyAnswers();
        return 0;
    }

    // ---- what the report's walks ask of the database ----
    // Reads `field`'s values from the database in row order and hands each
    // non-null byte value to `visit`, until `visit` answers false or
    // `maxValues` rows were read. 0, or the database's failure.
    using ValueBytesVisitor = std::function<bool(const uint8_t* bytes, size_t size)>;
    [[nodiscard]] virtual uint32_t browseFieldBytes(const RDFieldDefinitionInterface* field, int32_t maxValues,
        const ValueBytesVisitor& visit)
    {
        (void)field;
        (void)maxValues;
        (void)visit;
        return 0;
    }
    // Whether the server of the report's data can do the report's grouping.
    virtual bool canGroupOnServer() { return false; }
    // After a verification that stopped at a logon: the index of the first
    // table whose connection is not logged on, -1 when every one is.
    virtual int32_t findTableAwaitingLogon() const { return -1; }
    // Whether a table of this report is on the connection of `other`'s
    // table at `index`.
    virtual bool usesConnectionOfTable(const RDDataInterfaceBase& other, int32_t index) const
    {
        (void)other;
        (void)index;
        return false;
    }

    // ---- table locations (what RDReportDefinition::get/setTableLocation read and change) ----
    // What the database side knows of where the report's table at an index
    // lives. Texts that cannot be read are empty.
    struct TableLocationFacts {
        CString alias;
        CString name;
        // The text by which the table is found in its database.
        CString storedSubLocation;
        // The table's own location text, as drivers that keep one per table
        // give it.
        CString driverLocation;
        bool hasConnection = false;
        CString driverName;
        // The connection's logon properties "Data File" and "Database
        // Name", and its server text.
        CString dataFile;
        CString databaseName;
        CString serverText;
        // The logon property that names the connection's database file, and
        // its value.
        CString fileProperty;
        CString databaseFile;
        bool connected = false;
        bool hasConnectBuffer = false;
        CString connectBuffer;
    };
    // 14596 when there is no table at `index`.
    [[nodiscard]] virtual uint32_t getTableLocationFacts(int32_t index, TableLocationFacts& facts) const;
    // Puts the table's own location text.
    [[nodiscard]] virtual uint32_t setTableDriverLocation(int32_t index, const CString& location);
    // Hands the table's connection the connect buffer (when there is one)
    // and then names `location` as its database file.
    [[nodiscard]] virtual uint32_t updateTableConnection(int32_t index, const CString& connectBuffer,
        const CString& location);
    // Puts the table of `alias` on a connection made from its own with the
    // connect buffer, taking there the table `subLocation` (its own name
    // when empty).
    [[nodiscard]] virtual uint32_t repointTable(const CString& alias, const CString& subLocation,
        const CString& connectBuffer);
};

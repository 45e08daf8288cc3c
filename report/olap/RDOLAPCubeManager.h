#pragma once
// The report's cube informations, one per cube, so that every OLAP grid and
// chart on a cube shares one information and one open connection. The list
// holds one use of each information and deletes them.
//
// Records: 104 (version 0x700, 1-byte length: the 16-bit count), each
// information's record 106, then 105 (no length, no body). Only informations
// some grid still uses are written.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"
#include "report/olap/RDOlapCubeInfo.h"

#include <cstdint>

class RDReportDefinition;

class RDOlapCubeInfoList : public CSObjectArray {
    DECLARE_DYNAMIC(RDOlapCubeInfoList)
public:
    RDOlapCubeInfo* getInfo(int32_t index) const { return static_cast<RDOlapCubeInfo*>(getAt(index)); }
};

class RDOLAPCubeManager : public CSObject {
    DECLARE_SERIAL(RDOLAPCubeManager)
public:
    static constexpr uint16_t RecordTag = 104;
    static constexpr uint16_t EndTag = 105;
    static constexpr uint16_t RecordVersion = 0x700;
    // The most informations one report may list: the DWORD "OlapCubeLimit"
    // of the product's HKLM key (1 to 65535), else 4096.
    static constexpr int32_t DefaultCubeLimit = 4096;
    static int32_t getCubeLimit();

    RDOLAPCubeManager() = default;
    explicit RDOLAPCubeManager(RDReportDefinition* owner) : m_owner(owner) {}
    ~RDOLAPCubeManager() override;
    RDOLAPCubeManager(const RDOLAPCubeManager&) = delete;
    RDOLAPCubeManager& operator=(const RDOLAPCubeManager&) = delete;

    // A manager of the archive's report definition read from records 104 to
    // 105; none and the status on failure.
    [[nodiscard]] static uint32_t readFromArchive(CSRecordArchive& archive, RDOLAPCubeManager*& manager);

    // Appends and raises the use count; false when the list cannot grow.
    bool add(RDOlapCubeInfo* info);
    // An information a legacy archive read: listed already (a reference back
    // to one the list read), or appended, so that it has one owner; false
    // when the list cannot grow.
    bool adopt(RDOlapCubeInfo* info);
    RDOlapCubeInfo* findEquivalent(const RDOlapCubeInfo& info) const;
    RDOlapCubeInfo* findMatching(IUnknown* connection,
        const std::array<const OLECHAR*, RDOlapCubeInfo::TextCount>& texts) const;
    // The listed equivalent of `other` (given `other`'s connection when it
    // had none), or a new listed copy.
    bool getOrAdd(RDOlapCubeInfo& other, RDOlapCubeInfo*& info);
    bool findOrCreate(IUnknown* connection, IUnknown* cube,
        const std::array<const OLECHAR*, RDOlapCubeInfo::TextCount>& texts, RDOlapCubeInfo*& info);
    // An information read from the clipboard form, merged with an
    // equivalent listed one; 14594 when it cannot be made.
    [[nodiscard]] uint32_t readFromClipboard(CSArchive& archive, RDOlapCubeInfo*& info);
    // For the OLAP commands and the set-location dialog: none (0) when all
    // five texts are empty.
    [[nodiscard]] static uint32_t findOrAddFromTexts(RDOLAPCubeManager& manager, const OLECHAR* serverType,
        const OLECHAR* driverName, const OLECHAR* serverName, const OLECHAR* databaseName,
        const OLECHAR* connectionString, RDOlapCubeInfo*& info);
    // Deletes, last first, every information only the list still holds.
    void pruneUnused();

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive);
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    RDReportDefinition* getOwner() const { return m_owner; }
    // For a manager a legacy archive made without its report definition.
    void setOwner(RDReportDefinition* owner) { m_owner = owner; }
    // The report file's path, from which the files a cube names are found.
    const CString& getReportPath() const { return m_reportPath; }
    void setReportPath(const CString& path) { m_reportPath = path; }
    // Whether the report was saved by version 10 or later (its connection
    // strings are then in the enciphered form).
    void setSavedByVersion10(bool saved) { m_savedByVersion10 = saved; }
    const RDOlapCubeInfoList& getCubes() const { return m_cubes; }

private:
    void removeAndDelete(int32_t index);

    RDReportDefinition* m_owner = nullptr;
    RDOlapCubeInfoList m_cubes;
    CString m_reportPath;
    bool m_savedByVersion10 = true;
};

#pragma once
// A custom function: a named function the report's author writes in the
// formula language for other formulas of the report to call. It is a
// formula base of use kind 11 whose name is the function's name, and it
// keeps what compiling tells of it (return type and arguments), a stored
// copy of that for when it is not compiled, the author's properties of the
// function, and an argument map pairing each compiled argument with its
// description and default values, so that these survive recompiling.
//
// Record 335 nests record 118 and adds the properties. Custom functions
// have no automation object, no legacy form and no identity form.
#include "foundation/containers/CSObArray.h"
#include "foundation/containers/CSStringArray.h"
#include "report/formulas/FLCustomFunctionInfo.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"

#include <memory>

// The author's description and default values of one argument.
class FLCustomFunctionArgMetaData : public CSObject {
    DECLARE_DYNAMIC(FLCustomFunctionArgMetaData)
public:
    // Both are copied; the default values are empty when memory is short.
    FLCustomFunctionArgMetaData(const CString& description, const CSStringArray& defaultValues);
    ~FLCustomFunctionArgMetaData() override;

    CString description;
    CSStringArray defaultValues;
};

// Owns its entries, in argument order.
class FLCustomFunctionArgMetaDataList : public CSObjectArray {
    DECLARE_DYNAMIC(FLCustomFunctionArgMetaDataList)
public:
    FLCustomFunctionArgMetaDataList() = default;
    ~FLCustomFunctionArgMetaDataList() override { deleteAll(); }
    FLCustomFunctionArgMetaData* entry(int32_t index) const
    {
        return static_cast<FLCustomFunctionArgMetaData*>(getAt(index));
    }
    // Appends a new entry; false when memory is short.
    bool append(const CString& description, const CSStringArray& defaultValues);
    // Replaces the entries by copies of `other`'s; false (some copied)
    // when memory is short.
    bool copyEntries(const FLCustomFunctionArgMetaDataList& other);
};

// The author's properties of a custom function.
class CustomFunctionProperties {
public:
    CustomFunctionProperties() = default;
    CustomFunctionProperties(const CustomFunctionProperties& other) { copyFrom(other); }
    CustomFunctionProperties& operator=(const CustomFunctionProperties& other)
    {
        copyFrom(other);
        return *this;
    }

    // Every field, the arguments as new entries; false (the arguments in
    // part) when memory is short.
    bool copyFrom(const CustomFunctionProperties& other);
    // Every field equal, the arguments' descriptions and default values
    // argument by argument.
    bool operator==(const CustomFunctionProperties& other) const;

    CString repositoryIndex;
    int32_t repositoryIndexValue = 0;
    int16_t exposedInExperts = 1;
    int16_t fromRepository = 0;
    CString category;
    CString author;
    CString synopsis;
    CString helpText;
    FLCustomFunctionArgMetaDataList arguments;
    int16_t repositoryStateFlag = 1;
};

class RDCustomFunctionFieldDefinition : public RDFormulaFieldDefinitionBase {
    DECLARE_DYNAMIC(RDCustomFunctionFieldDefinition)
public:
    static constexpr uint16_t RecordTag = 335;

    // Without manager and name, the one a reader fills.
    RDCustomFunctionFieldDefinition();
    // Syntax 0, no text, no function information, default properties.
    RDCustomFunctionFieldDefinition(RDFieldManager* manager, const CString& name);
    ~RDCustomFunctionFieldDefinition() override;

    // A new function read from record 335 with its references queued in
    // `references`; 14594 when it cannot be made, else the reader's status
    // (the function is then deleted and `function` null). It is not added
    // to the field manager.
    [[nodiscard]] static uint32_t CreateCustomFunctionFromRecord(CSRecordArchive& archive, RDFieldManager* manager,
        RDCustomFunctionFieldDefinition*& function, RDFieldDefinitionReferenceList& references);
    // The custom function of the same name in `function`'s field manager
    // (found or made) given a copy of its text, syntax, properties,
    // argument map and stored function information; none for none or when
    // the manager gives none.
    static RDCustomFunctionFieldDefinition* DuplicateCustomFunction(RDCustomFunctionFieldDefinition* function);

    bool isCustomFunctionField() const override { return true; }
    // A custom function is evaluated where it is called: it has no time of
    // its own.
    bool isBeforeReadingRecords() const override { return false; }
    bool isWhileReadingRecords() const override { return false; }
    bool isWhilePrintingRecords() const override { return false; }
    CSProxy* createProxy() override { return nullptr; }
    // After the formula base's reaction: hint 10 from a called custom
    // function goes on to this function's dependants, so that a change
    // reaches the formulas that call this one.
    void update(CSObject* sender, int32_t hint, void* data) override;
    // Also drops the function information; the argument map and the
    // properties stay.
    void invalidateCode() override;

    // Record 335: record 118, then the properties.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Record 335 (stop tag 101) with `manager` as the field manager, the
    // references of record 118 resolved at once; the properties are skipped.
    [[nodiscard]] uint32_t loadCustomFunctionRecord(CSRecordArchive& archive, RDFieldManager* manager);
    // The same with the references queued in `references` and the
    // properties read; a record that ends after record 118 gives default
    // properties.
    [[nodiscard]] uint32_t loadCustomFunctionRecordDeferred(CSRecordArchive& archive, RDFieldManager* manager,
        RDFieldDefinitionReferenceList& references);
    // 14596: there is no legacy form.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeIdentity(CSArchive& archive) const override;
    // 14596: custom functions have no description record.
    [[nodiscard]] uint32_t storeDescription(CSRecordArchive& archive) const override;

    // The compiled function information; when there is none and the
    // function has a field manager that does not suspend compiling, the
    // function is compiled first. None when compiling gives none.
    const FLCustomFunctionInfo* getFunctionInfo();
    // getFunctionInfo, else the stored information.
    const FLCustomFunctionInfo* getEffectiveFunctionInfo();
    const FLCustomFunctionInfo* getStoredFunctionInfo() const { return m_storedFunctionInfo.get(); }
    // What the last compile made, without compiling; none after a change.
    const FLCustomFunctionInfo* getCompiledFunctionInfo() const { return m_functionInfo.get(); }
    // Takes ownership. The compiler hands over what it found; a new one
    // reconciles the argument map with its arguments.
    void setFunctionInfo(FLCustomFunctionInfo* info);
    void setStoredFunctionInfo(FLCustomFunctionInfo* info);

    const CustomFunctionProperties& getProperties() const { return m_properties; }
    // Copies the properties, then rebuilds the argument map.
    void setProperties(const CustomFunctionProperties& properties);
    // Replaces the properties' argument list by a copy of `arguments`, then
    // rebuilds the argument map.
    void setArguments(const FLCustomFunctionArgMetaDataList& arguments);

    // One entry per compiled argument. Its order is that of the arguments
    // when they first appeared; each entry knows its position.
    const FLCustomFunctionArgMapInfoList& getArgumentMap() const { return m_argumentMap; }
    // Gives the map entries the properties' descriptions and default values
    // of their positions: appended when the map is empty, else in place of
    // the entry of the same name and type (the walk stops at an argument
    // with no entry). Nothing without function information.
    void rebuildArgumentMap();
    // Reconciles the map with newly compiled arguments: an argument keeps
    // the description and default values of the entry of the same name and
    // type; a renamed argument (same type and position, old name gone)
    // keeps those of its position; an empty map takes the properties' by
    // position when their count matches. The properties' arguments then
    // follow the new order. Nothing without a field manager.
    void reconcileArguments(const FLCustomFunctionInfo& info);

protected:
    // The compiler's description of the arguments and result.
    void storeClassResults(FormulaCompilation& compilation) override;

private:
    std::unique_ptr<FLCustomFunctionInfo> m_functionInfo;
    std::unique_ptr<FLCustomFunctionInfo> m_storedFunctionInfo;
    FLCustomFunctionArgMapInfoList m_argumentMap;
    CustomFunctionProperties m_properties;
};

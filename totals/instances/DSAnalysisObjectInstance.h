#pragma once
// The half that the chart and map instances share: the value grid that
// feeds the printing, a style of its own when a viewer user changed this
// printing only, the object's definition from the analysis layer, the COM
// key the bridge reads (counted, never deleting: the instance manager owns
// the instance), and the records around the kind's own: the kind's record
// and the own style's, the key's 69, the kind's end record. `Key` is the
// kind's key interface with `KeyIid` its id; `Style` and `Definition` the
// analysis layer's faces of the style and the object; `Grid` the kind's
// value grid. The members are made for the two kinds in
// DSAnalysisObjectInstance.cpp.
#include "report/datasources/DSChartKeys.h"
#include "totals/instances/DSObjectInstance.h"

#include <cstdint>
#include <memory>
#include <utility>

class CSArchive;
class CSRecordArchive;

template <class Key, IID KeyIid, class Style, class Definition, class Grid>
class DSAnalysisObjectInstance : public DSObjectInstance, public Key {
public:
    // Reads the own style's records (the archive at its first), with one
    // reference for the caller; a status.
    using StyleReader = uint32_t (*)(CSRecordArchive& archive, Style*& style);
    using DefinitionMaker = std::unique_ptr<Definition> (*)(const CSObject& reportObject);

    DSAnalysisObjectInstance() = default;
    ~DSAnalysisObjectInstance() override = default;
    DSAnalysisObjectInstance(const DSAnalysisObjectInstance&) = delete;
    DSAnalysisObjectInstance& operator=(const DSAnalysisObjectInstance&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT isSameKey(IAnalyzerKey* key, int16_t* same) override;
    HRESULT getValueGrid(IDSValueGrid** grid) override;

    // The definition the instance asks; made for the key's object when
    // loaded.
    void setDefinition(std::unique_ptr<Definition> definition) { m_definition = std::move(definition); }
    Definition* getDefinition() const { return m_definition.get(); }
    Grid* getAttachedGrid() const { return m_grid; }

    // Hint 2 from the grid drops it and passes the hint on.
    void update(CSObject* sender, int32_t hint, void* data) override;
    void applySettingsChange(int32_t change) override;
    bool hasValueGrid() const override { return m_grid != nullptr; }
    const DSGridKey* getValueGridKey() const override;
    bool hasOwnSettings() const override { return m_ownStyle != nullptr; }

    // Nothing for an instance not loaded.
    [[nodiscard]] uint32_t storeInstance(CSRecordArchive& archive, const DSAnalysisInstanceHost& host) override;
    // The kind's records, the own style (before the key that names the
    // object), the key, the definition made for the key's object, the end
    // record.
    [[nodiscard]] uint32_t loadFromRecord(CSRecordArchive& archive, uint16_t recordVersion,
        DSAnalysisInstanceHost& host) override;

protected:
    // The kind's record with the own style's records after it, their
    // reading after the record's header (`ownStyle` says whether a style
    // follows), and the kind's end record.
    [[nodiscard]] virtual uint32_t storeKindRecords(CSRecordArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t loadKindRecords(CSRecordArchive& archive, bool& ownStyle) = 0;
    virtual uint16_t getEndTag() const = 0;
    virtual uint16_t getEndRecordVersion() const = 0;
    // The installed reader and maker of the kind (none: null).
    virtual StyleReader getStyleReader() const = 0;
    virtual DefinitionMaker getDefinitionMaker() const = 0;
    // After an own style was read and taken.
    virtual void ownStyleLoaded() {}

    // A printing of an object that prints once changes its definition's
    // style; any other takes `style` as its own.
    void setOwnStyle(Style* style);
    // The own style, else the definition's; none without either.
    Style* getSettings() const;
    void releaseOwnStyle();
    // The definition for the object that the instance prints.
    void makeDefinition(const CSObject& reportObject);
    // The own style written in its legacy form after its flag was read:
    // read through the definition and taken.
    [[nodiscard]] uint32_t loadOwnStyleFromArchive(CSArchive& archive, bool ownStyle);

    Grid* m_grid = nullptr;
    Style* m_ownStyle = nullptr;
    std::unique_ptr<Definition> m_definition;

private:
    [[nodiscard]] uint32_t takeLoadedStyle(Style* style);

    ULONG m_references = 0;
};

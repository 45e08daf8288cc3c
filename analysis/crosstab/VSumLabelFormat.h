#pragma once
// The formats of summary labels, remembered while a cross-tab is rebuilt
// (a pivot makes its labels anew): a label's object format, its border
// and its text definition, kept by key and applied to the new label of
// the same key.
#include "foundation/containers/CSMapStringToPtr.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>

class RDAdornmentType;
class RDReportObject;
class RDReportObjectFormat;
class RDTextDefinition;

class VGridLabelFormatBase : public CSObject {
public:
    VGridLabelFormatBase();
    ~VGridLabelFormatBase() override;
    VGridLabelFormatBase(const VGridLabelFormatBase&) = delete;
    VGridLabelFormatBase& operator=(const VGridLabelFormatBase&) = delete;

    const RDReportObjectFormat& getObjectFormat() const { return *m_objectFormat; }
    const RDAdornmentType& getAdornment() const { return *m_adornment; }

protected:
    std::unique_ptr<RDReportObjectFormat> m_objectFormat;
    std::unique_ptr<RDAdornmentType> m_adornment;
};

class VSumLabelFormat : public VGridLabelFormatBase {
public:
    VSumLabelFormat() = default;
    // Lets go of its use of the text definition.
    ~VSumLabelFormat() override;

    // A new format holding `label`'s object format, border and text
    // definition (one use taken); 14594 with `format` none when memory
    // runs out.
    [[nodiscard]] static uint32_t captureLabelFormat(const RDReportObject& label, VSumLabelFormat*& format);
    // Gives `label` the stored object format and border, and the stored
    // text definition when it has another, then lays its text out again.
    [[nodiscard]] uint32_t applyTo(RDReportObject& label) const;

    RDTextDefinition* getTextDefinition() const { return m_textDefinition; }
    // Holds `definition` (none allowed) with one use, letting go of the use
    // of the one held before; nothing happens when it is the one held. 0.
    [[nodiscard]] uint32_t setTextDefinition(RDTextDefinition* definition);

private:
    RDTextDefinition* m_textDefinition = nullptr;
};

// Label formats by key; deletes its formats when emptied or destroyed.
class VSumLabelFormatMap : public CSMapStringToOb {
public:
    static constexpr int32_t HashBuckets = 10;

    VSumLabelFormatMap() : CSMapStringToOb(HashBuckets) {}
    ~VSumLabelFormatMap() override { deleteAll(); }
    VSumLabelFormatMap(const VSumLabelFormatMap&) = delete;
    VSumLabelFormatMap& operator=(const VSumLabelFormatMap&) = delete;

    // Takes `format`; one kept under `key` before is deleted. False (the
    // format deleted) when memory runs out.
    bool keep(const CString& key, VSumLabelFormat* format);
    // None when nothing is kept under `key`.
    VSumLabelFormat* find(const CString& key) const;
};

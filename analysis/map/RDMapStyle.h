#pragma once
// How a map presents its values: one of five kinds of presentation (0
// ranges, 1 dot density, 2 graduated symbols, 3 pie charts, 4 bar charts)
// with that kind's settings, settings all kinds share (the legend panel) and
// a symbol style. A style is shared by use count: each holder takes a use
// and the last release deletes it. Its COM count (IMapStyle) never governs
// its life.
//
// Record 283 (version 0x700, four-byte length) holds the shared settings;
// the record of the style's kind follows directly (298 + kind); a style of
// a kind outside 0 to 4 writes none.
#include "analysis/map/RDMapSymbolStyle.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"
#include "report/datasources/DSMapKeys.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;

class RDMapStyle : public CSObject, public IMapStyle {
    DECLARE_DYNAMIC(RDMapStyle)
public:
    static constexpr uint16_t RecordTag = 283;
    static constexpr uint16_t KindRecordBase = 298;
    static constexpr uint16_t KindCount = 5;
    static constexpr uint16_t RecordVersion = 0x700;
    static constexpr uint16_t StopTag = 183;

    RDMapStyle() = default;
    RDMapStyle(const RDMapStyle&) = delete;
    RDMapStyle& operator=(const RDMapStyle&) = delete;

    void addUse() { ++useCount; }
    // Deletes the style when the last use goes.
    void release();
    uint16_t getUseCount() const { return useCount; }
    uint32_t getComReferenceCount() const { return m_comReferenceCount; }
    // Every field but the COM part and the use count.
    void assign(const RDMapStyle& other);
    bool sameValues(const RDMapStyle& other) const;

    // Records 283 and the kind's record.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // A new style (use count 0) read from its records; none and the status
    // on a failure (14594 when it cannot be made).
    [[nodiscard]] static uint32_t loadStyle(CSRecordArchive& archive, RDMapStyle*& style);
    [[nodiscard]] uint32_t storeCopy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadCopy(CSArchive& archive);

    // ---- IMapStyle ----
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_comReferenceCount; }
    ULONG Release() override { return m_comReferenceCount ? --m_comReferenceCount : 0; }
    HRESULT getStyleText(BSTR* text) override { return getText(styleText, text); }
    HRESULT putStyleText(const char16_t* text) override { return putText(styleText, text); }
    HRESULT getKind(int32_t* value) override { return widen(kind, value); }
    HRESULT putKind(uint16_t value) override { return putRanged(kind, value, 4); }
    HRESULT getRangeMethod(int32_t* value) override { return widen(rangeMethod, value); }
    HRESULT putRangeMethod(uint16_t value) override { return putRanged(rangeMethod, value, 3); }
    HRESULT getRangeCount(int32_t* value) override { return widen(rangeCount, value); }
    HRESULT putRangeCount(uint16_t value) override { return putValue(rangeCount, value); }
    HRESULT getRangeOption(int32_t* value) override { return widen(rangeOption, value); }
    HRESULT putRangeOption(int16_t value) override { return putValue(rangeOption, value); }
    HRESULT getEndColour(int32_t* value) override { return widen(endColour, value); }
    HRESULT putEndColour(uint32_t value) override { return putValue(endColour, value); }
    HRESULT getStartColour(int32_t* value) override { return widen(startColour, value); }
    HRESULT putStartColour(uint32_t value) override { return putValue(startColour, value); }
    HRESULT getKindOneFlag(int32_t* value) override { return widen(kindOneFlag, value); }
    HRESULT putKindOneFlag(uint16_t value) override { return putValue(kindOneFlag, value); }
    HRESULT getKindThreeSize(int32_t* value) override { return widen(kindThreeSize, value); }
    HRESULT putKindThreeSize(uint16_t value) override { return putRanged(kindThreeSize, value, 2); }
    HRESULT getKindThreeOption(int32_t* value) override { return widen(kindThreeOption, value); }
    HRESULT putKindThreeOption(int16_t value) override { return putValue(kindThreeOption, value); }
    HRESULT getKindFourSize(int32_t* value) override { return widen(kindFourSize, value); }
    HRESULT putKindFourSize(uint16_t value) override { return putRanged(kindFourSize, value, 2); }
    HRESULT getPanelShown(int32_t* value) override { return widen(panelShown, value); }
    HRESULT putPanelShown(int16_t value) override { return putValue(panelShown, value); }
    HRESULT getPanelStyle(int32_t* value) override { return widen(panelStyle, value); }
    HRESULT putPanelStyle(uint16_t value) override { return putRanged(panelStyle, value, 2); }
    HRESULT getPanelText1(BSTR* text) override { return getText(panelText1, text); }
    HRESULT putPanelText1(const char16_t* text) override { return putText(panelText1, text); }
    HRESULT getPanelText2(BSTR* text) override { return getText(panelText2, text); }
    HRESULT putPanelText2(const char16_t* text) override { return putText(panelText2, text); }
    HRESULT getPanelTextsUsed(int32_t* value) override { return widen(panelTextsUsed, value); }
    HRESULT putPanelTextsUsed(int16_t value) override { return putValue(panelTextsUsed, value); }

    uint16_t useCount = 0;
    CString styleText;
    uint16_t kind = 0;
    uint16_t rangeMethod = 0;
    uint16_t rangeCount = 5;
    int16_t rangeOption = 1;
    uint32_t endColour = 0x00FFFFFF;
    uint32_t startColour = 0;
    uint16_t kindOneFlag = 0;
    RDMapSymbolStyle symbolStyle;
    uint16_t kindThreeSize = 1;
    int16_t kindThreeOption = 1;
    uint16_t kindFourSize = 1;
    int16_t panelShown = 1;
    uint16_t panelStyle = 0;
    CString panelText1;
    CString panelText2;
    int16_t panelTextsUsed = 0;
    uint32_t extraValue = 1;

private:
    [[nodiscard]] uint32_t loadRecords(CSRecordArchive& archive);
    [[nodiscard]] uint32_t storeKindItems(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t loadKindItems(CSRecordArchive& archive);

    static HRESULT getText(const CString& field, BSTR* text);
    static HRESULT putText(CString& field, const char16_t* text);
    template <typename T> static HRESULT widen(T field, int32_t* value)
    {
        if (!value)
            return E_POINTER;
        *value = static_cast<int32_t>(field);
        return S_OK;
    }
    template <typename T> static HRESULT putValue(T& field, T value)
    {
        field = value;
        return S_OK;
    }
    static HRESULT putRanged(uint16_t& field, uint16_t value, uint16_t highest)
    {
        if (value > highest)
            return E_INVALIDARG;
        field = value;
        return S_OK;
    }

    uint32_t m_comReferenceCount = 0;
};

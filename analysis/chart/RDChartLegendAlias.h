#pragma once
// A text the chart legend shows instead of another: the style keeps its
// aliases keyed by the legend text they replace. Its COM count never
// destroys it; the style owns it.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"
#include "report/datasources/DSChartKeys.h"

class CSArchive;
class CSRecordArchive;

class RDChartLegendAlias : public CSObject, public IChartLegendAlias {
    DECLARE_DYNAMIC(RDChartLegendAlias)
public:
    explicit RDChartLegendAlias(const CString& legendText) : m_legendText(legendText) {}
    RDChartLegendAlias(const RDChartLegendAlias& other);
    RDChartLegendAlias& operator=(const RDChartLegendAlias&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_comReferenceCount; }
    ULONG Release() override { return m_comReferenceCount ? --m_comReferenceCount : 0; }
    HRESULT getLegendText(BSTR* text) override;
    HRESULT putLegendText(const char16_t* text) override;
    HRESULT getAliasText(BSTR* text) override;
    HRESULT putAliasText(const char16_t* text) override;

    const CString& legendText() const { return m_legendText; }
    const CString& aliasText() const { return m_aliasText; }
    void setAliasText(const CString& text) { m_aliasText = text; }

    // The legend text, then the alias text, as record strings.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The two strings, their bytes added to `byteCount`.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& byteCount);
    [[nodiscard]] uint32_t writeToArchive(CSArchive& archive) const;
    [[nodiscard]] uint32_t readFromArchive(CSArchive& archive);

private:
    ULONG m_comReferenceCount = 0;
    CString m_legendText;
    CString m_aliasText;
};

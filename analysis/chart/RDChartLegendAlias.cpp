/*
 * Holds a pair of texts and exposes them through COM and through two storage forms, record strings
 * and archive strings. In both forms the legend text goes first and the alias text second, for
 * writing and for reading, so the four storage methods must change together. A failure on the
 * first string is returned at once, with the second neither written nor read.
 */
#include "analysis/chart/RDChartLegendAlias.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/core/CException.h"

IMPLEMENT_DYNAMIC(RDChartLegendAlias, CSObject)

namespace {

// Gives the caller a new BSTR to release with SysFreeString. An empty text still yields an
// allocated string, so a null from the allocation means memory ran out, which leaves as an MFC
// exception and not as an HRESULT.
HRESULT aliasTextOut(const CString& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocString(text.GetString());
    if (!*out)
        AfxThrowMemoryException();
    return S_OK;
}

} // namespace

// The COM count is not copied: the new object starts again at 0.
RDChartLegendAlias::RDChartLegendAlias(const RDChartLegendAlias& other)
    : CSObject(), IChartLegendAlias(), m_legendText(other.m_legendText), m_aliasText(other.m_aliasText)
{
}

HRESULT RDChartLegendAlias::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IChartLegendAlias)
        return E_NOINTERFACE;
    *object = static_cast<IChartLegendAlias*>(this);
    AddRef();
    return S_OK;
}

HRESULT RDChartLegendAlias::getLegendText(BSTR* text)
{
    return aliasTextOut(m_legendText, text);
}

HRESULT RDChartLegendAlias::putLegendText(const char16_t* text)
{
    m_legendText = text;
    return S_OK;
}

HRESULT RDChartLegendAlias::getAliasText(BSTR* text)
{
    return aliasTextOut(m_aliasText, text);
}

HRESULT RDChartLegendAlias::putAliasText(const char16_t* text)
{
    m_aliasText = text;
    return S_OK;
}

uint32_t RDChartLegendAlias::store(CSRecordArchive& archive)
{
    uint32_t status = archive.writeString(m_legendText.GetString());
    return status ? status : archive.writeString(m_aliasText.GetString());
}

uint32_t RDChartLegendAlias::loadRecord(CSRecordArchive& archive, uint32_t& byteCount)
{
    uint32_t status = archive.readString(m_legendText, byteCount);
    return status ? status : archive.readString(m_aliasText, byteCount);
}

uint32_t RDChartLegendAlias::writeToArchive(CSArchive& archive) const
{
    uint32_t status = archive.writeStringSafe(m_legendText);
    return status ? status : archive.writeStringSafe(m_aliasText);
}

uint32_t RDChartLegendAlias::readFromArchive(CSArchive& archive)
{
    uint32_t status = archive.readStringSafe(m_legendText);
    return status ? status : archive.readStringSafe(m_aliasText);
}

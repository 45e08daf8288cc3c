/*
 * Answers the record's interface identifier and its document; returning it as CSDoc needs the full
 * document class.
 */
#include "data/sources/manager/RDInvalidateDataSourcesData.h"

#include "report/document/RDReportDocument.h"
#include "typelib/Lumora.h"

GUID RDInvalidateDataSourcesData::getDualIID() const
{
    return IID_IDRInvalidateDataSourcesData;
}

CSDoc* RDInvalidateDataSourcesData::getDocument() const
{
    return m_document;
}

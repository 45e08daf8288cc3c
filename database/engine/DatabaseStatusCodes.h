#pragma once
// Status codes of the database layer; each is the string-table id of its
// message.
#include <cstdint>

namespace Status {
constexpr uint32_t DatabaseErrorGroup = 31808;
constexpr uint32_t UnknownQueryEngineError = 31809;
constexpr uint32_t QueryEngineError = 31810;
constexpr uint32_t FieldNotFound = 31811;
constexpr uint32_t TableNotFound = 31812;
constexpr uint32_t ParameterNotFound = 31813;
constexpr uint32_t TableAliasInUse = 31814;
// An SQL expression field in a report whose first table's connection
// computes none.
constexpr uint32_t SqlExpressionsNotSupported = 31815;
constexpr uint32_t LogonFailed = 31816;
// A table whose fields (or whose child tables' fields) the report still
// uses, which is therefore not removed.
constexpr uint32_t TableFieldsInUse = 31817;
constexpr uint32_t FailedToSaveDatabaseInformation = 31818;
constexpr uint32_t FailedToSaveQESession = 31819;
constexpr uint32_t FailedToLoadDatabaseInformation = 31820;
constexpr uint32_t FailedToLoadQESession = 31821;
constexpr uint32_t RowsetColumnNotFound = 31825;
constexpr uint32_t FailedToOpenRowset = 31826;
constexpr uint32_t MatchingConnectionNotFound = 31827;
constexpr uint32_t FailedToCreateQueryEngine = 31832;
constexpr uint32_t DataObjectUnavailable = 31833;
constexpr uint32_t FieldsMissingFromResultSet = 31836;
constexpr uint32_t FailedToOpenConnection = 31837;
constexpr uint32_t LensViewSdkError = 31838;
constexpr uint32_t QueryEnginePropertyNotFound = 31840;
// The nine errors of a Lens View object, 31842 to 31850 in the order of
// their engine results.
constexpr uint32_t LensViewObjectNotLoaded = 31842;
constexpr uint32_t LensViewInvalidEnterpriseSession = 31843;
constexpr uint32_t LensViewFilterError = 31851;
constexpr uint32_t LensViewTableLinkError = 31852;
constexpr uint32_t InvalidArgument = 31853;
constexpr uint32_t QueriesUndetermined = 31854;
constexpr uint32_t DataConnectionRightNotGranted = 31855;
constexpr uint32_t LensViewDisconnected = 31857;
constexpr uint32_t LensViewNoViewRight = 31858;
constexpr uint32_t LensViewLoadFailed = 31859;
constexpr uint32_t LensViewProcessFailed = 31860;
// Single sign-on errors, 31862 to 31866.
constexpr uint32_t SingleSignOnError = 31862;
// A change asked for while the report's data interface waits for the
// engine, which still uses what the change would free.
constexpr uint32_t DatabaseBusy = 31868;
// A file a report names lies outside the data folders (QueryFileLocations.h).
constexpr uint32_t FileOutsideDataFolders = 31880;
// The report's query comes from a repository, which this system has not.
constexpr uint32_t RepositoryUnavailable = 31881;
// Parameter values: one that does not convert to its parameter's type, and
// a parameter that may not be null left without one.
constexpr uint32_t ParameterValueWrongType = 31884;
constexpr uint32_t ParameterValueMissing = 31885;
} // namespace Status

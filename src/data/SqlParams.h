#pragma once
// Finds the named parameters of a statement: ":NAME" where NAME is letters,
// digits, '_', '$' or '#' (a digit may come first, as in ":1"). Text inside
// single quotes, double-quoted identifiers and comments holds no parameter,
// and "::" or ":=" is not one. Names are compared without regard to case and
// a name used twice is one parameter.
//
//   parameterNames("select * from t where a = :X and b = :x || ':y'")  -> {"X"}

#include "DataEngineExport.h"

#include <QStringList>

namespace data {

// Distinct names, upper case, in order of first appearance.
DATAENGINE_EXPORT QStringList parameterNames(const QString& sql);

}   // namespace data

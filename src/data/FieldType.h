#pragma once

#include "DataEngineExport.h"

namespace data {

// Types of fields as the plant's engine delivers them: every number is a
// Float, dates are DateTime, text is String with its declared size.
enum class FieldType { Unknown, String, Float, Integer, DateTime, Boolean, Blob };

DATAENGINE_EXPORT const char* fieldTypeName(FieldType type);

}   // namespace data

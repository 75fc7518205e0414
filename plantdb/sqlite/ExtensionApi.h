#pragma once
// The SQLite interface as the plant's loadable extension sees it: every
// sqlite3_* call goes through the routine table that SQLite hands to the
// entry point (Extension.cpp), so the extension uses the very library that
// loaded it. Every source of the extension includes this instead of
// <sqlite3.h>.

#include <sqlite3ext.h>

SQLITE_EXTENSION_INIT3

// A folder of the same layer, and a database client outside its driver.
#include "ui/Fine.h"
#include "accounting/Screen.h"
#include <sqlite3.h>

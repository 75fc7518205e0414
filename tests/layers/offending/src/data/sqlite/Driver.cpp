// A driver with its own client header and the engine below it: no offence.
#include "../Value.h"
#include <sqlite3.h>
#include <QtCore/QString>

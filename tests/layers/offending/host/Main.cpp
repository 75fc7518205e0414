#include <libpq-fe.h>
#include "data/Value.h"

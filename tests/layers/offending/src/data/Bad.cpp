// Widgets and a layer above, from the data engine.
#include "Value.h"
#include "ui/Grid.h"
#include <QString>
#include <QWidget>

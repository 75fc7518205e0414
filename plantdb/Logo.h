#pragma once
// Company logos for the demo plant: a Windows bitmap (the format the plant
// keeps in ORVEK_FIS.EMPRESA.LOGOTIPO) drawn from shapes only, so no font and
// no GUI application object are needed.

#include <QByteArray>
#include <QColor>

namespace plantdb {

// A 240 x 96 bitmap: a rounded emblem with a stylised bull's head in
// `colour`, and a band of stripes beside it.
QByteArray companyLogo(const QColor& colour);

}   // namespace plantdb

// Painting is the report engine's business, widgets are not.
#include <QPainter>
#include <QtWidgets/QLabel>
#include <QPushButton>

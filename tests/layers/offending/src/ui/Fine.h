#pragma once
#include "data/Value.h"
#include <QWidget>

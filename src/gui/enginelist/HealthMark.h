#pragma once

#include "core/engines/EngineHealth.h"

#include <QIcon>

// The small mark of a health check result: green 正常, amber 移転, red otherwise.
QIcon HealthMark(HealthClass kind);

// One language table of "Tooltip.xml": its name as written in the file ("US", "French", ...)
// and its entries in file order. Plain data.
#pragma once

#include "TooltipData.h"

#include <QString>

#include <vector>

struct LanData {
    QString name;
    std::vector<TooltipData> tooltips;
};

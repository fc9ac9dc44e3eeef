// One entry of a language's table in "Tooltip.xml": the key (its English text), the text shown,
// and the view and control it was written for. Plain data; TooltipManager reads and searches it.
#pragma once

#include <QString>

struct TooltipData {
    QString name;   // lookup key
    QString text;   // shown text, a final "." already cut
    int viewId = 0; // "viewID", 0 when absent
    QString btnTag; // "btnID", null when absent
};

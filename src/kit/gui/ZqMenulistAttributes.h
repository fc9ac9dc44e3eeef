// The look of a pop-up list: colours, font, width and caption alignment. Plain data; the list
// applies it when shown. Entries are drawn without separator lines.
#pragma once

#include <QColor>
#include <QFont>

struct ZqMenulistAttributes {
    QColor borderColor = Qt::red;          // outline of the entry under the pointer
    QColor textColor = Qt::white;
    QColor backgroundColor = QColor(57, 57, 57);
    QColor selectedTextColor = Qt::white;
    QColor selectedBackgroundColor = QColor(125, 6, 8);
    QColor listBorderColor = QColor(0, 0, 4); // frame around the whole list
    QFont font;
    int menuWidth = 160;
    Qt::Alignment captionAlignment = Qt::AlignCenter;
};

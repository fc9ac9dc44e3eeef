// Base of the entries hung in list trees (catalog entries, profile entries): a title and a
// kind number. Subclasses add their own fields; the tree holds them through shared pointers.
#pragma once

#include <QString>

class ZqMenuData {
public:
    ZqMenuData() = default;
    ZqMenuData(QString titleStr, int type);
    virtual ~ZqMenuData();

    ZqMenuData(const ZqMenuData &) = default;
    ZqMenuData &operator=(const ZqMenuData &) = default;
    ZqMenuData(ZqMenuData &&) = default;
    ZqMenuData &operator=(ZqMenuData &&) = default;

    QString titleStr; // text shown for the entry
    int type = 0;     // kind of entry, meaning chosen by the list that shows it
};

// Out-of-line members of ZqMenuData, so its type information lives in the kit library once.
#include "ZqMenuData.h"

#include <utility>

ZqMenuData::ZqMenuData(QString titleStr_, int type_)
    : titleStr(std::move(titleStr_)), type(type_)
{
}

ZqMenuData::~ZqMenuData() = default;

// The delegate of a pop-up list: told of the entry the user chose.
#pragma once

class ZqMenulist;
class ZqTreeNode;

class ZqMenulistDelegate {
public:
    virtual ~ZqMenulistDelegate() = default;
    virtual void onMenulistSelected(ZqMenulist *list, ZqTreeNode *SelNode) = 0;
};

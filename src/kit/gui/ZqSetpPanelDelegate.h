// The delegate of a one-of-n selector: asked before a selection and told of it right after,
// both synchronously. Positions count from 1; 0 means nothing was selected.
#pragma once

class ZqSetpPanelObj;

class ZqSetpPanelDelegate {
public:
    virtual ~ZqSetpPanelDelegate() = default;
    // False keeps the old selection (and its look).
    virtual bool shouldSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) = 0;
    virtual void onSelectIndex(int index, int OldIndex, ZqSetpPanelObj *Sender) = 0;
};

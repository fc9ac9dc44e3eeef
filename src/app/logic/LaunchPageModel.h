// The launch page's state without widgets: the chosen program's path (none until chosen; a
// stored path is not shown again) and the save into the page's copy of the button record,
// which also tells the agent's store which program the button starts.
#pragma once

#include "OstrixRecords.h"

#include <QString>

class LaunchPageModel {
public:
    // app_path holds at most this many bytes of UTF-8 before its terminating zero.
    static constexpr qsizetype kMaxPathBytes = kStringFieldSize - 1;

    void setTmpBtnInfo(const BTN_INFO &info) { m_tmpBtnInfo = info; }
    const BTN_INFO &tmpBtnInfo() const { return m_tmpBtnInfo; }
    void setBtnIndex(int index) { m_btnIndex = index; }

    void fillSettingData() {}
    // False (and nothing chosen) for a path the record cannot hold whole: cutting it would
    // name another file.
    bool setLaunchPath(const QString &path);
    static bool fitsRecord(const QString &path);
    const QString &currLaunchPath() const { return m_currLaunchPath; }
    void saveData();

private:
    BTN_INFO m_tmpBtnInfo{};
    int m_btnIndex = 0;
    QString m_currLaunchPath;
};

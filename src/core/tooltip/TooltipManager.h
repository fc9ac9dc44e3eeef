// The texts the application shows besides its artwork, looked up by their English text in
// "Tooltip.xml" (the support folder's copy, installed from the program's resources when
// missing), in the user's language with the file's first language as fallback. Setting the
// tooltips on controls is each view's job.
#pragma once

#include "LanData.h"

#include <QString>

#include <vector>

class TooltipManager {
public:
    static constexpr char kFileName[] = "Tooltip.xml";

    // The manager of the process, created on first use and never destroyed.
    static TooltipManager *shareTooltipManager();
    // init: initData, then setLanByname with getSysLanName.
    TooltipManager();
    TooltipManager(const TooltipManager &) = delete;
    TooltipManager &operator=(const TooltipManager &) = delete;

    // (Re)loads the file; languages and entries in file order.
    void initData();
    // The table name for the user's first preferred language; null when the table has none.
    static QString getSysLanName();
    // Selects the first language of that exact name, else the fallback.
    void setLanByname(const QString &name);

    // Text for the key in the current language, else in the fallback; null when neither has it.
    QString getTooltip(const QString &key);
    // The same search by view number and control identifier.
    QString getTooltip(int viewId, const QString &BtnTag);
    // btnTag of the first entry of the named language with that view number and key; Text takes
    // no part in the match. Null when there is none.
    QString getBtnIdBy(const QString &lanName, const QString &Name, const QString &Text, int Vid) const;

    const std::vector<LanData> &infoList() const { return m_infoList; }
    const LanData *currLan() const { return m_currLan; }
    const LanData *engLan() const { return m_engLan; }
    QString filePath() const { return m_filePath; }

private:
    template <typename Match>
    QString find(Match matches);

    std::vector<LanData> m_infoList;
    const LanData *m_currLan = nullptr;
    const LanData *m_engLan = nullptr;
    QString m_filePath;
};

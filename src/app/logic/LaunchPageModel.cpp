/*
 * Keeps a chosen program path until saveData puts it into the button record and the profile store.
 */
#include "LaunchPageModel.h"

#include "OstrixGlobals.h"
#include "ProfieController.h"
#include "Utf8Field.h"

namespace {
constexpr std::uint32_t kLaunchFunction = 15;
} // namespace

bool LaunchPageModel::fitsRecord(const QString &path)
{
    const QByteArray utf8 = path.toUtf8();
    // The limit counts UTF-8 bytes, so "ä" uses two. An embedded zero would end the stored path
    // early.
    return !utf8.isEmpty() && utf8.size() <= kMaxPathBytes && !utf8.contains('\0');
}

bool LaunchPageModel::setLaunchPath(const QString &path)
{
    if (!fitsRecord(path))
        return false;
    m_currLaunchPath = path;
    return true;
}

void LaunchPageModel::saveData()
{
    // With nothing chosen, the record keeps its earlier function.
    if (m_currLaunchPath.isEmpty())
        return;
    m_tmpBtnInfo.FuncID = kLaunchFunction;
    m_tmpBtnInfo.FuncTableId = kLaunchFunction;
    Utf8Field::encode(m_tmpBtnInfo.app_path, m_currLaunchPath);
    ProfieController *store = sysProCon ? sysProCon : ProfieController::getShareProCon();
    store->setLaunchPath(m_currLaunchPath, store->currFWProfileIndex(), m_btnIndex);
}

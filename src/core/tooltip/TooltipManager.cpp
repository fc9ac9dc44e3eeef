#include "TooltipManager.h"

#include "OstrixActionSupportFolder.h"
#include "OstrixGlobals.h"
#include "TooltipLanguageTable.h"
#include "ZqActionFiles.h"
#include "ZqActionLanguage.h"
#include "ZqActionXml.h"
#include "ZqLogger.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// Leading-digit reading: blanks and a sign allowed, stops at the first non-digit, 0 for none.
int leadingInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            break;
    }
    value = std::min<qint64>(value, std::numeric_limits<int>::max());
    return static_cast<int>(negative ? -value : value);
}

// Qt finds a null text equal to an empty one; an item without a name has no key at all.
bool hasName(const TooltipData &entry, const QString &name)
{
    return !entry.name.isNull() && entry.name == name;
}

// A text of its own instead of one shared with the document: the document's thousands of nodes
// are freed after the reading, and kept texts sharing their blocks would pin that memory in
// small pieces all over the heap.
QString tooltipOwnCopy(const QString &text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

} // namespace

TooltipManager *TooltipManager::shareTooltipManager()
{
    static TooltipManager *const manager = new TooltipManager();
    return manager;
}

TooltipManager::TooltipManager()
{
    initData();
    setLanByname(getSysLanName());
}

void TooltipManager::initData()
{
    m_infoList.clear();
    m_currLan = nullptr;
    m_engLan = nullptr;

    const QString folder = sysPath.isNull() ? OstrixAction::getSysPath() : sysPath;
    m_filePath = folder + QLatin1Char('/') + QLatin1String(kFileName);
    ZqAction::checkAddCopyFileFromResourceWithPath(folder, QString::fromLatin1(kFileName));
    if (!QFileInfo(m_filePath).isFile())
        return;

    const std::optional<QDomDocument> document = ZqAction::loadXmlFromPath(m_filePath);
    if (!document) {
        ZqLogger::getLogger().warning(
            QStringLiteral("\"%1\" cannot be read; the program runs without tooltips. Delete the "
                           "file to get the shipped texts back at the next start.")
                .arg(m_filePath));
        return;
    }

    const QDomElement root = document->documentElement();
    for (QDomElement lan = root.firstChildElement(QStringLiteral("Lan")); !lan.isNull();
         lan = lan.nextSiblingElement(QStringLiteral("Lan"))) {
        LanData language;
        language.name = tooltipOwnCopy(ZqAction::getNodeAtrValue(lan, QStringLiteral("name")));
        for (QDomElement item = lan.firstChildElement(QStringLiteral("Item")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("Item"))) {
            TooltipData entry;
            entry.name = tooltipOwnCopy(ZqAction::getNodeAtrValue(item, QStringLiteral("name")));
            QString text = ZqAction::getNodeAtrValue(item, QStringLiteral("text"));
            // Keys may end with a full stop; shown texts do not.
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
            entry.text = tooltipOwnCopy(text);
            entry.viewId = leadingInt(ZqAction::getNodeAtrValue(item, QStringLiteral("viewID")));
            entry.btnTag = tooltipOwnCopy(ZqAction::getNodeAtrValue(item, QStringLiteral("btnID")));
            language.tooltips.push_back(std::move(entry));
        }
        m_infoList.push_back(std::move(language));
    }
    if (!m_infoList.empty())
        m_engLan = &m_infoList.front();
}

QString TooltipManager::getSysLanName()
{
    QString code = ZqAction::getSysLanName(0);
    if (code.isEmpty())
        code = QStringLiteral("en");
    return TooltipLanguageTable::lanNameForCode(code);
}

void TooltipManager::setLanByname(const QString &name)
{
    m_currLan = m_engLan;
    if (name.isNull())
        return;
    for (const LanData &language : m_infoList) {
        if (language.name == name) {
            m_currLan = &language;
            return;
        }
    }
}

template <typename Match>
QString TooltipManager::find(Match matches)
{
    if (m_infoList.empty())
        return QString();
    if (!m_currLan)
        m_currLan = &m_infoList.front();
    for (const LanData *language : {m_currLan, m_engLan}) {
        if (!language)
            continue;
        for (const TooltipData &entry : language->tooltips) {
            if (matches(entry))
                return entry.text;
        }
    }
    return QString();
}

QString TooltipManager::getTooltip(const QString &key)
{
    return find([&](const TooltipData &entry) { return hasName(entry, key); });
}

QString TooltipManager::getTooltip(int viewId, const QString &BtnTag)
{
    return find([&](const TooltipData &entry) {
        return entry.viewId == viewId && entry.btnTag == BtnTag;
    });
}

QString TooltipManager::getBtnIdBy(const QString &lanName, const QString &Name, const QString &Text,
                                   int Vid) const
{
    Q_UNUSED(Text)
    for (const LanData &language : m_infoList) {
        if (language.name != lanName)
            continue;
        for (const TooltipData &entry : language.tooltips) {
            if (entry.viewId == Vid && hasName(entry, Name))
                return entry.btnTag;
        }
        return QString();
    }
    return QString();
}

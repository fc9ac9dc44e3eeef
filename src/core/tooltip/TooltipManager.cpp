#include "TooltipManager.h"

#include "OstrixActionSupportFolder.h"
#include "OstrixGlobals.h"
#include "TooltipLanguageTable.h"
#include "ZqActionFiles.h"
#include "ZqActionLanguage.h"
#include "ZqLogger.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <optional>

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

// Qt finds a null text equal to an empty one; an item or a language without a name has no
// name at all, not the name "".
bool named(const QString &own, const QString &name) { return !own.isNull() && own == name; }

bool hasName(const TooltipData &entry, const QString &name) { return named(entry.name, name); }

// As for the suite's other XML files: a hostile, deeply nested file is refused.
constexpr int kMaxTooltipDepth = 64;

// An attribute as the file gives it: null when absent, empty (not null) when written empty.
QString attributeOf(const QXmlStreamReader &reader, QLatin1StringView name)
{
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (attribute.qualifiedName() == name) {
            const QString value = attribute.value().toString();
            return value.isNull() ? QStringLiteral("") : value;
        }
    }
    return QString();
}

// The languages ("Lan" elements under the root) and their items ("Item" elements directly
// under a language), read as they stream past: the file is some 200 KB, and a document of it
// costs several MB of nodes, freed again all over the heap. Null, with the reason, when the
// file is not well-formed or nests too deep; nothing is taken from a broken file.
std::optional<std::vector<LanData>> readLanguages(const QByteArray &bytes, QString *problem)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    std::vector<LanData> languages;
    int depth = 0;
    bool inLanguage = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxTooltipDepth) {
                *problem = QStringLiteral("it nests its elements more than %1 levels deep").arg(kMaxTooltipDepth);
                return std::nullopt;
            }
            if (depth == 2) {
                inLanguage = reader.qualifiedName() == QLatin1String("Lan");
                if (inLanguage)
                    languages.push_back(LanData{attributeOf(reader, QLatin1String("name")), {}});
            } else if (depth == 3 && inLanguage && reader.qualifiedName() == QLatin1String("Item")) {
                TooltipData entry;
                entry.name = attributeOf(reader, QLatin1String("name"));
                entry.text = attributeOf(reader, QLatin1String("text"));
                // Keys may end with a full stop; shown texts do not.
                if (entry.text.endsWith(QLatin1Char('.')))
                    entry.text.chop(1);
                entry.viewId = leadingInt(attributeOf(reader, QLatin1String("viewID")));
                entry.btnTag = attributeOf(reader, QLatin1String("btnID"));
                languages.back().tooltips.push_back(std::move(entry));
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        *problem = QStringLiteral("it is not valid XML (line %1, column %2: %3)")
                       .arg(reader.lineNumber())
                       .arg(reader.columnNumber())
                       .arg(reader.errorString());
        return std::nullopt;
    }
    return languages;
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

    const std::optional<QByteArray> bytes = ZqAction::readFileContents(m_filePath);
    QString problem = QStringLiteral("it could not be opened");
    std::optional<std::vector<LanData>> languages = bytes ? readLanguages(*bytes, &problem) : std::nullopt;
    if (!languages) {
        ZqLogger::getLogger().warning(
            QStringLiteral("\"%1\" cannot be read (%2); the program runs without tooltips. Delete the "
                           "file to get the shipped texts back at the next start.")
                .arg(m_filePath, problem));
        return;
    }
    m_infoList = std::move(*languages);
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
        if (named(language.name, name)) {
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
        if (!named(language.name, lanName))
            continue;
        for (const TooltipData &entry : language.tooltips) {
            if (entry.viewId == Vid && hasName(entry, Name))
                return entry.btnTag;
        }
        return QString();
    }
    return QString();
}

// Catalog loading and lookups. Menus are read leniently: unknown attributes are ignored, bad
// numbers read as 0, nested "Item"s are skipped; nothing a hand-edited file holds stops a start.
#include "OstrixActionCatalog.h"

#include "CatalogNumber.h"
#include "OstrixActionMacros.h"
#include "OstrixActionSupportFolder.h"
#include "OstrixCatalogMenus.h"
#include "OstrixGlobals.h"
#include "OstrixMacroLibrary.h"
#include "TooltipManager.h"
#include "ZqActionFiles.h"
#include "ZqActionText.h"
#include "ZqActionXml.h"
#include "ZqLogger.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace OstrixAction {

namespace {

// Turns the catalog XML into the process-wide menu trees and answers lookups in them. initMenuList
// makes sure the file exists, parses it and hands each known element under the root to its loader.
// The menu loaders run through loadMenu and initMenuPro, where addNodeByEle makes one MenuInfo
// node per "Item" and initNodeTooltip then swaps in localized titles. Lookups scan a node's direct
// children in order and stop at the first match. The bytes and document of the last load stay
// cached until the next load or the next catalogDocumentFor call.
QString localizedText(const QString &key)
{
    TooltipManager *manager = sysTooltip ? sysTooltip : TooltipManager::shareTooltipManager();
    return manager->getTooltip(key);
}

// Replaces a menu with a fresh root filled from the element.
void loadMenu(std::unique_ptr<ZqTreeNode> &menu, const QDomElement &element, bool localize)
{
    // Starting from a new root keeps a repeated load from appending to the entries of the one
    // before.
    menu = std::make_unique<ZqTreeNode>();
    initMenuPro(menu.get(), element, localize);
}

int hexAttribute(const QDomElement &element, const QString &name)
{
    return ZqAction::getIntValueByHex(ZqAction::getNodeAtrValue(element, name));
}

int decimalAttribute(const QDomElement &element, const QString &name)
{
    return CatalogNumber::readLeadingDecimal(ZqAction::getNodeAtrValue(element, name));
}

// Children whose data is not a MenuInfo are passed over. The raw pointer returned stays usable
// after the local shared_ptr is gone because the node holds the entry too.
template <typename Matches>
MenuInfo *findEntry(ZqTreeNode *ParNode, Matches matches)
{
    if (!ParNode)
        return nullptr;
    for (ZqTreeNode *child : ParNode->children()) {
        std::shared_ptr<MenuInfo> entry = child->nodeDataAs<MenuInfo>();
        if (entry && matches(*entry))
            return entry.get();
    }
    return nullptr;
}

// A missing entry gives a null string, so a caller can tell it from an entry whose title is merely
// empty.
QString titleOf(const MenuInfo *entry)
{
    return entry ? entry->titleStr : QString();
}

} // namespace

namespace {

// The bytes the last load read and the document they hold (none when they are not XML).
struct LoadedCatalog {
    QByteArray bytes;
    std::optional<QDomDocument> document;
};

// Two levels of absence: an empty outer optional means nothing was read or the cache was already
// taken, an empty document inside means the bytes were read but are not XML.
std::optional<LoadedCatalog> &loadedCatalog()
{
    static std::optional<LoadedCatalog> kept;
    return kept;
}

} // namespace

QString getMenuInfoPath()
{
    return QDir(getSysPath()).filePath(QLatin1String(kMenuInfoFileName));
}

void initMenuList()
{
    // Cleared before anything can fail, so each early return below leaves no macros and no stale
    // document, while the menus keep what they held.
    macroListArrs.clear();
    loadedCatalog().reset();

    const QString folder = getSysPath();
    ZqAction::checkAddCopyFileFromResourceWithPath(folder, QLatin1String(kMenuInfoFileName));
    const QString path = getMenuInfoPath();
    if (!QFileInfo(path).isFile()) {
        ZqLogger::getLogger().warning(
            QStringLiteral("The function catalog \"%1\" is missing and could not be installed; the "
                           "assignment menus and the macro list are empty.")
                .arg(path));
        return;
    }
    const std::optional<QByteArray> bytes = ZqAction::readFileContents(path);
    const std::optional<QDomDocument> document = bytes ? ZqAction::parseXml(*bytes, path) : std::nullopt;
    // Kept even when parsing failed, so that catalogDocumentFor can answer for the same bytes
    // without parsing them again. Copies of a QDomDocument share their nodes, so this makes no
    // second tree.
    if (bytes)
        loadedCatalog() = LoadedCatalog{*bytes, document};
    // Reached both when the file could not be read and when it is not XML.
    if (!document) {
        ZqLogger::getLogger().warning(
            QStringLiteral("The function catalog \"%1\" cannot be read; delete it to get the shipped "
                           "one back at the next start.")
                .arg(path));
        return;
    }
    const QDomElement root = document->documentElement();
    // Looks at direct children of the root only. An absent element skips its loader, and that menu
    // keeps its earlier content or stays null.
    const auto first = [&root](const char *name) { return root.firstChildElement(QLatin1String(name)); };

    if (const QDomElement e = first("MacroList"); !e.isNull())
        initMacroList(e);
    if (const QDomElement e = first("MacroInsertMenu"); !e.isNull())
        initMacroInsertMenulist(e);
    if (const QDomElement e = first("KeyAssignMenu"); !e.isNull())
        initKeyAssignMenulist(e);
    if (const QDomElement e = first("SingleMenu"); !e.isNull())
        initSingleMenulist(e);
    if (const QDomElement e = first("MacroRepeatMenu"); !e.isNull())
        initRepeatMenulist(e);
    if (const QDomElement e = first("SensitivityMenu"); !e.isNull())
        initSensitivityMenulist(e);
    if (const QDomElement e = first("LevelMenu"); !e.isNull())
        initLevelMenulist(e);
}

std::optional<QDomDocument> catalogDocumentFor(const QByteArray &bytes, const QString &path)
{
    // The cache is emptied before the comparison, so it is gone even when the bytes differ. Since
    // document copies share nodes, a caller editing the result would otherwise change the cached
    // document while the cached bytes stayed the same.
    std::optional<LoadedCatalog> kept = std::exchange(loadedCatalog(), std::nullopt);
    if (kept && kept->bytes == bytes)
        return std::move(kept->document);
    return ZqAction::parseXml(bytes, path);
}

void initMacroInsertMenulist(const QDomElement &element) { loadMenu(macroInsertMenuNode, element, true); }
void initKeyAssignMenulist(const QDomElement &element) { loadMenu(keyAssignMenuNode, element, true); }
void initSingleMenulist(const QDomElement &element) { loadMenu(singleMenuNode, element, true); }
void initRepeatMenulist(const QDomElement &element) { loadMenu(repeatMenuNode, element, true); }
void initSensitivityMenulist(const QDomElement &element) { loadMenu(sensitivityMenuNode, element, true); }
// Level titles are plain numbers and stay as written.
void initLevelMenulist(const QDomElement &element) { loadMenu(levelMenuNode, element, false); }

void initMenuPro(ZqTreeNode *root, const QDomElement &SelElem, bool IsTooltip)
{
    if (!root)
        return;
    for (QDomElement item = SelElem.firstChildElement(QStringLiteral("Item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("Item")))
        addNodeByEle(item, root);
    if (IsTooltip)
        initNodeTooltip(root);
}

ZqTreeNode *addNodeByEle(const QDomElement &element, ZqTreeNode *ParNode)
{
    if (!ParNode)
        return nullptr;
    auto entry = std::make_shared<MenuInfo>();
    entry->titleStr = ZqAction::getNodeAtrValue(element, QStringLiteral("title"));
    entry->type = decimalAttribute(element, QStringLiteral("type"));
    entry->functionID = hexAttribute(element, QStringLiteral("functionID"));
    entry->functionTableID = hexAttribute(element, QStringLiteral("functionTableID"));
    // Any leading number other than 0 sets the flag; text without leading digits reads as 0 and
    // leaves it off.
    entry->needSepretor = decimalAttribute(element, QStringLiteral("NeedSepretor")) != 0;
    entry->toolTipTag = ZqAction::getNodeAtrValue(element, QStringLiteral("TooltipTag"));
    entry->KeyBit1 = hexAttribute(element, QStringLiteral("KeyBit1"));
    entry->KeyBit2 = hexAttribute(element, QStringLiteral("KeyBit2"));
    entry->KeyBit3 = hexAttribute(element, QStringLiteral("KeyBit3"));
    entry->KeyBit4 = hexAttribute(element, QStringLiteral("KeyBit4"));
    return ZqTreeNode::initWithData(std::move(entry), ParNode);
}

void initNodeTooltip(ZqTreeNode *root)
{
    if (!root)
        return;
    for (ZqTreeNode *child : root->children()) {
        std::shared_ptr<MenuInfo> entry = child->nodeDataAs<MenuInfo>();
        // Entries without a tag, and below those whose tag yields no text, keep the title written
        // in the file.
        if (!entry || entry->toolTipTag.isEmpty())
            continue;
        const QString text = localizedText(entry->toolTipTag);
        if (!text.isEmpty())
            entry->titleStr = text;
    }
}

MenuInfo *getMenuInfoByFunId(int funId, ZqTreeNode *ParNode)
{
    return findEntry(ParNode, [funId](const MenuInfo &e) { return e.functionID == funId; });
}

MenuInfo *getMenuInfoByFunTableId(int funTableId, ZqTreeNode *ParNode)
{
    return findEntry(ParNode, [funTableId](const MenuInfo &e) { return e.functionTableID == funTableId; });
}

QString getMenuNameByFunId(int funId, ZqTreeNode *ParNode)
{
    return titleOf(getMenuInfoByFunId(funId, ParNode));
}

QString getMenuNameByFunTableId(int funTableId, ZqTreeNode *ParNode)
{
    return titleOf(getMenuInfoByFunTableId(funTableId, ParNode));
}

MenuInfo *getSingleById(int funId)
{
    return getMenuInfoByFunId(funId, singleMenuNode.get());
}

MenuInfo *getSingleByBtnInfo(const BTN_INFO &btnInfo)
{
    // Compared wide: record fields are unsigned, entry fields signed.
    const auto same = [](int entryValue, std::uint32_t recordValue) {
        // In 64 bits an entry value of -1 stays different from a record value of 0xFFFFFFFF; a
        // plain int to unsigned comparison would call them equal.
        return qint64(entryValue) == qint64(recordValue);
    };
    return findEntry(singleMenuNode.get(), [&](const MenuInfo &e) {
        // All five fields must agree, so entries sharing a functionTableID are told apart by their
        // key values.
        return same(e.functionTableID, btnInfo.FuncTableId) && same(e.KeyBit1, btnInfo.KeyBit[0])
            && same(e.KeyBit2, btnInfo.KeyBit[1]) && same(e.KeyBit3, btnInfo.KeyBit[2])
            && same(e.KeyBit4, btnInfo.KeyBit[3]);
    });
}

MenuInfo *getMacroMenuByFunid(int funId)
{
    return getMenuInfoByFunId(funId, macroInsertMenuNode.get());
}

QString getMacroMenuNameById(int funId)
{
    return titleOf(getMacroMenuByFunid(funId));
}

} // namespace OstrixAction

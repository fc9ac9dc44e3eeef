// The macro library's operations over macroListArrs and macroNode. The catalog file is read
// afresh for every save so that edits of its menus made outside the program are not undone
// (when it still holds the bytes the catalog was loaded from, that load's reading is used).
#include "OstrixActionMacros.h"

#include "CatalogNumber.h"
#include "MenuInfo.h"
#include "OstrixActionCatalog.h"
#include "OstrixMacroLibrary.h"
#include "ZqActionFiles.h"
#include "ZqActionText.h"
#include "ZqActionXml.h"
#include "ZqAtomicWrite.h"
#include "ZqLogger.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <set>

namespace OstrixAction {

namespace {

constexpr int kSaveIndent = 4;

// The file is written as UTF-8, whatever the document it was read from declared: a declaration
// kept from it ("UTF-7", "ISO-8859-1") would make the next reading decode the bytes wrongly.
void declareUtf8(QDomDocument &document)
{
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isProcessingInstruction() && node.toProcessingInstruction().target() == QLatin1String("xml")) {
            node.toProcessingInstruction().setData(QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
            return;
        }
    }
}

// Qt takes some processing instructions on reading that it cannot read back once written: "<?@?>"
// is read, but written as "<?@ ?>" and then refused. Such a node is dropped, so a saved catalog
// can always be read again.
bool readsBackWritten(const QDomProcessingInstruction &instruction)
{
    QXmlStreamReader reader(QStringLiteral("<?%1 ?><a/>").arg(instruction.target()));
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

void dropUnwritableInstructions(QDomNode parent)
{
    for (QDomNode node = parent.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        if (node.isProcessingInstruction()) {
            const QDomProcessingInstruction instruction = node.toProcessingInstruction();
            if (instruction.target() != QLatin1String("xml") && !readsBackWritten(instruction))
                parent.removeChild(node);
        } else if (node.hasChildNodes()) {
            dropUnwritableInstructions(node);
        }
        node = next;
    }
}

// A half of a surrogate pair alone (a file in an encoding such as UTF-7 can decode to one) is
// shown and kept as U+FFFD, which is what a save in UTF-8 can hold: the title read is the title
// saved.
QString wellFormed(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i).isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (out.at(i).isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

MacroNodeListener &nodeListener()
{
    static MacroNodeListener listener;
    return listener;
}

int decimalAttribute(const QDomElement &element, const QString &name)
{
    return CatalogNumber::readLeadingDecimal(ZqAction::getNodeAtrValue(element, name));
}

QString decimal(int value)
{
    return QString::number(value);
}

int displayedMacroCount()
{
    return macroNode ? macroNode->numberOfChildren() : 0;
}

} // namespace

void initMacroList(const QDomElement &element)
{
    for (QDomElement item = element.firstChildElement(QStringLiteral("Item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("Item")))
        addMacroInfoByEle(item);
}

MacroInfo *addMacroInfoByEle(const QDomElement &element)
{
    auto macro = std::make_shared<MacroInfo>();
    macro->loopTime = CatalogNumber::readLeadingDecimal(ZqAction::getNodeValue(element, QStringLiteral("LoopTime")));
    macro->nameStr = wellFormed(ZqAction::getNonullStr(ZqAction::getNodeAtrValue(element, QStringLiteral("title"))));
    macro->macroId = decimalAttribute(element, QStringLiteral("MacroID"));
    for (QDomElement key = element.firstChildElement(QStringLiteral("KeyItem")); !key.isNull();
         key = key.nextSiblingElement(QStringLiteral("KeyItem"))) {
        MacroKeyInfo step;
        step.keyCode = decimalAttribute(key, QStringLiteral("keyCode"));
        step.keyFlag = decimalAttribute(key, QStringLiteral("keyFlag"));
        step.delay = decimalAttribute(key, QStringLiteral("delay"));
        macro->keyInfoArr.append(step);
    }
    macroListArrs.push_back(macro);
    return macro.get();
}

MacroInfo *getMacroById(int macroId)
{
    for (const std::shared_ptr<MacroInfo> &macro : macroListArrs)
        if (macro && macro->macroId == macroId)
            return macro.get();
    return nullptr;
}

MacroInfo *getMacroByName(const QString &name)
{
    for (const std::shared_ptr<MacroInfo> &macro : macroListArrs)
        if (macro && macro->nameStr == name)
            return macro.get();
    return nullptr;
}

QString getMacroNameById(int macroId)
{
    const MacroInfo *macro = getMacroById(macroId);
    return macro ? ZqAction::getNonullStr(macro->nameStr) : QString();
}

int getNewMacorId()
{
    int largest = 0;
    for (const std::shared_ptr<MacroInfo> &macro : macroListArrs)
        if (macro)
            largest = std::max(largest, macro->macroId);
    if (largest < std::numeric_limits<int>::max())
        return largest + 1;
    // A hand-edited file used the largest number; there is no "one more", so take a free one.
    std::set<int> used;
    for (const std::shared_ptr<MacroInfo> &macro : macroListArrs)
        if (macro && macro->macroId > 0)
            used.insert(macro->macroId);
    int candidate = 1;
    for (const int id : used) {
        if (id != candidate)
            break;
        ++candidate;
    }
    return candidate;
}

bool checkMacroName(const QString &name)
{
    if (!macroNode)
        return true;
    for (ZqTreeNode *child : macroNode->children()) {
        const std::shared_ptr<ZqMenuData> data = child->nodeData();
        if (data && data->titleStr == name)
            return false;
    }
    return true;
}

QString getNewMacroName()
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("NewMacro_%1").arg(n);
        if (checkMacroName(name))
            return name;
    }
}

MacroInfo *addMacorByName(const QString &name)
{
    if (displayedMacroCount() >= kMaxDisplayedMacros)
        return nullptr;
    auto macro = std::make_shared<MacroInfo>();
    macro->nameStr = name;
    macro->macroId = getNewMacorId();
    macroListArrs.push_back(macro);
    return macro.get();
}

void refreshMenuList()
{
    if (!macroNode)
        macroNode = std::make_unique<ZqTreeNode>();
    macroNode->removeAllChild();
    for (const std::shared_ptr<MacroInfo> &macro : macroListArrs)
        if (macro && !macro->isNoDisplay)
            ZqTreeNode::initWithData(MenuInfo::initWithMacroData(macro), macroNode.get());
    if (const MacroNodeListener &listener = nodeListener())
        listener(macroNode.get());
}

void setMacroNodeListener(MacroNodeListener listener)
{
    nodeListener() = std::move(listener);
}

bool saveMenuList()
{
    const QString path = getMenuInfoPath();
    const std::optional<QByteArray> bytes = ZqAction::readFileContents(path);
    std::optional<QDomDocument> document = bytes ? catalogDocumentFor(*bytes, path) : std::nullopt;
    if (!document) {
        ZqLogger::getLogger().warning(
            QStringLiteral("The macros were not saved: the function catalog \"%1\" is missing or "
                           "cannot be read. Restart the program to reinstall it.")
                .arg(path));
        return false;
    }
    QDomElement list = document->documentElement().firstChildElement(QStringLiteral("MacroList"));
    if (list.isNull()) {
        ZqLogger::getLogger().warning(
            QStringLiteral("The macros were not saved: the function catalog \"%1\" has no "
                           "\"MacroList\" element. Add an empty <MacroList/> under its root.")
                .arg(path));
        return false;
    }
    while (!list.lastChild().isNull())
        list.removeChild(list.lastChild());

    for (const std::shared_ptr<MacroInfo> &macro : macroListArrs) {
        if (!macro || macro->isNoDisplay)
            continue;
        QDomElement item = document->createElement(QStringLiteral("Item"));
        item.setAttribute(QStringLiteral("title"), ZqAction::getNonullStr(macro->nameStr));
        item.setAttribute(QStringLiteral("MacroID"), decimal(macro->macroId));
        QDomElement loop = document->createElement(QStringLiteral("LoopTime"));
        loop.appendChild(document->createTextNode(decimal(macro->loopTime)));
        item.appendChild(loop);
        for (const MacroKeyInfo &step : macro->keyInfoArr) {
            QDomElement key = document->createElement(QStringLiteral("KeyItem"));
            key.setAttribute(QStringLiteral("keyCode"), decimal(step.keyCode));
            key.setAttribute(QStringLiteral("keyFlag"), decimal(step.keyFlag));
            key.setAttribute(QStringLiteral("delay"), decimal(step.delay));
            item.appendChild(key);
        }
        list.appendChild(item);
    }

    declareUtf8(*document);
    dropUnwritableInstructions(*document);
    const QByteArray written = document->toByteArray(kSaveIndent);
    // Qt can read names it then writes in a form it refuses (a name decoded from UTF-7, say): such
    // a catalog is left as it is rather than replaced by one that cannot be read.
    if (!ZqAction::parseXml(written, path)) {
        ZqLogger::getLogger().warning(
            QStringLiteral("The macros were not saved: the function catalog \"%1\" holds names that cannot "
                           "be written back as readable XML. The file is unchanged; repair or replace it "
                           "(the shipped one comes back when it is deleted).")
                .arg(path));
        return false;
    }
    QString why;
    if (!ZqAction::writeAtomically(path, written, &why)) {
        ZqLogger::getLogger().error(
            QStringLiteral("The macros could not be saved to \"%1\": %2. The previous file is "
                           "unchanged.")
                .arg(path, why));
        return false;
    }
    return true;
}

} // namespace OstrixAction

// Loading and lookups of XML data files. Parse errors are logged with their position so a user
// who edited a file in the support folder can find the mistake.
#include "ZqActionXml.h"

#include "ZqActionFiles.h"
#include "ZqActionText.h"
#include "ZqLogger.h"

#include <QXmlStreamReader>

namespace ZqAction {

namespace {

// The suite's files nest a few levels deep. Building a document of a hostile, deeply nested
// file takes time that grows with the square of the depth, so such files are refused after a
// quick streaming pass.
constexpr int kMaxDepth = 64;

bool nestsTooDeep(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    // As the document is built: an undeclared prefix would otherwise end this pass at its
    // element while the document went on to the deep part.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxDepth)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

std::optional<QDomDocument> loadXmlFromPath(const QString &path)
{
    const std::optional<QByteArray> bytes = readFileContents(path);
    if (!bytes) {
        ZQ_DEBUG(QStringLiteral("No readable XML file at \"%1\".").arg(path));
        return std::nullopt;
    }
    return parseXml(*bytes, path);
}

std::optional<QDomDocument> parseXml(const QByteArray &bytes, const QString &path)
{
    if (nestsTooDeep(bytes)) {
        ZqLogger::getLogger().warning(
            QStringLiteral("\"%1\" nests its elements more than %2 levels deep; it is ignored.").arg(path).arg(kMaxDepth));
        return std::nullopt;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(bytes, &message, &line, &column)) {
        ZqLogger::getLogger().warning(
            QStringLiteral("\"%1\" is not valid XML (line %2, column %3: %4); it is ignored.")
                .arg(path)
                .arg(line)
                .arg(column)
                .arg(message));
        return std::nullopt;
    }
    return document;
}

QString getNodeAtrValue(const QDomElement &element, const QString &nodeName)
{
    if (element.isNull() || !element.hasAttribute(nodeName))
        return QString();
    return getNonullStr(element.attribute(nodeName));
}

QString getNodeValue(const QDomElement &element, const QString &nodeName)
{
    if (element.isNull())
        return QString();
    const QDomElement child = element.firstChildElement(nodeName);
    if (child.isNull())
        return QString();
    return getNonullStr(child.text());
}

} // namespace ZqAction

// XML access of the kit over QDomDocument: loading a data file and reading attributes and child
// texts with the absent/empty distinction kept (null QString = absent). No writing here.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <optional>

namespace ZqAction {

// The parsed document, or nothing when the file is missing, unreadable, too large or not XML.
std::optional<QDomDocument> loadXmlFromPath(const QString &path);

// The document the bytes of the file at path hold, or nothing when they are not XML or nest too
// deep (path names the file in the messages).
std::optional<QDomDocument> parseXml(const QByteArray &bytes, const QString &path);

// The attribute's text ("" when present but empty), or a null QString when absent.
QString getNodeAtrValue(const QDomElement &element, const QString &nodeName);

// The text of the first child element with that name ("" when it is empty), or a null QString
// when there is no such child.
QString getNodeValue(const QDomElement &element, const QString &nodeName);

} // namespace ZqAction

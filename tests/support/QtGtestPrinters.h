// Readable failure messages for Qt values in GoogleTest assertions.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// GoogleTest finds these overloads by argument-dependent lookup, so they belong in the global
// namespace with the Qt types.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The bytes 01 and ff print as 0x01ff (2 bytes).
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << "0x" << bytes.toHex().toStdString() << " (" << bytes.size() << " bytes)";
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

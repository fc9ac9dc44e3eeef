// The virtual mouse's memory image as one JSON object (the --state file and the dump):
//   "activeSlot": 0-9,
//   "memory": {"<address, decimal>": <byte, decimal>, ...} for every stored memory byte,
//   "slots": ten objects, slot 0 first, each {"name": hex or null, "profile": hex or null,
//            "macros": {"<button slot 0-18>": hex, ...}}
// Blocks are lowercase hex without separators: 70 (name), 154 (profile), 2053 (macro) bytes.
#pragma once

#include "VirtualMouseMemoryImage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace VirtualMouseStateJson {

QJsonObject toJson(const VirtualMouseMemoryImage &image);
QByteArray toBytes(const VirtualMouseMemoryImage &image); // indented, ends with a newline

// nullopt with a sentence in `error` naming what is wrong and where.
std::optional<VirtualMouseMemoryImage> fromBytes(const QByteArray &bytes, QString *error);
std::optional<VirtualMouseMemoryImage> fromJson(const QJsonObject &object, QString *error);

} // namespace VirtualMouseStateJson

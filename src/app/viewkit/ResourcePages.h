// The pages of the program's own resource files (the pictures' PNG bytes, the shipped texts)
// that were read stay counted to the process as long as they stay mapped, although nothing reads
// them again once a picture is decoded: a few MB after start-up and after each window.
#pragma once

#include <QString>

#include <cstddef>

namespace ResourcePages {

// The bytes of every resource file under prefix, from the first to the last, when they all lie
// in a file loaded by the program (the program or a library) and are not written to; an empty
// span otherwise (resources registered from memory or absent). Found once per prefix.
struct Span {
    const char *begin = nullptr;
    std::size_t size = 0;
};
Span spanOf(const QString &prefix);

// Unmaps the pages of that span: the system reads them again from the file when a resource is
// next opened, as any file read would. Returns the bytes given back (whole pages inside the span).
std::size_t release(const QString &prefix = QStringLiteral(":/ostrix"));

} // namespace ResourcePages

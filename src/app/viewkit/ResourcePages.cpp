// Only whole pages inside the span are unmapped: the pages of a read-only file mapping come back
// unchanged on the next read, which is what makes this safe; memory of the process's own (a
// resource registered from a buffer) would come back as zeros, so such spans are refused.
#include "ResourcePages.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QResource>

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ResourcePages {

namespace {

// The loaded file an address belongs to, or nullptr.
const void *loadedFileOf(const void *address)
{
#if defined(__linux__)
    Dl_info info{};
    if (dladdr(address, &info) != 0)
        return info.dli_fbase;
#else
    Q_UNUSED(address)
#endif
    return nullptr;
}

// Whether [first, last) lies in one mapping of a file that the process cannot write to.
bool inReadOnlyFileMapping(std::uintptr_t first, std::uintptr_t last)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // "start-end perms offset device inode path"; the file reports no size, so read it whole.
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6)
            continue;
        const QList<QByteArray> range = fields.at(0).split('-');
        bool startOk = false;
        bool endOk = false;
        const auto start = static_cast<std::uintptr_t>(range.value(0).toULongLong(&startOk, 16));
        const auto end = static_cast<std::uintptr_t>(range.value(1).toULongLong(&endOk, 16));
        if (!startOk || !endOk || first < start || first >= end)
            continue;
        return last <= end && fields.at(1).size() >= 2 && fields.at(1).at(1) == '-' && fields.at(4) != "0";
    }
    return false;
}

Span findSpan(const QString &prefix)
{
    std::uintptr_t first = UINTPTR_MAX;
    std::uintptr_t last = 0;
    QDirIterator files(prefix, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QResource resource(files.next());
        if (!resource.isValid() || resource.size() <= 0 || resource.data() == nullptr)
            continue;
        const auto begin = reinterpret_cast<std::uintptr_t>(resource.data());
        first = std::min(first, begin);
        last = std::max(last, begin + static_cast<std::uintptr_t>(resource.size()));
    }
    if (last <= first)
        return {};
    const void *file = loadedFileOf(reinterpret_cast<const void *>(first));
    if (file == nullptr || loadedFileOf(reinterpret_cast<const void *>(last - 1)) != file
        || !inReadOnlyFileMapping(first, last))
        return {};
    return {reinterpret_cast<const char *>(first), static_cast<std::size_t>(last - first)};
}

} // namespace

Span spanOf(const QString &prefix)
{
    // Registered resources do not change while the program runs.
    static QHash<QString, Span> found;
    auto known = found.constFind(prefix);
    if (known == found.constEnd())
        known = found.insert(prefix, findSpan(prefix));
    return known.value();
}

std::size_t release(const QString &prefix)
{
#if defined(__linux__)
    const Span span = spanOf(prefix);
    if (span.size == 0)
        return 0;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(span.begin);
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = (begin + span.size) & ~(page - 1);
    if (last <= first || madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED) != 0)
        return 0;
    return static_cast<std::size_t>(last - first);
#else
    Q_UNUSED(prefix)
    return 0;
#endif
}

} // namespace ResourcePages

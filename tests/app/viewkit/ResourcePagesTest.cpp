// The pages of compiled-in resource bytes are given back and read again unchanged; bytes of a
// resource registered from the program's own memory are never touched (they would come back as
// zeros).
#include "ResourcePages.h"

#include <QFile>
#include <QResource>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include <unistd.h>

namespace {

// The prefix is what spanOf and release are asked about; the file below it is the one whose bytes
// are measured and read, so it has to lie under that prefix.
const QString kCompiledIn = QStringLiteral(":/pages-test");
const QString kCompiledInFile = QStringLiteral(":/pages-test/Pages.txt");

std::uintptr_t pageSize() { return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

// The whole pages inside [data, data + size) mapped into the process, from /proc/self/pagemap;
// nothing when the system does not show it.
std::optional<int> mappedPages(const char *data, qint64 size)
{
    QFile pagemap(QStringLiteral("/proc/self/pagemap"));
    if (!pagemap.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const std::uintptr_t page = pageSize();
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // The start is rounded up and the end down, so partly covered pages at either edge are left
    // out. With 4096 byte pages, data at 4100 and size 8192 give first 2 and last 3: one whole
    // page.
    const std::uintptr_t first = (begin + page - 1) / page;
    const std::uintptr_t last = (begin + static_cast<std::uintptr_t>(size)) / page;
    int mapped = 0;
    for (std::uintptr_t index = first; index < last; ++index) {
        quint64 entry = 0;
        // The kernel keeps one 64-bit entry per virtual page, so the entry's offset is the page
        // number times eight.
        if (!pagemap.seek(static_cast<qint64>(index * sizeof entry))
            || pagemap.read(reinterpret_cast<char *>(&entry), sizeof entry) != sizeof entry)
            return std::nullopt;
        // The top bit says that the page is present in memory.
        if (entry >> 63)
            ++mapped;
    }
    return mapped;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ResourcePages, CompiledInBytesAreGivenBackAndReadAgainUnchanged)
{
    const QResource resource(kCompiledInFile);
    ASSERT_TRUE(resource.isValid());
    // With compression data() would point at packed bytes, and its range would not match what
    // QFile reads.
    ASSERT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    const char *data = reinterpret_cast<const char *>(resource.data());
    // Besides keeping a copy, this read touches the pages, so they are mapped when counted below.
    const QByteArray before = contents(kCompiledInFile);
    ASSERT_EQ(before.size(), 98304);

    const ResourcePages::Span span = ResourcePages::spanOf(kCompiledIn);
    EXPECT_LE(span.begin, data);
    EXPECT_GE(span.begin + span.size, data + resource.size());

    const std::optional<int> mappedBefore = mappedPages(data, resource.size());
    if (!mappedBefore)
        GTEST_SKIP() << "/proc/self/pagemap cannot be read here";
    // One page is taken off because unaligned data loses one to its edges: with 4096 byte pages
    // 98304 / 4096 - 1 = 23.
    const int wholePages = static_cast<int>(resource.size() / static_cast<qint64>(pageSize())) - 1;
    EXPECT_GE(*mappedBefore, wholePages);

    EXPECT_GE(ResourcePages::release(kCompiledIn), std::size_t(wholePages) * pageSize());
    // This has to come before the next read, which maps the pages again.
    EXPECT_EQ(mappedPages(data, resource.size()), 0);
    // Read again from the program file, byte for byte the same.
    EXPECT_EQ(contents(kCompiledInFile), before);
    EXPECT_GE(mappedPages(data, resource.size()).value_or(0), wholePages);
}

TEST(ResourcePages, BytesInTheProgramsOwnMemoryAreLeftAlone)
{
    QFile rcc(QStringLiteral(RESOURCE_PAGES_RCC));
    ASSERT_TRUE(rcc.open(QIODevice::ReadOnly));
    // registerResource does not copy the bytes, so image has to live until the resource is
    // unregistered.
    const QByteArray image = rcc.readAll();
    ASSERT_TRUE(QResource::registerResource(reinterpret_cast<const uchar *>(image.constData()), QStringLiteral("/mem")));
    const QString inMemory = QStringLiteral(":/mem/in-memory/Pages.txt");
    ASSERT_EQ(contents(inMemory), contents(kCompiledInFile));

    EXPECT_EQ(ResourcePages::spanOf(QStringLiteral(":/mem")).size, 0u);
    EXPECT_EQ(ResourcePages::release(QStringLiteral(":/mem")), 0u);
    EXPECT_EQ(contents(inMemory), contents(kCompiledInFile));
    // Unregistering needs the same pointer and the same root as the registration.
    EXPECT_TRUE(QResource::unregisterResource(reinterpret_cast<const uchar *>(image.constData()), QStringLiteral("/mem")));
}

TEST(ResourcePages, NoResourcesNothingGivenBack)
{
    EXPECT_EQ(ResourcePages::spanOf(QStringLiteral(":/no-such-prefix")).size, 0u);
    EXPECT_EQ(ResourcePages::release(QStringLiteral(":/no-such-prefix")), 0u);
}

} // namespace

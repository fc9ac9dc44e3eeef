// Process set-up and helpers of the fuzz targets.
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace OstrixFuzz {

// The first call does the work, and later calls return the stored path at once because home is no
// longer null. The order matters: the variables are set before the QCoreApplication is built, so
// Qt starts up with the temporary folders and the silenced log.
QString setUpProcess()
{
    static QString home;
    if (!home.isNull())
        return home;
    // In memory where the machine offers it: targets that save files per input (with fsync)
    // would otherwise spend their time waiting for the disk.
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString base = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    // Static, so the folder lasts as long as the process. Its destructor deletes the tree on a
    // normal exit, but abort() runs no destructors, so a run ended by fail() leaves the folder
    // behind.
    static QTemporaryDir dir(base + QStringLiteral("/ostrix-fuzz-XXXXXX"));
    home = dir.path();
    const struct {
        const char *name;
        const char *sub;
    } folders[] = {{"HOME", ""}, {"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},
                   {"XDG_CACHE_HOME", "/cache"}, {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto &folder : folders) {
        const QString path = home + QString::fromLatin1(folder.sub);
        QDir().mkpath(path);
        qputenv(folder.name, QFile::encodeName(path));
    }
    // Qt expects the XDG runtime folder to be accessible to its owner alone (0700), and mkpath()
    // by itself leaves the mode to the umask.
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The readers log every refusal; thousands of inputs a second would drown the fuzzer's own output.
    qputenv("QT_LOGGING_RULES", "*=false");
    // QCoreApplication keeps references to argc and argv, so they must live as long as app does.
    static int argc = 1;
    static char name[] = "ostrix-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return home;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Plain system calls: once per input, QFile's engine set-up would cost more than the write.
    const QByteArray name = QFile::encodeName(path);
    // O_TRUNC matters because targets reuse one path: without it a short input would keep the tail
    // of a longer one before it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    // A partial write moves done forward and the loop sends the rest. Empty input skips the loop
    // and counts as written, leaving an empty file.
    for (qsizetype done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 ends the loop as a failure, since retrying without progress could spin
        // forever.
        written = n > 0;
        done += n > 0 ? n : 0;
    }
    if (fd >= 0 && ::close(fd) != 0)
        written = false;
    if (!written)
        fail("the fuzz input could be written to a file", path);
}

void fail(const char *property, const QString &detail)
{
    std::fprintf(stderr, "PROPERTY FAILED: %s\n%s\n", property, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

// Compares only the common length and lists at most 24 differing bytes. Expected 01 02 against got
// 01 05 06 gives "sizes 2/3; offset: expected got @1: 2 5"; the extra byte shows only in the
// sizes.
QString differences(const QByteArray &expected, const QByteArray &got)
{
    QString text = QStringLiteral("sizes %1/%2; offset: expected got").arg(expected.size()).arg(got.size());
    for (qsizetype i = 0, shown = 0; i < std::min(expected.size(), got.size()) && shown < 24; ++i) {
        if (expected[i] != got[i]) {
            text += QStringLiteral(" @%1: %2 %3").arg(i).arg(static_cast<std::uint8_t>(expected[i])).arg(static_cast<std::uint8_t>(got[i]));
            ++shown;
        }
    }
    return text;
}

// Past the end m_pos stays put, so it never exceeds m_size and remaining() cannot wrap around.
std::uint8_t FuzzReader::byte()
{
    return m_pos < m_size ? m_data[m_pos++] : std::uint8_t{0};
}

// Little-endian: 01 02 00 00 gives 513. If the input ends midway, the missing high bytes are zero.
std::uint32_t FuzzReader::u32()
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return value;
}

// Unlike byte(), this does not pad: asking for 8 with 3 left returns 3 bytes, so callers must use
// the size of the result.
QByteArray FuzzReader::bytes(std::size_t count)
{
    const std::size_t n = std::min(count, remaining());
    QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), static_cast<qsizetype>(n));
    m_pos += n;
    return out;
}

} // namespace OstrixFuzz

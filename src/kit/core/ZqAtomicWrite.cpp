#include "ZqAtomicWrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Plain POSIX calls on purpose: a buffered file object can lose a short write (a full disk, a
// file-size limit) at flush time and still report success, which would rename a cut file over
// a good one.

namespace ZqAction {

namespace {

QString errnoText(const char *what, int code)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(code)));
}

bool writeAll(int fd, const char *data, qsizetype size, int &code)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            code = errno;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo target(path);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    // The "~" marks it as ours, so a leftover of a killed write is never taken for a user's file.
    QByteArray temp = QFile::encodeName(target.absoluteFilePath()) + ".~XXXXXX";

    auto fail = [&](const char *what, int code, bool unlinkTemp) {
        if (unlinkTemp)
            ::unlink(temp.constData());
        if (error)
            *error = errnoText(what, code);
        return false;
    };

    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("cannot create a temporary file", errno, false);

    // Keep the mode of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat old {};
    const mode_t mode = ::stat(QFile::encodeName(path).constData(), &old) == 0
                            ? (old.st_mode & 07777)
                            : (0666 & ~currentUmask());
    int code = 0;
    if (::fchmod(fd, mode) != 0) {
        code = errno;
        ::close(fd);
        return fail("cannot set the file mode", code, true);
    }
    if (!writeAll(fd, bytes.constData(), bytes.size(), code)) {
        ::close(fd);
        return fail("cannot write", code, true);
    }
    if (::fsync(fd) != 0) {
        code = errno;
        ::close(fd);
        return fail("cannot flush to disk", code, true);
    }
    if (::close(fd) != 0)
        return fail("cannot close", errno, true);
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
        return fail("cannot replace the file", errno, true);

    // The rename is only durable once the folder's entry is on disk too.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace ZqAction

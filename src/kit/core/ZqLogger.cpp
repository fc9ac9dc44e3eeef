// Logger implementation: lines go out through QMessageLogger so Qt's filters, message pattern
// and handlers apply; a chained message handler copies every line into the log file.
#include "ZqLogger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>

#include <atomic>

Q_LOGGING_CATEGORY(lcOstrixCore, "ostrix.core")

namespace {
// The handler that was active before setLogFile installed its own. It is atomic because logging
// threads read it in handleMessage without holding m_mutex.
std::atomic<QtMessageHandler> previousHandler{nullptr};
// A write to the file that itself logs (a Qt warning) must not re-enter and deadlock.
thread_local bool insideHandler = false;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "error";
    case QtFatalMsg:
        return "fatal";
    }
    return "log";
}
} // namespace

ZqLogger &ZqLogger::getLogger()
{
    // A local static is initialised thread-safely, so threads racing to the first call still share
    // one logger.
    static ZqLogger *const logger = new ZqLogger;
    return *logger;
}

void ZqLogger::debug(const QString &text, const char *InFile, int InLine)
{
    debug(lcOstrixCore(), text, InFile, InLine);
}

void ZqLogger::debug(const QLoggingCategory &category, const QString &text, const char *InFile,
                     int InLine)
{
    // Tested before the tag is built, so a disabled debug line costs no path shortening or
    // formatting.
    if (!category.isDebugEnabled())
        return;
    const QString tagged = QStringLiteral("%1 [%2:%3]").arg(text, shortSourcePath(InFile)).arg(InLine);
    output(category, QtDebugMsg, tagged, InFile, InLine);
}

void ZqLogger::info(const QString &text, const QLoggingCategory &category)
{
    output(category, QtInfoMsg, text, nullptr, 0);
}

void ZqLogger::warning(const QString &text, const QLoggingCategory &category)
{
    output(category, QtWarningMsg, text, nullptr, 0);
}

void ZqLogger::error(const QString &text, const QLoggingCategory &category)
{
    output(category, QtCriticalMsg, text, nullptr, 0);
}

void ZqLogger::output(const QLoggingCategory &category, QtMsgType type, const QString &text,
                      const char *file, int line)
{
    // QMessageLogger's plain streams do not consult the category's level, so a disabled level has
    // to be stopped here. This is the only such check for info, warning and error.
    if (!category.isEnabled(type))
        return;
    const QMessageLogger logger(file, line, nullptr, category.categoryName());
    switch (type) {
    case QtDebugMsg:
        // Without noquote() a QString would be streamed inside quotation marks with its special
        // characters escaped.
        logger.debug().noquote() << text;
        break;
    case QtInfoMsg:
        logger.info().noquote() << text;
        break;
    case QtWarningMsg:
        logger.warning().noquote() << text;
        break;
    case QtCriticalMsg:
    case QtFatalMsg: // the logger never aborts the program
        logger.critical().noquote() << text;
        break;
    }
}

bool ZqLogger::setLogFile(const QString &filePath)
{
    QMutexLocker lock(&m_mutex);
    // Closing the old file first means that a failed open leaves file output off, and that
    // choosing the same path again rotates a file this logger no longer holds open.
    m_file.reset();
    if (filePath.isEmpty()) {
        if (m_handlerInstalled) {
            qInstallMessageHandler(previousHandler.load());
            m_handlerInstalled = false;
        }
        return true;
    }

    const QFileInfo info(filePath);
    // The size is looked at only here, not while lines are appended, so a long run can grow the
    // file past the limit. A file of exactly 1048576 bytes is kept.
    if (info.isFile() && info.size() > kRotateSize) {
        const QString old = filePath + QStringLiteral(".old");
        // QFile::rename does not overwrite, so the earlier ".old" has to go first; one old
        // generation is kept.
        QFile::remove(old);
        QFile::rename(filePath, old);
    }
    auto file = std::make_unique<QFile>(filePath);
    // Unbuffered: each line is one append, so a crash loses nothing already logged.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        const QString why = file->errorString();
        // The handler may still be installed from an earlier call, and the warning would then come
        // back through handleMessage into appendToFile, which takes this same non-recursive mutex.
        // Keeping the lock would deadlock.
        lock.unlock();
        warning(QStringLiteral("Cannot open the log file \"%1\" (%2); logging continues on standard error only.")
                    .arg(filePath, why));
        return false;
    }
    m_file = std::move(file);
    if (!m_handlerInstalled) {
        // Installed once and kept across changes of file. A second installation would make
        // handleMessage its own predecessor and recurse without end.
        previousHandler.store(qInstallMessageHandler(&ZqLogger::handleMessage));
        m_handlerInstalled = true;
    }
    return true;
}

QString ZqLogger::logFilePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_file ? m_file->fileName() : QString();
}

void ZqLogger::handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The file first: a fatal message ends the process inside the next handler.
    if (!insideHandler) {
        insideHandler = true;
        getLogger().appendToFile(type, context.category, message);
        insideHandler = false;
    }
    // Another thread can arrive here between the first installation of the handler and the storing
    // of its predecessor. It then finds null and prints the formatted line itself.
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void ZqLogger::appendToFile(QtMsgType type, const char *category, const QString &message)
{
    QMutexLocker lock(&m_mutex);
    // Normal after a failed open: the handler stays installed while there is no file to write to.
    if (!m_file)
        return;
    // The time is taken under the lock, so lines are stamped in the order in which they are
    // written.
    const QString line = formatLine(QDateTime::currentDateTime(), QCoreApplication::applicationName(),
                                    type, category, message);
    m_file->write(line.toUtf8());
}

QString ZqLogger::shortSourcePath(const char *file)
{
    if (!file)
        return QStringLiteral("?");
    const QString path = QString::fromUtf8(file);
    // The last match counts, so a checkout below another src folder is still cut correctly:
    // "/w/src/app/src/kit/A.cpp" gives "src/kit/A.cpp". Without a match, as for the relative
    // "src/A.cpp", just the file name remains.
    for (const QLatin1String root : {QLatin1String("/src/"), QLatin1String("/tests/")}) {
        const qsizetype at = path.lastIndexOf(root);
        if (at >= 0)
            return path.mid(at + 1);
    }
    return path.section(QLatin1Char('/'), -1);
}

bool ZqLogger::debugWanted(bool debugBuild, const QByteArray &ostrixDebugValue)
{
    // Trimming lets "1" with stray blanks or a newline count; other values such as "true" do not.
    return debugBuild || ostrixDebugValue.trimmed() == "1";
}

QString ZqLogger::formatLine(const QDateTime &when, const QString &program, QtMsgType type,
                             const char *category, const QString &message)
{
    // All five values go in through one arg() call, which does not search inserted text again, so
    // a "%1" inside the message survives.
    return QStringLiteral("%1 %2 %3 %4: %5\n")
        .arg(when.toString(Qt::ISODateWithMs), program.isEmpty() ? QStringLiteral("-") : program,
             QLatin1String(levelName(type)), QLatin1String(category ? category : "default"), message);
}

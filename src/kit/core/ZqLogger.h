// The kit's logger: levelled lines over Qt logging categories ("ostrix.core" and the ones other
// parts declare), optionally also appended with a timestamp to a log file. Which levels show is
// decided by Qt's category rules (QT_LOGGING_RULES wins over the program's defaults).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcOstrixCore)

// Another part declares its category the Qt way, in one of its .cpp files:
//     Q_LOGGING_CATEGORY(lcOstrixUsb, "ostrix.usb")
// and hands it to the calls below (or uses qCInfo(lcOstrixUsb) directly); the log file gets
// every line either way. Keep the "ostrix." prefix so one rule switches all debug lines.

class ZqLogger {
public:
    // The process-wide logger, created on first use and never destroyed (messages may still
    // arrive while static objects are torn down).
    static ZqLogger &getLogger();

    // A developer's line, tagged with the source file (shortened to its path below src/) and line.
    void debug(const QString &text, const char *InFile, int InLine);
    void debug(const QLoggingCategory &category, const QString &text, const char *InFile, int InLine);
    // Lines meant for users: say what happened and what to do.
    void info(const QString &text, const QLoggingCategory &category = lcOstrixCore());
    void warning(const QString &text, const QLoggingCategory &category = lcOstrixCore());
    void error(const QString &text, const QLoggingCategory &category = lcOstrixCore());

    // Appends every log line of the process to filePath as well (a null path turns that off).
    // A file already over kRotateSize is first moved aside to "<filePath>.old". False when the
    // file cannot be opened; the file output is then off.
    bool setLogFile(const QString &filePath);
    QString logFilePath() const;

    static constexpr qint64 kRotateSize = 1024 * 1024;

    // Pieces exposed for tests and for the set-up functions.
    static QString shortSourcePath(const char *file);
    static bool debugWanted(bool debugBuild, const QByteArray &ostrixDebugValue);
    // One file line; the program name tells apart the programs sharing the support folder's log.
    static QString formatLine(const QDateTime &when, const QString &program, QtMsgType type,
                              const char *category, const QString &message);

    ZqLogger(const ZqLogger &) = delete;
    ZqLogger &operator=(const ZqLogger &) = delete;

private:
    ZqLogger() = default;
    ~ZqLogger() = default;

    void output(const QLoggingCategory &category, QtMsgType type, const QString &text,
                const char *file, int line);
    void appendToFile(QtMsgType type, const char *category, const QString &message);
    static void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    std::unique_ptr<QFile> m_file;
    bool m_handlerInstalled = false;
};

#define ZQ_DEBUG(text) ZqLogger::getLogger().debug((text), __FILE__, __LINE__)
#define ZQ_DEBUG_IN(category, text) ZqLogger::getLogger().debug((category), (text), __FILE__, __LINE__)

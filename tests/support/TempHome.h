// A throw-away home for one test: HOME, the XDG folders and the runtime folder point into a
// fresh temporary folder, so no test reads or writes the real user's files.
#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

namespace OstrixTest {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString root() const { return m_dir.path(); }
    QString configHome() const { return m_dir.path() + "/config"; }
    QString dataHome() const { return m_dir.path() + "/data"; }
    QString runtimeDir() const { return m_dir.path() + "/runtime"; }

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, QByteArray> m_saved;
    std::map<QByteArray, bool> m_wasSet;
};

} // namespace OstrixTest

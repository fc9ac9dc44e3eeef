/*
 * Saves the six variables, points them into new folders and puts them back on destruction.
 * Instances may nest, as under the test mains, if the inner one ends first.
 */
#include "TempHome.h"

#include <QDir>

namespace OstrixTest {

namespace {
const char *const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                  "XDG_STATE_HOME", "XDG_RUNTIME_DIR"};
}

TempHome::TempHome()
{
    for (const char *name : kVariables) {
        // Kept apart from the value, so an empty variable is restored as empty and an unset one is
        // removed.
        m_wasSet[name] = qEnvironmentVariableIsSet(name);
        m_saved[name] = qgetenv(name);
    }
    const QString base = m_dir.path();
    for (const char *sub : {"home", "config", "data", "cache", "state", "runtime"})
        QDir().mkpath(base + '/' + sub);
    // The XDG rules require a runtime folder only its owner can access.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (base + "/home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (base + "/cache").toLocal8Bit());
    qputenv("XDG_STATE_HOME", (base + "/state").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
}

TempHome::~TempHome()
{
    for (const char *name : kVariables) {
        if (m_wasSet[name])
            qputenv(name, m_saved[name]);
        else
            qunsetenv(name);
    }
}

} // namespace OstrixTest

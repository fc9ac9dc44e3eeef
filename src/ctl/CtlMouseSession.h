// The mouse as ostrixctl sees it: the process's requester listening for the Ostrix, with the
// transfer failures of one command counted so a command can say it failed.
#pragma once

#include <QString>
#include <cstdint>

class CtlMouseSession {
public:
    // Finds the mouse on every bus (real and virtual).
    CtlMouseSession();

    // True with a mouse selected; otherwise reports on standard error what to do.
    bool requireMouse() const;
    QString productName() const;

    // Call before a command's transfers; afterwards, true when every transfer succeeded, and
    // otherwise a message on standard error saying what went wrong.
    void beginTransfers();
    bool transfersSucceeded(const QString &what) const;

private:
    std::uint64_t m_failuresBefore = 0;
};

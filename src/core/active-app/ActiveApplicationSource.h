// Something that tells when another application became the active one, naming its executable.
// Deciding what that means for the mouse is left to the receiver.
#pragma once

#include <QObject>
#include <QString>

class ActiveApplicationSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ActiveApplicationSource() override = default;

signals:
    // `path` is the active application's executable, or null when it cannot be told.
    void activeApplicationChanged(const QString &path);
};

// A dark window that lets the user choose a program: the desktop's applications (name and icon
// from their desktop entries, filtered as the user types) and "Other program…", a file dialog
// for any executable or file. The chosen application's .desktop path, or the chosen file, is
// the answer. Used wherever the suite links something to a program.
#pragma once

#include "DesktopEntries.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class ZqNoTitleWindow;

class ApplicationChooser : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{420, 460};

    // Shows the applications; the window is made by choose().
    explicit ApplicationChooser(std::vector<DesktopApplication> applications, QWidget *parent = nullptr);

    // Runs the chooser modally over `over` with that heading; the chosen path, or nothing
    // when the user cancelled.
    static std::optional<QString> choose(QWidget *over, const QString &heading);

    // The suite's dark look for plain widgets (lists, fields, push buttons, file dialogs).
    static QString darkStyleSheet();

    QListWidget *list() const { return m_list; }
    QLineEdit *filter() const { return m_filter; }
    QPushButton *otherButton() const { return m_other; }
    QPushButton *okButton() const { return m_ok; }
    std::optional<QString> chosenPath() const { return m_chosen; }
    void setHeading(const QString &heading);

    // Ends the run with this path (tests, the file dialog).
    void finishWith(const QString &path);

signals:
    void finished();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyFilter(const QString &text);
    void chooseOther();
    void acceptCurrent();
    void end(bool chosen);

    std::vector<DesktopApplication> m_applications;
    QListWidget *m_list = nullptr;
    QLineEdit *m_filter = nullptr;
    QPushButton *m_other = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    class QLabel *m_heading = nullptr;
    std::optional<QString> m_chosen;
};

// The application's preferences file, which the agent reads too: the on-screen-display switch,
// the slot map, launch paths and application links. Every call opens the file afresh and every
// write is synced at once, so two processes see each other's changes. Layout: PREFERENCES.md.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

class OstrixPreferences {
public:
    // $XDG_CONFIG_HOME/com.brafo.OstrixOption.conf (~/.config/... when unset).
    static QString defaultFilePath();

    OstrixPreferences() : m_path(defaultFilePath()) {}
    explicit OstrixPreferences(QString path) : m_path(std::move(path)) {}

    QString filePath() const { return m_path; }

    // Key names, exactly as stored.
    static QString osdKey();                              // "OSDTag"
    static QString slotProfileKey(int n);                 // "Profile_<n>", n = slot + 1
    static QString launchPathKey(int slot, int button);   // "Profile_<slot>_<button>"
    static QString linkAppGroup();                        // "LinkApp"
    static QString linkPathKey(int slot);                 // "Profile_<slot>" inside LinkApp
    static QString linkActiveKey(int slot);               // "IsActive_Profile_<slot>" inside LinkApp

    // Readers give nothing for an absent key or a value of the wrong kind.
    std::optional<bool> osdTag() const;
    std::optional<qint64> slotProfileId(int n) const;
    QString launchPath(int slot, int button) const; // null when absent
    QString linkAppPath(int slot) const;            // null when absent
    std::optional<bool> linkAppIsActive(int slot) const;

    // The same readers over one opening of the file, for a caller that reads many settings at
    // once (each single reader opens and checks the file afresh).
    class Reader {
    public:
        explicit Reader(const QString &path);
        Reader(Reader &&) noexcept;
        ~Reader();

        std::optional<bool> osdTag() const;
        std::optional<qint64> slotProfileId(int n) const;
        QString launchPath(int slot, int button) const;
        QString linkAppPath(int slot) const;
        std::optional<bool> linkAppIsActive(int slot) const;

    private:
        std::unique_ptr<const QSettings> m_settings;
    };
    Reader reader() const { return Reader(m_path); }

    // Writers return whether the file now holds the value; a failure is logged.
    bool setOsdTag(bool on);
    bool setSlotProfileId(int n, qint64 profileId);
    bool setLaunchPath(int slot, int button, const QString &path); // a null path removes the key
    bool setLinkApp(int slot, const QString &path, bool isActive);  // a null path stores ""

private:
    QString m_path;
};

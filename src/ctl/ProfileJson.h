// Profiles as JSON text for scripts and dotfiles: every field of the profile file record under
// its record name, and back. Reading refuses anything it cannot store exactly, with the place
// and the reason, rather than guessing.
#pragma once

#include "ProfileValue.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace ProfileJson {

QJsonObject toJson(const ProfileValue &profile);

struct ParseResult {
    std::optional<ProfileValue> profile; // set on success
    QString error;                       // "profile.btnInfo[3].KeyBit[1]: ..." on failure
};

// Fields missing from the object are zero (strings: empty).
ParseResult fromJson(const QJsonObject &object);
// Parses the text first; bad JSON reports its offset.
ParseResult fromJsonText(const QByteArray &text);

} // namespace ProfileJson

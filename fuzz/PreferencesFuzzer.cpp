// The preferences file (INI) as the agent and the application find it: any bytes.
// Checks: every reader answers, and a value written into the hostile file reads back as
// written while every other setting reads as before. All settings are read through one reader
// (one opening of the file); the single readers, which open it afresh each, must agree with it
// on the setting written and on one more the input picks.
#include "FuzzSupport.h"
#include "OstrixPreferences.h"

#include <QStringList>

#include <cstdint>
#include <iterator>

namespace {

// Every value the readers give, in words.
template <typename Readers>
QStringList readAll(const Readers &preferences)
{
    QStringList out;
    out.reserve(1 + 10 + 10 * 18);
    const auto text = [](const auto &value) {
        return value ? QString::number(static_cast<qint64>(*value)) : QStringLiteral("none");
    };
    const auto path = [](const QString &value) { return value.isNull() ? QStringLiteral("<null>") : value; };
    out << text(preferences.osdTag());
    for (int n = 1; n <= 10; ++n)
        out << text(preferences.slotProfileId(n));
    for (int slot = 0; slot < 10; ++slot) {
        out << path(preferences.linkAppPath(slot)) << text(preferences.linkAppIsActive(slot));
        for (int button = 0; button < 16; ++button)
            out << path(preferences.launchPath(slot, button));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString home = OstrixFuzz::setUpProcess();
    OstrixFuzz::FuzzReader reader(data, size);
    const int what = reader.pick(4);
    const int slot = reader.pick(10);
    const int button = reader.pick(16);
    const bool on = reader.flag();
    const qint64 id = static_cast<qint64>(reader.u32()) - 0x40000000;
    const QString text = QString::fromUtf8(reader.piece());
    const QString path = home + QStringLiteral("/config/com.brafo.OstrixOption.conf");
    OstrixFuzz::writeFile(path, reader.rest());

    OstrixPreferences preferences(path);
    QStringList before = readAll(preferences.reader());
    QStringList expected = before;
    bool written = false;
    switch (what) {
    case 0:
        written = preferences.setOsdTag(on);
        expected[0] = QString::number(on ? 1 : 0);
        break;
    case 1:
        written = preferences.setSlotProfileId(slot + 1, id);
        expected[1 + slot] = QString::number(id);
        break;
    case 2:
        written = preferences.setLaunchPath(slot, button, text);
        expected[11 + slot * 18 + 2 + button] = text;
        break;
    default:
        written = preferences.setLinkApp(slot, text, on);
        expected[11 + slot * 18] = text;
        expected[11 + slot * 18 + 1] = QString::number(on ? 1 : 0);
        break;
    }
    if (!written)
        return 0;
    const QStringList after = readAll(OstrixPreferences(path).reader());
    for (qsizetype i = 0; i < after.size(); ++i)
        OstrixFuzz::check(after[i] == expected[i], "a setting written reads back and the others keep their values",
                          [&] { return QStringLiteral("reader %1: before '%2', expected '%3', got '%4'").arg(i).arg(before[i], expected[i], after[i]); });

    // The single readers on the file as it is now.
    const OstrixPreferences again(path);
    const auto number = [](const auto &value) {
        return value ? QString::number(static_cast<qint64>(*value)) : QStringLiteral("none");
    };
    const auto shown = [](const QString &value) { return value.isNull() ? QStringLiteral("<null>") : value; };
    const int other = static_cast<int>(reader.u32() % 10);
    const QString single[] = {number(again.osdTag()), number(again.slotProfileId(slot + 1)), number(again.slotProfileId(other + 1)),
                              shown(again.launchPath(slot, button)), shown(again.launchPath(other, 15 - button)),
                              shown(again.linkAppPath(slot)), number(again.linkAppIsActive(slot)), shown(again.linkAppPath(other))};
    const QString fromReader[] = {after[0], after[1 + slot], after[1 + other], after[11 + slot * 18 + 2 + button],
                                    after[11 + other * 18 + 2 + 15 - button], after[11 + slot * 18],
                                    after[11 + slot * 18 + 1], after[11 + other * 18]};
    for (std::size_t i = 0; i < std::size(single); ++i)
        OstrixFuzz::check(single[i] == fromReader[i], "the single readers agree with the one reader",
                          [&] { return QStringLiteral("reader %1: '%2' against '%3'").arg(i).arg(single[i], fromReader[i]); });
    return 0;
}

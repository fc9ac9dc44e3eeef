// What every fuzz target shares: a Qt application inside a throw-away home (so no target
// touches the real user's files), a reader that turns fuzz bytes into choices, and a failure
// that stops the run with a readable reason when a property does not hold.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace OstrixFuzz {

// Once per process: HOME, XDG folders and the runtime folder in a fresh temporary folder, and
// a QCoreApplication. Returns the temporary home.
QString setUpProcess();

// Writes bytes to path (not atomically: the readers must cope with any file).
void writeFile(const QString &path, const QByteArray &bytes);

// Prints the reason and aborts, so libFuzzer records the input as a crash.
[[noreturn]] void fail(const char *property, const QString &detail = QString());

// The detail is a text or a function making it; a function is called only on failure, so
// passing checks cost nothing.
template <typename Detail = QString>
inline void check(bool holds, const char *property, const Detail &detail = Detail())
{
    if (holds)
        return;
    if constexpr (std::is_invocable_v<Detail>)
        fail(property, detail());
    else
        fail(property, QString(detail));
}

// The offsets where two byte images differ, with both bytes, for failure messages.
QString differences(const QByteArray &expected, const QByteArray &got);

// Consumes fuzz bytes front to back; reads past the end give zeros.
class FuzzReader {
public:
    FuzzReader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }
    std::uint8_t byte();
    std::uint32_t u32();
    bool flag() { return (byte() & 1) != 0; }
    // A value in [0, count).
    int pick(int count) { return count <= 0 ? 0 : static_cast<int>(byte() % static_cast<unsigned>(count)); }
    QByteArray bytes(std::size_t count);
    // A length-prefixed piece (length byte, then up to that many bytes).
    QByteArray piece() { return bytes(byte()); }
    QByteArray rest() { return bytes(remaining()); }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace OstrixFuzz

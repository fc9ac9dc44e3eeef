// ostrix-fuzz-seeds FOLDER PROFILE.pro...: writes seed inputs for the block and slot-read
// targets, made by the suite's own encoders from the given profile files (the shipped factory
// profiles) and from two sample macros, as a mouse would answer them. Run when the codecs change.
#include "FirmwareLayout.h"
#include "MacroBlockCodec.h"
#include "NameBlockCodec.h"
#include "ProfileBlockCodec.h"
#include "ProfileValue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

template <std::size_t N>
QByteArray bytesOf(const std::array<std::uint8_t, N> &block)
{
    return QByteArray(reinterpret_cast<const char *>(block.data()), static_cast<qsizetype>(N));
}

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

MacroBlockCodec::MacroBlockContent sampleMacro(bool named)
{
    MacroBlockCodec::MacroBlockContent content;
    content.repeatType = 1;
    content.repeatCount = 3;
    if (named)
        content.name = QStringLiteral("Copy twice");
    content.steps = {{55, 0, 10}, {8, 0, 0}, {8, 1, 0}, {55, 1, 50}, {120, 3, 5}, {120, 4, 0}};
    return content;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ostrix-fuzz-seeds FOLDER PROFILE.pro...\n");
        return 2;
    }
    const QString out = args[0];
    for (int i = 1; i < args.size(); ++i) {
        const auto profile = ProfileValue::initWithPath(args[i]);
        if (!profile)
            continue;
        const int slot = (i - 1) % kSlotCount;
        const QString stem = QFileInfo(args[i]).completeBaseName();
        const QByteArray slotByte(1, static_cast<char>(slot));
        Ostrix_PROFILE record = profile->profileData;
        // One macro button, so a slot read reaches a macro block too.
        record.btnInfo[15].FuncTableId = ButtonEntryCodec::kCodeMacro;
        record.btnInfo[15].btnType = kBtnTypeMacro;
        const QByteArray profileBlock = bytesOf(ProfileBlockCodec::encode(record, slot));
        const auto nameBlock = NameBlockCodec::encode(slot, profile->name);
        const QByteArray name = nameBlock ? bytesOf(*nameBlock) : QByteArray();
        MacroBlockCodec::MacroBlock macro = MacroBlockCodec::encode(FirmwareLayout::macroBlockNumber(slot, 15), sampleMacro(i % 2 == 1)).block;
        macro[0] = FirmwareLayout::kMacroHeldMark;
        put(out + QStringLiteral("/profile_block/%1.bin").arg(stem), slotByte + profileBlock);
        put(out + QStringLiteral("/name_block/%1.bin").arg(stem), slotByte + name);
        put(out + QStringLiteral("/macro_block/%1_button16.bin").arg(stem), QByteArray(1, static_cast<char>(0x80 | 15)) + bytesOf(macro));
        put(out + QStringLiteral("/slot_read/%1.bin").arg(stem), slotByte + name + profileBlock + bytesOf(macro));
    }
    return 0;
}

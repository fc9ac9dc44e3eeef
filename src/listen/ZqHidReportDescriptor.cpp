// Short items only carry what matters here (Report ID, Push/Pop, Input); long items are skipped.
#include "ZqHidReportDescriptor.h"

#include <QFile>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ZqHidReportDescriptor {

namespace {
// Walks a HID report descriptor item by item to list the report IDs under which input is declared,
// and fetches that descriptor for a hidraw node. inputReportIds() carries the current report ID
// along and notes it at each Input item; deliversVendorReports() looks for the vendor ID in the
// result.
constexpr int typeMain = 0;
constexpr int typeGlobal = 1;
constexpr int tagInput = 0x8;
constexpr int tagReportId = 0x8;
constexpr int tagPush = 0xA;
constexpr int tagPop = 0xB;
constexpr unsigned char longItem = 0xFE;
} // namespace

QList<int> inputReportIds(const QByteArray &descriptor)
{
    QList<int> ids;
    // Report IDs saved by Push: after ID 3, Push, ID 5, Pop, an Input item counts for ID 3 again.
    // A Pop with nothing saved is ignored.
    QList<int> pushed;
    int reportId = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(descriptor.constData());
    const qsizetype size = descriptor.size();
    qsizetype at = 0;
    while (at < size) {
        const unsigned char prefix = bytes[at];
        if (prefix == longItem) {
            // A long item has a three-byte head with the data length in its second byte: FE 02
            // skips 3 + 2 = 5 bytes.
            if (at + 2 >= size)
                break;
            at += 3 + bytes[at + 1];
            continue;
        }
        // The low two bits give a data size of 0, 1, 2 or 4 bytes. For the bytes 85 03 the size is
        // 1, the type 1 and the tag 8, so the report ID becomes 3.
        const int dataSize = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (at + 1 + dataSize > size)
            break;
        unsigned value = 0;
        for (int i = 0; i < dataSize; ++i)
            value |= unsigned(bytes[at + 1 + i]) << (8 * i);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (type == typeGlobal && tag == tagReportId)
            reportId = int(value);
        else if (type == typeGlobal && tag == tagPush)
            pushed.append(reportId);
        else if (type == typeGlobal && tag == tagPop && !pushed.isEmpty())
            reportId = pushed.takeLast();
        else if (type == typeMain && tag == tagInput && !ids.contains(reportId))
            ids.append(reportId);
        at += 1 + dataSize;
    }
    return ids;
}

bool deliversVendorReports(const QByteArray &descriptor)
{
    return inputReportIds(descriptor).contains(vendorReportId);
}

QByteArray readFromNode(const QString &devnode, const QString &hidrawSyspath)
{
    if (!devnode.isEmpty()) {
        const int fd = ::open(QFile::encodeName(devnode).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            int size = 0;
            hidraw_report_descriptor descriptor {};
            QByteArray read;
            if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
                // The kernel reads this field to know how many bytes to copy into the fixed-size
                // value array, so it is set only after the bound check above.
                descriptor.size = static_cast<__u32>(size);
                if (::ioctl(fd, HIDIOCGRDESC, &descriptor) == 0)
                    read = QByteArray(reinterpret_cast<const char *>(descriptor.value), size);
            }
            ::close(fd);
            if (!read.isEmpty())
                return read;
        }
    }
    if (hidrawSyspath.isEmpty())
        return QByteArray();
    QFile file(hidrawSyspath + QStringLiteral("/device/report_descriptor"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(HID_MAX_DESCRIPTOR_SIZE);
}

} // namespace ZqHidReportDescriptor

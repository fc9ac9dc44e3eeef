// Which input reports a HID interface declares, read from its report descriptor. The forwarder
// serves only the interface that declares the mouse's vendor input report (ID 3): the pointer's
// own interface sends unnumbered reports whose first byte is a button mask, which must never be
// taken for a vendor report. Pure: bytes in, answer out.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ZqHidReportDescriptor {

// The report ID of the mouse's vendor input reports (DPI, profile, lock, launch buttons).
inline constexpr int vendorReportId = 3;

// The report IDs of the input reports the descriptor declares, in order of first appearance;
// 0 stands for unnumbered reports. A descriptor cut short gives what was declared before the cut.
QList<int> inputReportIds(const QByteArray &descriptor);

// True when the interface delivers the vendor reports.
bool deliversVendorReports(const QByteArray &descriptor);

// The descriptor of a hidraw node: HIDIOCGRDESC on the node, else the report_descriptor file of
// its HID device in sysfs (readable without access to the node). Empty when neither can be read.
QByteArray readFromNode(const QString &devnode, const QString &hidrawSyspath);

} // namespace ZqHidReportDescriptor

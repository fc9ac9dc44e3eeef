// The numbers that cross between a driver instance and its registered clients: the message
// type of the device's removal, and the return codes of the driver's operations.
#pragma once

#include <cstdint>

namespace ZqDriverMessage {

// The service-was-closed message: the instance's device went away.
inline constexpr std::uint32_t serviceWasClosed = 0xE0000110u;
// Size of the argument of a report message.
inline constexpr int reportArgumentSize = 9;

// Registry property of an instance: where its USB device sits, as the bus lists it
// (ZqUsbDeviceInfo::devicePath). Instances without it belong to whichever device has the ids.
inline constexpr const char *usbDeviceProperty = "USBDevice";

inline constexpr int returnSuccess = 0;
inline constexpr int returnNotFound = static_cast<int>(0xE00002F0u);
inline constexpr int returnNoResources = static_cast<int>(0xE00002BEu);

} // namespace ZqDriverMessage

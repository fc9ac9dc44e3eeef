// The session-bus names both programs and any script use: the object path and interface the
// two notifications travel on, and the names each program owns. Only constants live here.
#pragma once

namespace OstrixBus {

inline constexpr const char *objectPath = "/com/brafo/Ostrix";
inline constexpr const char *interfaceName = "com.brafo.Ostrix";
// Owned while the configuration application runs; its owner is "the application is running".
inline constexpr const char *optionServiceName = "com.brafo.OstrixOption";
// Owned by the one running agent; a second agent finds it taken and ends.
inline constexpr const char *daemonServiceName = "com.brafo.OstrixDaemon";

// Application -> agent and agent -> application.
inline constexpr const char *settingChangeName = "OstrixSettingChange";
inline constexpr const char *devStatusName = "OstrixDevStatus";

// The agent's method through which a compositor script or shell extension names the active
// application where the agent cannot see it itself (anything but X11).
inline constexpr const char *activeAppInterfaceName = "com.brafo.Ostrix.ActiveApplication";
inline constexpr const char *activeAppMethodName = "ReportActiveApplication";

} // namespace OstrixBus

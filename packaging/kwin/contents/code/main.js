// Tells the Ostrix agent which program owns the active window, so the mouse switches to the
// profile linked to that program on Plasma's Wayland session too. The agent resolves the process
// itself and accepts only the user's own processes.
function reportActiveWindow(window) {
    if (!window || !(window.pid > 0))
        return;
    callDBus("com.brafo.OstrixDaemon", "/com/brafo/Ostrix", "com.brafo.Ostrix.ActiveApplication",
             "ReportActiveProcess", window.pid);
}

// Plasma 6 names the signal windowActivated, Plasma 5 clientActivated.
if (workspace.windowActivated)
    workspace.windowActivated.connect(reportActiveWindow);
else
    workspace.clientActivated.connect(reportActiveWindow);

// Tells the Ostrix agent which program owns the focused window, so the mouse switches to the
// profile linked to that program on GNOME's Wayland session too. The agent resolves the process
// itself and accepts only the user's own processes; a missing agent is not started for this.
class OstrixActiveWindow {
    enable() {
        this._display = global.display;
        this._lastPid = 0;
        this._focusHandler = this._display.connect('notify::focus-window', () => this._report());
        this._report();
    }

    disable() {
        if (this._display && this._focusHandler)
            this._display.disconnect(this._focusHandler);
        this._display = null;
        this._focusHandler = 0;
        this._lastPid = 0;
    }

    _report() {
        const window = this._display.focus_window;
        const pid = window ? window.get_pid() : 0;
        // No focused window (the desktop, the overview): the next window is reported again.
        if (!(pid > 0)) {
            this._lastPid = 0;
            return;
        }
        if (pid === this._lastPid)
            return;
        this._lastPid = pid;
        Gio.DBus.session.call('com.brafo.OstrixDaemon', '/com/brafo/Ostrix',
            'com.brafo.Ostrix.ActiveApplication', 'ReportActiveProcess',
            new GLib.Variant('(u)', [pid]), null, Gio.DBusCallFlags.NO_AUTO_START, 1000, null,
            (connection, result) => {
                try {
                    connection.call_finish(result);
                } catch (e) {
                    // The agent is not running or refused the process: nothing to switch.
                }
            });
    }
}

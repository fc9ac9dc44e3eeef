// Both forms of the GNOME Shell extension against a stand-in of the shell's API (global.display,
// Gio.DBus.session, GLib.Variant): the focused window's process is reported once per change,
// without starting a missing agent, and disable lets go of the signal.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import vm from 'node:vm';

function standIns() {
    const calls = [];
    const handlers = new Map();
    let nextId = 1;
    const display = {
        focus_window: null,
        connect(name, handler) { handlers.set(nextId, {name, handler}); return nextId++; },
        disconnect(id) { handlers.delete(id); },
        focus(window) { this.focus_window = window; for (const {name, handler} of handlers.values()) if (name === 'notify::focus-window') handler(); },
    };
    const Gio = {
        DBusCallFlags: {NONE: 0, NO_AUTO_START: 1},
        DBus: {session: {call: (...args) => calls.push(args)}},
    };
    class Variant { constructor(type, values) { this.type = type; this.values = values; } }
    return {calls, handlers, display, Gio, GLib: {Variant}};
}

function windowOf(pid) {
    return {get_pid: () => pid};
}

function check(form, createExtension) {
    const s = standIns();
    const extension = createExtension(s);
    extension.enable();
    assert.equal(s.handlers.size, 1, `${form}: follows the focus`);
    s.display.focus(windowOf(1200));
    s.display.focus(windowOf(1200));   // another window of the same program
    s.display.focus(null);             // the overview
    s.display.focus(windowOf(1200));   // back: reported again
    s.display.focus(windowOf(-1));
    s.display.focus(windowOf(88));
    const reported = s.calls.map(args => {
        const [service, path, iface, method, parameters, replyType, flags] = args;
        assert.deepEqual([service, path, iface, method, replyType],
            ['com.brafo.OstrixDaemon', '/com/brafo/Ostrix', 'com.brafo.Ostrix.ActiveApplication', 'ReportActiveProcess', null]);
        assert.equal(parameters.type, '(u)');
        assert.equal(flags, s.Gio.DBusCallFlags.NO_AUTO_START, `${form}: a missing agent is not started`);
        const finish = args[9];
        finish({call_finish() { throw new Error('not running'); }}, {});   // a failed call is swallowed
        return parameters.values[0];
    });
    assert.deepEqual(reported, [1200, 1200, 88], form);
    extension.disable();
    assert.equal(s.handlers.size, 0, `${form}: disable disconnects`);
    s.display.focus(windowOf(5));
    assert.equal(s.calls.length, 3);
}

const [legacyPath, modulePath] = process.argv.slice(2);

check('GNOME 43-44', s => {
    const context = {imports: {gi: {Gio: s.Gio, GLib: s.GLib}}, global: {display: s.display}};
    vm.runInNewContext(readFileSync(legacyPath, 'utf8') + '\n;this.__init = init;', context);
    return context.__init();
});

check('GNOME 45+', s => {
    // The module's imports come from the shell; here they are the stand-ins.
    let source = readFileSync(modulePath, 'utf8');
    assert.match(source, /^import Gio from 'gi:\/\/Gio';$/m);
    source = source.replace(/^import .*$/gm, '').replace('export default class', 'this.__Extension = class');
    const context = {Gio: s.Gio, GLib: s.GLib, Extension: class {}, global: {display: s.display}};
    vm.runInNewContext(source, context);
    return new context.__Extension();
});
console.log('gnome extension: ok');

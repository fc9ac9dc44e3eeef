// The KWin script against a stand-in of KWin's scripting API (workspace, callDBus), for Plasma 5
// (clientActivated) and Plasma 6 (windowActivated): each activation with a process is reported.
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import vm from 'node:vm';

const source = readFileSync(process.argv[2], 'utf8');

function signal() {
    const slots = [];
    return {connect: slot => slots.push(slot), emit: (...args) => slots.forEach(slot => slot(...args)), slots};
}

for (const plasma of [5, 6]) {
    const calls = [];
    const activated = signal();
    const workspace = plasma === 6 ? {windowActivated: activated} : {clientActivated: activated};
    vm.runInNewContext(source, {workspace, callDBus: (...args) => calls.push(args)});
    assert.equal(activated.slots.length, 1, `Plasma ${plasma}: the script listens to activations`);

    activated.emit({pid: 4242, caption: 'Game'});
    activated.emit(null);               // the desktop: no window
    activated.emit({pid: 0});           // a window without a process (e.g. an internal one)
    activated.emit({pid: -1});
    activated.emit({pid: 77});
    assert.deepEqual(calls, [
        ['com.brafo.OstrixDaemon', '/com/brafo/Ostrix', 'com.brafo.Ostrix.ActiveApplication', 'ReportActiveProcess', 4242],
        ['com.brafo.OstrixDaemon', '/com/brafo/Ostrix', 'com.brafo.Ostrix.ActiveApplication', 'ReportActiveProcess', 77],
    ], `Plasma ${plasma}`);
}
console.log('kwin script: ok');

// GNOME Shell 43 and 44 (imports.gi).
const {Gio, GLib} = imports.gi;


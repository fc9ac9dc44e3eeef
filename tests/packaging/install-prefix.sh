#!/usr/bin/env bash
# `cmake --install` for the prefixes /usr and /usr/local: every file where that desktop looks
# for it, naming the programs where they were installed, and the suite's own libraries in
# their private folder, found through the programs' RUNPATH.
# Usage: install-prefix.sh BUILD_DIR
set -uo pipefail
build=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

for prefix in /usr /usr/local; do
  dest=$root${prefix//\//_}
  DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null || { fail "install to $prefix failed"; continue; }
  etc=$prefix/etc
  [[ $prefix == /usr ]] && etc=/etc
  for file in \
      "$prefix/bin/ostrix-option" "$prefix/bin/ostrix-daemon" "$prefix/bin/ostrixctl" \
      "$prefix/bin/ostrix-usb-devices" "$prefix/bin/ostrix-virtual-mouse" \
      "$prefix/lib/udev/rules.d/70-ostrix.rules" "$prefix/lib/systemd/user/ostrix-daemon.service" \
      "$etc/xdg/autostart/ostrix-daemon.desktop" "$prefix/share/applications/ostrix-option.desktop" \
      "$prefix/share/metainfo/com.brafo.OstrixOption.metainfo.xml" \
      "$prefix/share/dbus-1/services/com.brafo.OstrixDaemon.service" \
      "$prefix/share/dbus-1/interfaces/com.brafo.Ostrix.xml" \
      "$prefix/share/bash-completion/completions/ostrixctl" \
      "$prefix/share/bash-completion/completions/ostrix-virtual-mouse" \
      "$prefix/share/man/man1/ostrixctl.1.gz" "$prefix/share/ostrix/Help/UserInterfaceSetupGuide_en.html"; do
    [[ -f $dest$file ]] || fail "$prefix: $file is missing"
  done
  # The installed rule is the one the build made (the mouse's identity filled in).
  cmp -s "$dest$prefix/lib/udev/rules.d/70-ostrix.rules" "$build/packaging/udev/70-ostrix.rules" ||
    fail "$prefix: the installed udev rule differs from $build/packaging/udev/70-ostrix.rules"
  if grep -q '@' "$dest$prefix/lib/udev/rules.d/70-ostrix.rules"; then fail "$prefix: the udev rule has unfilled @VALUES@"; fi
  # Files that name a program name it where it is now.
  for file in "$prefix/lib/systemd/user/ostrix-daemon.service" "$etc/xdg/autostart/ostrix-daemon.desktop" \
              "$prefix/share/applications/ostrix-option.desktop" \
              "$prefix/share/dbus-1/services/com.brafo.OstrixDaemon.service"; do
    [[ -f $dest$file ]] || continue
    while read -r program; do
      [[ $program == "$prefix/bin/"* ]] || fail "$prefix: $file names $program"
    done < <(grep -oE '/[^ =]*/bin/ostrix[a-z-]*' "$dest$file")
    grep -qE "^(Exec|ExecStart)=$prefix/bin/ostrix" "$dest$file" || fail "$prefix: $file does not start $prefix/bin/..."
  done
  # No unversioned or public library files; the private ones found by RUNPATH.
  if find "$dest" -name '*.so' | grep -q .; then fail "$prefix: unversioned .so files: $(find "$dest" -name '*.so')"; fi
  private=$(find "$dest$prefix/lib" -name 'libZq*.so.*' -printf '%h\n' | sort -u)
  [[ -n $private && $(wc -l <<<"$private") -eq 1 && $private == */ostrix ]] || fail "$prefix: private libraries in [$private]"
  ldd_out=$(ldd "$dest$prefix/bin/ostrixctl" 2>&1)
  if grep -q 'not found' <<<"$ldd_out"; then fail "$prefix: ostrixctl misses libraries: $(grep 'not found' <<<"$ldd_out")"; fi
  grep -q "libZqComFunction.so.0 => $dest$prefix/" <<<"$ldd_out" || fail "$prefix: ostrixctl does not use the installed private libraries"
  "$dest$prefix/bin/ostrixctl" --version >/dev/null || fail "$prefix: the installed ostrixctl does not start"
done
((failures == 0)) && echo "installed paths follow the prefix"
exit $((failures > 0))

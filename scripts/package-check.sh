#!/usr/bin/env bash
# Builds the Debian package with the release preset and checks it as a user's system would see
# it: the file list for the prefix /usr, lintian, appstreamcli, desktop-file-validate, stripped
# programs with their private libraries, the maintainer scripts; then unpacks it into a
# temporary root and runs every program's --version and the agent's end-to-end test from there.
# Usage: scripts/package-check.sh [E2E_AGENT_TEST_PROGRAM]   (without it the end-to-end run is left out)
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
e2e=${1:-}
cd "$top"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step() { printf '== %s\n' "$*"; }

step "Building the package (release preset)"
cmake --preset release >/dev/null || exit 1
cmake --build --preset release --target package >build/release/package.log 2>&1 || {
  tail -n 30 build/release/package.log >&2
  exit 1
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
deb=$(ls -t build/release/ostrix_"$version"-*.deb 2>/dev/null | head -n 1)
[[ -f $deb ]] || { echo "FAIL: no package in build/release" >&2; exit 1; }
echo "$deb ($(du -h "$deb" | cut -f1))"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step "File list"
dpkg-deb -c "$deb" | awk '{print $6}' | sed -e 's|^\./|/|' -e 's|\(.\)/$|\1|' >"$work/files"
for file in /usr/bin/ostrix-option /usr/bin/ostrix-daemon /usr/bin/ostrixctl /usr/bin/ostrix-usb-devices \
    /usr/bin/ostrix-virtual-mouse /usr/lib/udev/rules.d/70-ostrix.rules /usr/lib/systemd/user/ostrix-daemon.service \
    /etc/xdg/autostart/ostrix-daemon.desktop /usr/share/applications/ostrix-option.desktop \
    /usr/share/metainfo/com.brafo.OstrixOption.metainfo.xml \
    /usr/share/dbus-1/services/com.brafo.OstrixDaemon.service /usr/share/dbus-1/interfaces/com.brafo.Ostrix.xml \
    /usr/share/bash-completion/completions/ostrixctl /usr/share/bash-completion/completions/ostrix-virtual-mouse \
    /usr/share/man/man1/ostrixctl.1.gz /usr/share/man/man1/ostrix-daemon.1.gz /usr/share/man/man1/ostrix-option.1.gz \
    /usr/share/man/man1/ostrix-usb-devices.1.gz /usr/share/man/man1/ostrix-virtual-mouse.1.gz \
    /usr/share/doc/ostrix/copyright /usr/share/doc/ostrix/changelog.Debian.gz \
    /usr/share/ostrix/Help/UserInterfaceSetupGuide_en.html; do
  grep -qxF "$file" "$work/files" || fail "$file is not in the package"
done
outside=$(grep -vE '^/(usr(/.*)?|etc|etc/xdg|etc/xdg/autostart(/.*)?)$' "$work/files" | grep -vx /)
[[ -z $outside ]] || fail "files outside /usr and the autostart folder: $(tr '\n' ' ' <<<"$outside")"
if grep -E '^/usr/local|\.so$' "$work/files" | grep -q .; then
  fail "files under /usr/local or unversioned libraries: $(grep -E '^/usr/local|\.so$' "$work/files" | tr '\n' ' ')"
fi
public='^/usr/lib/([a-z0-9_]+-linux-[a-z0-9_]+/)?lib[^/]*\.so'
if grep -E "$public" "$work/files" | grep -q .; then
  fail "libraries in the public library folder: $(grep -E "$public" "$work/files" | tr '\n' ' ')"
fi

step "Control data"
dpkg-deb -f "$deb" Package Version Depends Recommends | sed 's/^/  /'
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libhidapi-hidraw0 libudev1 libusb-1.0-0 qt6-qpa-plugins fonts-dejavu-core xdg-utils; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
dpkg-deb -e "$deb" "$work/control"
grep -qxF /etc/xdg/autostart/ostrix-daemon.desktop "$work/control/conffiles" || fail "the autostart entry is no conffile"
grep -q 'udevadm control --reload-rules' "$work/control/postinst" || fail "postinst does not reload the udev rules"
grep -q 'udevadm trigger' "$work/control/postrm" || fail "postrm does not trigger udev"
sh -n "$work/control/postinst" && sh -n "$work/control/postrm" || fail "maintainer scripts do not parse"

step "lintian"
lintian --fail-on error "$deb" >"$work/lintian" 2>&1
status=$?
sed 's/^/  /' "$work/lintian"
((status == 0)) || fail "lintian reports errors"

step "Unpacked into a temporary root"
root=$work/root
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.brafo.OstrixOption.metainfo.xml" >"$work/appstream" 2>&1 ||
  { sed 's/^/  /' "$work/appstream"; fail "appstreamcli validate"; }
for desktop in "$root/usr/share/applications/ostrix-option.desktop" "$root/etc/xdg/autostart/ostrix-daemon.desktop"; do
  desktop-file-validate "$desktop" || fail "desktop-file-validate $(basename "$desktop")"
done
for file in usr/lib/systemd/user/ostrix-daemon.service etc/xdg/autostart/ostrix-daemon.desktop \
            usr/share/applications/ostrix-option.desktop usr/share/dbus-1/services/com.brafo.OstrixDaemon.service; do
  grep -qE '^(Exec|ExecStart)=/usr/bin/ostrix' "$root/$file" || fail "$file does not start a program in /usr/bin"
done
cmp -s "$root/usr/lib/udev/rules.d/70-ostrix.rules" build/release/packaging/udev/70-ostrix.rules ||
  fail "the packaged udev rule is not the one the build made"
grep -qxF 'SystemdService=ostrix-daemon.service' "$root/usr/share/dbus-1/services/com.brafo.OstrixDaemon.service" ||
  fail "the activation file does not go through the user unit"
for program in ostrix-option ostrix-daemon ostrixctl ostrix-usb-devices ostrix-virtual-mouse; do
  file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version 2>&1)
  [[ $got == "$program $version" ]] && echo "  $got" || fail "$program --version from the unpacked root: $got"
done
ldd "$root/usr/bin/ostrix-option" | grep -q "libZqComFunctionWidgets.so.0 => $root/" ||
  fail "ostrix-option does not find its private libraries beside itself"

if [[ -n $e2e ]]; then
  step "The agent's end-to-end test on the unpacked programs"
  OSTRIX_DAEMON=$root/usr/bin/ostrix-daemon OSTRIX_VIRTUAL_MOUSE=$root/usr/bin/ostrix-virtual-mouse \
    dbus-run-session -- "$e2e" --gtest_brief=1 >"$work/e2e" 2>&1 || { tail -n 30 "$work/e2e"; fail "the agent's end-to-end test"; }
  tail -n 1 "$work/e2e" | sed 's/^/  /'
fi

if ((failures == 0)); then
  echo "The package is complete and valid."
fi
exit $((failures > 0))

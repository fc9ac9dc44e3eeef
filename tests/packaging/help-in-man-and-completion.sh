#!/usr/bin/env bash
# Every option a program's --help names is in its manual page and its bash completion, every
# ostrixctl command too, and the completion completes them. The help is the source: a new
# option without its page and completion entry fails here.
# Usage: help-in-man-and-completion.sh BIN_DIR SOURCE_DIR
set -uo pipefail
bin=$1
src=$2
man=$src/packaging/man
completion=$src/packaging/bash-completion
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Option words of a help text; Qt's own options (ostrix-option, ostrix-daemon) are Qt's to list.
options_of() {
  grep -v "Qt's own options" | grep -oE '(^|[^A-Za-z0-9_/.$-])--?[A-Za-z][A-Za-z0-9-]*' |
    sed -E 's/^[^-]*//' | sort -u
}
# The page as text: groff's \- is a plain minus.
page_text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"; }
has_word() { grep -qE "(^|[^A-Za-z0-9_-])$(printf '%s' "$2" | sed 's/[.[\*^$]/\\&/g')($|[^A-Za-z0-9_-])" <<<"$1"; }

export XDG_RUNTIME_DIR=$(mktemp -d) HOME=$(mktemp -d)
export XDG_DATA_HOME=$HOME/data XDG_CONFIG_HOME=$HOME/config
trap 'rm -rf "$XDG_RUNTIME_DIR" "$HOME"' EXIT

for program in ostrixctl ostrix-daemon ostrix-option ostrix-usb-devices ostrix-virtual-mouse; do
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/$program" --help) || { fail "$program --help exits $?"; continue; }
  [[ -n $help ]] || fail "$program --help prints nothing"
  if [[ $program == ostrixctl ]]; then
    commands=$(sed -n '/^Mouse:/,/^$/p' <<<"$help" | grep -oE '^  (library )?[a-z]+' | awk '{print $1}' | sort -u)
    [[ -n $commands ]] || fail "no commands found in ostrixctl --help"
    for command in $commands; do
      help+=$'\n'$("$bin/ostrixctl" "$command" --help) || fail "ostrixctl $command --help exits $?"
    done
  fi
  version=$("$bin/$program" --version) || fail "$program --version exits $?"
  [[ $version =~ ^$program\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$program --version prints \"$version\""

  page=$(page_text "$man/$program.1.in")
  words=$(cat "$completion/$program")
  found=0
  for option in $(options_of <<<"$help"); do
    found=$((found + 1))
    has_word "$page" "$option" || fail "$program: $option is in --help but not in its man page"
    has_word "$words" "$option" || fail "$program: $option is in --help but not in its completion"
  done
  ((found >= 3)) || fail "$program: only $found options found in --help"
  if [[ $program == ostrixctl ]]; then
    for command in $commands list import export delete rename; do
      has_word "$page" "$command" || fail "ostrixctl: command $command is not in the man page"
      has_word "$words" "$command" || fail "ostrixctl: command $command is not in the completion"
    done
  fi
done

# The completions complete: commands, slots, options and the library's profile names.
completions=/usr/share/bash-completion/bash_completion
if [[ ! -r $completions ]]; then
  fail "bash-completion is not installed ($completions)"
else
  "$bin/ostrixctl" library import "$bin/../resources/profiles/Profile_1.pro" >/dev/null 2>&1 ||
    fail "could not import a profile for the completion check"
  complete_line() { # PROGRAM WORD... (the last word is being completed)
    local file=$1
    shift
    PATH="$bin:$PATH" bash -c '
      source "$1"; source "$2"; shift 2
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
      COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      func=$(complete -p "$1" | sed -E "s/.*-F ([^ ]+).*/\1/")
      "$func" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
      printf "%s\n" "${COMPREPLY[@]}"' _ "$completions" "$completion/$file" "$@"
  }
  expect() { # WANTED PROGRAM WORD...
    local wanted=$1
    shift
    local got
    got=$(complete_line "$@")
    grep -qxF -- "$wanted" <<<"$got" || fail "completing '$*' gives [$(tr '\n' ' ' <<<"$got")], not $wanted"
  }
  expect show ostrixctl ostrixctl sh
  expect --json ostrixctl ostrixctl show --j
  expect 7 ostrixctl ostrixctl activate ''
  expect rename ostrixctl ostrixctl library re
  name=$("$bin/ostrixctl" library list 2>/dev/null | awk -F '\t' '$1 ~ /^[0-9]+$/ {print $2; exit}')
  [[ -n $name ]] || fail "the library is empty after an import"
  expect "$(printf '%q' "$name")" ostrixctl ostrixctl library delete ''
  expect --strict ostrix-virtual-mouse ostrix-virtual-mouse run --st
  expect press ostrix-virtual-mouse ostrix-virtual-mouse pr
  expect 17 ostrix-virtual-mouse ostrix-virtual-mouse press 1
  expect --wait ostrix-usb-devices ostrix-usb-devices --w
fi

((failures == 0)) && echo "help, man pages and completions agree"
exit $((failures > 0))

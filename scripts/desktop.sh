#!/usr/bin/env bash
# A private desktop for one command: an X server of its own (Xvfb, on a
# display number it picks itself, so that two runs never meet), the openbox
# window manager on it, and the command run there on Qt's X11 platform.
# Everything is taken down on the way out, whatever the command answers;
# its exit code is kept.
#
#   bash scripts/desktop.sh <command> [arguments...]
#
# The screen's size: DDT_SCHERMO ("1280x800"), else 1600 x 1000; with a
# scale after "@" ("1280x720@1.5") Qt draws the program that much larger
# (QT_SCALE_FACTOR), as on a screen set to a larger text size.
# DDT_DESKTOP_ATTESA: the seconds the X server and the window manager may
# each take to start (180).
# DDT_DESKTOP_FOTO=<file.png>: a picture of the whole screen is taken when
# the command ends, before the desktop goes (what the user would have seen).
# DDT_DESKTOP_LOG=<file>: the window manager runs with its debugging output
# (every event it handles), kept in <file> when the command fails.
#
# Why a window manager: it is what a user's desktop has and the offscreen
# platform has not: frames, activation, focus moving between programs, a
# window shown only when the manager maps it. Tests that show windows run
# here so that they see what the user sees.
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 <command> [arguments...]" >&2
  exit 2
fi

misura=${DDT_SCHERMO:-1600x1000}
if ! [[ $misura =~ ^[0-9]+x[0-9]+(@[0-9]+(\.[0-9]+)?)?$ ]]; then
  echo "desktop: DDT_SCHERMO must read WIDTHxHEIGHT or WIDTHxHEIGHT@SCALE, not '$misura'" >&2
  exit 2
fi
if [[ $misura == *@* ]]; then
  export QT_SCALE_FACTOR=${misura#*@}
  misura=${misura%@*}
fi

# How long the X server and the window manager may take to start, each:
# DDT_DESKTOP_ATTESA seconds, else 180.
attesa=${DDT_DESKTOP_ATTESA:-180}
if ! [[ $attesa =~ ^[0-9]+$ ]]; then
  echo "desktop: DDT_DESKTOP_ATTESA must be a number of seconds, not '$attesa'" >&2
  exit 2
fi

# The build lists a test program's tests through this same launcher (ctest's
# discovery): a list shows no window, and needs no desktop.
for a in "$@"; do
  [ "$a" = "--gtest_list_tests" ] && exec "$@"
done

cartella=$(mktemp -d "${TMPDIR:-/tmp}/ddt-desktop.XXXXXX") || exit 1
xvfb_pid=""
spia_pid=""
wm_pid=""
cmd_pid=""

# A pause of `$1` seconds without a process of its own (a `sleep` is a
# program loaded at each call, and a desktop's end called it two or three
# times): a read that times out on a pipe of this shell, held at both ends
# so that it never ends sooner.
sonno=""
pausa() {
  [ -n "$sonno" ] || exec {sonno}<> <(:)
  read -r -t "$1" -u "$sonno" _
}

chiudi() {
  # the command first (when we are stopped ourselves), then the manager,
  # then the server it draws on
  local p
  for p in $cmd_pid $spia_pid $wm_pid $xvfb_pid; do
    kill -TERM "$p" 2>/dev/null
  done
  for p in $cmd_pid $wm_pid $xvfb_pid; do
    # a server that does not go in two seconds is killed
    for ((i = 0; i < 200; i++)); do
      kill -0 "$p" 2>/dev/null || break
      pausa 0.01
    done
    kill -KILL "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
  rm -rf -- "$cartella"
}
fermato() {
  chiudi
  trap - EXIT
  exit 143
}
trap chiudi EXIT
trap fermato TERM INT HUP

# The server writes the display number it took on the descriptor given,
# once it accepts connections: read from a pipe as it comes, without
# polling (a loop of grep and sleep every 25 ms cost more CPU than the
# server's own start, and a test of the desktop pays it at each start).
# The pipe is the shell's own (the server started as a process
# substitution, its pid in $!), not a named one: no program run to make
# it. The read is bounded, and given up as soon as the server is gone. No
# GLX: the program draws without OpenGL, and the server's GL loads the
# whole of Mesa's software renderer at every start.
exec 4< <(exec Xvfb -displayfd 3 -screen 0 "${misura}x24" -nolisten tcp -dpi 96 -noreset -extension GLX \
  3>&1 >"$cartella/xvfb.log" 2>&1)
xvfb_pid=$!
# A read that runs out of time keeps what it had read of the line (under
# load the second can end between two characters): it is added up, never
# dropped. The limit only catches a server that cannot start.
schermo=""
limite=$((SECONDS + attesa))
while ((SECONDS < limite)); do
  parte=""
  if IFS= read -r -t 1 parte <&4; then
    schermo+=$parte
    break
  fi
  schermo+=$parte
  kill -0 "$xvfb_pid" 2>/dev/null || break
done
exec 4<&-
[[ $schermo =~ ^[0-9]+$ ]] || schermo=""
if [ -z "$schermo" ]; then
  echo "desktop: the X server did not start" >&2
  cat "$cartella/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$schermo"
# The X server's process, for a test that kills the display under a program.
export DDT_DESKTOP_XVFB=$xvfb_pid

# The manager, without the session's autostart: it is up once it has
# finished starting, told by the command it runs at that point (--startup:
# where a user's session starts its programs) setting a property of ours on
# the root window. Its name on the root (_NET_SUPPORTING_WM_CHECK) comes too
# early: openbox sets it as it takes the screen, before the rest of its
# start, and the windows it then finds already asked for are read into a
# queue of its own that its loop does not look at until the X server sends
# it something more. On a user's desktop the pointer or a clock sends it
# something soon; on this desktop, where nothing else moves, a test window
# shown in those moments (seconds, under load) stayed unmapped for ever. The
# root's properties are watched as they change (one xprop that prints them
# as they are set, into a pipe too), not asked again and again.
#
# xprop prints the root's properties first, and only then asks the server
# for their changes: a property set in between is never reported. On a
# loaded machine that gap is wide, and a manager started beside the watcher
# named itself there now and then, and the desktop waited its whole limit
# for a line that could not come. So the manager starts only once the first
# lines have come (xprop writes them out when it begins to wait for changes;
# a bare server's root has one property), and each second without a line
# the property is also looked at once by itself: a change missed all the
# same costs a second, never the limit.
#
# The limit only catches a manager that cannot start: a working one answers
# as soon as the machine gives it the processor, seconds late at a load of
# several times the processors. The wait ends at once if the manager or the
# watcher is gone.
coproc SPIA { exec xprop -spy -root 2>/dev/null; }
spia_pid=$SPIA_PID
spia=${SPIA[0]}
pronto=""
limite=$((SECONDS + attesa))
riga=""
# the first lines: what the root holds before the manager (they come in
# milliseconds; a watcher that says nothing for ten seconds is not waited
# for longer, the look of each second stands in for it)
primo=$((SECONDS + 10))
while ((SECONDS < primo)); do
  rc=0
  parte=""
  IFS= read -r -t 1 parte <&"$spia" || rc=$?
  riga+=$parte
  [ "$rc" -eq 0 ] && break
  [ "$rc" -gt 128 ] || break
  kill -0 "$spia_pid" 2>/dev/null || break
done
[[ $riga == _DDT_DESKTOP_PRONTO* ]] && pronto=1
riga=""
debug=()
[ -n "${DDT_DESKTOP_LOG:-}" ] && debug=(--debug)
openbox --sm-disable "${debug[@]}" --startup "xprop -root -f _DDT_DESKTOP_PRONTO 8s -set _DDT_DESKTOP_PRONTO 1" \
  >"$cartella/openbox.log" 2>&1 &
wm_pid=$!
while [ -z "$pronto" ] && ((SECONDS < limite)); do
  rc=0
  parte=""
  IFS= read -r -t 1 parte <&"$spia" || rc=$?
  riga+=$parte
  if [ "$rc" -eq 0 ]; then
    [[ $riga == _DDT_DESKTOP_PRONTO* ]] && pronto=1
    riga=""
    continue
  fi
  # past 128 the second went by without a line; below, the watcher is gone
  # (the property is still looked at once)
  if [[ $(xprop -root _DDT_DESKTOP_PRONTO 2>/dev/null) == *"= \"1\""* ]]; then
    pronto=1
    break
  fi
  [ "$rc" -gt 128 ] || break
  kill -0 "$wm_pid" 2>/dev/null || break
done
kill -TERM "$spia_pid" 2>/dev/null
wait "$spia_pid" 2>/dev/null
spia_pid=""
if [ -z "$pronto" ]; then
  echo "desktop: the window manager did not start in ${attesa} s" >&2
  cat "$cartella/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
# No session bus here: the accessibility bridge would wait for one.
export QT_ACCESSIBILITY=0 NO_AT_BRIDGE=1
"$@" &
cmd_pid=$!
wait "$cmd_pid"
rc=$?
cmd_pid=""
# A test that failed on this desktop: whether its window manager was still
# there, and what it said, for whoever looks into a window never mapped.
if [ "$rc" -ne 0 ]; then
  if ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "desktop: the window manager had ended before the test did" >&2
  fi
  if [ -n "${DDT_DESKTOP_LOG:-}" ]; then
    cp -- "$cartella/openbox.log" "$DDT_DESKTOP_LOG" 2>/dev/null
  elif [ -s "$cartella/openbox.log" ]; then
    echo "desktop: the window manager's log:" >&2
    tail -n 20 "$cartella/openbox.log" >&2
  fi
fi
if [ -n "${DDT_DESKTOP_FOTO:-}" ]; then
  import -display "$DISPLAY" -window root "$DDT_DESKTOP_FOTO" 2>/dev/null ||
    echo "desktop: no picture of the screen taken" >&2
fi
exit "$rc"

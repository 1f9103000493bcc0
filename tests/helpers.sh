# What the shell tests share: sourced, it defines functions and runs nothing.

# True when the pixel 4 pixels in from the bottom-right corner of the PPM on standard input is
# coloured (its channels at least 20 apart). Every program's clear colour and field there are; the
# grey or black that a desktop or compositor shows where no window covers it is not. So a picture
# that passes reaches the screen's far corner.
coloured_corner() {
  pamflip -r180 | pamcut -left 4 -top 4 -width 1 -height 1 | pnmtoplainpnm |
    awk 'NR > 3 { for (i = 1; i <= NF; ++i) v[n++] = $i }
         END { lo = v[0]; hi = v[0]
               for (i = 1; i < 3; ++i) { if (v[i] < lo) lo = v[i]; if (v[i] > hi) hi = v[i] }
               exit !(n == 3 && hi - lo >= 20) }'
}

# The size, as WIDTHxHEIGHT, of the last buffer a program made, from its Wayland trace in FILE
# (WAYLAND_DEBUG=client; libwayland 1.23 names objects with # rather than @).
last_buffer() {  # last_buffer FILE
  grep -oE "create_buffer\(new id wl_buffer[@#][0-9]+, 0, [0-9]+, [0-9]+," "$1" | tail -1 |
    sed -E 's/.*, 0, ([0-9]+), ([0-9]+),$/\1x\2/'
}

# What a program wrote to FILE besides its Wayland trace, whose lines begin with the time in
# brackets: seconds to libwayland 1.22 ("[ 1234.567] "), the time of day later
# ("[06:24:32.339018] ").
untraced() {  # untraced FILE
  grep -avE '^\[ *[0-9:]+\.[0-9]+\] ' "$1"
}

# For the tests that make a Debian root.
fail() { echo "FAIL: $*"; exit 1; }
# A step's output in a log in $work, shown only if it fails.
step() {  # step NAME COMMAND...
  local log=$work/$1.log
  shift
  "$@" >"$log" 2>&1 || { tail -n 20 "$log"; fail "$(basename "$log" .log) failed"; }
}
# The archive this machine installs from, as scripts/windows finds it.
debian_mirror() {
  local mirror
  mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
  [ -n "$mirror" ] || mirror=$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
  echo "${mirror:-http://deb.debian.org/debian}"
}
# Runs debootstrap with ARGS, ROOT and the mirror last, logging to $work/NAME.log; ends the test as
# skipped (77) when Debian's archive cannot be reached, failed when debootstrap fails otherwise.
bootstrap() {  # bootstrap NAME SECONDS ARGS... SUITE ROOT
  local name=$1 seconds=$2 mirror
  shift 2
  mirror=$(debian_mirror)
  timeout "$seconds" debootstrap "$@" "$mirror" >"$work/$name.log" 2>&1 && return 0
  tail -n 5 "$work/$name.log"
  if grep -qE "Failed getting release file|Couldn't download|unable to resolve" "$work/$name.log"
  then
    echo "SKIP: Debian's archive ($mirror) cannot be reached from here"
    exit 77
  fi
  fail "$name failed"
}

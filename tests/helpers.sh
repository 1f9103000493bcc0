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
# skipped (77) when Debian's archive cannot be reached, failed when debootstrap fails otherwise. A
# suite newer than this debootstrap knows is made as unstable is, as debootstrap's own later
# versions make Debian's testing.
bootstrap() {  # bootstrap NAME SECONDS ARGS... SUITE ROOT
  local name=$1 seconds=$2 mirror scripts=/usr/share/debootstrap/scripts script=()
  shift 2
  mirror=$(debian_mirror)
  [ -e "$scripts/${*: -2:1}" ] || script=("$scripts/sid")
  timeout "$seconds" debootstrap "$@" "$mirror" "${script[@]}" >"$work/$name.log" 2>&1 && return 0
  tail -n 5 "$work/$name.log"
  if grep -qE "Failed getting release file|Couldn't download|unable to resolve" "$work/$name.log"
  then
    echo "SKIP: Debian's archive ($mirror) cannot be reached from here"
    exit 77
  fi
  fail "$name failed"
}

# ROOT on itself, with its own /proc (Mesa reads the processor's features there) and /dev, and a
# /dev/shm of its own for the compositors' shared memory (their keymaps): this machine's may be the
# bare folder under a bind of /dev, as in a container, where labwc failed to make one and crashed.
mount_root() {  # mount_root ROOT
  mount --bind "$1" "$1" && mount -t proc proc "$1/proc" && mount --rbind /dev "$1/dev" &&
    mount --make-rslave "$1/dev" && mount -t tmpfs -o mode=1777,size=64m shm "$1/dev/shm" ||
    fail "could not mount the root's /proc and /dev"
}
# Ends whatever still runs in ROOT, unmounts it and removes it; never a folder still mounted there.
remove_root() {  # remove_root ROOT
  local process
  for process in /proc/[0-9]*; do
    [ "$(readlink "$process/root" 2>/dev/null)" = "$1" ] && kill -KILL "${process#/proc/}"
  done 2>/dev/null
  findmnt -rn -o TARGET | grep -q "^$1\(/\|$\)" && umount -R "$1" 2>/dev/null
  findmnt -rn -o TARGET | grep -q "^$1\(/\|$\)" && { echo "left $1 mounted"; return 1; }
  rm -rf --one-file-system "$1"
}

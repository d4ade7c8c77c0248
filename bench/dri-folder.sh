# Sourced by the benchmark scripts after tests/e2e/lib.sh's e2e_begin: lays
# out a /dev/dri with a render node, as a machine with a GPU has, in an
# overlay over /dev that only the script's mount namespace sees, so that the
# program can watch the device folder. /dev's own mounts (/dev/shm may hold
# the fixture) are bound again on top from a recursive bind of /dev kept
# outside it meanwhile. Does nothing where /dev/dri exists, or when
# OSTREL_BENCH_NO_DRI is set (the search for DRM clients then cannot watch
# the folder and looks at every tick).
lay_out_dri_folder() {
  if [ -n "${OSTREL_BENCH_NO_DRI:-}" ] || [ -d /dev/dri ]; then return 0; fi
  DEV_KEPT=$(mktemp -d /tmp/ostrel-dev.XXXXXX)
  mkdir -p "$WORK/devup/dri" "$WORK/devwork"
  : >"$WORK/devup/dri/renderD128"
  mount --rbind /dev "$DEV_KEPT"
  mount -t overlay ostrel-dev -o "lowerdir=$DEV_KEPT,upperdir=$WORK/devup,workdir=$WORK/devwork" /dev
  local mount
  for mount in $(awk '$2 ~ "^/dev/" {print $2}' /proc/self/mounts | sort -u); do
    mount --bind "$DEV_KEPT/${mount#/dev/}" "$mount"
  done
}

# The namespace's mounts go with it, but the folder made in /tmp stays.
leave_dri_folder() {
  [ -n "${DEV_KEPT:-}" ] || return 0
  umount -l "$DEV_KEPT" 2>/dev/null && rmdir "$DEV_KEPT" 2>/dev/null
  DEV_KEPT=
}

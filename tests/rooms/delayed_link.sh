#!/bin/sh
# Runs a command with a second network namespace beside this one, joined to it by a wire that delays every frame by
# DELAY milliseconds each way: two VDE switches, a tap in each namespace, and wirefilter between them. This side is
# 10.9.0.1, the far side 10.9.0.2; the command finds the far side's holder in ZORVIX_FAR_NAMESPACE (a pid to enter).
# Where WIRE_LOSS is set, the wire also loses that percentage of the frames, each way.
# Meant to run as root of a user namespace of its own (unshare -Urn), so that it touches nothing outside.
set -e
DELAY=$1
shift
folder=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids $(cat "$folder"/*.pid 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    rm -rf "$folder"
}
trap cleanup EXIT

ip link set lo up
unshare -n sleep 600 &
far=$!
pids="$pids $far"
for side in near far; do
    vde_switch -d -s "$folder/$side" -p "$folder/$side-switch.pid" </dev/null >/dev/null 2>&1
done
ip tuntap add tapn mode tap
ip addr add 10.9.0.1/24 dev tapn
ip link set tapn up
nsenter -t "$far" -n sh -c "ip link set lo up && ip tuntap add tapf mode tap && ip addr add 10.9.0.2/24 dev tapf &&
    ip link set tapf up"
vde_plug2tap -d -P "$folder/near-tap.pid" -s "$folder/near" tapn </dev/null >/dev/null 2>&1
nsenter -t "$far" -n vde_plug2tap -d -P "$folder/far-tap.pid" -s "$folder/far" tapf </dev/null >/dev/null 2>&1
dpipe vde_plug "$folder/near" = wirefilter -d "$DELAY" ${WIRE_LOSS:+-l "$WIRE_LOSS"} = vde_plug "$folder/far" </dev/null >/dev/null 2>&1 &
pids="$pids $!"
ZORVIX_FAR_NAMESPACE=$far "$@"

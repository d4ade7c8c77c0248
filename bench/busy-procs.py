#!/usr/bin/env python3
"""Processes for bench/busy-ticks.sh to find in /proc, until killed.

  busy-procs.py hold COUNT FILES   COUNT processes holding FILES open files each
  busy-procs.py churn RATE FILES   RATE new processes a second, each holding
                                   FILES files for 3 s

Prints "ready" once the processes of `hold` have their files open, or the
churn has started. The files are /dev/null opened again and again: a
process's fd table is what the search reads, whatever the files are.
"""
import os
import signal
import sys
import time


def child(files, seconds):
    fds = [os.open("/dev/null", os.O_RDONLY) for _ in range(files)]
    time.sleep(seconds)
    os._exit(0 if fds else 1)


def main():
    mode, count, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    signal.signal(signal.SIGTERM, lambda *_: os.killpg(0, signal.SIGKILL))
    os.setpgid(0, 0)
    if mode == "hold":
        ready_r, ready_w = os.pipe()
        for _ in range(count):
            if os.fork() == 0:
                os.close(ready_r)
                fds = [os.open("/dev/null", os.O_RDONLY) for _ in range(files)]
                os.write(ready_w, b"x")
                signal.pause()
                os._exit(0 if fds else 1)
        os.close(ready_w)
        got = 0
        while got < count:
            got += len(os.read(ready_r, count))
        print("ready", flush=True)
        while True:
            signal.pause()
    signal.signal(signal.SIGCHLD, signal.SIG_IGN)  # no zombies
    print("ready", flush=True)
    period = 1.0 / count
    next_start = time.monotonic()
    while True:
        if os.fork() == 0:
            child(files, 3.0)
        next_start += period
        time.sleep(max(0.0, next_start - time.monotonic()))


if __name__ == "__main__":
    main()

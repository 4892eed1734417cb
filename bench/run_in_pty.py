#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal of 80x25 and prints the seconds from
its start to its end, as a user at a terminal waits for it: the whole-process
figures of scripts/bench.

    run_in_pty.py [--runs N] [--timeout S] PROGRAM [ARGS...]

The program's screen output is read and dropped; nothing is typed (keys come
from the program's own keystacking). With --runs the program is run N times
and each time is printed on its own line. Exits 1 when a run fails (a
non-zero exit code or the time-out)."""

import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time


def run_once(argv, timeout):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    deadline = start + timeout
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            os.close(fd)
            return None, "timed out"
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            data = b""
        if not data:
            break
    _, status = os.waitpid(pid, 0)
    elapsed = time.monotonic() - start
    os.close(fd)
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        return None, "exit code %d" % code
    return elapsed, ""


def main():
    args = sys.argv[1:]
    runs, timeout = 1, 120.0
    while args and args[0].startswith("--"):
        if args[0] == "--runs":
            runs = int(args[1])
        elif args[0] == "--timeout":
            timeout = float(args[1])
        else:
            break
        args = args[2:]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    for _ in range(runs):
        elapsed, why = run_once(args, timeout)
        if elapsed is None:
            print("run_in_pty: %s: %s" % (args[0], why), file=sys.stderr)
            return 1
        print("%.4f" % elapsed)
    return 0


if __name__ == "__main__":
    sys.exit(main())

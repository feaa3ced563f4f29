#!/usr/bin/python3
"""orvane-cli's text commands against the system's own calendar programs.

  bench/cli_start.py [BUILD_DIR] [RUNS]

Runs each command and its peer RUNS times (default 200), one after the
other, on a copy of the factory program folder, and takes the CPU time
(user + system, from the kernel's account of each finished process) of each
run: loading, start-up and the work. Prints the median and the minimum of
ours and of the peer, and the ratio of the medians. Targets: `month` at most
2 times `ncal`, `day` at most 3 times `cal` (package ncal).
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def cpu_ms(argv, env):
    """CPU time of one run of argv, in milliseconds."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        pid = os.posix_spawn(argv[0], argv, env, file_actions=[
            (os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
    finally:
        os.close(devnull)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("%s failed" % " ".join(argv))
    return (usage.ru_utime + usage.ru_stime) * 1000.0


def main(argv):
    build = os.path.abspath(argv[0] if argv else os.path.join(HERE, "..", "build"))
    runs = int(argv[1]) if len(argv) > 1 else 200
    cli = os.path.join(build, "bin", "orvane-cli")
    ncal, cal = shutil.which("ncal"), shutil.which("cal")
    if not (ncal and cal):
        print("ncal and cal are missing (Debian package ncal; scripts/setup installs it)")
        return 1
    work = tempfile.mkdtemp()
    try:
        home = os.path.join(work, "home")
        shutil.copytree(os.path.join(HERE, "..", "data", "home"), home)
        env = dict(os.environ, ORVANE_HOME=home, ORVANE_NOW="2003-11-14 10:00:00", LC_ALL="C.UTF-8")
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        # The first run of a command makes what later runs find (the folder's
        # settings); it is not counted.
        cases = [
            ("month 2003-11", [cli, "month", "2003-11"], "ncal 11 2003", [ncal, "11", "2003"], 2.0),
            ("day", [cli, "day"], "cal", [cal], 3.0),
            ("easter 2003", [cli, "easter", "2003"], "ncal -e 2003", [ncal, "-e", "2003"], None),
            ("clocks", [cli, "clocks"], "cal -3", [cal, "-3"], None),
            ("events", [cli, "events"], "cal -y", [cal, "-y"], None),
        ]
        print("CPU time per run (user + system), median and minimum of %d runs each, interleaved" % runs)
        for name, ours_argv, peer_name, peer_argv, target in cases:
            subprocess.run(ours_argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            ours, peer = [], []
            for _ in range(runs):
                ours.append(cpu_ms(ours_argv, env))
                peer.append(cpu_ms(peer_argv, env))
            ratio = statistics.median(ours) / statistics.median(peer)
            verdict = "" if target is None else ("  target <= %.1f: %s" % (target, "met" if ratio <= target else "NOT met"))
            print("  orvane-cli %-14s %6.2f ms (min %5.2f)   %-13s %6.2f ms (min %5.2f)   ratio %5.2f%s" % (
                name, statistics.median(ours), min(ours), peer_name, statistics.median(peer), min(peer), ratio, verdict))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

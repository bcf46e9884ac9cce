#!/usr/bin/env python3
"""How long a stopped screensaver lives on a busy machine.

A desktop's screensaver daemon runs its savers at nice 10 and ends one with
SIGTERM when the user comes back; on a machine whose cores are busy the saver
gets a sliver of them, so every millisecond of processor time it spends after
the stop is many milliseconds of a screen the user cannot use.

This starts the launcher as xscreensaver does (``-root`` on an X server of its
own, at nice 10, pinned to the given cores), beside a load on the same cores
(``stress-ng --cpu N``), stops it with SIGTERM at a random moment of its load
or of its frames, and measures:

- the wall time from the signal to the end of the launcher and its program;
- the same for the program started directly, and the processor time it
  spent after the signal: its threads' run time read just before the signal,
  against the whole as its own parent sees it (wait4's figure).

    bench/stop-under-load.py build/release/corvale-zintra-screensaver [--tries 20]

It needs Xvfb and stress-ng (scripts/setup installs both). The first start
unpacks into a home of its own, outside the measured tries.
"""

import argparse
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time

POLL_SECONDS = 0.001
# How often the threads' run times are read before the stop.
READ_SECONDS = 0.02
# A stop comes at any moment of the load (a second or more at nice 10 beside
# the load) or of the frames after it.
STOP_AFTER_SECONDS = (0.1, 6.0)
# Longer than any stop has any business taking: a try that runs past it is
# ended by SIGKILL and counted as such.
GIVE_UP_SECONDS = 60.0
FIRST_START_SECONDS = 300.0
PROGRAM_ARGUMENTS = ["45", "75", "false", "false", "true", "12"]
# The program's log line once it draws the tank.
TANK_SHOWN = "startscreensaver.lua: started tank"


class RunTime:
    """The processor time of a process's threads, read now and then: each
    thread's run time in nanoseconds (schedstat), kept after the thread has
    gone, so that the sum counts the threads that ended between readings."""

    def __init__(self, pid):
        self.pid = pid
        self.threads = {}

    def read(self):
        """The sum so far in seconds; None once the process has gone."""
        try:
            tasks = os.listdir(f"/proc/{self.pid}/task")
        except OSError:
            return None
        for task in tasks:
            try:
                with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                    self.threads[task] = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                continue
        return sum(self.threads.values()) / 1e9


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        return state != "Z"
    except OSError:
        return False


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def environment(home, display):
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "DISPLAY": display,
        "SDL_AUDIODRIVER": "dummy",
    })
    env.pop("XSCREENSAVER_WINDOW", None)
    env.pop("SDL_VIDEODRIVER", None)
    return env


def as_a_saver(cores, nice):
    def prepare():
        os.setsid()
        os.sched_setaffinity(0, cores)
        os.nice(nice)
    return prepare


# Where the launcher unpacks, under the cache folder.
GAME_FOLDER_NAME = "4A8CEB0C-FC4B-4c41-B9E0-53F6AEA9834F"


def game_folder(home):
    return os.path.join(home, ".cache", "corvale-zintra", GAME_FOLDER_NAME)


def log_text(home):
    try:
        with open(os.path.join(game_folder(home), "base", "log.htm"), errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def first_start(launcher, env, home):
    """Unpacks, and waits until the program has loaded its tank once."""
    saver = subprocess.Popen([launcher, "-root"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True)
    deadline = time.monotonic() + FIRST_START_SECONDS
    while time.monotonic() < deadline and saver.poll() is None:
        if TANK_SHOWN in log_text(home):
            break
        time.sleep(0.2)
    os.killpg(saver.pid, signal.SIGTERM)
    saver.wait()
    if not os.path.exists(os.path.join(game_folder(home), "corvale-zintra")):
        sys.exit("the first start did not unpack the program")


def stop_and_measure(pid, program_of, reap):
    """Sends SIGTERM to pid now; returns the wall seconds until pid and its
    program have ended, and whether they had to be killed."""
    program = program_of()
    sent = time.monotonic()
    os.kill(pid, signal.SIGTERM)
    killed = False
    while not (reap() and (not program or not alive(program))):
        if time.monotonic() - sent > GIVE_UP_SECONDS and not killed:
            os.killpg(pid, signal.SIGKILL)
            killed = True
        time.sleep(POLL_SECONDS)
    return time.monotonic() - sent, killed


def try_launcher(launcher, env, cores, nice):
    saver = subprocess.Popen([launcher, "-root"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             preexec_fn=as_a_saver(cores, nice))
    time.sleep(random.uniform(*STOP_AFTER_SECONDS))

    def program():
        found = children(saver.pid)
        return found[0] if found else None

    return stop_and_measure(saver.pid, program, lambda: saver.poll() is not None)


def try_program(home, env, cores, nice):
    folder = game_folder(home)
    program_env = dict(env)
    program_env["GLIBC_TUNABLES"] = "glibc.malloc.hugetlb=1"
    program = subprocess.Popen([os.path.join(folder, "corvale-zintra")] + PROGRAM_ARGUMENTS, cwd=folder,
                               env=program_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               preexec_fn=as_a_saver(cores, nice))
    run_time = RunTime(program.pid)
    stop_at = time.monotonic() + random.uniform(*STOP_AFTER_SECONDS)
    while time.monotonic() < stop_at:
        run_time.read()
        time.sleep(READ_SECONDS)
    before = run_time.read()
    sent = time.monotonic()
    os.kill(program.pid, signal.SIGTERM)
    deadline = sent + GIVE_UP_SECONDS
    while True:
        pid, status, usage = os.wait4(program.pid, os.WNOHANG)
        if pid == program.pid:
            break
        if time.monotonic() > deadline:
            os.kill(program.pid, signal.SIGKILL)
        time.sleep(POLL_SECONDS)
    wall = time.monotonic() - sent
    program.returncode = status
    total = usage.ru_utime + usage.ru_stime
    return wall, (total - before) if before is not None else None, os.waitstatus_to_exitcode(status)


def summary(name, values, unit_scale=1000.0, unit="ms"):
    values = [v for v in values if v is not None]
    if not values:
        return f"{name}: no readings"
    values.sort()
    return (f"{name}: median {statistics.median(values) * unit_scale:.0f} {unit}, "
            f"max {values[-1] * unit_scale:.0f} {unit}, min {values[0] * unit_scale:.0f} {unit} ({len(values)} tries)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("launcher", help="the launcher to measure (a Release build)")
    parser.add_argument("--tries", type=int, default=20)
    parser.add_argument("--cores", default="0,1", help="the cores the saver and the load share")
    parser.add_argument("--nice", type=int, default=10, help="the saver's nice value (xscreensaver's is 10)")
    parser.add_argument("--load", type=int, default=2, help="stress-ng workers on those cores (0: none)")
    parser.add_argument("--seed", type=int, default=None)
    arguments = parser.parse_args()
    random.seed(arguments.seed)
    cores = {int(c) for c in arguments.cores.split(",")}
    launcher = os.path.abspath(arguments.launcher)

    home = tempfile.mkdtemp(prefix="stop-under-load-")
    server, display = start_xvfb()
    load = None
    try:
        env = environment(home, display)
        first_start(launcher, env, home)
        if arguments.load > 0:
            load = subprocess.Popen(["stress-ng", "--cpu", str(arguments.load), "--taskset", arguments.cores,
                                     "--quiet"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
            time.sleep(1)
        walls, kills = [], 0
        direct_walls, direct_spents, failures = [], [], 0
        for n in range(arguments.tries):
            wall, killed = try_launcher(launcher, env, cores, arguments.nice)
            walls.append(wall)
            kills += killed
            wall, spent, code = try_program(home, env, cores, arguments.nice)
            direct_walls.append(wall)
            direct_spents.append(spent)
            failures += code != 0
            print(f"try {n + 1}: launcher {walls[-1] * 1000:.0f} ms, program alone {wall * 1000:.0f} ms"
                  f" ({'?' if spent is None else f'{spent * 1000:.1f} ms'} of processor time, exit {code})",
                  flush=True)
        print(f"load: stress-ng --cpu {arguments.load} on cores {arguments.cores}; saver at nice {arguments.nice}")
        print(summary("launcher -root, stop to the end of it and its program", walls))
        print(summary("program alone, stop to its end", direct_walls))
        print(summary("  its processor time after the stop", direct_spents))
        print(f"killed after {GIVE_UP_SECONDS:.0f} s: {kills}; program alone not ending with 0: {failures}")
    finally:
        if load:
            os.killpg(load.pid, signal.SIGKILL)
            load.wait()
        os.killpg(server.pid, signal.SIGKILL)
        server.wait()
        subprocess.run(["rm", "-rf", home])


if __name__ == "__main__":
    main()

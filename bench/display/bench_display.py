#!/usr/bin/python3
"""The console on a real X server: Xvfb with the xcb platform.

Starts the built vx2810-console from a temporary application folder of its own,
against vx2810-sim, and prints one `name: value` line per figure:
  startup_to_login_mapped_ms   process start to the X MapNotify of the login dialog (median)
  login_to_main_mapped_ms      Enter in the password box to the MapNotify of the main window
  idle_cpu_percent             connected, not polling, in % of one core
  cpu_per_poll_ms              cycling at the interval, repaint included, CPU of all threads
  rss_after_polling_mb         resident set after the cycling run
  period_p99_abs_dev_ms        p99 of abs(gap - interval) between requests at the instrument
followed by the period histogram and a few figures that explain them, and the
figures to beat: a well-known Qt 6 Modbus master side by side spends 3.4-4.4 ms
of CPU a poll and holds 43.8 MB; the goals are at most 0.5 of its CPU and at
most 50 MB with the plant features loaded but unused (publishing off, no
alarms file). `--with publish` (a Mosquitto of the bench's own and mqtt.ini)
and `--with alarms` (an alarms.set) turn a feature on, to say what it costs.

It is a benchmark, not a test: it judges nothing and fails only when the run
itself cannot be made (a missing program, a window that never appears, a
click that starts no polling).

Usage: bench_display.py [--build DIR] [--console PROGRAM] [--with FEATURE] [--seconds 60] [--idle 20]
                        [--starts 5] [--interval 1000]
"""

import argparse
import os
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

PASSWORD = "benchpass"
# The peer side by side (Xvfb, xcb, 16 registers at 1000 ms, three interleaved runs).
PEER_CPU_PER_POLL_MS = (3.4, 4.4)
PEER_RSS_MB = 43.8
GOAL_SHARE_OF_PEER_CPU = 0.5
GOAL_RSS_MB = 50
ACCOUNT = "bench"
COM = 9


def px(twips):
    """Twips to device-independent pixels, rounded as the console rounds them."""
    return (2 * twips + 15) // 30


# Centres of the controls the run uses, from the top-left of each window's
# client area. The login dialog: txtPassword in Picture1.
PASSWORD_BOX = (px(240) + px(2760) + px(1605) // 2, px(720) + px(960) + px(345) // 2)
# The main window: cmdOneM ("循环") in Frame11 on the acquisition page, and
# cmdStopOnce ("停止"). The page lies inside SSTab1 below its tab strip; the
# buttons are 153 x 49 pixels, so the strip's exact height does not matter.
PAGE_ORIGIN = (2, px(120) + 26)


def page_point(frame_left, frame_top, left, top, width, height):
    return (PAGE_ORIGIN[0] + px(frame_left) + px(left) + px(width) // 2,
            PAGE_ORIGIN[1] + px(frame_top - 300) + px(top) + px(height) // 2)


CYCLE_BUTTON = page_point(120, 4440, 5880, 360, 2295, 735)
STOP_BUTTON = page_point(120, 4440, 9120, 360, 2295, 735)


def fail(text):
    print(f"bench_display: {text}", file=sys.stderr)
    sys.exit(1)


def task_cpu_ns(pid):
    """CPU time of each live thread of pid, in nanoseconds (schedstat), by thread id."""
    times = {}
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return times
    for tid in tasks:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                times[tid] = int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return times


def thread_names(pid):
    names = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                names[tid] = f.read().strip()
        except (FileNotFoundError, ProcessLookupError):
            pass
    return names


def cpu_between(before, after):
    """Nanoseconds spent between two samples; a thread that ended meanwhile is not counted."""
    return sum(ns - before.get(tid, 0) for tid, ns in after.items())


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def smaps_rollup(pid):
    figures = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                figures[parts[0].rstrip(":")] = int(parts[1])
    return figures


def rss_by_mapping(pid, top=14):
    """The mappings holding most of the resident set, summed by file."""
    sizes = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            first = line.split(None, 1)[0]
            if "-" in first and not first.endswith(":"):
                parts = line.split()
                name = parts[5] if len(parts) > 5 else "[anon]"
            elif first == "Rss:":
                sizes[name] = sizes.get(name, 0) + int(line.split()[1])
    return sorted(sizes.items(), key=lambda item: -item[1])[:top]


class Xvfb:
    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], 10)
        number = os.read(read_end, 64).decode().strip() if ready else ""
        os.close(read_end)
        if not number:
            self.stop()
            fail("Xvfb did not start")
        self.name = f":{number}"

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Screen:
    """An X connection that sees top-level windows being mapped and plays input."""

    def __init__(self, name):
        deadline = time.monotonic() + 5
        while True:
            try:
                self.d = xdisplay.Display(name)
                break
            except Exception as error:  # the server may still be setting up its socket
                if time.monotonic() > deadline:
                    raise ConnectionError(f"cannot connect to the X server {name}: {error}") from error
                time.sleep(0.1)
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        if not self.d.has_extension("XTEST"):
            fail("the X server has no XTEST extension")

    def drain(self):
        while self.d.pending_events():
            self.d.next_event()

    def wait_mapped(self, timeout, exclude=()):
        """The next top-level window mapped (not a menu or tooltip), and when."""
        deadline = time.monotonic() + timeout
        while True:
            while self.d.pending_events():
                event = self.d.next_event()
                if event.type == X.MapNotify and not event.override and event.window.id not in exclude:
                    return event.window, time.monotonic()
            left = deadline - time.monotonic()
            if left <= 0:
                return None, None
            select.select([self.d.fileno()], [], [], left)

    def origin(self, window):
        position = window.translate_coords(self.root, 0, 0)
        return -position.x, -position.y

    def click(self, window, point):
        x, y = self.origin(window)
        xtest.fake_input(self.d, X.MotionNotify, x=x + point[0], y=y + point[1])
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.sync()
        return time.monotonic()

    def key(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)

    def type_text(self, text):
        for ch in text:
            self.key(ch)
        self.d.sync()


def write(path, content):
    with open(path, "wb") as f:
        f.write(content)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_broker(work):
    """A Mosquitto of the bench's own on a free port; its process and port."""
    port = free_port()
    conf = os.path.join(work, "mosquitto.conf")
    write(conf, f"listener {port} 127.0.0.1\nallow_anonymous true\npersistence false\n".encode())
    broker = subprocess.Popen(["mosquitto", "-c", conf], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        with socket.socket() as s:
            if s.connect_ex(("127.0.0.1", port)) == 0:
                return broker, port
        time.sleep(0.05)
    broker.terminate()
    fail("Mosquitto did not start")


def prepare_folder(folder, build, device, console=None):
    shutil.copy2(console or os.path.join(build, "src/app/vx2810-console"), os.path.join(folder, "vx2810-console"))
    record = subprocess.run([os.path.join(build, "src/login/vx2810-passwd"), ACCOUNT],
                            input=(PASSWORD + "\n").encode(), capture_output=True, check=True).stdout
    write(os.path.join(folder, "login.set"), record)
    write(os.path.join(folder, "startlogin.set"), f'"{ACCOUNT}",""\r\n'.encode())
    write(os.path.join(folder, "comm.set"), f"{COM},9600\r\n".encode())
    write(os.path.join(folder, "ModSet.set"), b"1,2,16,0\r\n")
    write(os.path.join(folder, "ports.set"), f'"COM{COM}","{device}"\r\n'.encode())


def console_environment(display_name, runtime):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DBUS_", "WAYLAND"))}
    env.update(DISPLAY=display_name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               XDG_SESSION_TYPE="x11", LANG=os.environ.get("LANG", "C.UTF-8"))
    # No session bus: the secret service is not asked, as on a plain X session without one.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent"
    return env


def start_console(folder, env, wrap=()):
    return subprocess.Popen([*wrap, os.path.join(folder, "vx2810-console")], cwd=folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def end(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def read_requests(log_path):
    """Monotonic microseconds of every request the instrument received."""
    times = []
    with open(log_path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[1] == "RX":
                times.append(int(parts[0]))
    return times


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    rank = max(0, min(len(ordered) - 1, int(round(p / 100 * len(ordered) + 0.5)) - 1))
    return ordered[rank]


def histogram(deviations_ms):
    """Counts of gap - interval by whole millisecond, with the tails gathered."""
    bins = {}
    for d in deviations_ms:
        key = int(round(d))
        key = max(-10, min(10, key))
        bins[key] = bins.get(key, 0) + 1
    lines = []
    for key in sorted(bins):
        label = f"<=-10" if key == -10 else (f">=+10" if key == 10 else f"{key:+d}")
        lines.append(f"period_histogram_ms {label:>5}: {bins[key]}")
    return lines


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--console", help="another vx2810-console to measure, e.g. one built before a change")
    parser.add_argument("--with", dest="features", action="append", default=[], choices=("publish", "alarms"),
                        help="a plant feature on: publish (a Mosquitto and mqtt.ini) or alarms (an alarms.set)")
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--idle", type=int, default=20)
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--interval", type=int, default=1000, help="the preset of txtTimerSet(0)")
    parser.add_argument("--wrap", default="",
                        help="command put before the logged-in console, e.g. a profiler (slows it down)")
    parser.add_argument("--around-cycling", nargs=2, metavar=("BEFORE", "AFTER"),
                        help="commands run just before and after the cycling run, {pid} the console's "
                             "(e.g. callgrind_control -i on {pid})")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the console, to try a setting")
    parser.add_argument("--starts-only", action="store_true", help="measure the start-up only")
    parser.add_argument("--window-timeout", type=float, default=10, help="seconds to wait for a window")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for program in ("src/app/vx2810-console", "src/login/vx2810-passwd", "sim/vx2810-sim"):
        if not os.access(os.path.join(build, program), os.X_OK):
            fail(f"{program} is not built in {build}")
    if args.interval != 1000:
        fail("only the preset interval 1000 ms is driven (the box is not typed into)")

    work = tempfile.mkdtemp(prefix="bench_display.")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    folder = os.path.join(work, "app")
    os.mkdir(folder)
    sim_log = os.path.join(work, "sim.log")
    link = os.path.join(work, "device")

    # Another X server started at the same moment may take the display number
    # this one was given; a server that cannot be reached is replaced.
    for attempt in range(3):
        server = Xvfb()
        try:
            screen = Screen(server.name)
            break
        except ConnectionError as error:
            server.stop()
            if attempt == 2:
                fail(str(error))
    sim = subprocess.Popen([os.path.join(build, "sim/vx2810-sim"), "--link", link, "--log", sim_log],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    console = None
    broker = None
    try:
        if "listening" not in sim.stdout.readline():
            fail("vx2810-sim did not start")
        prepare_folder(folder, build, link, args.console)
        if "publish" in args.features:
            broker, port = start_broker(work)
            write(os.path.join(folder, "mqtt.ini"), f"url=mqtt://127.0.0.1:{port}\nbench=display\n".encode())
        if "alarms" in args.features:
            write(os.path.join(folder, "alarms.set"), b'1,"high",40.00,0.50,2\r\n0,"stale",5\r\n')
        env = console_environment(server.name, runtime)
        env.update(item.split("=", 1) for item in args.env)
        features = ", ".join(args.features) or "none (publishing off, no alarms file)"
        print(f"bench_display: Xvfb {server.name}, xcb, {args.seconds} s cycling at {args.interval} ms; "
              f"features on: {features}")

        # Start-up: process start to the login dialog being mapped.
        starts = []
        for _ in range(args.starts):
            screen.drain()
            started = time.monotonic()
            console = start_console(folder, env)
            window, mapped = screen.wait_mapped(args.window_timeout)
            if window is None:
                fail("the login dialog never appeared")
            starts.append((mapped - started) * 1e3)
            end(console)
            console = None
        if starts:
            print(f"startup_to_login_mapped_ms: {statistics.median(starts):.1f}")
            print(f"startup_runs_ms: {' '.join(f'{s:.1f}' for s in starts)}")
        if args.starts_only:
            return

        # Log in.
        screen.drain()
        console = start_console(folder, env, args.wrap.split())
        dialog, _ = screen.wait_mapped(args.window_timeout)
        if dialog is None:
            fail("the login dialog never appeared")
        time.sleep(0.5 if not args.wrap else 5)
        screen.click(dialog, PASSWORD_BOX)
        screen.type_text(PASSWORD)
        time.sleep(0.2)
        screen.drain()
        screen.key("Return")
        screen.d.sync()
        entered = time.monotonic()
        main_window, mapped = screen.wait_mapped(args.window_timeout, exclude=(dialog.id,))
        if main_window is None:
            fail("the main window never appeared after the login")
        print(f"login_to_main_mapped_ms: {(mapped - entered) * 1e3:.1f}")
        time.sleep(2 if not args.wrap else 10)
        # Without a secret service the parameter history cannot have its key,
        # and a box says so in front of the buttons the run clicks: it goes.
        screen.key("Escape")
        screen.d.sync()
        device = os.path.realpath(link)
        holds_port = any(os.path.realpath(os.path.join(f"/proc/{console.pid}/fd", fd)) == device
                         for fd in os.listdir(f"/proc/{console.pid}/fd"))
        if not holds_port:
            fail("the console did not open the instrument's port at start-up")

        # Idle: connected, not polling. The pointer rests outside the window.
        xtest.fake_input(screen.d, X.MotionNotify, x=1270, y=1010)
        screen.d.sync()
        time.sleep(1)
        cpu0, t0 = task_cpu_ns(console.pid), time.monotonic()
        time.sleep(args.idle)
        cpu1, t1 = task_cpu_ns(console.pid), time.monotonic()
        print(f"idle_cpu_percent: {cpu_between(cpu0, cpu1) / 1e9 / (t1 - t0) * 100:.4f}")
        print(f"idle_rss_mb: {status_kb(console.pid, 'VmRSS') / 1024:.1f}")

        # Cycling at the preset interval.
        before = len(read_requests(sim_log))
        if args.around_cycling:
            subprocess.run(args.around_cycling[0].format(pid=console.pid), shell=True, check=False)
        x_cpu0 = task_cpu_ns(server.process.pid)
        cpu0 = task_cpu_ns(console.pid)
        clicked = screen.click(main_window, CYCLE_BUTTON)
        xtest.fake_input(screen.d, X.MotionNotify, x=1270, y=1010)
        screen.d.sync()
        time.sleep(2.5)
        if len(read_requests(sim_log)) == before:
            fail("the click on the cycle button started no polling")
        time.sleep(args.seconds - 2.5)
        cpu1 = task_cpu_ns(console.pid)
        x_cpu1 = task_cpu_ns(server.process.pid)
        if args.around_cycling:
            subprocess.run(args.around_cycling[1].format(pid=console.pid), shell=True, check=False)
        rss = status_kb(console.pid, "VmRSS")
        rollup = smaps_rollup(console.pid)
        mappings = rss_by_mapping(console.pid)
        screen.click(main_window, STOP_BUTTON)
        time.sleep(1.5)

        requests = [t for t in read_requests(sim_log)[before:] if t / 1e6 <= clicked + args.seconds]
        polls = len(requests)
        gaps = [(b - a) / 1e3 for a, b in zip(requests, requests[1:])]
        deviations = [g - args.interval for g in gaps]
        cpu_per_poll = cpu_between(cpu0, cpu1) / 1e6 / polls
        print(f"cpu_per_poll_ms: {cpu_per_poll:.3f} (goal <= {GOAL_SHARE_OF_PEER_CPU * PEER_CPU_PER_POLL_MS[0]:.2f}, "
              f"{GOAL_SHARE_OF_PEER_CPU} of the peer's {PEER_CPU_PER_POLL_MS[0]}-{PEER_CPU_PER_POLL_MS[1]}; "
              f"{cpu_per_poll / PEER_CPU_PER_POLL_MS[1]:.2f}-{cpu_per_poll / PEER_CPU_PER_POLL_MS[0]:.2f} of it)")
        print(f"rss_after_polling_mb: {rss / 1024:.1f} (goal <= {GOAL_RSS_MB} with the features unused; "
              f"the peer {PEER_RSS_MB})")
        print(f"period_p99_abs_dev_ms: {percentile([abs(d) for d in deviations], 99):.2f}")
        print(f"polls: {polls}")
        print(f"first_request_after_click_ms: {requests[0] / 1e3 - clicked * 1e3:.1f}")
        print(f"period_min_ms: {min(gaps):.2f}")
        print(f"period_max_ms: {max(gaps):.2f}")
        print(f"xvfb_cpu_per_poll_ms: {cpu_between(x_cpu0, x_cpu1) / 1e6 / polls:.3f}")
        names = thread_names(console.pid)
        for tid, ns in sorted(cpu1.items(), key=lambda item: item[1] - cpu0.get(item[0], 0), reverse=True):
            spent = (ns - cpu0.get(tid, 0)) / 1e6 / polls
            if spent >= 0.005:
                print(f"cpu_per_poll_of_thread {names.get(tid, tid)}: {spent:.3f} ms")
        for key in ("Rss", "Pss", "Pss_Anon", "Pss_File", "Pss_Shmem", "Anonymous"):
            if key in rollup:
                print(f"memory_{key.lower()}_mb: {rollup[key] / 1024:.1f}")
        for name, kb in mappings:
            print(f"memory_rss_of {name}: {kb / 1024:.1f} MB")
        for line in histogram(deviations):
            print(line)
    finally:
        if console is not None:
            end(console)
        if broker is not None:
            broker.terminate()
            broker.wait()
        sim.terminate()
        sim.wait()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

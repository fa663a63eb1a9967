"""Stress renders of the real module through our host (zunhost): random channel counts, sample
rates, block sizes, lengths, dense automation, texts, offline renders, saved and restored states,
and bursts of NaN and infinities in the input. Every render is a load and an unload of the module;
then the module is loaded and unloaded many times in one process, which must keep its memory flat.

    scripts/stress [--seconds S | --renders N] [--cycles N] [--seed N] [--jobs N] [--keep]

Stops after S seconds (default 60) or N renders. A render fails when zunhost does not finish within
its time limit, exits with an error, takes more memory than a render may (its own peak resident
memory, measured apart from this script's), or writes audio of the wrong shape, audio that is not
finite where the input was, or audio that stays poisoned long after a burst. The inputs of a failed
render are kept under build/stress-failures/ with the command line that failed. The load and unload
cycles (default 200, none while fuzz/open-findings/held-back holds them back) fail when the process
grows by more than a few kilobytes a cycle, as a trend over at least 100 cycles after the warm-up
(fewer asked for run that many).
"""
import argparse
import array
import concurrent.futures
import json
import math
import os
import random
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATES = [8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000]
BLOCKS = [1, 2, 3, 7, 16, 63, 64, 100, 128, 256, 441, 511, 512, 513, 1024, 2048, 4096, 8192]
PARAMETERS = ["D", "DA", "G"]
# Texts each parameter reads (a unit of another kind is refused), in range and beyond it both ways.
TEXTS = {
    "D": ["0", "3 ft", "90 ft", "500 ft", "12.5 m", "152.4 m", "0,1 km", " 2 mi ", "200", "-5", "1,5", "1e30"],
    "DA": ["0", "1.5 dB", "18 dB", "3db", "200", "-5", "1,5", "1e30"],
    "G": ["0", "-6 dB", "20 dB", "-inf dB", "-inf", "-\u221e dB", "-\u221e", "200", "-5", "1,5", "1e30"],
}
RENDER_SECONDS_LIMIT = 300           # a render that takes longer than this hangs
HOST_MEGABYTES_LIMIT = 100           # zunhost's own peak memory in one render (42 MB: 64 channels, block 8192)
MAX_SAMPLES = 1_000_000              # channels x frames of one input, to bound a render's time
CYCLE_GROWTH_LIMIT_KB = 16.0         # per load and unload, after the warm-up cycles
# After the last non-finite input sample, the filter's memory (512 taps) and one block of the
# engine's overlap at most may still carry it; beyond that the output must be finite again.
RECOVERY_BLOCKS = 4


def write_wav(path, rate, channels, frames):
    """A 32-bit float WAV file: frames is a list of per-channel lists."""
    interleaved = array.array("f", [0.0]) * (len(frames[0]) * channels)
    for c in range(channels):
        interleaved[c::channels] = array.array("f", frames[c])
    if sys.byteorder != "little":
        interleaved.byteswap()
    data = interleaved.tobytes()
    fmt = struct.pack("<HHIIHH", 3, channels, rate, rate * channels * 4, channels * 4, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read_wav(path):
    """(rate, channels, per-channel lists) of a 32-bit float WAV file as zunhost writes it."""
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:4] != b"RIFF" or blob[8:12] != b"WAVE":
        raise ValueError("not a WAV file")
    pos, rate, channels, samples = 12, None, None, None
    while pos + 8 <= len(blob):
        tag, size = blob[pos:pos + 4], struct.unpack("<I", blob[pos + 4:pos + 8])[0]
        body = blob[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            form, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if bits != 32:
                raise ValueError("not 32-bit float")
        elif tag == b"data":
            samples = struct.unpack("<%df" % (len(body) // 4), body)
        pos += 8 + size + (size & 1)
    if samples is None or channels is None:
        raise ValueError("no audio in the WAV file")
    return rate, channels, [list(samples[c::channels]) for c in range(channels)]


def make_input(rnd, channels, rate):
    frames = max(1, min(int(rate * rnd.uniform(0.02, 1.5)), MAX_SAMPLES // channels))
    out, bad = [], {}
    for c in range(channels):
        freq = rnd.uniform(20.0, rate / 2.2)
        level = rnd.choice([0.0, 1e-40, 0.01, 0.5, 1.0])
        samples = [level * math.sin(2 * math.pi * freq * i / rate) + rnd.uniform(-0.1, 0.1) * level
                   for i in range(frames)]
        out.append(samples)
    # NaN and infinity bursts in half the renders.
    if rnd.random() < 0.5:
        for _ in range(rnd.randint(1, 4)):
            c = rnd.randrange(channels)
            start = rnd.randrange(frames)
            length = rnd.randint(1, 300)
            value = rnd.choice([math.nan, math.inf, -math.inf])
            for i in range(start, min(frames, start + length)):
                out[c][i] = value
                bad[c] = max(bad.get(c, i), i)
    return out, frames, bad


def automation(rnd, frames):
    args = []
    for p in PARAMETERS:
        if rnd.random() < 0.6:
            args += ["--set", "%s=%.6f" % (p, rnd.random())]
        if rnd.random() < 0.3:
            args += ["--set-text", "%s=%s" % (p, rnd.choice(TEXTS[p]))]
    density = rnd.choice([0, 2, 20, 200])
    for _ in range(density):
        p = rnd.choice(PARAMETERS + ["MasterBypassID"])
        value = rnd.choice([0.0, 1.0]) if p == "MasterBypassID" else rnd.random()
        args += ["--at", str(rnd.randrange(frames)), "%s=%.6f" % (p, value)]
    return args


def check_output(path, rate, channels, frames, last_bad, block):
    """last_bad: the last non-finite input frame of each channel that had a burst. A channel
    without one must stay finite throughout; one with a burst must be finite again a few blocks
    after it, bypassed or not (the filter hears every block, so its memory of the burst passes
    during a bypass too)."""
    out_rate, out_channels, out = read_wav(path)
    if (out_rate, out_channels, len(out[0])) != (rate, channels, frames):
        return "output is %d Hz, %d channels, %d frames; input %d Hz, %d channels, %d frames" % (
            out_rate, out_channels, len(out[0]), rate, channels, frames)
    for c in range(channels):
        settle = 0 if c not in last_bad else last_bad[c] + 1 + RECOVERY_BLOCKS * max(block, 512)
        for i in range(settle, frames):
            if not math.isfinite(out[c][i]):
                where = ("with a finite input" if c not in last_bad
                         else "%d frames after the channel's last burst" % (i - last_bad[c]))
                return "channel %d frame %d is %r %s" % (c, i, out[c][i], where)
    return None


# Runs a command and writes its peak resident memory (kB) to a file, or "hung" when it outlasted its time
# and was killed. The kernel gives a child at its exec the peak of the process it was forked from, so
# zunhost started from this script, grown by its inputs, would read as large as the script; started
# from this fresh interpreter of a few megabytes, it reads its own peak. Ctrl-C reaches zunhost, which
# ends on it; this waits for it.
LAUNCHER = r"""
import os, signal, sys
report, seconds, command = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
child = os.fork()  # not a spawn: that would share, and pass on, the interpreter's start-up peak
if child == 0:
    try:
        for ignored in (signal.SIGPIPE, signal.SIGXFSZ):  # as the interpreter's own start left them
            signal.signal(ignored, signal.SIG_DFL)
        os.execv(command[0], command)
    except OSError as error:
        sys.stderr.write("cannot run %s: %s\n" % (command[0], error.strerror))
    finally:
        os._exit(127)
hung = []


def end_hung(*_):
    hung.append(child)
    os.kill(child, signal.SIGKILL)


signal.signal(signal.SIGINT, signal.SIG_IGN)
signal.signal(signal.SIGALRM, end_hung)
signal.alarm(seconds)
status, usage = os.wait4(child, 0)[1:]
signal.alarm(0)
with open(report, "w") as f:
    f.write("hung\n" if hung else "%d\n" % usage.ru_maxrss)
if os.WIFSIGNALED(status):
    if os.WTERMSIG(status) != signal.SIGKILL:
        signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
    os.kill(os.getpid(), os.WTERMSIG(status))
sys.exit(os.waitstatus_to_exitcode(status))
"""


def run_measured(command, folder):
    """(completed process, zunhost's own peak resident memory in MB: None when it hung, 0 when it did not
    start)."""
    report = os.path.join(folder, "peak-memory")
    done = subprocess.run([sys.executable, "-I", "-S", "-c", LAUNCHER, report, str(RENDER_SECONDS_LIMIT)] + command,
                          capture_output=True, text=True, errors="replace")
    try:
        with open(report) as f:
            figure = f.read().strip()
    except OSError:
        return done, 0.0
    return done, None if figure == "hung" else int(figure) / 1024.0


def one_render(index, seed, zunhost, module, channel_counts, work, states):
    rnd = random.Random(seed)
    channels = rnd.choice(channel_counts)
    rate = rnd.choice(RATES) if rnd.random() < 0.8 else rnd.randint(8000, 384000)
    block = rnd.choice(BLOCKS) if rnd.random() < 0.7 else rnd.randint(1, 8192)
    samples, frames, last_bad = make_input(rnd, channels, rate)
    folder = os.path.join(work, "r%d" % index)
    os.makedirs(folder)
    wav_in, wav_out, state_out = (os.path.join(folder, n) for n in ("in.wav", "out.wav", "out.state"))
    write_wav(wav_in, rate, channels, samples)
    command = [zunhost, "render", module, "--in", wav_in, "--out", wav_out, "--block", str(block),
               "--save-state", state_out] + automation(rnd, frames)
    if rnd.random() < 0.2:
        command.append("--offline")
    if states and rnd.random() < 0.3:
        command += ["--load-state", rnd.choice(states)]
    started = time.monotonic()
    done, megabytes = run_measured(command, folder)
    took = time.monotonic() - started
    if megabytes is None:
        problem = "did not finish within %d s" % RENDER_SECONDS_LIMIT
    elif done.returncode != 0:
        problem = "exit %d: %s" % (done.returncode, done.stderr.strip()[-2000:])
    elif megabytes > HOST_MEGABYTES_LIMIT:
        problem = "zunhost took %.1f MB, more than the %d MB a render may take" % (megabytes, HOST_MEGABYTES_LIMIT)
    else:
        problem = check_output(wav_out, rate, channels, frames, last_bad, block)
    if problem:
        return folder, command, problem, took, megabytes or 0.0
    states.append(state_out)
    return None, command, "%d ch, %d Hz, block %d, %d frames" % (channels, rate, block, frames), took, megabytes


def held_back(kind, name):
    try:
        with open(os.path.join(ROOT, "fuzz", "open-findings", "held-back")) as f:
            return any(line.split()[:2] == [kind, name] for line in f if not line.startswith("#"))
    except OSError:
        return False


def at_least(kind, least):
    """An option's type: a finite number of this kind, no less than `least`; anything else is refused,
    not taken for an amount of work to skip."""
    def parse(text):
        try:
            value = kind(text)
        except ValueError:
            value = None
        if value is None or not math.isfinite(value) or value < least:
            raise argparse.ArgumentTypeError("%r is not a %s of %d or more"
                                             % (text, "whole number" if kind is int else "number", least))
        return value
    return parse


def main():
    parser = argparse.ArgumentParser(prog="scripts/stress", description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=at_least(float, 0), default=None)
    parser.add_argument("--renders", type=at_least(int, 0), default=None)
    parser.add_argument("--cycles", type=at_least(int, 0), default=None, help="load and unload cycles in one process")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--jobs", type=at_least(int, 1), default=int(os.environ.get("ZUN_JOBS", len(os.sched_getaffinity(0)))))
    parser.add_argument("--keep", action="store_true", help="keep every render's files")
    options = parser.parse_args()
    if options.seconds is None and options.renders is None:
        options.seconds = 60.0
    seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 31)

    build = os.environ.get("ZUN_BUILD_DIR", os.path.join(ROOT, "build"))
    subprocess.run([os.path.join(ROOT, "scripts", "build"), "ZunMusic", "zunhost", "module_cycles"], check=True)
    zunhost = os.path.join(build, "host", "zunhost")
    module = os.path.join(build, "ZunMusic.aaxplugin")
    description = json.loads(subprocess.run([zunhost, "describe", module], check=True, capture_output=True,
                                            text=True).stdout)
    channel_counts = sorted({procedure["channels"] for effect in description["effects"]
                             for component in effect["components"]
                             for procedure in component["processProcedures"]})

    print("stress: seed %d, %d jobs, channel counts %s" % (seed, options.jobs, channel_counts), flush=True)
    work = tempfile.mkdtemp(prefix="zunstress.")
    failures_folder = os.path.join(build, "stress-failures")
    states, failures, renders, busy, largest = [], [], 0, 0.0, (0.0, "")
    deadline = None if options.seconds is None else time.monotonic() + options.seconds
    master = random.Random(seed)

    def more():
        if options.renders is not None and submitted >= options.renders:
            return False
        return deadline is None or time.monotonic() < deadline

    submitted = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        pending = set()
        while more() or pending:
            while more() and len(pending) < options.jobs:
                pending.add(pool.submit(one_render, submitted, master.randrange(1 << 31), zunhost, module,
                                        channel_counts, work, states))
                submitted += 1
            done, pending = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                folder, command, note, took, megabytes = future.result()
                renders += 1
                busy += took
                largest = max(largest, (megabytes, note))
                if folder is not None:
                    kept = os.path.join(failures_folder, os.path.basename(folder))
                    shutil.rmtree(kept, ignore_errors=True)
                    shutil.copytree(folder, kept)
                    with open(os.path.join(kept, "command"), "w") as f:
                        f.write(" ".join(shlex.quote(a) for a in command) + "\n")
                    failures.append("%s: %s" % (kept, note))
                    print("stress: FAILED %s\n  %s" % (kept, note), flush=True)

    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)
    print("stress: %d renders (%d module loads), %.1f s rendering, largest host %.1f MB (%s), %d failed (seed %d)"
          % (renders, renders, busy, largest[0], largest[1], len(failures), seed))

    cycles = options.cycles
    if cycles is None:
        cycles = 0 if held_back("stress", "cycles") else 200
        if cycles == 0:
            print("stress: load and unload cycles held back (fuzz/open-findings/held-back)")
    if cycles > 0:
        tool = os.path.join(build, "tests", "stress", "module_cycles")
        done = subprocess.run([tool, module, str(cycles)], capture_output=True, text=True)
        print(done.stdout.strip())
        growth = [float(line.split()[1]) for line in done.stdout.splitlines() if line.startswith("growth-per-cycle-kB")]
        cycles = next((int(line.split()[1]) for line in done.stdout.splitlines() if line.startswith("cycles-run")), cycles)
        if done.returncode != 0 or not growth:
            failures.append("load and unload cycles: exit %d: %s" % (done.returncode, done.stderr.strip()))
        elif growth[0] > CYCLE_GROWTH_LIMIT_KB:
            failures.append("load and unload cycles: the process grows by %.1f kB a cycle" % growth[0])
        print("stress: %d load and unload cycles in one process: %s" % (
            cycles, "FAILED" if failures and failures[-1].startswith("load") else "memory flat"))
    for failure in failures:
        print("stress: FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

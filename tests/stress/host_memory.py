"""scripts/stress judges each render by zunhost's own peak memory: a command it runs reads its own
peak, however large the script has grown, and ends as the command ended; one that outlasts its time
is ended and told as hung. Run by ctest: python3 host_memory.py SCRIPTS_FOLDER."""
import os
import resource
import signal
import sys
import tempfile

sys.path.insert(0, sys.argv[1])
import stress  # noqa: E402

MB = 1 << 20


def main():
    # The script grown well beyond anything it runs, as its inputs grow it.
    grown = bytearray(300 * MB)
    for i in range(0, len(grown), 4096):
        grown[i] = 1
    assert resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 > 300 * MB

    touch_80_mb = "b = bytearray(80 << 20)\nfor i in range(0, len(b), 4096): b[i] = 1"
    cases = [
        # command, exit status, least and most MB it may read
        (["/bin/true"], 0, 0, 20),
        ([sys.executable, "-c", touch_80_mb], 0, 80, 120),
        (["/bin/sh", "-c", "exit 3"], 3, 0, 20),
        (["/bin/sh", "-c", "kill -SEGV $$"], -signal.SIGSEGV, 0, 20),
        (["/bin/sh", "-c", "kill -INT $$"], -signal.SIGINT, 0, 20),
        (["/no/such/zunhost"], 127, 0, 20),
    ]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for command, status, least, most in cases:
            done, megabytes = stress.run_measured(command, folder)
            if done.returncode != status or not least <= megabytes <= most:
                failures.append("%s: exit %d, %.1f MB; expected exit %d, %d to %d MB"
                                % (command, done.returncode, megabytes, status, least, most))

        # Far beyond its time, so that no busy machine can make it finish within it.
        stress.RENDER_SECONDS_LIMIT = 1
        done, megabytes = stress.run_measured(["/bin/sleep", "3600"], folder)
        if megabytes is not None or done.returncode != -signal.SIGKILL:
            failures.append("a command past its time: exit %d, %r MB; expected it killed and told as hung"
                            % (done.returncode, megabytes))

    for failure in failures:
        print("FAILED " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

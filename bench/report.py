#!/usr/bin/env python3
"""Prints the comparison tables from the JSON files the benchmarks wrote (scripts/bench).

Times are CPU time (per stereo block in microseconds, per render in milliseconds for the host): the
median of the repetitions when the benchmarks ran with --benchmark_repetitions, else the single run.
Ratios are taken within this run.
"""
import json
import statistics
import sys
from pathlib import Path

UNIT = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def load(folder):
    """{executable name: {benchmark name: (microseconds, counters)}}"""
    results = {}
    for path in sorted(Path(folder).glob("*.json")):
        try:
            data = json.loads(path.read_text())
        except (OSError, ValueError):
            continue
        runs = {}
        medians = {}
        for b in data.get("benchmarks", []):
            if b.get("error_occurred"):
                continue
            name = b.get("run_name", b["name"])
            value = (b["cpu_time"] * UNIT[b.get("time_unit", "ns")], b)
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    medians[name] = value
            else:
                runs.setdefault(name, []).append(value)
        table = {}
        for name, values in runs.items():
            middle = sorted(values, key=lambda v: v[0])[len(values) // 2]
            table[name] = medians.get(name, (statistics.median(v[0] for v in values), middle[1]))
        results[path.stem] = table
    return results


def cell(value, digits=2):
    return "—" if value is None else f"{value:.{digits}f}"


def ratio(a, b):
    return None if a is None or b is None or b == 0 else a / b


def main():
    results = load(sys.argv[1])
    ours = results.get("bench_dsp", {})
    juce = results.get("bench_dsp_juce_fftw", {})
    processor = results.get("bench_processor", {})
    host = results.get("bench_host", {})

    def time(table, name):
        entry = table.get(name)
        return None if entry is None else entry[0]

    blocks = (64, 128, 256, 512, 1024)
    if ours or juce:
        print()
        print("Stereo blocks at 48 kHz, 512 taps: microseconds per block (CPU time)")
        print("| block | ours settled | ours ramping | floor: FFTW r2c/c2r (double) | JUCE Convolution + FFTW (float)"
              " | settled / floor | settled / JUCE+FFTW | ramping / settled |")
        print("|---|---|---|---|---|---|---|---|")
        for n in blocks:
            settled = time(ours, f"BM_AbsorptionSettled/{n}")
            ramping = time(ours, f"BM_AbsorptionRamping/{n}")
            floor = time(ours, f"BM_FftFloor/{n}")
            fftw = time(juce, f"BM_JuceConvolution/{n}")
            print(f"| {n} | {cell(settled)} | {cell(ramping)} | {cell(floor)} | {cell(fftw)}"
                  f" | {cell(ratio(settled, floor))} | {cell(ratio(settled, fftw))} | {cell(ratio(ramping, settled))} |")

    if processor:
        print()
        print("Processor, processBlock, stereo at 48 kHz; ramping: a new distance every 100 ms")
        print("| block | settled | ramping | ramping / settled | designs per block |")
        print("|---|---|---|---|---|")
        for n in blocks:
            settled = time(processor, f"processBlockSettled/{n}")
            ramping = processor.get(f"processBlockRamping/{n}")
            ramping_time = None if ramping is None else ramping[0]
            designs = None if ramping is None else ramping[1].get("designs_per_block")
            print(f"| {n} | {cell(settled)} | {cell(ramping_time)} | {cell(ratio(ramping_time, settled))}"
                  f" | {cell(designs, 3)} |")

    if host:
        print()
        print("Host, two seconds at 48 kHz rendered into a WAV file, block 512: milliseconds per render (CPU time)")
        print("| channels | 32-bit float | 16-bit integer | 16-bit / float |")
        print("|---|---|---|---|")
        for channels in (16, 64):
            wide = time(host, f"renderIntoWav/512/{channels}/32")
            narrow = time(host, f"renderIntoWav/512/{channels}/16")
            if wide is not None or narrow is not None:
                print(f"| {channels} | {cell(None if wide is None else wide / 1e3)}"
                      f" | {cell(None if narrow is None else narrow / 1e3)} | {cell(ratio(narrow, wide), 3)} |")


if __name__ == "__main__":
    main()

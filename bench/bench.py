#!/usr/bin/env python3
"""bench.py - gcd against the floor of its 128-byte I/O pattern, awk and Python.

Builds a Release gcd and the helper programs, checks that every program writes the same bytes and
that the floor makes the very same read and write calls as gcd, then prints a Markdown table:
median times over interleaved rounds with their spread, every ratio against the floor,
instructions per pair (callgrind, start-up subtracted), and peak resident memory. A benchmark, not
a test: nothing fails on a time. Needs valgrind, strace, gcc, mawk (awk) and python3.

Usage: bench/bench.py [--pairs N] [--rounds R]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run(command, **options):
    return subprocess.run(command, check=True, **options)


def build(work):
    build_dir = os.path.join(work, "build")
    run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "--target", "gcd", "-j"], stdout=subprocess.DEVNULL)
    programs = {"gcd": os.path.join(build_dir, "gcd")}
    # time_runs is static too, so that what it holds before exec stays below a program's peak
    # (Linux counts the spawning process's memory into the child's peak).
    for name in ("floor", "trivial", "time_runs"):
        programs[name] = os.path.join(work, name)
        run(["gcc", "-O2", "-static", "-o", programs[name], os.path.join(HERE, name + ".c")])
    return programs


def generate(work, pairs):
    path = os.path.join(work, "pairs-%d.txt" % pairs)
    if not os.path.exists(path):
        with open(path, "wb") as out:
            run([sys.executable, os.path.join(HERE, "generate_pairs.py"), str(pairs)], stdout=out)
    return path


def commands(programs):
    return {
        "gcd": [programs["gcd"]],
        "floor (C, same read and write calls)": [programs["floor"]],
        "awk (mawk)": [shutil.which("mawk") or shutil.which("awk"), "-f", os.path.join(HERE, "peer.awk")],
        "Python": [sys.executable, os.path.join(HERE, "peer.py")],
    }


def time_runs(programs, runs, input_path, output_path, command):
    """Median and least wall time in ms, and peak resident memory in KB."""
    result = run([programs["time_runs"], str(runs), input_path, output_path] + command,
                 capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    median, least, peak = result.stdout.split()
    return float(median), float(least), int(peak)


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def instructions(command, input_path):
    with tempfile.NamedTemporaryFile() as out, open(input_path, "rb") as source:
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                                stdin=source, stdout=out, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", result.stderr).group(1))


CALL = re.compile(r"^(read|write)\((\d+), .*, (\d+)\) += (-?\d+)")


def call_sequence(command, input_path):
    """Every read and write call as (name, descriptor, size asked, result), in order."""
    with tempfile.NamedTemporaryFile() as out, open(input_path, "rb") as source, \
            tempfile.NamedTemporaryFile(mode="r") as trace:
        run(["strace", "-e", "trace=read,write", "-e", "abbrev=all", "-s", "0", "-o", trace.name] + command,
            stdin=source, stdout=out)
        return [match.groups() for match in map(CALL.match, trace) if match]


def spread(values):
    return "%.1f-%.1f" % (min(values), max(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=5)
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="gcd-bench-")
    try:
        programs = build(work)
        jobs = commands(programs)
        big = generate(work, options.pairs)
        output = os.path.join(work, "out")

        reference = None
        for name, command in jobs.items():
            with open(big, "rb") as source, open(output, "wb") as out:
                run(command, stdin=source, stdout=out, env=dict(os.environ, LC_ALL="C"))
            with open(output, "rb") as produced:
                data = produced.read()
            reference = reference if reference is not None else data
            if data != reference:
                sys.exit("%s writes other bytes than gcd" % name)
        print("All four programs write the same %d bytes for %d pairs." % (len(reference), options.pairs))

        sample = generate(work, 200_000)
        calls = {name: call_sequence(jobs[name], sample) for name in ("gcd", "floor (C, same read and write calls)")}
        if calls["gcd"] != calls["floor (C, same read and write calls)"]:
            sys.exit("the floor makes other read or write calls than gcd")
        reads = sum(1 for call in calls["gcd"] if call[0] == "read")
        writes = len(calls["gcd"]) - reads
        print("gcd and the floor make the same %d reads and %d writes for 200,000 pairs.\n" % (reads, writes))

        times = {name: [] for name in jobs}
        for _ in range(options.rounds):
            for name, command in jobs.items():
                runs = 5 if name.startswith(("gcd", "floor")) else 1
                times[name].append(time_runs(programs, runs, big, output, command)[0])
        floor_time = median(times["floor (C, same read and write calls)"])

        empty = os.path.join(work, "empty")
        open(empty, "wb").close()
        per_pair = {}
        for name in ("gcd", "floor (C, same read and write calls)"):
            total = instructions(jobs[name], sample)
            start = instructions(jobs[name], empty)
            per_pair[name] = (total - start) / 200_000

        floor_ipp = per_pair["floor (C, same read and write calls)"]
        print("| Program | median time, %d pairs file to file | spread of the rounds | ratio to the floor | instructions per pair | ratio to the floor |" % options.pairs)
        print("|---|---|---|---|---|---|")
        for name in jobs:
            time = median(times[name])
            ipp = "%.0f | %.3f" % (per_pair[name], per_pair[name] / floor_ipp) if name in per_pair else " | "
            print("| %s | %.1f ms | %s ms | %.3f | %s |" % (name, time, spread(times[name]), time / floor_time, ipp))
        print("\nInstructions per pair: (callgrind total for 200,000 pairs - total for empty input) / 200,000.")

        # The floor shows what writing the banner and prompt to a file costs on its own.
        start_times = {"gcd": [], "floor": [], "trivial": []}
        for _ in range(options.rounds):
            for name in start_times:
                start_times[name].append(time_runs(programs, 1001, empty, output, [programs[name]])[0])
        # Output to /dev/null as well, where writing costs next to nothing and the start itself
        # shows (gcd, seeing a character device, pushes out each statement there).
        null_times = {name: [] for name in start_times}
        for _ in range(options.rounds):
            for name in null_times:
                null_times[name].append(time_runs(programs, 1001, empty, os.devnull, [programs[name]])[0])
        for title, measured in (("standard output to a file", start_times),
                                ("standard output to /dev/null", null_times)):
            starts = {name: median(values) for name, values in measured.items()}
            print("\nStart-up on empty input, %s (median of %d rounds of 1,001 runs, least and"
                  " largest round):" % (title, options.rounds))
            for name, label in (("gcd", "gcd"), ("floor", "the floor, which writes the same 84 bytes"),
                                ("trivial", "a static C program that only exits")):
                print("- %s: %.3f ms (%.3f-%.3f), %.2fx the trivial program" % (
                    label, starts[name], min(measured[name]), max(measured[name]),
                    starts[name] / starts["trivial"]))

        peaks = {}
        for pairs in (10_000, 10_000_000):
            peaks[pairs] = time_runs(programs, 1, generate(work, pairs), output, jobs["gcd"])[2]
        print("\nPeak resident memory of gcd: %d KB for 10,000 pairs, %d KB for 10,000,000 pairs."
              % (peaks[10_000], peaks[10_000_000]))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""bench.py - gcd against the floor of its 128-byte I/O pattern, awk and Python.

Builds a Release gcd, the floor as its header says and the helper programs, and for every class
of input that generate_pairs.py writes checks that gcd and the floor write the same bytes and make
the very same reads of standard input and writes to standard output (hexadecimal: that gcd writes
what it writes for the same values in decimal). Then prints instructions a pair for each class
(callgrind, start-up subtracted) with their ratios to the floor's and whether the goals of
docs/PERFORMANCE.md hold, and the instructions at start-up; a table of median wall times on the mix
over interleaved rounds with their spread and the load average, against the floor, awk, Python
and a byte-identical copy of gcd, whose ratio to gcd shows how far the medians move by chance (all
five must write the same bytes), and whether gcd's median against the floor stays within the
largest round of the copy against gcd; start-up times; and peak resident memory. A benchmark,
not a test: nothing fails on a time. Needs valgrind, strace, gcc, mawk (awk) and python3.

Usage: bench/bench.py [--pairs N] [--class-pairs N] [--rounds R] [--seed S]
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
    run(["cmake", "--build", build_dir, "--target", "gcd", "-j4"], stdout=subprocess.DEVNULL)
    programs = {"gcd": os.path.join(build_dir, "gcd"), "gcd copy": os.path.join(work, "gcd-copy")}
    shutil.copyfile(programs["gcd"], programs["gcd copy"])
    shutil.copymode(programs["gcd"], programs["gcd copy"])
    # The floor as its header builds it. time_runs is static, so that what it holds before exec
    # stays below a program's peak (Linux counts the spawning process's memory into the child's
    # peak), and so is the trivial program, the least that starting a process costs.
    for name, static in (("floor", []), ("trivial", ["-static"]), ("time_runs", ["-static"])):
        programs[name] = os.path.join(work, name)
        run(["gcc", "-O2"] + static + ["-o", programs[name], os.path.join(HERE, name + ".c")])
    # The trivial program once more, dynamic and with the hardening of cmake/hardening.cmake: what
    # gcd's start-up instructions are held to.
    programs[TRIVIAL_HARDENED] = os.path.join(work, "trivial-hardened")
    run(["gcc", "-O2", "-fstack-protector-strong", "-D_FORTIFY_SOURCE=2", "-fPIE", "-pie",
         "-Wl,-z,relro,-z,now", "-o", programs[TRIVIAL_HARDENED], os.path.join(HERE, "trivial.c")])
    return programs


CLASSES = {
    "short": "both numbers 1 to 999",
    "digits7": "both exactly 7 digits",
    "digits9": "both exactly 9 digits",
    "digits10": "both exactly 10 digits, to the limits",
    "signs": "up to 999,999, a third with -, a third with +",
    "zeros": "leading zeros, tokens of up to 11 bytes",
    "hexdec": "the values of hex, in decimal",
    "hex": "hexadecimal, five prefixes, both cases",
    "mix": "all of these, zeros and common factors",
}


def generate(work, kind, pairs, seed):
    path = os.path.join(work, "%s-%d.txt" % (kind, pairs))
    if not os.path.exists(path):
        with open(path, "wb") as out:
            run([sys.executable, os.path.join(HERE, "generate_pairs.py"), "--seed", str(seed), kind,
                 str(pairs)], stdout=out)
    return path


def output_of(command, input_path):
    with open(input_path, "rb") as source, tempfile.TemporaryFile() as out:
        run(command, stdin=source, stdout=out, env=dict(os.environ, LC_ALL="C"))
        out.seek(0)
        return out.read()


def commands(programs):
    return {
        "gcd": [programs["gcd"]],
        FLOOR: [programs["floor"]],
        COPY: [programs["gcd copy"]],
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


def instructions(command, input_path, env=None):
    with tempfile.NamedTemporaryFile() as out, open(input_path, "rb") as source:
        result = subprocess.run([shutil.which("valgrind"), "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                                stdin=source, stdout=out, stderr=subprocess.PIPE, text=True, check=True,
                                env=env)
    return int(re.search(r"Collected : (\d+)", result.stderr).group(1))


CALL = re.compile(r"^(read|write)\((\d+), .*, (\d+)\) += (-?\d+)")


STANDARD_STREAMS = {("read", "0"), ("write", "1")}


def call_sequence(command, input_path):
    """Every read of standard input and write to standard output as (name, descriptor, size
    asked, result), in order; the dynamic loader's reads of the libraries are not the program's."""
    with tempfile.NamedTemporaryFile() as out, open(input_path, "rb") as source, \
            tempfile.NamedTemporaryFile(mode="r") as trace:
        run(["strace", "-e", "trace=read,write", "-e", "abbrev=all", "-s", "0", "-o", trace.name] + command,
            stdin=source, stdout=out)
        calls = [match.groups() for match in map(CALL.match, trace) if match]
        return [call for call in calls if call[:2] in STANDARD_STREAMS]


FLOOR = "floor (C, same read and write calls)"
COPY = "gcd again (a copy of the same bytes)"
# The goals of docs/PERFORMANCE.md for instructions a pair, as ratios to the floor, and for the
# instructions at start-up, as a ratio to the hardened trivial program's.
CLASS_GOAL = 1.00
MIX_GOAL = 0.95
STARTUP_GOAL = 1.25
TRIVIAL_HARDENED = "trivial, hardened"


def spread(values):
    return "%.1f-%.1f" % (min(values), max(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=1_000_000, help="pairs of the mix for wall time")
    parser.add_argument("--class-pairs", type=int, default=20_000, help="pairs of each class")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seed", type=int, default=20261218)
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="gcd-bench-")
    try:
        programs = build(work)
        jobs = commands(programs)
        empty = os.path.join(work, "empty")
        open(empty, "wb").close()
        inputs = {kind: generate(work, kind, options.class_pairs, options.seed) for kind in CLASSES}

        # Same bytes and the same calls on every class, before anything is measured.
        for kind, path in inputs.items():
            produced = output_of(jobs["gcd"], path)
            if output_of(jobs[FLOOR], path) != produced:
                sys.exit("the floor writes other bytes than gcd on %s" % kind)
            if call_sequence(jobs["gcd"], path) != call_sequence(jobs[FLOOR], path):
                sys.exit("the floor makes other reads of standard input or writes to standard output"
                         " than gcd on %s" % kind)
        if output_of(jobs["gcd"], inputs["hex"]) != output_of(jobs["gcd"], inputs["hexdec"]):
            sys.exit("gcd writes other bytes for hexadecimal than for the same values in decimal")
        print("On each class of %d pairs, gcd and the floor write the same bytes and make the same"
              " reads of standard input and writes to standard output." % options.class_pairs)

        start = {name: instructions(jobs[name], empty) for name in ("gcd", FLOOR)}
        per_pair = {}
        for kind, path in inputs.items():
            for name in ("gcd", FLOOR):
                per_pair[kind, name] = (instructions(jobs[name], path) - start[name]) / options.class_pairs
        print("\n| class (%d pairs) | gcd | floor.c | ratio |" % options.class_pairs)
        print("|---|---|---|---|")
        ratios = {}
        for kind, title in CLASSES.items():
            gcd, floor = per_pair[kind, "gcd"], per_pair[kind, FLOOR]
            ratios[kind] = gcd / floor
            print("| %s: %s | %.1f | %.1f | %.3f |" % (kind, title, gcd, floor, ratios[kind]))
        print("\nInstructions a pair: (callgrind total for the class - total for empty input) / pairs.")
        print("gcd on hex against gcd on hexdec: %.3f." % (per_pair["hex", "gcd"] / per_pair["hexdec", "gcd"]))
        print("Goal, every class at most %.2f of the floor: %s; the mix at most %.2f: %s." % (
            CLASS_GOAL, "met" if max(ratios.values()) <= CLASS_GOAL else "missed",
            MIX_GOAL, "met" if ratios["mix"] <= MIX_GOAL else "missed"))
        print("Instructions on empty input (start-up), output to a file: gcd %d, the floor %d."
              % (start["gcd"], start[FLOOR]))
        # With no environment (env -i), whose variables the C library's start-up reads one by one.
        bare = {name: instructions([programs[name]], empty, env={}) for name in ("gcd", TRIVIAL_HARDENED)}
        print("The same with no environment (env -i): gcd %d, a trivial dynamic PIE C program with"
              " the same hardening %d: %.3f of it; goal at most %.2f: %s." % (
                  bare["gcd"], bare[TRIVIAL_HARDENED], bare["gcd"] / bare[TRIVIAL_HARDENED],
                  STARTUP_GOAL, "met" if bare["gcd"] <= STARTUP_GOAL * bare[TRIVIAL_HARDENED] else "missed"))

        big = generate(work, "mix", options.pairs, options.seed)
        output = os.path.join(work, "out")
        reference = output_of(jobs["gcd"], big)
        for name, command in jobs.items():
            if output_of(command, big) != reference:
                sys.exit("%s writes other bytes than gcd" % name)
        print("\nAll five programs write the same %d bytes for the mix of %d pairs.\n"
              % (len(reference), options.pairs))

        load_before = os.getloadavg()
        times = {name: [] for name in jobs}
        for _ in range(options.rounds):
            for name, command in jobs.items():
                runs = 5 if name in ("gcd", COPY, FLOOR) else 1
                times[name].append(time_runs(programs, runs, big, output, command)[0])
        floor_time = median(times[FLOOR])
        print("| Program | median time, mix of %d pairs file to file | spread of the rounds | ratio to the floor |"
              % options.pairs)
        print("|---|---|---|---|")
        for name in jobs:
            time = median(times[name])
            print("| %s | %.1f ms | %s ms | %.3f |" % (name, time, spread(times[name]), time / floor_time))
        print()
        rounds = {}
        for name, against, label in (("gcd", FLOOR, "gcd against the floor"),
                                     (COPY, "gcd", "The copy against gcd")):
            rounds[name] = [one / other for one, other in zip(times[name], times[against])]
            print("%s round by round: %s; their median %.3f." % (
                label, ", ".join("%.3f" % r for r in rounds[name]), median(rounds[name])))
        # The copy is gcd itself: how far its rounds stray from gcd is what chance does, and gcd
        # is slower than the floor only by more than that.
        chance = max(rounds[COPY])
        print("Goal, wall time on the mix no more than the floor's beyond the copy's spread (its"
              " largest round %.3f): gcd's median %.3f, %s." % (
                  chance, median(rounds["gcd"]), "met" if median(rounds["gcd"]) <= chance else "missed"))
        print("Load average (1, 5, 15 minutes) before the rounds: %s; after them: %s." % (
            ", ".join("%.1f" % load for load in load_before),
            ", ".join("%.1f" % load for load in os.getloadavg())))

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
            peaks[pairs] = time_runs(programs, 1, generate(work, "mix", pairs, options.seed), output,
                                     jobs["gcd"])[2]
        print("\nPeak resident memory of gcd: %d KB for 10,000 pairs, %d KB for 10,000,000 pairs."
              % (peaks[10_000], peaks[10_000_000]))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()

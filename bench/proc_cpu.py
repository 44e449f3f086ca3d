#!/usr/bin/python3
"""What the whole-process benchmarks read of processes, and how they sum up
their rounds: the CPU time of processes from /proc/PID/stat (read at one
moment for all of them), their peak resident size, a process's descendants,
and the median of a column of figures. Imported by the Python benchmarks and
run by the shell ones:

    proc_cpu.py ticks PID...    each process's utime + stime in clock ticks, on one line
                                (0 for a process that is gone)
    proc_cpu.py peak-kb PID     its peak resident size (VmHWM) in KiB
    proc_cpu.py median          the median of the figures on stdin, one a line, printed
                                as it was written (of an even count, the lower one)"""

import os
import sys

HZ = os.sysconf("SC_CLK_TCK")


def _stat_fields(pid):
    """The fields of /proc/PID/stat after the command's name (which may hold
    spaces and parentheses): the process's state first."""
    with open("/proc/%d/stat" % pid) as stat:
        return stat.read().rsplit(")", 1)[1].split()


def ticks(pid):
    """utime + stime of a process in clock ticks; 0 when it is gone."""
    try:
        fields = _stat_fields(pid)
    except OSError:
        return 0
    return int(fields[11]) + int(fields[12])


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise ValueError("no VmHWM for process %d" % pid)


def descendants(pid):
    """Every process below `pid`: its children, theirs, and so on."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if int(_stat_fields(int(entry))[1]) == pid:
                    found.append(int(entry))
            except OSError:
                pass
    return found + [d for child in found for d in descendants(child)]


def median(figures):
    """The middle one of the figures (strings), sorted by value (equal values
    as text, as sort -g does); of an even count the lower of the two middle
    ones; "" of none."""
    ordered = sorted(figures, key=lambda f: (float(f), f))
    return ordered[(len(ordered) + 1) // 2 - 1] if ordered else ""


def main(argv):
    command, args = argv[1], argv[2:]
    if command == "ticks":
        samples = [ticks(int(pid)) for pid in args]
        print(" ".join(str(s) for s in samples))
    elif command == "peak-kb":
        print(peak_kb(int(args[0])))
    elif command == "median":
        print(median([line.split()[0] for line in sys.stdin if line.strip()]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Runs clang-tidy (the checks in .clang-tidy) over the sources below the given folders of src/.

usage: scripts/tidy.py JOBS FOLDER...

Most of clang-tidy's time goes into the headers that every unit of a folder includes, so the units of a
folder are checked a few at a time, as one unit that includes them (a batch). A batch that does not compile
as one (two units define the same internal name, say) is halved until its parts do; a single unit that does
not compile is a failure. Prints each finding once, then their count, and exits 1 when there is one.
Reads the test preset's compile database, build/test/compile_commands.json.
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATABASE = ROOT / "build/test"
WORK = ROOT / "build/tidy"
BATCH = 8
DIAGNOSTIC = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*) \[([^\]]+)\]$")


def tidy_program():
    return shutil.which("clang-tidy-19") or shutil.which("clang-tidy")


def load_commands():
    entries = json.loads((DATABASE / "compile_commands.json").read_text())
    return {pathlib.Path(entry["file"]).resolve(): entry for entry in entries}


def batch_entry(entry, source, batch_file):
    """The compile command of one unit, turned to compile the batch file instead."""
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    result, skip = [], False
    for argument in arguments:
        if skip:
            skip = False
        elif argument == "-o":
            skip = True
        elif pathlib.Path(entry["directory"], argument).resolve() == source:
            result.append(str(batch_file))
        else:
            result.append(argument)
    return {"directory": entry["directory"], "file": str(batch_file), "arguments": result}


class Run:
    def __init__(self, jobs, commands):
        self.jobs = jobs
        self.commands = commands
        self.findings = set()
        self.failed = []
        self.count = 0
        self.database = []

    def write_batch(self, units):
        """Writes a unit that includes the given ones and answers its path."""
        self.count += 1
        batch_file = WORK / f"batch{self.count}.cpp"
        batch_file.write_text("".join(f'#include "{unit}"\n' for unit in units))
        self.database.append(batch_entry(self.commands[units[0]], units[0], batch_file))
        return batch_file

    def check(self, units):
        """Checks the units as one; answers the parts to check again when they do not compile as one."""
        if len(units) == 1:
            path, database = units[0], DATABASE
        else:
            path, database = self.batch_files[tuple(units)], WORK
        result = subprocess.run([tidy_program(), "-p", str(database), "--quiet",
                                 "--extra-arg=-Wno-unknown-warning-option", "--extra-arg=-Wno-invalid-pch",
                                 "--extra-arg=-Wno-error", str(path)],
                                capture_output=True, text=True)
        diagnostics = [DIAGNOSTIC.match(line) for line in result.stdout.splitlines()]
        diagnostics = [match for match in diagnostics if match]
        # Findings are warnings here, so clang-tidy fails only on a unit that does not compile.
        if result.returncode != 0 or any(match[6].startswith("clang-diagnostic-error") for match in diagnostics):
            if len(units) == 1:
                self.failed.append((units[0], result.stdout + result.stderr))
                return []
            middle = len(units) // 2
            return [units[:middle], units[middle:]]
        for match in diagnostics:
            if pathlib.Path(match[1]).is_relative_to(ROOT / "src"):
                self.findings.add(match[0])
        return []

    def run(self, groups):
        WORK.mkdir(parents=True, exist_ok=True)
        # Every batch the halving can make is written beforehand, so that one compile database serves them.
        self.batch_files = {}
        pending = list(groups)
        while pending:
            units = pending.pop()
            if len(units) > 1:
                self.batch_files[tuple(units)] = self.write_batch(units)
                middle = len(units) // 2
                pending += [units[:middle], units[middle:]]
        (WORK / "compile_commands.json").write_text(json.dumps(self.database))
        with concurrent.futures.ThreadPoolExecutor(self.jobs) as pool:
            running = {pool.submit(self.check, units) for units in groups}
            while running:
                done, running = concurrent.futures.wait(running, return_when=concurrent.futures.FIRST_COMPLETED)
                for future in done:
                    running |= {pool.submit(self.check, part) for part in future.result()}


def main():
    if len(sys.argv) < 3 or not sys.argv[1].isdigit():
        sys.exit(__doc__)
    jobs, folders = int(sys.argv[1]), sys.argv[2:]
    commands = load_commands()
    units = sorted(path.resolve() for folder in folders for path in (ROOT / folder).rglob("*.cpp"))
    missing = [unit for unit in units if unit not in commands]
    if missing:
        sys.exit("not in the compile database: " + " ".join(map(str, missing)))
    # A batch holds units of one folder compiled with the same options.
    folders_of = {}
    for unit in units:
        options = batch_entry(commands[unit], unit, "")["arguments"]
        folders_of.setdefault((unit.parent, commands[unit]["directory"], tuple(options)), []).append(unit)
    groups = [members[start:start + BATCH] for members in folders_of.values()
              for start in range(0, len(members), BATCH)]
    # The largest folders first, so that no long batch is left to run alone at the end.
    groups.sort(key=len, reverse=True)
    run = Run(jobs, commands)
    run.run(groups)
    for unit, output in run.failed:
        print(f"{unit}: does not compile under clang-tidy\n{output}")
    for finding in sorted(run.findings):
        print(finding)
    print(f"clang-tidy: {len(run.findings)} findings in {len(units)} units")
    sys.exit(1 if run.findings or run.failed else 0)


if __name__ == "__main__":
    main()

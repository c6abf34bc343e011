#!/usr/bin/env python3
"""Names every test of the last CTest run that was skipped, with its reason.

CTest prints only "(Skipped)" for such a test; the reason is in the test's
own output, which CTest keeps in Testing/Temporary/LastTest.log. A GoogleTest
case gives it in the lines between "Skipped" and "[  SKIPPED ]"; any other
test (a script that exits 77) in its last line of output.

    skipped_tests.py BUILD_DIR
"""
import re
import sys
from pathlib import Path


def tests_of(log):
    """(name, output, status line) of each test in the log."""
    blocks = re.split(r"^\d+/\d+ Test: ", log, flags=re.M)[1:]
    for block in blocks:
        name = block.split("\n", 1)[0].strip()
        output = ""
        match = re.search(r"^Output:\n-+\n(.*?)<end of output>", block, flags=re.M | re.S)
        if match:
            output = match.group(1)
        status = re.search(r"^Test (Passed|Failed|Skipped|Not Run)\b.*$", block, flags=re.M)
        yield name, output, status.group(0) if status else ""


def reason_of(output):
    lines = [line.rstrip() for line in output.splitlines()]
    for i, line in enumerate(lines):
        if line.endswith("Skipped") or line.endswith(": Skipped"):
            reason = []
            for later in lines[i + 1:]:
                if later.startswith("[  SKIPPED ]"):
                    break
                if later:
                    reason.append(later.strip())
            if reason:
                return " ".join(reason)
    nonempty = [line for line in lines if line.strip() and not line.startswith("[")]
    return nonempty[-1].strip() if nonempty else "no reason given"


def main():
    log_path = Path(sys.argv[1]) / "Testing" / "Temporary" / "LastTest.log"
    if not log_path.exists():
        return 0
    log = log_path.read_text(errors="replace")
    skipped = [(name, reason_of(output)) for name, output, status in tests_of(log)
               if "Skipped" in status or "[  SKIPPED ]" in output]
    if skipped:
        print(f"Skipped ({len(skipped)}), and why:")
        for name, reason in skipped:
            print(f"  {name}: {reason}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

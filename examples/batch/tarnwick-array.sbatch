#!/bin/bash
# Many decks on a cluster: one Slurm job array, one task per deck folder.
#
# Put each deck (tarnk.ctl, its main input and met data files) in a folder of
# its own under sites/, then submit from the folder above sites/ with one task
# per folder:
#
#   n=$(ls -d sites/*/ | wc -l)
#   sbatch --array=0-$((n - 1)) tarnwick-array.sbatch
#
# Task i runs the i-th folder in name order (SITES=other/ for
# another parent folder); the eight files of each run are written in its own
# folder, the console text to tarnwick-JOB_TASK.out here. A task whose deck
# has an error ends with status 1 and the reason in that .out file; the
# other tasks are not affected. `tarnwick -C sites/NAME --check` on the login
# node finds such errors before submitting, in seconds and writing nothing.
#
# tarnwick spreads each hour over one worker per processor it may use, which
# under Slurm is the task's allocation (--cpus-per-task); the results are the
# same for any number.
#SBATCH --job-name=tarnwick
#SBATCH --cpus-per-task=2
#SBATCH --time=02:00:00
#SBATCH --output=tarnwick-%A_%a.out

set -euo pipefail
sites=${SITES:-sites}
mapfile -t decks < <(find "$sites" -mindepth 1 -maxdepth 1 -type d | LC_ALL=C sort)
task=${SLURM_ARRAY_TASK_ID:?run this script with sbatch --array}
if [ "$task" -ge "${#decks[@]}" ]; then
  echo "task $task: there are only ${#decks[@]} deck folders in $sites" >&2
  exit 1
fi
deck=${decks[$task]}
echo "task $task: $deck"
exec tarnwick -C "$deck"

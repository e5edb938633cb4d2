/* time_runs.c - RUNS INPUT OUTPUT PROGRAM [ARGS...]: runs PROGRAM RUNS times with standard input
 * from INPUT and standard output to OUTPUT (truncated before each run), and prints the median and
 * the least wall time in milliseconds and the largest peak resident memory in kilobytes. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

static int compare(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

int main(int argc, char **argv) {
  if (argc < 5)
    return 2;
  int runs = atoi(argv[1]);
  double *times = calloc((size_t)runs, sizeof *times);
  long peak = 0;
  for (int run = 0; run < runs; ++run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, argv[2], O_RDONLY, 0);
    /* Truncated before the clock starts: freeing the last run's output is the file system's work,
     * not the program's, and costs more than a whole short run. */
    int output = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0)
      return 1;
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child;
    if (posix_spawn(&child, argv[4], &actions, NULL, argv + 4, environ) != 0)
      return 1;
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    close(output);
    times[run] =
        (double)(end.tv_sec - start.tv_sec) * 1e3 + (double)(end.tv_nsec - start.tv_nsec) / 1e6;
    if (usage.ru_maxrss > peak)
      peak = usage.ru_maxrss;
  }
  qsort(times, (size_t)runs, sizeof *times, compare);
  printf("%.4f %.4f %ld\n", times[runs / 2], times[0], peak);
  return 0;
}

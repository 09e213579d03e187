"""The timing both peers share: how long one run takes, by wall clock and by process CPU."""
import statistics
import time

REPETITIONS = 5
MIN_SECONDS = 0.5


def measure(run, repetitions):
    """Repeats `run` for at least MIN_SECONDS, `repetitions` times; per run means in ms."""
    walls, cpus = [], []
    for _ in range(repetitions):
        count = 0
        wall_start, cpu_start = time.perf_counter(), time.process_time()
        while True:
            run()
            count += 1
            wall = time.perf_counter() - wall_start
            if wall >= MIN_SECONDS:
                break
        walls.append(wall / count * 1000)
        cpus.append((time.process_time() - cpu_start) / count * 1000)
    return {"real_ms": statistics.median(walls), "cpu_ms": statistics.median(cpus),
            "real_runs_ms": walls, "cpu_runs_ms": cpus}

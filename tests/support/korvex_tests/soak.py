"""The soak's verdict on a series of resident sizes: a leak, or memory that stays.

A leak is a trend: the resident size rises steadily, a little with every frame or second.
One lasting allocation is a step: the size jumps once (a heap arena, a buffer of the GL or
of the X connection) and stays flat after it. The old rule, the median of the last few
samples minus that of the first few, counted a step in full and failed a program that
keeps its memory flat. So the series is fitted by least squares with a line plus at most
one step, the step placed wherever it fits best (or nowhere), and the verdict goes by the
line's slope: a step changes the level, not the slope. The sanitizer build's allocator
makes the level wander by about a MiB either way; that moves the fitted slope far less
than a steady leak does over the whole window.

A step is allowed once and up to STEP_BOUND_KIB: a single jump of many MiB while the
demo only repeats what it did in the warm-up is not an arena.
"""

# Half the rate of the leak that the tests plant (16 KiB a second): that one must fail,
# and the level's wander must not reach it.
SLOPE_BOUND_KIB_PER_S = 8.0
STEP_BOUND_KIB = 8192
MIN_SAMPLES = 10


class Verdict:
    """slope_kib_per_s: the fitted trend; step_kib and step_at (the index of the first
    sample after it; None without a step); residual_kib: the root mean square of what the
    fit leaves; leak: whether the series is judged a leak, and reasons why."""

    def __init__(self, slope, step, step_at, residual, duration):
        self.slope_kib_per_s = slope
        self.step_kib = step
        self.step_at = step_at
        self.residual_kib = residual
        self.duration_s = duration
        self.reasons = []
        if slope > SLOPE_BOUND_KIB_PER_S:
            self.reasons.append("a steady rise of %.1f KiB/s (bound %.1f), %.0f KiB over the "
                                "%.0f s" % (slope, SLOPE_BOUND_KIB_PER_S, slope * duration,
                                           duration))
        if step > STEP_BOUND_KIB:
            self.reasons.append("one jump of %.0f KiB (bound %d)" % (step, STEP_BOUND_KIB))
        self.leak = bool(self.reasons)

    def describe(self, times):
        where = ("no step" if self.step_at is None else
                 "one step of %+.0f KiB between %.0f s and %.0f s"
                 % (self.step_kib, times[self.step_at - 1] - times[0],
                    times[self.step_at] - times[0]))
        slope = round(self.slope_kib_per_s, 2) + 0.0  # no "-0.00" for a flat series
        return ("trend %+.2f KiB/s (%+.0f KiB over %.0f s, bound %.1f KiB/s), %s (bound %d), "
                "fit residual %.0f KiB" % (slope, slope * self.duration_s,
                                           self.duration_s, SLOPE_BOUND_KIB_PER_S, where,
                                           STEP_BOUND_KIB, self.residual_kib))


def solve(matrix, vector):
    """matrix x = vector by Gaussian elimination with partial pivoting; None when singular."""
    n = len(vector)
    rows = [list(matrix[i]) + [vector[i]] for i in range(n)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(rows[r][col]))
        if abs(rows[pivot][col]) < 1e-9:
            return None
        rows[col], rows[pivot] = rows[pivot], rows[col]
        for r in range(col + 1, n):
            factor = rows[r][col] / rows[col][col]
            for c in range(col, n + 1):
                rows[r][c] -= factor * rows[col][c]
    x = [0.0] * n
    for r in reversed(range(n)):
        x[r] = (rows[r][n] - sum(rows[r][c] * x[c] for c in range(r + 1, n))) / rows[r][r]
    return x


def fit(times, values, step_at):
    """Least squares of values on (1, t, [i >= step_at]); returns (coefficients, sum of
    squared residuals). step_at None fits the line alone."""
    columns = [[1.0] * len(times), [t - times[0] for t in times]]
    if step_at is not None:
        columns.append([1.0 if i >= step_at else 0.0 for i in range(len(times))])
    normal = [[sum(a * b for a, b in zip(ci, cj)) for cj in columns] for ci in columns]
    right = [sum(a * v for a, v in zip(ci, values)) for ci in columns]
    coefficients = solve(normal, right)
    if coefficients is None:
        return None, float("inf")
    residuals = [v - sum(c * col[i] for c, col in zip(coefficients, columns))
                 for i, v in enumerate(values)]
    return coefficients, sum(r * r for r in residuals)


def judge(times, rss_kib):
    """The verdict on resident sizes rss_kib (KiB) sampled at times (s, rising)."""
    if len(times) != len(rss_kib) or len(times) < MIN_SAMPLES:
        raise ValueError("the soak needs at least %d samples with a time each, got %d and %d"
                         % (MIN_SAMPLES, len(rss_kib), len(times)))
    values = [float(v) for v in rss_kib]
    best, best_squares = fit(times, values, None)
    best_at = None
    for step_at in range(1, len(times)):
        coefficients, squares = fit(times, values, step_at)
        # Only a clearly better fit counts as a step: on a straight series every place fits
        # alike, and the line alone is the simpler account.
        if squares < best_squares - 1e-6 * (1.0 + best_squares):
            best, best_at, best_squares = coefficients, step_at, squares
    step = best[2] if best_at is not None else 0.0
    residual = (best_squares / len(values)) ** 0.5
    return Verdict(best[1], step, best_at, residual, times[-1] - times[0])

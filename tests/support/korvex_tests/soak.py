"""The soak's verdict on a series of resident sizes: a leak, or memory that stays.

A leak is a trend: the resident size rises steadily, a little with every frame or second.
A lasting allocation is a step: the size jumps once (a heap arena, a buffer of the GL or
of the X connection) and stays flat after it. The old rule, the median of the last few
samples minus that of the first few, counted a step in full and failed a program that
keeps its memory flat. So the series is fitted by least squares with a line plus up to
MAX_STEPS steps, each placed where it fits best, and the verdict goes by the line's
slope: a step changes the level, not the slope.

The sanitizer build's allocator makes the level wander by about a MiB either way, in
moves that last seconds; fitted as steps they would trade with the slope and hide a leak
or make one up. So a step counts only when it is large against that wander: at least
STEP_NOISE_FACTOR times the spread of the moves from one sample to the next (a robust
spread, which a few real steps do not widen), and at least MIN_STEP_KIB. The release
build's level does not wander, and its steps of half a MiB and more all count.

Even so the sanitizer build's level drifts: fitted over 100 s, its trend came out between
-15 and +9 KiB/s with no leak (19 runs on a loaded machine). Its soak is given a bound of
its own, SANITIZER_SLOPE_BOUND_KIB_PER_S, about the 2 MiB over 100 s that the old rule
allowed, and its planted leak is faster to match.

A step may be at most STEP_BOUND_KIB: a single jump of many MiB while the demo only
repeats what it did in the warm-up is not an arena.
"""

import statistics

# Half the rate of the leak that the tests plant in the release build (16 KiB a second):
# that one must fail, and a flat level's noise must not reach it.
SLOPE_BOUND_KIB_PER_S = 8.0
# The sanitizer build's (its planted leak: 48 KiB a second).
SANITIZER_SLOPE_BOUND_KIB_PER_S = 20.0
STEP_BOUND_KIB = 8192
# The release build's own level goes up and down by half a MiB to a MiB a few times in
# 100 s (a quiet run saw four such moves): fitted with fewer steps than there are moves, the
# rest is left to the line as a trend. A leak is a slope, so more steps cannot hide one;
# steps that together climb more than STEP_BOUND_KIB fail all the same.
MAX_STEPS = 8
MIN_STEP_KIB = 256
STEP_NOISE_FACTOR = 4.0
FALLS_NOISE_KIB = 64  # below this spread a fall counts as a step too
MIN_SAMPLES = 10


class Verdict:
    """slope_kib_per_s: the fitted trend; steps: [(index of the first sample after the
    step, KiB)] in the order of the samples; noise_kib: the spread of the moves from one
    sample to the next, and min_step_kib the least step counted; residual_kib: the root mean square of what the fit leaves; leak:
    whether the series is judged a leak, and reasons why."""

    def __init__(self, slope, steps, noise, min_step, residual, duration, slope_bound):
        self.slope_kib_per_s = slope
        self.steps = sorted(steps)
        self.noise_kib = noise
        self.min_step_kib = min_step
        self.residual_kib = residual
        self.duration_s = duration
        self.reasons = []
        self.slope_bound = slope_bound
        if slope > slope_bound:
            self.reasons.append("a steady rise of %.1f KiB/s (bound %.1f), %.0f KiB over the "
                                "%.0f s" % (slope, slope_bound, slope * duration,
                                           duration))
        for _, kib in self.steps:
            if kib > STEP_BOUND_KIB:
                self.reasons.append("one jump of %.0f KiB (bound %d)" % (kib, STEP_BOUND_KIB))
        climb = sum(kib for _, kib in self.steps)
        if climb > STEP_BOUND_KIB and all(kib <= STEP_BOUND_KIB for _, kib in self.steps):
            self.reasons.append("steps that climb by %.0f KiB in all (bound %d)"
                                % (climb, STEP_BOUND_KIB))
        self.leak = bool(self.reasons)

    def largest_step_kib(self):
        return max((kib for _, kib in self.steps), default=0.0)

    def describe(self, times):
        steps = ", ".join("%+.0f KiB at %.0f s" % (kib, times[at] - times[0])
                          for at, kib in self.steps) or "none"
        slope = round(self.slope_kib_per_s, 2) + 0.0  # no "-0.00" for a flat series
        return ("trend %+.2f KiB/s (%+.0f KiB over %.0f s, bound %.1f KiB/s); steps: %s "
                "(counted from %.0f KiB, bound %d); sample-to-sample spread %.0f KiB, fit "
                "residual %.0f KiB" % (slope, slope * self.duration_s, self.duration_s,
                                       self.slope_bound, steps, self.min_step_kib,
                                       STEP_BOUND_KIB, self.noise_kib, self.residual_kib))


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


def fit(times, values, steps):
    """Least squares of values on (1, t, [i >= k] for k in steps); returns (coefficients,
    sum of squared residuals)."""
    columns = [[1.0] * len(times), [t - times[0] for t in times]]
    columns += [[1.0 if i >= k else 0.0 for i in range(len(times))] for k in steps]
    normal = [[sum(a * b for a, b in zip(ci, cj)) for cj in columns] for ci in columns]
    right = [sum(a * v for a, v in zip(ci, values)) for ci in columns]
    coefficients = solve(normal, right)
    if coefficients is None:
        return None, float("inf")
    residuals = [v - sum(c * col[i] for c, col in zip(coefficients, columns))
                 for i, v in enumerate(values)]
    return coefficients, sum(r * r for r in residuals)


def spread(values):
    """The spread of the moves from one sample to the next, as a standard deviation of
    the level: the median absolute deviation, which a few steps leave alone."""
    moves = [b - a for a, b in zip(values, values[1:])]
    middle = statistics.median(moves)
    return 1.4826 * statistics.median(abs(m - middle) for m in moves) / 2 ** 0.5


def judge(times, rss_kib, slope_bound=SLOPE_BOUND_KIB_PER_S):
    """The verdict on resident sizes rss_kib (KiB) sampled at times (s, rising): a leak
    when the trend rises faster than slope_bound KiB/s."""
    if len(times) != len(rss_kib) or len(times) < MIN_SAMPLES:
        raise ValueError("the soak needs at least %d samples with a time each, got %d and %d"
                         % (MIN_SAMPLES, len(rss_kib), len(times)))
    values = [float(v) for v in rss_kib]
    noise = spread(values)
    min_step = max(MIN_STEP_KIB, STEP_NOISE_FACTOR * noise)
    steps = []
    coefficients, squares = fit(times, values, steps)
    # Steps one at a time, each where it fits best given those before, while one large
    # enough to count is left. Where the level holds still between such events (the
    # release build), memory given back is a step too: left to the line, a fall would
    # hide part of a leak. Where the level wanders, only rises count: a fall there is the
    # wander's, and fitted as a step it would let the line climb through a flat series
    # and make up a leak.
    falls = noise < FALLS_NOISE_KIB
    while len(steps) < MAX_STEPS:
        best = None
        for at in range(1, len(times)):
            if at in steps:
                continue
            tried, tried_squares = fit(times, values, steps + [at])
            if tried is None or tried[-1] < min_step and not (falls and -tried[-1] >= min_step):
                continue
            if best is None or tried_squares < best[2]:
                best = (at, tried, tried_squares)
        if best is None:
            break
        steps.append(best[0])
        coefficients, squares = best[1], best[2]
    return Verdict(coefficients[1], [(at, kib) for at, kib in zip(steps, coefficients[2:])],
                   noise, min_step, (squares / len(values)) ** 0.5, times[-1] - times[0],
                   slope_bound)

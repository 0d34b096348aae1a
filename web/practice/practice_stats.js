// practice_stats.js -- the practice panel's arithmetic: results, averages, and the files
//
// No page in here: the panel (practice_panel.js) uses it, and tests/web/practice_stats_test.js
// runs it under node. The rules, as the family's timers count:
//  - A solve's result is its time, its time and 2 s with the penalty "+2", or DNF.
//  - best: the least result that is not a DNF; DNF when every solve is one.
//  - mean: the mean of the results that are not DNF (+2 counted in); DNF when none is left.
//  - ao5 and ao12: of the last 5 or 12 solves the best and the worst result are dropped and
//    the rest averaged; a DNF is the worst result, so one DNF is dropped and two make the
//    average a DNF.
//  - ao100: of the last 100 the best 5 and the worst 5 are dropped; more than 5 DNFs make it
//    a DNF.
//  - bestAo5 and bestAo12: the least ao5 or ao12 over every run of 5 or 12 solves in a row
//    so far; DNF when every run is one.
//  - Averages are rounded to the nearest millisecond; null where there are too few solves.
//  - A hinted solve (the solver's Hint was shown during its attempt) is kept but counts in
//    none of these: the statistics are of the solves that are left, in their order.
'use strict';

(function (root) {
  const PENALTIES = ['', '+2', 'DNF'];
  const TRIMMED = { 5: 1, 12: 1, 100: 5 }; // results dropped at each end
  const PLUS_TWO = 2000;
  const DAY = 24 * 3600 * 1000;
  const MAX_KEYS = 10000; // a sequence longer than any solve, refused in a file

  // A solve's result in ms; Infinity for a DNF.
  function result(solve) {
    if (solve.penalty === 'DNF') return Infinity;
    return solve.ms + (solve.penalty === '+2' ? PLUS_TWO : 0);
  }

  function meanOf(values) {
    return Math.round(values.reduce(function (a, b) { return a + b; }, 0) / values.length);
  }

  // The trimmed average of one run of results.
  function averageOf(results, trimmed) {
    const kept = results.slice().sort(function (a, b) { return a - b; })
        .slice(trimmed, results.length - trimmed);
    return kept.indexOf(Infinity) >= 0 ? 'DNF' : meanOf(kept);
  }

  // 'DNF' is worse than any time.
  function better(a, b) {
    if (a === 'DNF') return b;
    if (b === 'DNF') return a;
    return Math.min(a, b);
  }

  function lastAverage(results, n) {
    return results.length < n ? null : averageOf(results.slice(-n), TRIMMED[n]);
  }

  function bestAverage(results, n) {
    let best = null;
    for (let end = n; end <= results.length; end++) {
      const average = averageOf(results.slice(end - n, end), TRIMMED[n]);
      best = best === null ? average : better(best, average);
    }
    return best;
  }

  // The solves the statistics count: every one but the hinted.
  function counted(solves) {
    return solves.filter(function (s) { return !s.hinted; });
  }

  // {count, best, mean, ao5, ao12, ao100, bestAo5, bestAo12} of solves in the order solved,
  // count the solves counted.
  function averages(all) {
    const solves = counted(all);
    const results = solves.map(result);
    const finished = results.filter(function (r) { return r !== Infinity; });
    const none = solves.length === 0 ? null : 'DNF';
    return {
      count: solves.length,
      best: finished.length ? Math.min.apply(null, finished) : none,
      mean: finished.length ? meanOf(finished) : none,
      ao5: lastAverage(results, 5),
      ao12: lastAverage(results, 12),
      ao100: lastAverage(results, 100),
      bestAo5: bestAverage(results, 5),
      bestAo12: bestAverage(results, 12),
    };
  }

  // 12.34, 1:02.35; to the nearest hundredth of a second.
  function formatMs(ms) {
    if (ms === null || ms === undefined) return '–';
    if (ms === 'DNF' || ms === Infinity) return 'DNF';
    const hundredths = Math.round(ms / 10);
    const minutes = Math.floor(hundredths / 6000);
    const seconds = ((hundredths % 6000) / 100).toFixed(2);
    return minutes ? minutes + ':' + seconds.padStart(5, '0') : seconds;
  }

  function formatResult(solve) {
    if (solve.penalty === 'DNF') return 'DNF (' + formatMs(solve.ms) + ')';
    if (solve.penalty === '+2') return formatMs(result(solve)) + ' (+2)';
    return formatMs(solve.ms);
  }

  // 1, 2 or 5 times a power of ten, the least at least rough: steps read at a glance.
  function roundStep(rough) {
    const power = Math.pow(10, Math.floor(Math.log10(rough)));
    return [1, 2, 5, 10].map(function (m) { return m * power; })
        .filter(function (step) { return step >= rough; })[0];
  }

  // The ticks of a plot's time axis for results in ms (DNFs left out): [{ms, text}] from a
  // round value at or below the least to one at or above the most, about five of them,
  // labelled in seconds ("8 s", "10.5 s", over a minute "1:30") with as many decimals as
  // the step needs. A single time, or equal ones, gets a tick on each side.
  function timeTicks(results) {
    if (!results.length) return [];
    const least = Math.min.apply(null, results), most = Math.max.apply(null, results);
    const spread = most - least || Math.max(least / 5, 40);
    const step = roundStep(Math.max(10, spread / 4));
    let low = Math.floor(least / step) * step, high = Math.ceil(most / step) * step;
    if (low === high) { low = Math.max(0, low - step); high += step; }
    const decimals = step % 1000 === 0 ? 0 : step % 100 === 0 ? 1 : 2;
    const ticks = [];
    for (let ms = low; ms <= high; ms += step) {
      const seconds = ((ms % 60000) / 1000).toFixed(decimals);
      ticks.push({ ms: ms, text: ms < 60000 ? seconds + ' s' : Math.floor(ms / 60000) + ':' +
                   seconds.padStart(decimals ? 3 + decimals : 2, '0') });
    }
    return ticks;
  }

  // Twist-metric moves of a text in the notation: each pair and each revolve counts one.
  function twistCount(notation) {
    return (notation.match(/[(/]/g) || []).length;
  }

  // --- files: export, and the import that refuses a bad file whole ------------------------

  // case: the shape trainer's case a solve drilled (its set-up in scramble), or null for a
  // random-state scramble's. Files written before the trainer's solves joined the sessions
  // have no case: their solves are scrambles'. hinted: true for a solve helped by a Hint;
  // files written before the mark have none, and read as not hinted.
  const FIELDS = ['date', 'program', 'ms', 'penalty', 'moves', 'scramble', 'case', 'hinted'];
  const NEEDED = FIELDS.filter(function (f) { return f !== 'case' && f !== 'hinted'; });

  function fieldOf(solve, field) {
    return field === 'case' ? caseOf(solve) : field === 'hinted' ? !!solve.hinted : solve[field];
  }
  const FORMAT = 'korvex practice session';

  function toJSON(name, solves) {
    return JSON.stringify({
      format: FORMAT, version: 1, session: name,
      solves: solves.map(function (s) {
        const out = {};
        for (const field of FIELDS) out[field] = fieldOf(s, field);
        return out;
      }),
    }, null, 1) + '\n';
  }

  function caseOf(solve) {
    return Number.isInteger(solve.case) ? solve.case : null;
  }

  function csvField(value) {
    const text = value === null ? '' : String(value);
    return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
  }

  // notationOf(keys) writes keys in the notation: the columns for readers; an import reads
  // the keys.
  function toCSV(solves, notationOf) {
    const header = FIELDS.concat(['result', 'moves_notation', 'scramble_notation']);
    const lines = [header.join(',')];
    for (const s of solves) {
      const row = FIELDS.map(function (f) { return fieldOf(s, f); })
          .concat([formatResult(s), notationOf(s.moves), notationOf(s.scramble)]);
      lines.push(row.map(csvField).join(','));
    }
    return lines.join('\r\n') + '\r\n';
  }

  // Rows of fields; {error} for a quote left open.
  function parseCSV(text) {
    const rows = [];
    let row = [], field = '', quoted = false, i = 0;
    for (; i < text.length; i++) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') { field += '"'; i++; }
        else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"' && field === '') {
        quoted = true;
      } else if (c === ',') {
        row.push(field); field = '';
      } else if (c === '\n' || c === '\r') {
        if (c === '\r' && text[i + 1] === '\n') i++;
        row.push(field); field = '';
        rows.push(row); row = [];
      } else {
        field += c;
      }
    }
    if (quoted) return { error: 'a quoted field is not closed' };
    if (field !== '' || row.length) { row.push(field); rows.push(row); }
    return { rows: rows.filter(function (r) { return r.length > 1 || r[0] !== ''; }) };
  }

  // One solve read from a file, checked field by field; {error} names the field and value.
  // cases is the trainer's number of cases: a drilled solve's case is 1 to cases.
  function checkSolve(raw, where, programs, cases) {
    const bad = function (what, value) {
      const shown = JSON.stringify(value === undefined ? null : value);
      return { error: where + ': ' + what + ' ' + shown };
    };
    if (raw === null || typeof raw !== 'object') return { error: where + ': not a solve' };
    const ms = typeof raw.ms === 'string' && /^\d+$/.test(raw.ms) ? Number(raw.ms) : raw.ms;
    if (!Number.isInteger(ms) || ms < 0 || ms >= DAY) {
      return bad('the time in ms is not a whole number from 0 to a day:', raw.ms);
    }
    if (PENALTIES.indexOf(raw.penalty) < 0) {
      return bad('the penalty is not "", "+2" or "DNF":', raw.penalty);
    }
    if (programs.indexOf(raw.program) < 0) return bad('there is no program', raw.program);
    for (const [field, named] of [['moves', 'the moves are'], ['scramble', 'the scramble is']]) {
      if (typeof raw[field] !== 'string' || !/^[1-5]*$/.test(raw[field])) {
        return bad(named + ' not keys 1 to 5:', raw[field]);
      }
      if (raw[field].length > MAX_KEYS) {
        return { error: where + ': ' + named + ' more than ' + MAX_KEYS + ' keys' };
      }
    }
    if (typeof raw.date !== 'string' || isNaN(Date.parse(raw.date))) {
      return bad('no date:', raw.date);
    }
    const drilled = raw.case === undefined || raw.case === null || raw.case === '' ? null :
        typeof raw.case === 'string' && /^\d+$/.test(raw.case) ? Number(raw.case) : raw.case;
    if (drilled !== null && !(Number.isInteger(drilled) && drilled >= 1 && drilled <= cases)) {
      return bad('the case is not a trainer case 1 to ' + cases + ':', raw.case);
    }
    const h = raw.hinted;
    if ([true, 'true', false, 'false', '', null, undefined].indexOf(h) < 0) {
      return bad('hinted is not true or false:', h);
    }
    const hinted = h === true || h === 'true';
    return { solve: { date: new Date(raw.date).toISOString(), program: raw.program, ms: ms,
                      penalty: raw.penalty, moves: raw.moves, scramble: raw.scramble,
                      case: drilled, hinted: hinted } };
  }

  function checkAll(raws, where, programs, cases) {
    const solves = [];
    for (let i = 0; i < raws.length; i++) {
      const checked = checkSolve(raws[i], where(i), programs, cases);
      if (checked.error) return checked;
      solves.push(checked.solve);
    }
    return { solves: solves };
  }

  // A file exported by toJSON or toCSV: {solves} with every solve checked, or {error}.
  function readFile(text, programs, cases) {
    if (/^\s*[{[]/.test(text)) {
      let data;
      try { data = JSON.parse(text); } catch (e) { return { error: 'not JSON: ' + e.message }; }
      if (!data || data.format !== FORMAT || !Array.isArray(data.solves)) {
        return { error: 'not a Korvex practice session (no "format": "' + FORMAT +
                        '" with "solves")' };
      }
      return checkAll(data.solves, function (i) { return 'solve ' + (i + 1); }, programs, cases);
    }
    const parsed = parseCSV(text);
    if (parsed.error) return parsed;
    const header = parsed.rows.length ? parsed.rows[0] : [];
    const missing = NEEDED.filter(function (f) { return header.indexOf(f) < 0; });
    if (missing.length) return { error: 'the first line names no column ' + missing.join(', ') };
    const raws = parsed.rows.slice(1).map(function (row) {
      const raw = {};
      header.forEach(function (name, i) { raw[name] = row[i]; });
      return raw;
    });
    return checkAll(raws, function (i) { return 'line ' + (i + 2); }, programs, cases);
  }

  const api = { PENALTIES: PENALTIES, result: result, counted: counted, averages: averages,
                formatMs: formatMs, roundStep: roundStep, timeTicks: timeTicks,
                formatResult: formatResult, twistCount: twistCount, toJSON: toJSON,
                toCSV: toCSV, readFile: readFile };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.KorvexPracticeStats = api;
})(this);

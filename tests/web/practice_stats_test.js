// practice_stats_test.js -- the practice panel's averages and files under node
//
//   node practice_stats_test.js web/practice/practice_stats.js
//
// The averages against a table of values worked out by hand from the rules written at the
// top of practice_stats.js; then export and import, and files the import must refuse.
'use strict';

const assert = require('assert');
const path = require('path');
const test = require('node:test');

const stats = require(path.resolve(process.argv[2]));

// Solves from a short form: 12340 is a time, '+2:12340' a time with +2, 'DNF' a DNF,
// 'H:12340' a hinted time.
function solves(list) {
  return list.map(function (item) {
    if (item === 'DNF') return { ms: 9000, penalty: 'DNF' };
    if (/^H:/.test(item)) return { ms: Number(item.slice(2)), penalty: '', hinted: true };
    if (typeof item === 'string') return { ms: Number(item.slice(3)), penalty: '+2' };
    return { ms: item, penalty: '' };
  });
}

function times(from, count, step) {
  return Array.from({ length: count }, function (_, i) { return from + i * step; });
}

// [name, solves, expected]: fields left out of expected are not checked by that row.
const KNOWN = [
  ['no solves', [], { count: 0, best: null, mean: null, ao5: null, ao12: null, ao100: null,
                      bestAo5: null, bestAo12: null }],
  ['four solves: too few for an ao5', [4000, 1000, 3000, 2000],
   { best: 1000, mean: 2500, ao5: null }],
  ['ao5 drops best and worst', [1000, 2000, 3000, 4000, 9000],
   { best: 1000, mean: 3800, ao5: 3000, bestAo5: 3000 }],
  ['ao5 rounds to the ms', [10000, 10001, 10001, 10002, 10100], { ao5: 10001 }],
  ['ao5 of thirds', [1000, 1000, 1001, 1001, 5000], { ao5: 1001 }],
  ['one DNF is the worst and is dropped', ['DNF', 2000, 3000, 4000, 5000],
   { best: 2000, mean: 3500, ao5: 4000 }],
  ['two DNFs make the ao5 a DNF', ['DNF', 2000, 'DNF', 4000, 5000],
   { best: 2000, mean: 3667, ao5: 'DNF', bestAo5: 'DNF' }],
  ['+2 counts in the result', ['+2:1000', 2000, 3000, 4000, 5000],
   { best: 2000, ao5: 3333, mean: 3400 }],
  ['+2 can make a solve the worst', [1000, 2000, 3000, 4000, '+2:4500'],
   { ao5: 3000, best: 1000 }],
  ['every solve a DNF', ['DNF', 'DNF', 'DNF', 'DNF', 'DNF'],
   { best: 'DNF', mean: 'DNF', ao5: 'DNF' }],
  ['the ao5 is of the last five; the best ao5 of any five in a row',
   [5000, 1000, 1000, 1000, 9000, 9000, 9000], { ao5: 6333, bestAo5: 2333, ao12: null }],
  ['ao12 drops one at each end', times(1000, 12, 1000),
   { ao12: 6500, ao5: 10000, bestAo5: 3000, bestAo12: 6500, mean: 6500 }],
  ['ao12 with one DNF', ['DNF'].concat(times(2000, 11, 1000)), { ao12: 7500 }],
  ['ao12 with two DNFs', ['DNF', 'DNF'].concat(times(3000, 10, 1000)),
   { ao12: 'DNF', ao5: 10000 }],
  ['the best ao12 is a later one', times(20000, 12, 0).concat([1000, 1000, 1000]),
   { ao12: 16200, bestAo12: 16200, bestAo5: 7333 }],
  ['ao100 drops five at each end', times(1000, 100, 1000),
   { ao100: 50500, ao12: 94500, bestAo12: 6500, mean: 50500 }],
  ['ao100 with five DNFs', times(1000, 95, 1000).concat(['DNF', 'DNF', 'DNF', 'DNF', 'DNF']),
   { ao100: 50500, ao5: 'DNF', mean: 48000 }],
  ['ao100 with six DNFs',
   ['DNF'].concat(times(1000, 94, 1000), ['DNF', 'DNF', 'DNF', 'DNF', 'DNF']),
   { ao100: 'DNF', best: 1000 }],
  ['99 solves: no ao100', times(1000, 99, 1000), { ao100: null }],
  // A hinted solve is in no statistic: not the best, and the ao5 is of the five around it.
  ['hinted solves are left out', [3000, 'H:500', 4000, 5000, 'H:100', 6000, 7000],
   { count: 5, best: 3000, mean: 5000, ao5: 5000, bestAo5: 5000 }],
  ['only hinted solves: nothing to count', ['H:1000', 'H:2000'],
   { count: 0, best: null, mean: null, ao5: null }],
];

test('averages agree with the table of known values', function () {
  for (const [name, list, expected] of KNOWN) {
    const got = stats.averages(solves(list));
    for (const field of Object.keys(expected)) {
      assert.strictEqual(got[field], expected[field], name + ': ' + field);
    }
  }
});

test('times are shown to the hundredth', function () {
  const cases = [[0, '0.00'], [12345, '12.35'], [12344, '12.34'], [59999, '1:00.00'],
                 [62350, '1:02.35'], [600000, '10:00.00'], ['DNF', 'DNF'], [null, '–']];
  for (const [ms, text] of cases) assert.strictEqual(stats.formatMs(ms), text, String(ms));
  assert.strictEqual(stats.formatResult({ ms: 9990, penalty: '+2' }), '11.99 (+2)');
  assert.strictEqual(stats.formatResult({ ms: 9990, penalty: 'DNF' }), 'DNF (9.99)');
  assert.strictEqual(stats.twistCount('(1,0)/(-3,3)/(0,1)'), 5);
});

test('the plot\'s time axis has a few round ticks that bracket the times', function () {
  const cases = [
    ['seconds apart', [12000, 10500, 9000, 13000, 8000, 15000],
     ['8 s', '10 s', '12 s', '14 s', '16 s']],
    ['off the ticks', [8410, 15020], ['8 s', '10 s', '12 s', '14 s', '16 s']],
    ['one time', [10000], ['9.5 s', '10.0 s', '10.5 s']],
    ['hundredths apart', [10010, 10050, 10090], ['10.00 s', '10.02 s', '10.04 s', '10.06 s',
                                                 '10.08 s', '10.10 s']],
    ['past a minute', [58000, 95000], ['50 s', '1:00', '1:10', '1:20', '1:30', '1:40']],
    ['tenths, past a minute', [61200, 62100], ['1:01.0', '1:01.5', '1:02.0', '1:02.5']],
    ['a time near nothing', [5], ['0.00 s', '0.01 s']],
    ['none', [], []],
  ];
  for (const [name, results, labels] of cases) {
    const ticks = stats.timeTicks(results);
    assert.deepStrictEqual(ticks.map(function (t) { return t.text; }), labels, name);
    if (!results.length) continue;
    assert.ok(ticks[0].ms <= Math.min.apply(null, results), name + ': the least below');
    assert.ok(ticks[ticks.length - 1].ms >= Math.max.apply(null, results), name + ': the most');
  }
});

const PROGRAMS = ['vantrel', 'vantrel-b'];
const CASES = 170;
// A scramble's solves and, the last, a drilled case's (its set-up as the scramble).
const SESSION = [
  { date: '2026-12-26T02:00:00.000Z', program: 'vantrel', ms: 23456, penalty: '',
    moves: '2334415', scramble: '4533', case: null, hinted: false },
  { date: '2026-12-26T02:05:00.000Z', program: 'vantrel-b', ms: 7, penalty: '+2',
    moves: '1', scramble: '', case: null, hinted: true },
  { date: '2026-12-26T02:09:00.000Z', program: 'vantrel', ms: 61000, penalty: 'DNF',
    moves: '3', scramble: '1113', case: 170, hinted: false },
];
const NOTATION = function (keys) { return keys ? '(' + keys + ',0)/' : ''; }; // commas, to quote

test('export then import gives the same solves, in JSON and in CSV', function () {
  for (const text of [stats.toJSON('evening', SESSION), stats.toCSV(SESSION, NOTATION)]) {
    const read = stats.readFile(text, PROGRAMS, CASES);
    assert.deepStrictEqual(read, { solves: SESSION });
  }
  const csv = stats.toCSV(SESSION, NOTATION);
  assert.match(csv.split('\r\n')[1], /,"\(2334415,0\)\/",/);
  assert.match(csv.split('\r\n')[1], /,4533,,false,23\.46,/); // a scramble's solve: no case
  assert.match(csv.split('\r\n')[3], /,1113,170,false,DNF /);
  assert.match(csv.split('\r\n')[2], /,,true,2\.01 \(\+2\),/);
});

test('a file from before the hinted mark reads as solves not hinted', function () {
  const json = stats.toJSON('s', SESSION).replace(/,\n *"hinted": (true|false)/g, '');
  assert.doesNotMatch(json, /hinted/);
  const csv = stats.toCSV(SESSION, NOTATION).split('\r\n').map(function (line) {
    return line.replace(/^(([^,]*,){7})[^,]*,/, '$1'); // the hinted column taken out
  }).join('\r\n');
  assert.match(csv, /^date,program,ms,penalty,moves,scramble,case,result,/);
  const plain = SESSION.map(function (s) { return Object.assign({}, s, { hinted: false }); });
  for (const text of [json, csv]) {
    assert.deepStrictEqual(stats.readFile(text, PROGRAMS, CASES), { solves: plain });
  }
});

test('a file from before drilled solves had a case reads as scrambles\' solves', function () {
  const json = stats.toJSON('s', SESSION).replace(/,\n *"case": (null|170)/g, '');
  assert.doesNotMatch(json, /case/);
  const csv = stats.toCSV(SESSION, NOTATION).split('\r\n').map(function (line) {
    return line.replace(/^(([^,]*,){6})[^,]*,/, '$1'); // the case column taken out
  }).join('\r\n');
  assert.match(csv, /^date,program,ms,penalty,moves,scramble,hinted,result,/);
  const scrambles = SESSION.map(function (s) { return Object.assign({}, s, { case: null }); });
  for (const text of [json, csv]) {
    assert.deepStrictEqual(stats.readFile(text, PROGRAMS, CASES), { solves: scrambles });
  }
});

test('a bad file is refused with a message that names what is wrong', function () {
  const json = stats.toJSON('s', SESSION);
  const csv = stats.toCSV(SESSION, NOTATION);
  const cases = [
    ['', /no column date/],
    ['{"format": "korvex practice session", "solves": [', /not JSON/],
    ['{"solves": []}', /not a Korvex practice session/],
    [json.replace('"ms": 61000', '"ms": -1'), /solve 3: the time in ms .* -1/],
    [json.replace('"ms": 61000', '"ms": 1.5'), /solve 3: the time/],
    [json.replace('"penalty": "+2"', '"penalty": "+3"'), /solve 2: the penalty .*"\+3"/],
    [json.replace('"program": "vantrel-b"', '"program": "other"'),
     /solve 2: there is no program "other"/],
    [json.replace('"moves": "1"', '"moves": "16"'), /solve 2: the moves are not keys/],
    [json.replace('"date": "2026-12-26T02:05:00.000Z"', '"date": "soon"'), /solve 2: no date/],
    [json.replace('"scramble": "4533"', '"scramble": "' + '1'.repeat(10001) + '"'),
     /solve 1: the scramble is more than 10000 keys/],
    [csv.replace(',23456,', ',2x,'), /line 2: the time in ms .*"2x"/],
    [csv.replace('vantrel-b', 'nope'), /line 3: there is no program "nope"/],
    [csv + '"open,', /quoted field is not closed/],
    ['date,program,ms\r\n', /no column penalty, moves, scramble/],
    [json.replace('"case": 170', '"case": 171'), /solve 3: the case is not a trainer case 1 to 170: 171/],
    [json.replace('"case": 170', '"case": 0'), /solve 3: the case .* 0/],
    [json.replace('"case": 170', '"case": true'), /solve 3: the case .*true/],
    [json.replace('"case": 170', '"case": 2.5'), /solve 3: the case .*2\.5/],
    [csv.replace(',1113,170,', ',1113,x,'), /line 4: the case .*"x"/],
    [csv.replace(',1113,170,', ',1113,-3,'), /line 4: the case .*"-3"/],
    [json.replace('"hinted": true', '"hinted": 1'), /solve 2: hinted is not true or false: 1/],
    [json.replace('"hinted": true', '"hinted": "yes"'), /solve 2: hinted .*"yes"/],
    [csv.replace(',,true,', ',,TRUE,'), /line 3: hinted .*"TRUE"/],
  ];
  for (const [text, message] of cases) {
    const read = stats.readFile(text, PROGRAMS, CASES);
    assert.strictEqual(read.solves, undefined, String(message));
    assert.match(read.error, message);
  }
});

// practice_trainer.js -- the practice panel's shape trainer: a case, its set-up, its times
//
// KorvexTrainer.attach(panel, parts) adds the trainer to the practice panel; parts are what
// the panel lends it: the hook, the program's name, its element(), the C++ module (loaded,
// module()), startSetup({keys, drill}), which plays a set-up as the panel plays a
// scramble and then times the attempt with the panel's own inspection and timer, until the
// shape is home, and solves(), the chosen session's solves of the program. The cases, their
// numbers, distances and set-ups come from the module (solver/shape_cases.h). A trained
// solve is the session's, marked with its case; the trainer shows each case's statistics
// of those. It adds train(c) and trainerStats(number) to the hook (README, "Practice"),
// and returns {caseCount(), refresh()}, the latter for the panel to call when the
// session's solves change.
'use strict';

window.KorvexTrainer = (function () {
  const Stats = window.KorvexPracticeStats;
  const NAMES = ['Square', 'Star', 'Eye'];
  const PARITIES = [['-1', 'either parity'], ['0', 'even parity'], ['1', 'odd parity']];
  const SVG = 'http://www.w3.org/2000/svg';
  const STYLE = [
    '#practice-cases{max-height:22em;overflow:auto;border:1px solid #444;padding:.2em}',
    '#practice-cases fieldset{border:0;margin:0;padding:0}',
    '#practice-cases legend{font-weight:600;padding:.3em 0}',
    // Each hidden radio button lies within its label: placed by the page instead, it would
    // stay put while the list scrolls, over whatever comes after the list.
    '#practice-cases label{position:relative;display:inline-flex;flex-direction:column;' +
        'align-items:center;' +
        'margin:.15em;padding:.2em;border:1px solid #555;border-radius:.3em;font-size:.8em}',
    '#practice-cases input{position:absolute;opacity:0}',
    '#practice-cases input:checked+svg{outline:2px solid #9cf}',
    '#practice-cases input:focus-visible+svg{outline:3px solid #fc9}',
    '#practice-cases svg{width:5.2em;height:2.6em;background:none}',
  ].join('');

  // One layer's top view: its cycle drawn from the top, clockwise, a wedge a triangle of
  // one slot, a kite a quadrilateral of two with its corner out.
  function layerPath(cycle, cx) {
    const r = 11, corner = r * 1.366;
    const at = function (slot, radius) {
      const a = (slot * 30 - 90) * Math.PI / 180;
      return (cx + radius * Math.cos(a)).toFixed(1) + ',' + (12 + radius * Math.sin(a)).toFixed(1);
    };
    let slot = 0, wedges = '', kites = '';
    for (const kind of cycle) {
      const c = cx + ',12';
      if (kind === '1') {
        wedges += 'M' + c + 'L' + at(slot, r) + 'L' + at(slot + 1, r) + 'Z';
        slot += 1;
      } else {
        kites += 'M' + c + 'L' + at(slot, r) + 'L' + at(slot + 1, corner) + 'L' + at(slot + 2, r) + 'Z';
        slot += 2;
      }
    }
    return [wedges, kites];
  }

  function picture(c) {
    const svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('viewBox', '0 0 52 24');
    svg.setAttribute('aria-hidden', 'true');
    [c.upper, c.bottom].forEach(function (cycle, layer) {
      const paths = layerPath(cycle, 13 + 26 * layer);
      ['#d9a441', '#7fb2e5'].forEach(function (fill, kind) {
        const path = document.createElementNS(SVG, 'path');
        path.setAttribute('d', paths[kind]);
        path.setAttribute('fill', fill);
        path.setAttribute('stroke', '#111');
        path.setAttribute('stroke-width', '.6');
        svg.append(path);
      });
    });
    return svg;
  }

  function counts(cycle) {
    const kites = cycle.split('2').length - 1;
    return (cycle.length - kites) + ' wedges, ' + kites + ' kites';
  }

  function describe(c) {
    return 'case ' + c.number + ': upper ' + (c.upperName || counts(c.upper) + ' ' + c.upper) +
        ', bottom ' + (c.bottomName || counts(c.bottom) + ' ' + c.bottom) + '; ' + c.keys +
        ' keys, ' + c.twists + ' twists from the home shape';
  }

  function readCases(text) {
    return text.trim().split('\n').map(function (line) {
      const f = line.split(' ');
      return { number: Number(f[0]), upper: f[1], bottom: f[2], keys: Number(f[3]),
               twists: Number(f[4]), upperName: f[5] === '-' ? '' : f[5],
               bottomName: f[6] === '-' ? '' : f[6] };
    });
  }

  function attach(panel, parts) {
    const element = parts.element, hook = parts.hook;
    let cases = [];
    let chosen = 0; // the case number chosen in the list

    const section = element('section', { id: 'practice-trainer', 'aria-labelledby': 'practice-trainer-title' });
    const title = element('h3', { id: 'practice-trainer-title' }, 'Shape trainer');
    const intro = element('p', { class: 'hint' },
        'Choose a case: the upper layer\'s shape and the bottom layer\'s, each up to a turn of ' +
        'its layer (upper left, bottom right, seen from above; wedges amber, kites blue). ' +
        'Set up plays a random position of that shape; inspection and timer are as for a ' +
        'scramble, and the time stops when the shape is home.');
    const list = element('div', { id: 'practice-cases', role: 'radiogroup',
                                  'aria-label': 'the shape trainer\'s cases' });
    const paritySelect = element('select', { id: 'practice-parity' });
    for (const p of PARITIES) paritySelect.append(element('option', { value: p[0] }, p[1]));
    const parityLabel = element('label', { for: 'practice-parity' }, 'Parity ');
    const setupButton = element('button', { type: 'button', id: 'practice-train' }, 'Set up the case');
    const nameButtons = NAMES.map(function (name) {
      const b = element('button', { type: 'button', id: 'practice-train-' + name.toLowerCase() },
                        'A random ' + name);
      b.addEventListener('click', function () { train(name).catch(say); });
      return b;
    });
    const note = element('p', { id: 'practice-trainer-note', role: 'status' });
    const table = element('table', { id: 'practice-trainer-stats' });
    const row = function () {
      const r = element('div', { class: 'row' });
      r.append.apply(r, arguments);
      return r;
    };
    section.append(element('style', {}, STYLE), title, intro, list,
                   row(parityLabel, paritySelect, setupButton), row.apply(null, nameButtons),
                   note, element('h4', {}, 'Drilled cases of ' + parts.programName +
                                 ' in this session'), table);
    panel.append(section);

    function say(error) { note.textContent = error.message || String(error); }

    const ready = parts.loaded.then(function () {
      const m = parts.module();
      cases = readCases(m.UTF8ToString(m._PracticeTrainerCases()));
      showList();
      showStats();
    });

    function showList() {
      let group = null, key = '';
      cases.forEach(function (c) {
        const groupKey = counts(c.upper) + '|' + counts(c.bottom);
        if (groupKey !== key) {
          key = groupKey;
          group = element('fieldset');
          group.append(element('legend', {}, 'Upper ' + counts(c.upper) + ', bottom ' + counts(c.bottom)));
          list.append(group);
        }
        const label = element('label', { title: describe(c) });
        const input = element('input', { type: 'radio', name: 'practice-case', value: String(c.number),
                                         id: 'practice-case-' + c.number, 'aria-label': describe(c) });
        input.addEventListener('change', function () { chosen = c.number; showStats(); });
        // Upper | bottom, as the program's dump writes them; a dash for a layer of no name,
        // so that "Star" alone does not leave the player to guess which layer it is.
        const names = c.upperName || c.bottomName ?
            (c.upperName || '–') + ' | ' + (c.bottomName || '–') : '';
        label.append(input, picture(c), element('span', {}, c.number + (names ? ' ' + names : '')));
        group.append(label);
      });
      const first = list.querySelector('input');
      if (first) { first.checked = true; chosen = 1; }
    }

    function solvesOf(number) {
      return parts.solves().filter(function (s) { return s.case === number; });
    }

    function statsOf(number) {
      const a = Stats.averages(solvesOf(number)); // hinted solves left out, as the session's
      return { count: a.count, best: a.best, mean: a.mean, ao5: a.ao5, ao12: a.ao12 };
    }

    function shown(value) {
      return value === null ? '–' : value === 'DNF' ? 'DNF' : Stats.formatMs(value);
    }

    function showStats() {
      table.textContent = '';
      const header = element('tr');
      for (const name of ['case', 'count', 'best', 'mean', 'ao5', 'ao12']) {
        header.append(element('th', { scope: 'col' }, name));
      }
      table.append(header);
      const drilled = {};
      for (const s of parts.solves()) if (Number.isInteger(s.case)) drilled[s.case] = true;
      if (chosen) drilled[chosen] = true;
      Object.keys(drilled).map(Number).sort(function (a, b) { return a - b; }).forEach(function (n) {
        const s = statsOf(n);
        const tr = element('tr', { 'data-case': String(n) });
        if (n === chosen) tr.setAttribute('aria-current', 'true');
        for (const v of [String(n) + (n === chosen ? ' (chosen)' : ''), String(s.count),
                         shown(s.best), shown(s.mean), shown(s.ao5), shown(s.ao12)]) {
          tr.append(element('td', {}, v));
        }
        table.append(tr);
      });
    }

    function seed() { return crypto.getRandomValues(new Uint32Array(1))[0]; }

    // A case number, or a recognised name for a random case in which a layer has it.
    function train(which) {
      return ready.then(function () {
        let c = null;
        if (NAMES.indexOf(which) >= 0) {
          const named = cases.filter(function (x) { return x.upperName === which || x.bottomName === which; });
          c = named[seed() % named.length];
        } else {
          c = cases[Number(which) - 1] || null;
        }
        if (!c || (typeof which !== 'string' && !Number.isInteger(which))) {
          throw new Error('No trainer case ' + which + ': a number 1 to ' + cases.length +
                          ' or one of ' + NAMES.join(', '));
        }
        chosen = c.number;
        const input = list.querySelector('#practice-case-' + c.number);
        if (input) input.checked = true;
        showStats();
        const m = parts.module();
        const answer = m.UTF8ToString(m._PracticeTrainerSetup(seed(), c.number,
                                                              Number(paritySelect.value))).split(' ');
        const number = c.number;
        note.textContent = 'Set up ' + describe(c) + '. This position: ' + answer[1] +
            ' keys, ' + answer[2] + ' twists from the home shape; ' + (answer[3] === '0' ? 'even' : 'odd') +
            ' parity.';
        return parts.startSetup({ keys: Promise.resolve(answer[0]), drill: { number: number } });
      });
    }

    setupButton.addEventListener('click', function () { train(chosen).catch(say); });
    hook.train = train;
    hook.trainerStats = function (number) { return statsOf(number); };
    return { caseCount: function () { return cases.length; }, refresh: showStats };
  }

  return { attach: attach };
})();

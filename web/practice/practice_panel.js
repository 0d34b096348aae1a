// practice_panel.js -- the page's practice panel: scramble, inspection, timer, sessions
//
// KorvexPractice.attach(container, hook, programName) fills the container (the page's
// <details id="practice">) and returns what the page tells it: moved(key, how) for every
// move that starts (how 'link' for the moves of playFromStart, the scramble's own; any
// other move is the player's, undo and redo included), reset() when the log starts again
// (key i, a new run), frame() after each frame step, and key(event), true when the panel
// takes a key (the space bar while it is open). It adds timer(), solves() and averages()
// to the hook (README, "Practice"). The shape trainer (practice_trainer.js) plays its
// set-ups through the same attempt, which then stops at the home shape; the solve is the
// session's like any other, marked with its case, listed, edited, exported and imported
// with the rest, and counted in its case's statistics rather than the session's.
//
// The rules of a timed solve, as the panel states them to the player:
//  - Scramble resets the puzzle and plays a random-state scramble, drawn by the solver's
//    worker (hook.scramble, web/solver/solver_panel.js), out of sight: the canvas is hidden
//    while the program plays it at the top speed, one frame step a frame as ever. Then
//    space, or a tap on the large area, starts 15 s of inspection; nothing starts by itself.
//  - A move before the inspection leaves the scrambled position: the scramble is dropped.
//  - The solve starts with the first move. Started after 15 s of inspection it costs +2,
//    after 17 s it is a DNF (its time is kept, and the penalty can be changed later).
//  - It stops when the puzzle is home: for vantrel what it shows (shape and both sets),
//    for vantrel-b home in four colours (every block, the whole puzzle turned by a multiple
//    of 90 degrees allowed), as the page's Solve has it.
//  - Undo and redo during a solve are moves like any other; the time runs on.
//  - Key i, the script, the auto mode, the demo or the solver's Solve during inspection or
//    a solve, or the program's end, abandon the attempt: nothing is recorded.
//  - A Hint shown from the scrambled position to the end of the solve marks the solve
//    hinted: it is kept, listed and exported with its mark, but counts in no statistic. A
//    Hint does not move the puzzle, so the attempt goes on; the player knows it is helped.
//
// The list shows the newest solve first, numbered from the oldest; solves() stays oldest
// first, in the order solved.
'use strict';

window.KorvexPractice = (function () {
  const Stats = window.KorvexPracticeStats;
  const INSPECTION = 15000, PLUS_TWO_AFTER = 15000, DNF_AFTER = 17000;
  const CALLS = [8000, 12000];
  const SOLVER_WAIT_MS = 20000; // for the solver's panel, which the page loads after the first frame
  const AUTOMATION = 7; // PageState: script, auto mode, demo
  const DB = 'korvex-practice';
  const CURRENT = 'korvex-practice-session';
  const PROGRAMS = (window.korvexPrograms || []).map(function (p) { return p.name; });
  // Where the trainer kept its solves before they joined the sessions: moved into a session
  // of their own once, then taken away.
  const OLD_DRILLS = 'korvex-trainer-solves';
  const STYLE = [
    '#practice .pad{display:block;width:100%;min-height:7em;font-size:1.3em;margin:.4em 0}',
    '#practice .big{font:600 2em/1.2 ui-monospace,monospace;display:block}',
    '#practice .row{display:flex;flex-wrap:wrap;gap:.4em;align-items:center;margin:.3em 0}',
    '#practice table{border-collapse:collapse;font-size:.85em;width:100%}',
    '#practice td,#practice th{padding:.15em .3em;text-align:left;border-bottom:1px solid #444}',
    '#practice .keys{font:12px ui-monospace,monospace;overflow-wrap:anywhere}',
    '#practice tr:not(.sequences) td{border-bottom:0}',
    '#practice .call{color:#fc9;font-weight:600;min-height:1.4em;margin:.2em 0}',
    '#practice .store{color:#fc9}',
    '#practice svg{width:100%;height:6em;background:#000}',
    '#practice svg#practice-plot{height:9em;font:11px ui-monospace,monospace}',
    '#practice .hinted{color:#fc9}',
    '#practice-list{max-height:20em;overflow:auto}',
    '#practice-mini{position:fixed;top:0;right:0;z-index:3;pointer-events:none;margin:0;' +
        'padding:.15em .5em;background:rgba(0,0,0,.8);color:#fff;border-radius:0 0 0 .3em;' +
        'font:600 1.4em/1.2 ui-monospace,monospace}',
    '#practice-mini[hidden]{display:none}',
    '#practice select,#practice input{font:inherit;min-height:2.75em;background:#2d2d2d;' +
        'color:#eee;border:1px solid #777;border-radius:.3em}',
  ].join('');

  function element(tag, attributes, text) {
    const e = document.createElement(tag);
    for (const name in attributes || {}) e.setAttribute(name, attributes[name]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function newId() {
    return window.crypto && crypto.randomUUID ? crypto.randomUUID() :
        Date.now().toString(36) + Math.random().toString(36).slice(2);
  }

  // --- storage: IndexedDB, or memory where there is none or it is full -------------------
  // Every solve is a record of its own, added, changed or deleted alone: two tabs adding
  // solves to one session never write over each other, and each tells the other to read
  // again.

  function request(r) {
    return new Promise(function (resolve, reject) {
      r.onsuccess = function () { resolve(r.result); };
      r.onerror = function () { reject(r.error); };
    });
  }

  function memoryStore(sessions, solves) {
    const kept = { sessions: new Map(), solves: new Map() };
    for (const s of sessions) kept.sessions.set(s.id, s);
    for (const s of solves) kept.solves.set(s.id, s);
    const done = function (value) { return Promise.resolve(value); };
    return {
      kind: 'memory',
      all: function () {
        return done({ sessions: Array.from(kept.sessions.values()),
                      solves: Array.from(kept.solves.values()) });
      },
      write: function (changes) {
        for (const s of changes.sessions || []) kept.sessions.set(s.id, s);
        for (const s of changes.solves || []) kept.solves.set(s.id, s);
        for (const id of changes.deleted || []) kept.solves.delete(id);
        return done();
      },
    };
  }

  function openDatabase() {
    return new Promise(function (resolve, reject) {
      const opening = indexedDB.open(DB, 1);
      opening.onupgradeneeded = function () {
        const db = opening.result;
        db.createObjectStore('sessions', { keyPath: 'id' });
        db.createObjectStore('solves', { keyPath: 'id' });
      };
      opening.onsuccess = function () { resolve(opening.result); };
      opening.onerror = function () { reject(opening.error); };
      opening.onblocked = function () { reject(new Error('blocked')); };
    });
  }

  function databaseStore(db) {
    return {
      kind: 'indexeddb',
      all: function () {
        const t = db.transaction(['sessions', 'solves'], 'readonly');
        return Promise.all([request(t.objectStore('sessions').getAll()),
                            request(t.objectStore('solves').getAll())]).then(function (both) {
          return { sessions: both[0], solves: both[1] };
        });
      },
      // One transaction: all of it is kept, or none.
      write: function (changes) {
        return new Promise(function (resolve, reject) {
          const t = db.transaction(['sessions', 'solves'], 'readwrite');
          for (const s of changes.sessions || []) t.objectStore('sessions').put(s);
          for (const s of changes.solves || []) t.objectStore('solves').put(s);
          for (const id of changes.deleted || []) t.objectStore('solves').delete(id);
          t.oncomplete = function () { resolve(); };
          t.onerror = t.onabort = function () { reject(t.error || new Error('aborted')); };
        });
      },
    };
  }

  function openStore() {
    try {
      return openDatabase().then(databaseStore, function () { return memoryStore([], []); });
    } catch (e) { // no IndexedDB at all, or refused at once
      return Promise.resolve(memoryStore([], []));
    }
  }

  function attach(container, hook, programName) {
    const colours = programName === 'vantrel-b';
    const clock = hook.practiceClock = { now: function () { return performance.now(); } };
    const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
    let module = null;  // korvex_practice.wasm's exports, once loaded
    let store = null;
    let channel = null;
    let sessions = [];   // every session, oldest first
    let allSolves = [];  // every solve of every session, in the order solved
    let sessionId = null;

    // The attempt: phase idle, scrambling, ready, inspection, running or done.
    let phase = 'idle';
    let scramble = '';
    let drill = null; // the shape trainer's case of this attempt: {number}
    let inspectionAt = 0, startedAt = 0, penalty = '', moves = '', lastMs = 0;
    let calls = 0; // calls made in this inspection
    let hinted = false; // a Hint was shown during this attempt
    let ticking = false;
    let resetting = false;
    let trainer = null; // the shape trainer's {caseCount(), refresh()}, once attached

    // --- the panel's controls ---------------------------------------------------------
    container.append(element('style', {}, STYLE));
    const panel = element('div', { id: 'practice-body' });
    const button = function (id, text) {
      return element('button', { type: 'button', id: 'practice-' + id }, text);
    };
    const scrambleButton = button('scramble', 'Scramble');
    const cancelButton = button('cancel', 'Cancel the attempt');
    const scrambleText = element('output', { id: 'practice-scramble-text',
                                             'aria-label': 'the scramble' });
    const pad = element('button', { type: 'button', id: 'practice-pad', class: 'pad',
                                    'aria-describedby': 'practice-rules' });
    const padBig = element('span', { class: 'big', id: 'practice-time' });
    const padNote = element('span', { id: 'practice-pad-note' });
    pad.append(padBig, padNote);
    // The time in a corner while the area is out of sight: on a phone the puzzle and the
    // area do not fit on one screen. The area and the calls speak for it.
    const mini = element('p', { id: 'practice-mini', 'aria-hidden': 'true', hidden: '' });
    let padInView = true;
    if (window.IntersectionObserver) {
      new IntersectionObserver(function (seen) {
        padInView = seen[seen.length - 1].isIntersecting;
        show();
      }).observe(pad);
    }
    const call = element('p', { id: 'practice-call', class: 'call', role: 'status',
                                'aria-live': 'assertive' });
    const result = element('p', { id: 'practice-result', role: 'status' });
    const soundBox = element('input', { type: 'checkbox', id: 'practice-sound' });
    const soundLabel = element('label', { for: 'practice-sound' },
                               ' a sound at the 8 s and 12 s calls');
    const rules = element('p', { id: 'practice-rules', class: 'hint' },
        'Scramble, then space or a tap on the area above starts 15 s of inspection. The ' +
        'solve starts with your first move: after 15 s of inspection it costs +2, after ' +
        '17 s it is a DNF. It stops when the puzzle is home' + (colours ?
        ' in four colours (the whole puzzle may be turned), as Solve has it' : '') + '. ' +
        'The scramble is a random-state one, played out of sight at the top speed with the ' +
        'program\'s own frame steps. A move before the ' +
        'inspection drops the scramble; undo and redo during a solve count as moves; key ' +
        hook.keyName('i') + ', ' +
        'the script, the auto mode, the demo or the solver\'s Solve abandon the attempt. A ' +
        'Hint shown once the scramble is played marks the solve "hinted": it is kept and ' +
        'listed, but counts in no statistic.');
    const storeNote = element('p', { id: 'practice-store', class: 'store', role: 'status' });
    const sessionSelect = element('select', { id: 'practice-session' });
    const sessionLabel = element('label', { for: 'practice-session' }, 'Session ');
    const newSession = button('new-session', 'New session');
    const nameInput = element('input', { type: 'text', id: 'practice-name', maxlength: '80',
                                         placeholder: 'a name' });
    const nameLabel = element('label', { for: 'practice-name' }, 'Name ');
    const rename = button('rename', 'Rename the session');
    const statsTable = element('table', { id: 'practice-averages' });
    const plot = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    plot.id = 'practice-plot';
    plot.setAttribute('role', 'img');
    const list = element('div', { id: 'practice-list' });
    const exportCSV = button('export-csv', 'Export CSV');
    const exportJSON = button('export-json', 'Export JSON');
    const importInput = element('input', { type: 'file', id: 'practice-import',
                                           accept: '.csv,.json,text/csv,application/json' });
    const importLabel = element('label', { for: 'practice-import' },
                                'Import a session (CSV or JSON) ');
    const fileNote = element('p', { id: 'practice-file-note', role: 'status' });
    const row = function () {
      const r = element('div', { class: 'row' });
      r.append.apply(r, arguments);
      return r;
    };
    const scrambleName = element('span', {}, 'Scramble: ');
    const scrambleLine = element('p', { class: 'keys' });
    scrambleLine.append(scrambleName, scrambleText);
    panel.append(row(scrambleButton, cancelButton), scrambleLine, pad, call, result,
                 row(soundBox, soundLabel), rules, storeNote,
                 row(sessionLabel, sessionSelect), row(nameLabel, nameInput, newSession, rename),
                 element('h3', {}, 'Statistics of ' + programName + '\'s scrambles in this session'),
                 statsTable, plot, list, row(exportCSV, exportJSON), row(importLabel, importInput),
                 fileNote);
    container.append(panel);
    document.body.append(mini);

    // --- the C++ module and the store ----------------------------------------------------
    const loaded = new Promise(function (resolve, reject) {
      const script = element('script', { src: 'korvex_practice.js' });
      script.onload = resolve;
      script.onerror = function () { reject(new Error('korvex_practice.js could not be loaded')); };
      document.head.append(script);
    }).then(function () { return window.createKorvexPractice(); }).then(function (m) {
      module = m;
    });
    // Kept for offline use by the page's worker (offline.js), with the rest of the site.

    function notationOf(keys) {
      return module ? module.UTF8ToString(module.ccall('PracticeNotation', 'number', ['string'],
                                                       [keys])) : keys;
    }

    function atHome() {
      const text = hook.position();
      const bits = text ? module.ccall('PracticeHome', 'number', ['string'], [text]) : -1;
      if (drill) return bits >= 1; // the trainer's aim: the home shape
      return colours ? bits >= 0 && (bits & 4) !== 0 : bits >= 0 && (bits & 3) === 3;
    }

    // The one source of scrambles: a random-state scramble of the solver's worker, whose
    // generator is Korvex's own, seeded by the browser. Resolves with the keys.
    function drawScramble() {
      const until = performance.now() + SOLVER_WAIT_MS;
      return loaded.then(function () {
        return new Promise(function (resolve, reject) {
          (function wait() {
            if (hook.scramble) return resolve(hook.scramble());
            if (performance.now() > until) {
              return reject(new Error('the solver\'s panel did not load, so no scramble can be drawn'));
            }
            setTimeout(wait, 50);
          })();
        });
      }).then(function (notation) {
        const read = hook.readMoves(notation);
        if (read.error) throw new Error('the scramble ' + notation + ' could not be read: ' + read.error);
        return read.codes.join('');
      });
    }

    // What the solver knows of the scrambled position, asked once it is played: for vantrel
    // its optimal distance, for vantrel-b the fast solver's length and lower bound.
    // A Promise of the answer, or null before the first scramble has been played.
    let scrambleFacts = null;
    function learnScramble() {
      scrambleFacts = hook.ask({ position: hook.position() });
    }

    // Said after the solve's result, once the answer has come (at once, as a rule).
    function sayFacts(solveId, keysPlayed) {
      if (!scrambleFacts) return;
      scrambleFacts.then(function (reply) {
        const a = reply.answer;
        if (!a || lastSolveId !== solveId) return;
        result.textContent += ' ' + keysPlayed + ' keys; ' + (colours ? 'the solver found ' +
            a.moves + (a.optimal ? ', the fewest.' : ', none is shorter than ' + a.lower_bound +
            '.') : 'the fewest is ' + a.distance + '.');
      });
    }
    let lastSolveId = null;

    function sayStore(text) { storeNote.textContent = text; }

    function storeFailed(error) {
      if (store.kind === 'memory') return;
      const full = error && error.name === 'QuotaExceededError';
      store = memoryStore(sessions, allSolves);
      sayStore((full ? 'The browser\'s storage is full' : 'The browser\'s storage failed (' +
                (error && error.name || error) + ')') + ': the solves from now on are kept in ' +
                'this tab only, and go when it closes. Export them to keep them.');
    }

    // Writes through the store; on a failure the same change lands in memory.
    function save(changes) {
      return opened.then(function () { return store.write(changes); }).then(function () {
        if (channel) channel.postMessage('changed');
      }, function (error) {
        storeFailed(error);
        return store.write(changes);
      });
    }

    function reload() {
      return store.all().then(function (all) {
        sessions = all.sessions.sort(function (a, b) { return a.created < b.created ? -1 : 1; });
        allSolves = all.solves.sort(function (a, b) {
          return a.date < b.date ? -1 : a.date > b.date ? 1 : (a.seq || 0) - (b.seq || 0);
        });
        if (!sessions.some(function (s) { return s.id === sessionId; })) {
          sessionId = sessions.length ? sessions[sessions.length - 1].id : null;
        }
        showSessions();
        showSolves();
      });
    }

    function uniqueName(base) {
      let name = base, n = 2;
      const taken = function (x) { return sessions.some(function (s) { return s.name === x; }); };
      while (taken(name)) name = base + ' (' + n++ + ')';
      return name;
    }

    function addSession(name, solves, chosen) {
      const session = { id: newId(), name: uniqueName(name), created: new Date().toISOString() };
      // seq keeps a file's order among solves of one date.
      const records = (solves || []).map(function (s, i) {
        return Object.assign({ id: newId(), session: session.id, seq: i }, s);
      });
      return save({ sessions: [session], solves: records }).then(function () {
        sessions.push(session);
        allSolves = allSolves.concat(records);
        if (chosen === false) showSessions();
        else choose(session.id);
        return session;
      });
    }

    // The trainer's solves as it kept them before they were the sessions': into a session
    // of their own, beside the chosen one, so that none is lost. The records are taken away
    // once that session is kept for good; where the solves live in the tab's memory only
    // they stay, to be moved by a later visit. (Two tabs opened at the same moment may
    // both move them: a session twice rather than none.)
    function moveOldDrills() {
      let old = null;
      try { old = JSON.parse(localStorage.getItem(OLD_DRILLS) || 'null'); } catch (e) { return; }
      if (!Array.isArray(old) || !old.length) return;
      const solves = old.map(function (r) {
        return { date: r.date, program: r.program, ms: r.ms, penalty: r.penalty || '',
                 moves: r.moves || '', scramble: r.setup || '', case: r.case };
      });
      return addSession('Drilled cases, kept before', solves, false).then(function () {
        if (store.kind === 'memory') return;
        try { localStorage.removeItem(OLD_DRILLS); } catch (e) { /* moved again next time */ }
      });
    }

    function choose(id) {
      sessionId = id;
      try { localStorage.setItem(CURRENT, id); } catch (e) { /* kept for this tab only */ }
      showSessions();
      showSolves();
    }

    const opened = loaded.then(openStore).then(function (kept) { store = kept; });
    const ready = opened.then(function () {
      if (store.kind === 'memory') {
        sayStore('The browser keeps no storage for this page (a private window?): this ' +
                 'session is kept in this tab only, and goes when it closes. Export it to ' +
                 'keep it.');
      } else if (window.BroadcastChannel) {
        channel = new BroadcastChannel(DB);
        channel.onmessage = function () { reload(); };
      }
      try { sessionId = localStorage.getItem(CURRENT); } catch (e) { sessionId = null; }
      return reload();
    }).then(function () {
      if (sessions.length === 0) return addSession('Session 1');
    }).then(moveOldDrills).catch(function (error) {
      sayStore('The practice panel could not start: ' + error.message);
      throw error;
    });
    hook.practiceReady = ready;

    // --- the session on screen -------------------------------------------------------------
    // Every solve of this program in the chosen session, drilled ones included: the list.
    function currentSolves() {
      return allSolves.filter(function (s) {
        return s.session === sessionId && s.program === programName;
      });
    }

    // A drilled case's solve is timed to the home shape alone, from a set-up of that case:
    // counted with random-state scrambles' it would flatter every average.
    function scrambleSolves() {
      return currentSolves().filter(function (s) { return !Number.isInteger(s.case); });
    }

    function sessionName() {
      const s = sessions.filter(function (x) { return x.id === sessionId; })[0];
      return s ? s.name : '';
    }

    function showSessions() {
      sessionSelect.textContent = '';
      for (const s of sessions) {
        const option = element('option', { value: s.id }, s.name);
        if (s.id === sessionId) option.selected = true;
        sessionSelect.append(option);
      }
    }

    function showSolves() {
      const solves = currentSolves();
      const a = Stats.averages(scrambleSolves());
      if (trainer) trainer.refresh();
      statsTable.textContent = '';
      const names = [['best', 'best single'], ['mean', 'mean'], ['ao5', 'ao5'], ['ao12', 'ao12'],
                     ['ao100', 'ao100'], ['bestAo5', 'best ao5'], ['bestAo12', 'best ao12']];
      const head = element('tr'), body = element('tr');
      for (const [field, name] of names) {
        head.append(element('th', { scope: 'col' }, name));
        body.append(element('td', { 'data-field': field }, Stats.formatMs(a[field])));
      }
      statsTable.append(head, body);
      plotted = [];
      solves.forEach(function (solve, i) {
        if (!Number.isInteger(solve.case)) {
          plotted.push({ number: i + 1, result: Stats.result(solve), hinted: !!solve.hinted });
        }
      });
      drawPlot();
      list.textContent = '';
      if (solves.length === 0) {
        list.append(element('p', { class: 'hint' },
                            'No solves of ' + programName + ' in this session yet.'));
        return;
      }
      const table = element('table');
      const header = element('tr');
      for (const name of ['#', 'time', 'penalty', 'case', 'date', '']) {
        header.append(element('th', { scope: 'col' }, name));
      }
      table.append(header);
      // Newest first, as a timer lists them; each keeps its number counted from the oldest.
      solves.slice().reverse().forEach(function (solve, i) {
        const tr = element('tr', { 'data-id': solve.id });
        const number = solves.length - i;
        const select = element('select', { 'aria-label': 'penalty of solve ' + number });
        for (const p of Stats.PENALTIES) {
          const option = element('option', { value: p }, p || 'none');
          if (p === solve.penalty) option.selected = true;
          select.append(option);
        }
        select.addEventListener('change', function () {
          save({ solves: [Object.assign({}, solve, { penalty: select.value })] }).then(function () {
            solve.penalty = select.value;
            showSolves();
          });
        });
        const remove = element('button', { type: 'button', 'aria-label': 'delete solve ' + number },
                               'Delete');
        remove.addEventListener('click', function () {
          save({ deleted: [solve.id] }).then(function () {
            allSolves = allSolves.filter(function (s) { return s.id !== solve.id; });
            showSolves();
          });
        });
        const movesText = notationOf(solve.moves);
        const drilled = Number.isInteger(solve.case);
        const time = element('td', {}, Stats.formatResult(solve));
        if (solve.hinted) time.append(' ', element('span', { class: 'hinted' }, 'hinted'));
        const cells = [element('td', {}, String(number)), time,
                       element('td'), element('td', {}, drilled ? String(solve.case) : '–'),
                       element('td', {}, new Date(solve.date).toLocaleString([],
                           { dateStyle: 'short', timeStyle: 'short' })), element('td')];
        cells[2].append(select);
        cells[5].append(remove);
        tr.append.apply(tr, cells);
        // The sequences under it, across the row: they are long.
        const sequences = element('tr', { class: 'sequences' });
        sequences.append(element('td', { colspan: '6', class: 'keys' }, 'moves, ' +
            solve.moves.length + ' keys, ' + Stats.twistCount(movesText) + ' twists: ' +
            movesText + (drilled ? ' · set-up of case ' + solve.case + ': ' : ' · scramble: ') +
            notationOf(solve.scramble)));
        table.append(tr, sequences);
      });
      list.append(table);
      list.scrollTop = 0;
    }

    // The plot: the scrambles' solves of the list as {number, result, hinted}. The hinted
    // are left out of it as out of the statistics. It is drawn in its own pixels, so that
    // its labels are read at the page's size, and drawn again when its size changes.
    let plotted = [];
    const SVG = plot.namespaceURI;
    if (window.ResizeObserver) new ResizeObserver(function () { drawPlot(); }).observe(plot);

    function svg(tag, attributes, text) {
      const e = document.createElementNS(SVG, tag);
      for (const name in attributes) e.setAttribute(name, attributes[name]);
      if (text !== undefined) e.textContent = text;
      plot.append(e);
      return e;
    }

    function timeText(ms) {
      return Stats.formatMs(ms) + (ms < 60000 ? ' s' : '');
    }

    function describePlot(points, left) {
      const finished = points.map(function (p) { return p.result; })
          .filter(function (r) { return r !== Infinity; });
      const dnfs = points.length - finished.length;
      const hinted = left ? '; ' + left + (left === 1 ? ' hinted solve' : ' hinted solves') +
          ' left out' : '';
      if (!points.length) return 'Times: none yet' + hinted;
      const first = points[0].number, last = points[points.length - 1].number;
      const range = !finished.length ? ', every one a DNF' : finished.length === 1 ?
          ', ' + timeText(finished[0]) : ', from ' + timeText(Math.min.apply(null, finished)) +
          ' to ' + timeText(Math.max.apply(null, finished));
      return 'Times of ' + points.length + (points.length === 1 ? ' solve' : ' solves') + range +
          (dnfs && finished.length ? ', ' + dnfs + (dnfs === 1 ? ' DNF' : ' DNFs') : '') +
          (first === last ? '; solve ' + first : '; solves ' + first + ' to ' + last +
          ', the oldest left') + hinted;
    }

    function drawPlot() {
      plot.textContent = '';
      const points = plotted.filter(function (p) { return !p.hinted; });
      plot.setAttribute('aria-label', describePlot(points, plotted.length - points.length));
      const box = plot.getBoundingClientRect();
      const width = Math.round(box.width) || 300, height = Math.round(box.height) || 144;
      plot.setAttribute('viewBox', '0 0 ' + width + ' ' + height);
      if (!points.length) return;
      const finished = points.map(function (p) { return p.result; })
          .filter(function (r) { return r !== Infinity; });
      const dnfs = finished.length < points.length;
      const left = 52, right = width - 12, bottom = height - 20, dnfRow = 12;
      const top = dnfs ? 28 : 10;
      const ticks = Stats.timeTicks(finished);
      const low = ticks.length ? ticks[0].ms : 0, high = ticks.length ? ticks[ticks.length - 1].ms : 0;
      const y = function (r) {
        return r === Infinity ? dnfRow : bottom - (r - low) / (high - low) * (bottom - top);
      };
      const first = points[0].number, last = points[points.length - 1].number;
      const x = function (n) {
        return first === last ? (left + right) / 2 : left + (n - first) / (last - first) * (right - left);
      };
      const label = { fill: '#ccc' };
      for (const t of ticks) {
        svg('line', { x1: left, x2: right, y1: y(t.ms), y2: y(t.ms), stroke: '#333', 'data-ms': t.ms });
        svg('text', Object.assign({ x: left - 5, y: y(t.ms) + 4, 'text-anchor': 'end',
                                    'data-axis': 'time', 'data-ms': t.ms }, label), t.text);
      }
      if (dnfs) {
        svg('text', Object.assign({ x: left - 5, y: dnfRow + 4, 'text-anchor': 'end',
                                    'data-axis': 'time', 'data-ms': 'DNF' }, label), 'DNF');
      }
      svg('line', { x1: left, x2: left, y1: top, y2: bottom, stroke: '#888' });
      svg('line', { x1: left, x2: right, y1: bottom, y2: bottom, stroke: '#888' });
      // The solves' order: the first and the last number, round ones between where there
      // is room.
      const numbers = [first];
      if (last !== first) {
        const every = Stats.roundStep(Math.max(1, (last - first) / 4));
        for (let n = Math.ceil((first + every / 2) / every) * every; n < last - every / 2; n += every) {
          numbers.push(n);
        }
        numbers.push(last);
      }
      numbers.forEach(function (n, i) {
        const anchor = numbers.length === 1 ? 'middle' : i === 0 ? 'start' : n === last ? 'end' :
            'middle';
        svg('text', Object.assign({ x: x(n), y: height - 5, 'text-anchor': anchor,
                                    'data-axis': 'solve' }, label), i === 0 ? 'solve ' + n : String(n));
      });
      svg('polyline', { points: points.filter(function (p) { return p.result !== Infinity; })
          .map(function (p) { return x(p.number) + ',' + y(p.result); }).join(' '),
                        fill: 'none', stroke: '#9cf', 'stroke-width': '1.5' });
      for (const p of points) {
        svg('circle', { cx: x(p.number), cy: y(p.result), r: '2.5',
                        fill: p.result === Infinity ? '#f66' : '#cfc' });
      }
    }

    sessionSelect.addEventListener('change', function () { choose(sessionSelect.value); });
    // New session takes the name typed, or numbers it; Rename gives the chosen one the name.
    newSession.addEventListener('click', function () {
      addSession(nameInput.value.trim() || 'Session ' + (sessions.length + 1));
      nameInput.value = '';
    });
    rename.addEventListener('click', function () {
      const session = sessions.filter(function (x) { return x.id === sessionId; })[0];
      const name = nameInput.value.trim();
      if (!session || !name || name === session.name) return;
      const renamed = Object.assign({}, session, { name: uniqueName(name) });
      save({ sessions: [renamed] }).then(function () {
        session.name = renamed.name;
        nameInput.value = '';
        showSessions();
      });
    });

    // --- export and import ------------------------------------------------------------
    function download(text, name, type) {
      const link = element('a', { download: name });
      link.href = URL.createObjectURL(new Blob([text], { type: type }));
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
    }

    function sessionSolves() {
      return allSolves.filter(function (s) { return s.session === sessionId; });
    }
    exportCSV.addEventListener('click', function () {
      download(Stats.toCSV(sessionSolves(), notationOf), sessionName() + '.csv', 'text/csv');
    });
    exportJSON.addEventListener('click', function () {
      download(Stats.toJSON(sessionName(), sessionSolves()), sessionName() + '.json',
               'application/json');
    });
    importInput.addEventListener('change', function () {
      const file = importInput.files[0];
      if (!file) return;
      file.text().then(function (text) {
        const read = Stats.readFile(text, PROGRAMS, trainer ? trainer.caseCount() : 0);
        importInput.value = '';
        if (read.error) {
          fileNote.textContent = file.name + ' was not imported: ' + read.error +
              '. Nothing was changed.';
          return;
        }
        return addSession(file.name.replace(/\.[^.]*$/, '') || file.name, read.solves)
            .then(function (session) {
              fileNote.textContent = file.name + ': ' + read.solves.length + ' solves imported ' +
                  'into the new session "' + session.name + '".';
            });
      });
    });

    // --- the attempt ------------------------------------------------------------------------
    function setPhase(next) {
      phase = next;
      scrambleButton.disabled = next === 'scrambling';
      cancelButton.disabled = !(next === 'ready' || next === 'inspection' || next === 'running');
      show();
      if ((next === 'inspection' || next === 'running' || next === 'scrambling') && !ticking) {
        ticking = true;
        window.requestAnimationFrame(tick);
      }
    }

    function abandon(why) {
      document.getElementById('canvas').style.visibility = ''; // a scramble cut short
      if (['inspection', 'running', 'ready', 'scrambling'].indexOf(phase) >= 0) {
        result.textContent = why;
        scramble = '';
        scrambleName.textContent = 'Scramble: ';
        scrambleText.textContent = '';
        setPhase('idle');
      }
    }

    function show() {
      const now = clock.now();
      let big = '', note = '';
      if (phase === 'idle') {
        // Two buttons above say Scramble: the page's, by Hint and Solve, plays one untimed.
        note = 'Scramble first: the button just above (the Scramble by Hint and Solve is not timed).';
      } else if (phase === 'scrambling') {
        note = 'Scrambling…';
      } else if (phase === 'ready') {
        big = '15';
        note = 'Press space or tap here to start the 15 s of inspection.';
      } else if (phase === 'inspection') {
        const elapsed = now - inspectionAt;
        big = elapsed > DNF_AFTER ? 'DNF' : elapsed > PLUS_TWO_AFTER ? '+2' :
            String(Math.ceil((INSPECTION - elapsed) / 1000));
        note = 'Inspection: the solve starts with your first move.';
      } else if (phase === 'running') {
        const ms = now - startedAt;
        big = reducedMotion.matches ? Math.floor(ms / 1000) + ' s' : Stats.formatMs(ms);
        note = 'Solving' + (penalty ? ' (' + penalty + ')' : '') + ': the time stops at home.';
      } else if (phase === 'done') {
        big = Stats.formatResult({ ms: lastMs, penalty: penalty });
        note = drill ? 'Set up the case again, or Scramble, for the next solve.' :
            'Scramble again for the next solve.';
      }
      if (hinted && phase !== 'idle' && phase !== 'scrambling') {
        note = (phase === 'done' ? 'Hinted: in no statistic. ' :
            'Hinted: this solve will count in no statistic. ') + note;
      }
      if (padBig.textContent !== big) padBig.textContent = big;
      if (padNote.textContent !== note) padNote.textContent = note;
      pad.disabled = phase !== 'ready';
      pad.setAttribute('aria-label', (big ? big + ': ' : '') + note);
      const away = container.open && !padInView && big !== '' && phase !== 'ready';
      if (mini.hidden === away) mini.hidden = !away;
      if (away && mini.textContent !== big) mini.textContent = big;
    }

    function beep() {
      try {
        const Audio = window.AudioContext || window.webkitAudioContext;
        const audio = beep.context || (beep.context = new Audio());
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        gain.gain.value = 0.1;
        tone.frequency.value = 880;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.12);
      } catch (e) { /* no sound here: the call is on screen */ }
    }

    function tick() {
      if (hook.exitStatus !== null && hook.exitStatus !== undefined) {
        abandon('The program has ended: the attempt is abandoned, nothing was recorded.');
      }
      if (phase === 'inspection') {
        const elapsed = clock.now() - inspectionAt;
        while (calls < CALLS.length && elapsed >= CALLS[calls]) {
          call.textContent = CALLS[calls] / 1000 + ' s';
          calls++;
          if (soundBox.checked) beep();
        }
        if (elapsed > DNF_AFTER) call.textContent = '17 s: a DNF if you start now';
        else if (elapsed > PLUS_TWO_AFTER) call.textContent = '15 s: +2 if you start now';
      }
      show();
      if (phase === 'inspection' || phase === 'running' || phase === 'scrambling') {
        window.requestAnimationFrame(tick);
      } else {
        ticking = false;
      }
    }

    // Key s first where the script, the auto mode or the demo runs, as a player would
    // press it; then at rest the scramble from the start. `setup`, from the shape trainer,
    // gives the keys ({keys: a Promise of them, drill}) instead. Resolves once played; a
    // set-up that is abandoned before (a reset, a move, Cancel) rejects, so that the
    // trainer's caller is never left waiting.
    function abandonedScramble() {
      const error = new Error('the set-up was abandoned before it was played');
      error.abandoned = true;
      return error;
    }

    function startScramble(setup) {
      if (phase === 'scrambling') return Promise.reject(new Error('a scramble is being played'));
      drill = setup && setup.drill || null;
      const dropped = phase === 'inspection' || phase === 'running';
      setPhase('scrambling');
      result.textContent = dropped ? 'The attempt before this scramble was abandoned: ' +
          'nothing was recorded.' : '';
      call.textContent = '';
      if (hook.state() & AUTOMATION) hook.press('s');
      scrambleFacts = null;
      lastSolveId = null;
      moves = ''; // the solve before's, which timer() would otherwise still give
      hinted = false;
      const played = (setup ? setup.keys : drawScramble()).then(function (keys) {
        return new Promise(function (resolve, reject) {
          (function wait() {
            if (phase !== 'scrambling') reject(abandonedScramble());
            else if (hook.moving()) window.requestAnimationFrame(wait);
            else resolve(keys);
          })();
        });
      }).then(function (keys) {
        if (phase !== 'scrambling') throw abandonedScramble();
        scramble = keys;
        scrambleName.textContent = drill ? 'Set-up of case ' + drill.number + ': ' : 'Scramble: ';
        scrambleText.setAttribute('aria-label', drill ? 'the set-up of case ' + drill.number :
                                  'the scramble');
        scrambleText.textContent = notationOf(keys);
        resetting = true; // the scramble's own reset abandons nothing
        // A random-state scramble is played out of sight, shown with the scrambled position.
        const canvas = document.getElementById('canvas');
        if (!setup) canvas.style.visibility = 'hidden';
        return new Promise(function (resolve, reject) {
          try {
            hook.playFromStart(keys.split('').map(Number), function () {
              canvas.style.visibility = '';
              if (phase !== 'scrambling') {
                reject(abandonedScramble());
                return;
              }
              setPhase('ready');
              if (!setup) learnScramble();
              pad.focus();
              resolve();
            });
          } catch (error) {
            canvas.style.visibility = '';
            throw error;
          } finally { resetting = false; }
        });
      }, function (error) {
        if (error.abandoned) throw error; // the panel has said why already
        result.textContent = 'No scramble: ' + error.message;
        setPhase('idle');
        throw error;
      });
      // The trainer's caller hears of every failure; the Scramble button has shown it.
      return setup ? played : played.catch(function () {});
    }

    function startInspection() {
      if (phase !== 'ready') return;
      inspectionAt = clock.now();
      calls = 0;
      call.textContent = '';
      setPhase('inspection');
      // On a phone the panel lies under the puzzle: the puzzle comes into sight to be
      // inspected, with the pad under it (the page's top holds both), the time in a corner.
      const box = document.getElementById('canvas').getBoundingClientRect();
      if (box.top < 0 || box.bottom > window.innerHeight) window.scrollTo(0, 0);
    }

    function startSolve() {
      const waited = clock.now() - inspectionAt;
      startedAt = clock.now();
      penalty = waited > DNF_AFTER ? 'DNF' : waited > PLUS_TWO_AFTER ? '+2' : '';
      moves = '';
      call.textContent = '';
      setPhase('running');
    }

    function finish() {
      lastMs = Math.round(clock.now() - startedAt);
      const solve = { id: newId(), session: sessionId, date: new Date().toISOString(),
                      program: programName, ms: lastMs, penalty: penalty, moves: moves,
                      scramble: scramble, case: drill ? drill.number : null, hinted: hinted };
      const text = notationOf(moves);
      const twists = Stats.twistCount(text);
      const seconds = lastMs / 1000;
      const rate = function (n) { return seconds > 0 ? (n / seconds).toFixed(2) : '–'; };
      result.textContent = Stats.formatResult(solve) + (hinted ? ', hinted (kept, in no ' +
          'statistic)' : '') + ': ' + moves.length + ' keys, ' + twists +
          ' twists; ' + rate(moves.length) + ' keys/s in the key metric, ' + rate(twists) +
          ' twists/s in the twist metric.';
      lastSolveId = solve.id;
      sayFacts(solve.id, moves.length);
      setPhase('done');
      allSolves.push(solve);
      showSolves();
      save({ solves: [solve] });
    }

    // --- what the page tells the panel -------------------------------------------------
    function moved(key, how) {
      if (how === 'link') return; // the scramble's own moves
      if (hook.state() & AUTOMATION) {
        abandon('A move of the script, the auto mode or the demo: the attempt is abandoned, ' +
                'nothing was recorded.');
        return;
      }
      // The solver's Solve plays its moves through the program's keys, as a player would:
      // timed, its solution would be recorded as the player's.
      if (hook.solverBusy && hook.solverBusy() && (phase === 'inspection' || phase === 'running')) {
        abandon('A move of the solver\'s Solve: the attempt is abandoned, nothing was recorded.');
        return;
      }
      if (phase === 'scrambling' || phase === 'ready') {
        abandon('A move before the inspection left the scrambled position: scramble again.');
      } else if (phase === 'inspection') {
        startSolve();
        moves = String(key);
      } else if (phase === 'running') {
        moves += key;
      }
    }

    // After each frame step: the solve ends in the step whose move brings the puzzle home.
    function frame() {
      if (phase === 'running' && !hook.moving() && atHome()) finish();
    }

    function reset() {
      if (resetting) return;
      abandon('The puzzle was reset: the attempt is abandoned, nothing was recorded.');
    }

    function key(event) {
      if (!container.open || event.key !== ' ') return false;
      if (phase === 'ready') startInspection();
      return true;
    }

    scrambleButton.addEventListener('click', function () { startScramble(); });
    cancelButton.addEventListener('click', function () {
      abandon('Cancelled: nothing was recorded.');
    });
    pad.addEventListener('click', startInspection);
    // The solver's panel says when it has shown a hint: one for the scrambled position or
    // any later one, before the solve ends, helps this attempt.
    document.addEventListener('korvex-hint-shown', function () {
      if (phase === 'ready' || phase === 'inspection' || phase === 'running') {
        hinted = true;
        show();
      }
    });

    // --- the hook -------------------------------------------------------------------------
    hook.timer = function () {
      const now = clock.now();
      const state = ['inspection', 'running', 'done'].indexOf(phase) >= 0 ? phase : 'idle';
      return {
        state: state,
        ms: phase === 'inspection' ? Math.round(now - inspectionAt) :
            phase === 'running' ? Math.round(now - startedAt) : phase === 'done' ? lastMs : 0,
        penalty: phase === 'running' || phase === 'done' ? penalty : '',
        scrambled: phase === 'ready', scramble: scramble, moves: moves,
        hinted: phase !== 'idle' && hinted,
      };
    };
    hook.solves = function () {
      return currentSolves().map(function (s) { return Object.assign({}, s, { hinted: !!s.hinted }); });
    };
    hook.averages = function () {
      const a = Stats.averages(scrambleSolves());
      return { best: a.best, mean: a.mean, ao5: a.ao5, ao12: a.ao12, ao100: a.ao100,
               bestAo5: a.bestAo5, bestAo12: a.bestAo12 };
    };
    hook.practiceStore = function () { return store ? store.kind : null; };
    if (window.KorvexTrainer) {
      trainer = window.KorvexTrainer.attach(panel, { hook: hook, programName: programName,
        element: element, loaded: loaded, module: function () { return module; },
        startSetup: startScramble, solves: currentSolves });
    }
    setPhase('idle');
    return { moved: moved, reset: reset, key: key, frame: frame };
  }

  return { attach: attach };
})();

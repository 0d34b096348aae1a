// solver_panel.js -- the page's Hint, Solve and Scramble buttons, filling a container of the page
//
// KorvexSolverPanel.attach(container, hook, programName) returns { interrupt(reason), busy() }.
// hook is window.korvex with exitStatus, position(), moving(), running() (what runs that moves the
// puzzle by itself: names, empty when nothing does), solverPress(key) (a key as the player
// presses it, answered 'started', 'refused' or 'dropped'), press(key), moveLog() and
// playFromStart(keys, done). The page calls interrupt(reason) for every input that changes
// the position or what runs: a hint, a solve or a scramble belongs to the position it was
// asked for, so such an input ends it, during the search or the playback, and the panel
// says so; a late answer is dropped.
//
// Hint shows the next move and the moves left; Solve plays the solution through the
// program's own keys, one key after the move before has ended, so at the program's current
// speed, and says "Solved" only when the position read after the last move is home. For
// vantrel the solution is optimal; for vantrel-b it is the fast four-colour solver's, with
// its lower bound, and home is home in four colours. A four-colour hint keeps its plan
// while the player follows it, so the count falls by one a move. The metric (keys or
// twists) is the player's choice. Scramble draws a random-state scramble in the worker and
// plays it from the start at the top speed. The solver runs in a worker, loaded on first
// use; the first question builds the tables it needs there and says how long that took.
// The worker cannot be interrupted: a question for another position while one is still
// searching ends the worker and starts a new one.
//
// The panel also gives the page two functions others may call (README, "In the browser"):
// hook.ask(question), the worker's answer for { position, twists, plan, question } (question
// 1 for the shape alone; the program's own by default) or { scramble: { seed, twists } },
// and hook.scramble(), a Promise of a random-state scramble's notation. Each hint shown fires
// the event korvex-hint-shown, which bubbles up from the container.
'use strict';

window.KorvexSolverPanel = (function () {
  // The solver writes each move as the digit of its code (moves/move_table.h); the page's
  // map of the moves gives its key and its step in the notation.
  function moveOf(digit) {
    return window.korvexMoves.filter(function (move) { return move.code === Number(digit); })[0];
  }
  // An answer that does not come within this long ends the question; building the whole
  // twist-metric table takes seconds, more than half a minute on a loaded machine.
  const SILENCE_MS = 60000;
  const TABLE_SILENCE_MS = 240000;

  function reduced(twelfths) {
    const n = ((twelfths % 12) + 12) % 12;
    return n > 6 ? n - 12 : n;
  }

  // The first move of a solution in the metric: a key, or in twists the keys up to the
  // first revolve (a pair) or the revolve.
  function firstStep(keys, twists) {
    if (!twists) return keys.charAt(0);
    return (keys.match(/^(3|[1245]+)/) || [''])[0];
  }

  // keyName: the key as the player has it (remapped keys, korvex_page.js).
  function stepText(keys, keyName) {
    if (keys.length === 1) {
      const move = moveOf(keys);
      return 'key ' + keyName(move.key) + ' ' + move.step;
    }
    let u = 0;
    let d = 0;
    for (const key of keys) {
      u += moveOf(key).u;
      d += moveOf(key).d;
    }
    return '(' + reduced(u) + ',' + reduced(d) + '), keys ' +
        keys.split('').map(function (k) { return keyName(moveOf(k).key); }).join('');
  }

  // The box of the move pad and these buttons stays at the top of the side column while
  // the rest scrolls under it, and grows with a solve's text: a control reached with Tab
  // below it would be scrolled to the top, under the box, out of sight. The page's scroll
  // padding follows the box's height; none where the box scrolls with the page (a phone).
  function keepFocusInSight() {
    const box = document.getElementById('moves-box');
    if (!box || !window.ResizeObserver) return;
    new ResizeObserver(function () {
      const sticky = getComputedStyle(box).position === 'sticky';
      document.documentElement.style.scrollPaddingTop = sticky ? box.offsetHeight + 8 + 'px' : '';
    }).observe(box);
  }

  function attach(container, hook, programName) {
    const colours = programName === 'vantrel-b';
    keepFocusInSight();
    const question = colours ? 2 : 0; // every block, or what vantrel shows
    const hint = adopt('hint', 'Hint');
    const solve = adopt('solve', 'Solve');
    const scrambleButton = adopt('scramble', 'Scramble');
    const metricLabel = document.createElement('label');
    metricLabel.textContent = 'Metric ';
    const metric = document.createElement('select');
    metric.id = 'solver-metric';
    for (const [value, text] of [['keys', 'keys'], ['twists', 'twists']]) {
      const option = document.createElement('option');
      option.value = value;
      option.textContent = text;
      metric.append(option);
    }
    metricLabel.append(metric);
    const status = document.createElement('p');
    status.id = 'solver-status';
    status.setAttribute('role', 'status');
    status.setAttribute('aria-live', 'polite');
    const offer = document.createElement('button');
    offer.type = 'button';
    offer.id = 'solver-stop-and-solve';
    offer.textContent = 'Stop and solve';
    offer.hidden = true;
    container.append(metricLabel, status, offer);

    // The worker and the one question it may be working on: { id, key, message,
    // listeners: [resolve], timer }.
    let worker = null;
    let workerBuilt = {}; // what this worker's answers have built: 'keys', 'twists'
    let asked = 0;
    let pending = null;
    // What the panel is doing: null, or { kind: 'Hint' | 'Solve' | 'Scramble', phase:
    // 'search' | 'play' | 'check', keys, played, twists }. A job that is no longer `job`
    // has been ended: whatever it was waiting for is dropped when it comes.
    let job = null;
    let offered = null; // the job the offer button starts
    // The keys of the last four-colour answer: the plan a hint keeps while it is followed.
    let plan = '';

    function adopt(id, text) {
      let b = document.getElementById('solver-' + id);
      if (!b) {
        b = document.createElement('button');
        b.type = 'button';
        b.id = 'solver-' + id;
        container.append(b);
      }
      b.textContent = text;
      b.disabled = false;
      return b;
    }

    function say(text) {
      status.textContent = text;
      offer.hidden = true;
      offered = null;
    }

    function twists() { return metric.value === 'twists'; }
    function metricName(inTwists) { return inTwists ? 'twists' : 'keys'; }

    // --- the worker ---------------------------------------------------------------------

    function startWorker() {
      worker = new Worker('solver_worker.js');
      workerBuilt = {};
      worker.onmessage = function (event) {
        const m = event.data;
        if (m.id === null) { // the solver itself could not be loaded
          endWorker();
          answerPending({ error: m.error });
          return;
        }
        if (!pending || pending.id !== m.id) return;
        if (m.answer) workerBuilt[pending.message.twists ? 'twists' : 'keys'] = true;
        answerPending(m.error !== undefined ? { error: m.error } : { answer: m.answer });
      };
      worker.onerror = function (event) {
        event.preventDefault();
        endWorker();
        answerPending({ error: 'solver_worker.js could not be loaded or failed' +
                               (event.message ? ' (' + event.message + ')' : '') });
      };
    }

    function endWorker() {
      if (worker) worker.terminate();
      worker = null;
    }

    function armTimer() {
      const table = !colours && pending.message.twists && !workerBuilt.twists;
      const silence = hook.solverSilenceMs || (table ? TABLE_SILENCE_MS : SILENCE_MS); // shorter in the tests
      clearTimeout(pending.timer);
      pending.timer = setTimeout(function () {
        endWorker();
        answerPending({ error: 'the solver gave no answer within ' + silence / 1000 +
                               ' s and was stopped' });
      }, silence);
    }

    function answerPending(result) {
      if (!pending) return;
      const done = pending;
      pending = null;
      clearTimeout(done.timer);
      for (const listener of done.listeners) listener(result);
    }

    // The worker's answer to `message` (the worker's question without its id): { answer }
    // or { error }, always, in the end. The same question still searching is waited for;
    // another one ends the worker first, and whoever waited for the old one is told.
    function ask(message, restarted) {
      const key = JSON.stringify(message);
      return new Promise(function (resolve) {
        if (pending && pending.key === key) {
          pending.listeners.push(resolve);
          return;
        }
        if (pending) {
          const hadTables = Object.keys(workerBuilt).length > 0;
          endWorker();
          answerPending({ error: 'the solver was started again for another question' });
          restarted('The solver was still busy with the old question: it was started again' +
                    (hadTables ? ' and builds its tables again.' : ', its tables from the start.'));
        }
        if (worker === null) startWorker();
        pending = { id: ++asked, key: key, message: message, listeners: [resolve] };
        armTimer();
        worker.postMessage(Object.assign({ id: pending.id }, message));
      });
    }

    function askPosition(inTwists, restarted) {
      return ask({ position: hook.position(), question: question, twists: inTwists,
                   plan: colours ? plan : '' }, restarted);
    }

    function askScramble(inTwists, restarted) {
      const seed = crypto.getRandomValues(new Uint32Array(1))[0];
      return ask({ scramble: { colours: colours, seed: seed, twists: inTwists } }, restarted);
    }

    // --- the jobs -----------------------------------------------------------------------

    function moves(count) { return count + (count === 1 ? ' move' : ' moves'); }

    // One answer in one form: { left, exact, bound, home, keys, notation }.
    function read(answer) {
      if (colours) {
        return { left: answer.moves, exact: answer.optimal, bound: answer.lower_bound,
                 home: answer.home, keys: answer.solution_keys, notation: answer.solution };
      }
      return { left: answer.distance, exact: true, bound: answer.distance,
               home: answer.distance === 0, keys: answer.solution_keys,
               notation: answer.solution };
    }

    function count(a, inTwists) {
      return moves(a.left) + ' left (' + metricName(inTwists) + ')' + (a.exact ?
          ', the fewest' : '; maybe not the fewest: none is shorter than ' + a.bound);
    }

    function describe(a, inTwists) {
      if (a.home) return colours ? 'The puzzle is home in four colours.' : 'The puzzle is home.';
      return 'Next move ' + stepText(firstStep(a.keys, inTwists), hook.keyName) + '; ' + count(a, inTwists) +
          '.';
    }

    function built(answer, inTwists) {
      if (!(answer.built_seconds >= 0)) return '';
      const what = colours ? 'the fast solver\'s tables' : inTwists ?
          'the whole twist-metric table' : 'the search tables';
      return ' Built ' + what + ' in ' + answer.built_seconds.toFixed(2) + ' s.';
    }

    // What the first question in a metric will build, said while it searches.
    function building(inTwists) {
      if (workerBuilt[metricName(inTwists)]) return '';
      if (!colours && inTwists) {
        return ' The first question in twists builds the whole twist-metric table of all ' +
            '94,594,500 positions in the worker: several seconds, more on a busy machine.';
      }
      return '';
    }

    // Refused, with the reason said, when the position cannot be read or is about to change
    // by itself; the player may stop what runs and go on in one step.
    function refused(kind) {
      if (hook.exitStatus !== null) {
        say('The program has ended: start it again first.');
        return true;
      }
      if (job && job.phase !== 'search') {
        say('Solving: wait until the solution has been played, or stop it.');
        return true;
      }
      const running = hook.running();
      if (running.length) {
        status.textContent = kind + ': ' + running.join(' and ') + (running.length > 1 ?
            ' move the puzzle.' : ' moves the puzzle.');
        offer.textContent = kind === 'Solve' ? 'Stop and solve' : 'Stop and show a hint';
        offer.hidden = false;
        offered = kind;
        return true;
      }
      if (hook.moving()) {
        say('Refused: a move is running; ask again when it has ended.');
        return true;
      }
      return false;
    }

    function begin(kind) {
      if (refused(kind)) return;
      const inTwists = twists();
      const mine = { kind: kind, phase: 'search', keys: '', played: 0, twists: inTwists };
      job = mine;
      say((kind === 'Hint' ? 'Looking for the next move…' : 'Looking for a solution…') +
          building(inTwists));
      askPosition(inTwists, say).then(function (result) {
        if (job !== mine) return; // ended by an input: the answer is for another position
        if (result.error) return end('The solver could not answer: ' + result.error + '.');
        const a = read(result.answer);
        if (colours) plan = a.keys;
        if (kind === 'Hint') {
          // The practice panel marks an attempt that was helped.
          container.dispatchEvent(new Event('korvex-hint-shown', { bubbles: true }));
          return end(describe(a, inTwists) + built(result.answer, inTwists));
        }
        mine.phase = 'play';
        mine.keys = a.keys;
        mine.left = a.left;
        say('Solving the puzzle: ' + moves(a.left) + ' (' + metricName(inTwists) + '), ' +
            (a.notation || 'none needed') + '.' + built(result.answer, inTwists));
        play(mine);
      });
    }

    function end(text) {
      job = null;
      say(text);
    }

    // Each key is pressed once the move before has ended, as a player would.
    function play(mine) {
      function step() {
        if (job !== mine) return;
        if (hook.moving()) {
          window.requestAnimationFrame(step);
          return;
        }
        if (mine.played === mine.keys.length) {
          check(mine);
          return;
        }
        const move = moveOf(mine.keys[mine.played]);
        const result = hook.solverPress(move.key);
        if (result !== 'started') {
          plan = '';
          end('Solve stopped at move ' + (mine.played + 1) + ' of ' + mine.keys.length +
              ': key ' + hook.keyName(move.key) + ' ' + move.step + ' was ' +
              (result === 'refused' ? 'refused, a block lies across the cut.' :
              'not taken by the program.'));
          return;
        }
        mine.played++;
        window.requestAnimationFrame(step);
      }
      step();
    }

    // "Solved" is said of the position as it is now, read again and asked again.
    function check(mine) {
      mine.phase = 'check';
      askPosition(mine.twists, say).then(function (result) {
        if (job !== mine) return;
        const played = mine.twists ? moves(mine.left) + ' (twists; ' + mine.keys.length +
            ' keys)' : moves(mine.keys.length);
        if (result.error) {
          end('The solution was played (' + played + '), but whether the puzzle is home ' +
              'could not be read: ' + result.error + '.');
          return;
        }
        const a = read(result.answer);
        if (a.home) {
          end('Solved after ' + played + '.');
        } else {
          end('The solution was played (' + played + '), but the puzzle is not home: ' +
              describe(a, mine.twists));
        }
      });
    }

    // --- the random-state scramble -----------------------------------------------------

    // What the solver knows of a scramble: for vantrel its optimal distance, for vantrel-b
    // the fast solver's lower bound (the scramble undoes the fast solver's solution).
    function scrambleFacts(s, inTwists) {
      const name = metricName(inTwists);
      return s.distance !== undefined && !colours ?
          moves(s.moves) + ' (' + name + '), the fewest' :
          moves(s.moves) + ' (' + name + '), the fast solver\'s; none is shorter than ' +
          (s.lower_bound !== undefined ? s.lower_bound : s.distance);
    }

    function startScramble() {
      if (hook.exitStatus !== null) return say('The program has ended: start it again first.');
      if (job && job.phase !== 'search') {
        return say('Solving: wait until the solution has been played, or stop it.');
      }
      const inTwists = twists();
      const mine = { kind: 'Scramble', phase: 'search', keys: '', played: 0, twists: inTwists };
      job = mine;
      say('Drawing a random-state scramble…' + building(inTwists));
      askScramble(inTwists, say).then(function (result) {
        if (job !== mine) return;
        if (result.error) return end('No scramble: ' + result.error + '.');
        const s = result.answer;
        (function wait() { // the move under way ends first
          if (job !== mine) return;
          if (hook.moving()) return window.requestAnimationFrame(wait);
          job = null; // the scramble's own reset ends no job of the panel
          plan = '';
          const playing = 'Playing a random-state scramble: ' + s.scramble;
          hook.playFromStart(s.scramble_keys.split('').map(Number), function () {
            if (status.textContent !== playing) return; // something else was said since
            say(hook.moveLog().trim() === s.scramble ?
                'Random-state scramble, ' + scrambleFacts(s, inTwists) + ': ' + s.scramble :
                'The scramble was stopped before its end.');
          });
          say(playing);
        })();
      });
    }

    hint.addEventListener('click', function () { begin('Hint'); });
    solve.addEventListener('click', function () { begin('Solve'); });
    scrambleButton.addEventListener('click', startScramble);
    metric.addEventListener('change', function () { plan = ''; });
    offer.addEventListener('click', function () {
      const kind = offered;
      say('');
      hook.press('s');
      // The move under way ends first; what runs starts no new one after s.
      (function wait() {
        if (hook.moving()) window.requestAnimationFrame(wait);
        else if (kind) begin(kind);
      })();
    });

    // For other panels: a question waits until the panel's own has been answered, so
    // that it never ends the player's hint.
    hook.ask = function (message) {
      return new Promise(function (resolve) {
        (function wait() {
          if (pending) return setTimeout(wait, 20);
          const full = message.scramble ? { scramble: Object.assign({ colours: colours },
                                                                    message.scramble) } :
              { position: message.position, twists: !!message.twists,
                question: message.question === undefined ? question : message.question,
                plan: colours ? message.plan || '' : '' };
          ask(full, function () {}).then(resolve);
        })();
      });
    };
    hook.scramble = function (options) {
      const inTwists = !!(options && options.twists);
      return hook.ask({ scramble: { seed: crypto.getRandomValues(new Uint32Array(1))[0],
                                    twists: inTwists } }).then(function (result) {
        if (result.error) throw new Error(result.error);
        return result.answer.scramble;
      });
    };

    return {
      // For the tests: true while a hint, a solve or a scramble's search is under way.
      busy: function () { return job !== null; },
      interrupt: function (reason) {
        if (job === null) {
          // A scramble played from the start (the practice panel's) replaces the position
          // whole: what was said of the old one ("Solved after ...") is no longer true.
          if (offered || reason === 'a scramble') say('');
          return;
        }
        const mine = job;
        end(mine.kind + ' cancelled: ' + reason + (mine.kind === 'Scramble' ?
            ' came while it was drawn.' : mine.phase === 'search' ?
            ' came during the search; its answer would be for the old position.' :
            ' came after ' + mine.played + ' of ' + moves(mine.keys.length) + '.'));
      },
    };
  }

  return { attach: attach };
})();

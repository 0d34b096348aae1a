// solver_panel.js -- the page's Hint and Solve buttons, filling a container of the page
//
// KorvexSolverPanel.attach(container, hook, programName) returns { interrupt(reason), busy() }.
// hook is window.korvex with exitStatus, position(), moving(), running() (what runs that moves the
// puzzle by itself: names, empty when nothing does), solverPress(key) (a key as the player
// presses it, answered 'started', 'refused' or 'dropped') and press(key). The page calls
// interrupt(reason) for every input that changes the position or what runs: a hint or a
// solve belongs to the position it was asked for, so such an input ends it, during the
// search or the playback, and the panel says so; a late answer is dropped.
//
// Hint shows the next move and the moves left; Solve plays the optimal solution through
// the program's own keys, one key after the move before has ended, so at the program's
// current speed, and says "Solved" only when the position read after the last move is
// home. For vantrel-b both work on the shape. The solver runs in a worker, loaded on first
// use; the first question for vantrel builds the search's tables there and says how long
// that took. The worker cannot be interrupted: a question for another position while one
// is still searching ends the worker and starts a new one.
'use strict';

window.KorvexSolverPanel = (function () {
  // The solver writes each move as the digit of its code (moves/move_table.h); the page's
  // map of the moves gives its key and its step in the notation.
  function moveOf(digit) {
    return window.korvexMoves.filter(function (move) { return move.code === Number(digit); })[0];
  }
  // An answer that does not come within this long ends the question.
  const SILENCE_MS = 60000;

  function attach(container, hook, programName) {
    const shape = programName === 'vantrel-b';
    const what = shape ? 'shape' : 'position';
    const hint = adopt('hint', shape ? 'Hint (shape)' : 'Hint');
    const solve = adopt('solve', shape ? 'Solve (shape)' : 'Solve');
    const status = document.createElement('p');
    status.id = 'solver-status';
    status.setAttribute('role', 'status');
    status.setAttribute('aria-live', 'polite');
    const offer = document.createElement('button');
    offer.type = 'button';
    offer.id = 'solver-stop-and-solve';
    offer.textContent = 'Stop and solve';
    offer.hidden = true;
    container.append(status, offer);

    // The worker and the one question it may be working on: { id, position, shape,
    // listeners: [resolve], timer }.
    let worker = null;
    let workerHasTable = false; // a one-colour answer came from this worker
    let asked = 0;
    let pending = null;
    // What the panel is doing: null, or { kind: 'Hint' | 'Solve', phase: 'search' |
    // 'play' | 'check', keys, played }. A job that is no longer `job` has been ended:
    // whatever it was waiting for is dropped when it comes.
    let job = null;
    let offered = null; // the job the offer button starts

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

    // --- the worker ---------------------------------------------------------------------

    function startWorker() {
      worker = new Worker('solver_worker.js');
      workerHasTable = false;
      worker.onmessage = function (event) {
        const m = event.data;
        if (m.id === null) { // the solver itself could not be loaded
          endWorker();
          answerPending({ error: m.error });
          return;
        }
        if (!pending || pending.id !== m.id) return;
        if (m.answer && !pending.shape) workerHasTable = true;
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
      const silence = hook.solverSilenceMs || SILENCE_MS; // shorter in the tests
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

    // The answer for this position: { answer } or { error }, always, in the end. The same
    // question still searching is waited for; another one ends the worker first.
    function ask(position, restarted) {
      return new Promise(function (resolve) {
        if (pending && pending.position === position && pending.shape === shape) {
          pending.listeners.push(resolve);
          return;
        }
        if (pending) {
          const hadTable = workerHasTable;
          endWorker();
          const old = pending;
          pending = null;
          clearTimeout(old.timer);
          restarted(shape ? 'The solver was still busy with the old position: it was started again.'
              : 'The solver was still busy with the old position: it was started again' +
                (hadTable ? ' and builds its tables again.' : ', its tables from the start.'));
        }
        if (worker === null) startWorker();
        pending = { id: ++asked, position: position, shape: shape, listeners: [resolve] };
        armTimer();
        worker.postMessage({ id: pending.id, position: position, shape: shape });
      });
    }

    // --- the jobs -----------------------------------------------------------------------

    function moves(count) { return count + (count === 1 ? ' move' : ' moves'); }

    function describe(answer) {
      if (answer.distance === 0) return shape ? 'The shape is home.' : 'The puzzle is home.';
      const move = moveOf(answer.solution_keys[0]);
      return (shape ? 'Shape: ' : '') + 'next move key ' + hook.keyName(move.key) + ' ' +
          move.step + ', ' + moves(answer.distance) + ' left' +
          (shape ? ' to the home shape.' : '.');
    }

    function built(answer) {
      return answer.built_seconds >= 0 ?
          ' Built the search tables in ' + answer.built_seconds.toFixed(2) + ' s.' : '';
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
      const mine = { kind: kind, phase: 'search', keys: '', played: 0 };
      job = mine;
      say(kind === 'Hint' ? 'Looking for the next move…' : 'Looking for a solution…');
      ask(hook.position(), say).then(function (result) {
        if (job !== mine) return; // ended by an input: the answer is for another position
        if (result.error) return end('The solver could not answer: ' + result.error + '.');
        if (kind === 'Hint') return end(describe(result.answer) + built(result.answer));
        mine.phase = 'play';
        mine.keys = result.answer.solution_keys;
        say('Solving the ' + what + ': ' + moves(mine.keys.length) + ', ' +
            (result.answer.solution || 'none needed') + '.' + built(result.answer));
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
      ask(hook.position(), say).then(function (result) {
        if (job !== mine) return;
        const count = moves(mine.keys.length);
        if (result.error) {
          end('The solution was played (' + count + '), but whether the ' + what +
              ' is home could not be read: ' + result.error + '.');
        } else if (result.answer.distance === 0) {
          end((shape ? 'The shape is home' : 'Solved') + ' after ' + count + '.');
        } else {
          end('The solution was played (' + count + '), but the ' + what + ' is not home: ' +
              describe(result.answer));
        }
      });
    }

    hint.addEventListener('click', function () { begin('Hint'); });
    solve.addEventListener('click', function () { begin('Solve'); });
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

    return {
      // For the tests: true while a hint or a solve is under way.
      busy: function () { return job !== null; },
      interrupt: function (reason) {
        if (job === null) {
          if (offered) say('');
          return;
        }
        const mine = job;
        end(mine.kind + ' cancelled: ' + reason + (mine.phase === 'search' ?
            ' came during the search; its answer would be for the old ' + what + '.' :
            ' came after ' + mine.played + ' of ' + moves(mine.keys.length) + '.'));
      },
    };
  }

  return { attach: attach };
})();

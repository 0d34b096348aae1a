// algorithm_box.js -- the page's algorithm box: moves typed or pasted in the notation,
// played through the program's own keys, then the distance of the position they lead to
//
// KorvexAlgorithmBox.attach(solverPanel, hook, programName) puts the box before the
// practice panel and adds to hook (window.korvex) playAlgorithm(text), answered {ok: true}
// once the moves have been read and started, or {ok: false, error} naming what is wrong
// (in korvex-solve's words for the notation), and algorithmBusy(). The program's own
// notation reads the text (hook.checkMoves): the page holds none of its own. Each key is
// pressed once the move before has ended, at the program's speed, so the move log, undo
// and the practice timer see the moves as the player's. An input that changes the
// position or what runs (the page tells the solver's panel of each) stops the playback.
'use strict';

window.KorvexAlgorithmBox = (function () {
  function moveOf(code) {
    return window.korvexMoves.filter(function (move) { return move.code === Number(code); })[0];
  }
  function moves(count) { return count + (count === 1 ? ' move' : ' moves'); }

  function attach(solverPanel, hook, programName) {
    const box = document.createElement('details');
    box.id = 'algorithm';
    box.open = true;
    const summary = document.createElement('summary');
    summary.textContent = 'Algorithm';
    const form = document.createElement('form');
    const label = document.createElement('label');
    label.setAttribute('for', 'algorithm-text');
    label.textContent = 'Moves in the notation ';
    const input = document.createElement('input');
    input.type = 'text';
    input.id = 'algorithm-text';
    input.spellcheck = false;
    input.autocomplete = 'off';
    input.placeholder = '(3,0)/(0,3)/';
    const play = document.createElement('button');
    play.type = 'submit';
    play.id = 'algorithm-play';
    play.textContent = 'Play';
    const status = document.createElement('p');
    status.id = 'algorithm-status';
    status.setAttribute('role', 'status');
    status.setAttribute('aria-live', 'polite');
    form.append(label, input, play);
    box.append(summary, form, status);
    document.getElementById('practice').before(box);

    // What is being played: null, or { keys, played, text }. A run that is no longer `run`
    // was stopped: what it waited for is dropped when it comes.
    let run = null;

    function say(text) { status.textContent = text; }

    // Refused before anything is played: the moves are checked on the position as it
    // stands, which must be at rest and stay so.
    function refusal(text) {
      if (hook.exitStatus !== null) return 'the program has ended: start it again first';
      if (run !== null) return 'an algorithm is being played: wait for its end, or stop it';
      const running = hook.running();
      if (running.length) {
        return running.join(' and ') + (running.length > 1 ? ' move' : ' moves') +
            ' the puzzle: key ' + hook.keyName('s') + ' stops ' +
            (running.length > 1 ? 'them' : 'it');
      }
      if (hook.moving()) return 'a move is under way; play it again when it has ended';
      return null;
    }

    function playAlgorithm(text) {
      text = String(text);
      const why = refusal(text);
      if (why) {
        say('Not played: ' + why + '.');
        return { ok: false, error: why };
      }
      const read = hook.checkMoves(text);
      if (read.error) {
        say('Not played: ' + read.error + '.');
        return { ok: false, error: read.error };
      }
      // A hint or a solve under way belongs to the position before.
      solverPanel.interrupt('the algorithm');
      const mine = { keys: read.codes.map(function (code) { return moveOf(code).key; }),
                     played: 0, text: text };
      run = mine;
      say('Playing ' + moves(mine.keys.length) + '…');
      step(mine);
      return { ok: true };
    }

    function step(mine) {
      if (run !== mine) return;
      if (hook.moving()) {
        window.requestAnimationFrame(function () { step(mine); });
        return;
      }
      if (mine.played === mine.keys.length) {
        run = null;
        distance(mine);
        return;
      }
      const key = mine.keys[mine.played];
      const result = hook.solverPress(key);
      if (result !== 'started') {
        run = null;
        say('Stopped at move ' + (mine.played + 1) + ' of ' + mine.keys.length + ': key ' +
            hook.keyName(key) + ' was ' + (result === 'refused' ?
            'refused, a block lies across the cut.' : 'not taken by the program.'));
        return;
      }
      mine.played++;
      window.requestAnimationFrame(function () { step(mine); });
    }

    // The distance of the position reached, asked of the solver's worker as a hint is: an
    // optimal count where the answer is optimal, else the fast solver's length and the
    // lower bound. While it searches the box may be used again; a late answer for an old
    // position is dropped. The question goes through the solver panel's hook.ask where the
    // page has one, which waits for the player's own hint; else to a worker of the box's
    // own, asked as the panel asks it (shape: the four-colour program's question for a
    // worker that knows only the shape, question: for one that knows every block).
    let worker = null;
    let question = null; // { resolve, silence } of the question the box's worker works on
    function answer(result) {
      if (question === null) return;
      const done = question;
      question = null;
      clearTimeout(done.silence);
      done.resolve(result);
    }
    function endWorker() {
      if (worker !== null) worker.terminate();
      worker = null;
    }
    function askDistance(position) {
      if (hook.ask) return hook.ask({ position: position, twists: false });
      if (question !== null) { // an old question still searching: its worker goes
        endWorker();
        answer({ error: 'the solver was started again for another position' });
      }
      if (worker === null) {
        worker = new Worker('solver_worker.js');
        worker.onmessage = function (event) {
          const m = event.data;
          if (m.id === null) endWorker(); // the solver itself could not be loaded
          answer(m.error !== undefined ? { error: m.error } : { answer: m.answer });
        };
        worker.onerror = function (event) {
          event.preventDefault();
          endWorker();
          answer({ error: 'solver_worker.js could not be loaded or failed' });
        };
      }
      const colours = programName === 'vantrel-b';
      worker.postMessage({ id: 1, position: position, shape: colours,
                           question: colours ? 2 : 0, twists: false, plan: '' });
      return new Promise(function (resolve) {
        question = { resolve: resolve, silence: setTimeout(function () {
          endWorker();
          answer({ error: 'the solver gave no answer within 60 s and was stopped' });
        }, 60000) };
      });
    }

    let asked = 0;
    let waiting = null; // the text said before the distance, while it is searched for
    function distance(mine) {
      const played = 'Played ' + moves(mine.keys.length) + '.';
      say(played + ' Asking the solver for the distance…');
      const position = hook.position();
      const mark = ++asked;
      waiting = played;
      askDistance(position).then(function (result) {
        if (mark !== asked) return;
        waiting = null;
        say(played + ' ' + (result.error ? 'The solver could not answer: ' + result.error +
            '.' : describe(result.answer)));
      });
    }

    function describe(answer) {
      if (answer.moves !== undefined && answer.optimal === false) {
        return 'The fast solver brings every block home in ' + moves(answer.moves) +
            '; at least ' + moves(answer.lower_bound) + ' are needed.';
      }
      const count = answer.distance !== undefined ? answer.distance : answer.moves;
      if (count === 0) return 'The position is home.';
      const what = answer.moves !== undefined ? 'every block' :
          programName === 'vantrel-b' ? 'the shape' : 'the position';
      return 'Distance: ' + moves(count) + ' (optimal) to bring ' + what + ' home.';
    }

    form.addEventListener('submit', function (event) {
      event.preventDefault();
      playAlgorithm(input.value);
    });

    // Every input that ends a hint or a solve ends the playback too.
    const interrupt = solverPanel.interrupt;
    solverPanel.interrupt = function (reason) {
      if (run !== null && reason !== 'the algorithm') {
        say('Stopped after ' + run.played + ' of ' + moves(run.keys.length) + ': ' + reason +
            ' came.');
        run = null;
      } else if (waiting !== null) {
        asked++;
        say(waiting + ' No distance: ' + reason + ' came before the solver answered.');
        waiting = null;
      }
      interrupt(reason);
    };
    // A hint or a solve is refused while the algorithm plays, as while the script does.
    const running = hook.running;
    hook.running = function () {
      const what = running();
      if (run !== null) what.push('the algorithm');
      return what;
    };

    hook.playAlgorithm = playAlgorithm;
    hook.algorithmBusy = function () { return run !== null; };
    return {};
  }

  return { attach: attach };
})();

// solver_panel.js -- the page's Hint and Solve buttons, filling a container of the page
//
// KorvexSolverPanel.attach(container, hook, programName): hook is window.korvex with
// position() and moving(). Hint shows the next move and the moves left; Solve plays the
// optimal solution through the program's own keys, one key after the move before has
// ended, so at the program's current speed. Both refuse while a move runs. For vantrel-b
// both work on the shape. The solver runs in a worker, loaded on first use; the first
// question for vantrel builds the search's tables there and says how long that took.
'use strict';

window.KorvexSolverPanel = (function () {
  // The solver writes each move as the digit of its code (moves/move_table.h); the page's
  // map of the moves gives its key and its step in the notation.
  function moveOf(digit) {
    return window.korvexMoves.filter(function (move) { return move.code === Number(digit); })[0];
  }

  function attach(container, hook, programName) {
    const shape = programName === 'vantrel-b';
    const what = shape ? 'shape' : 'position';
    container.innerHTML = '';
    const hint = button('hint', shape ? 'Hint (shape)' : 'Hint');
    const solve = button('solve', shape ? 'Solve (shape)' : 'Solve');
    const status = document.createElement('p');
    status.id = 'solver-status';
    status.setAttribute('role', 'status');
    container.append(hint, solve, status);

    let worker = null;
    let asked = 0;
    const waiting = {};
    let playing = false;

    function button(id, text) {
      const b = document.createElement('button');
      b.type = 'button';
      b.id = 'solver-' + id;
      b.textContent = text;
      return b;
    }

    function say(text) { status.textContent = text; }

    function ask() {
      if (worker === null) {
        worker = new Worker('solver_worker.js');
        worker.onmessage = function (event) {
          const m = event.data;
          if (m.answer.built_seconds >= 0) {
            say('Built the search tables in ' + m.answer.built_seconds.toFixed(2) + ' s.');
          }
          waiting[m.id](m.answer);
          delete waiting[m.id];
        };
      }
      const id = ++asked;
      const position = hook.position();
      return new Promise(function (resolve) {
        waiting[id] = resolve;
        worker.postMessage({ id: id, position: position, shape: shape });
      });
    }

    function refused() {
      if (playing) {
        say('Solving: wait until the solution has been played.');
        return true;
      }
      if (hook.moving()) {
        say('Refused: a move is running; ask again when it has ended.');
        return true;
      }
      return false;
    }

    function describe(answer) {
      if (answer.distance === 0) return shape ? 'The shape is home.' : 'The puzzle is home.';
      const move = moveOf(answer.solution_keys[0]);
      return (shape ? 'Shape: ' : '') + 'next move key ' + move.key + ' ' + move.step + ', ' +
          answer.distance + (answer.distance === 1 ? ' move' : ' moves') + ' left' +
          (shape ? ' to the home shape.' : '.');
    }

    hint.addEventListener('click', function () {
      if (refused()) return;
      ask().then(function (answer) {
        const built =
            status.textContent.indexOf('Built the search') === 0 ? ' ' + status.textContent : '';
        say(describe(answer) + built);
      });
    });

    // Each key is pressed once the move before has ended, as a player would.
    function play(keys, done) {
      let next = 0;
      function step() {
        if (hook.moving()) {
          window.requestAnimationFrame(step);
          return;
        }
        if (next === keys.length) {
          done();
          return;
        }
        hook.press(moveOf(keys[next++]).key);
        window.requestAnimationFrame(step);
      }
      step();
    }

    solve.addEventListener('click', function () {
      if (refused()) return;
      playing = true;
      ask().then(function (answer) {
        const count = answer.solution_keys.length;
        say('Solving the ' + what + ': ' + count + (count === 1 ? ' move' : ' moves') + ', ' +
            (answer.solution || 'none needed') + '.');
        play(answer.solution_keys, function () {
          playing = false;
          say((shape ? 'The shape is home' : 'Solved') + ' after ' + count +
              (count === 1 ? ' move.' : ' moves.'));
        });
      });
    });
  }

  return { attach: attach };
})();

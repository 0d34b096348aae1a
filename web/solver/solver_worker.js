// solver_worker.js -- the page's solver off the main thread
//
// Message in: { id, position, shape } (position: window.korvex.position(); shape: true for
// the four-colour program). Message out: { id, answer } with the answer of korvex-solve
// --json and built_seconds, the time the first one-colour question took to build the
// search's tables (-1 when they were there already).
'use strict';

importScripts('korvex_solver.js');

const solver = createKorvexSolver();

onmessage = function (event) {
  const question = event.data;
  solver.then(function (module) {
    const text = module.UTF8ToString(
        module.ccall('KorvexSolverAnswer', 'number', ['string', 'number'],
                     [question.position, question.shape ? 1 : 0]));
    postMessage({ id: question.id, answer: JSON.parse(text) });
  });
};

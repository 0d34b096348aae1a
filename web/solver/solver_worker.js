// solver_worker.js -- the page's solver off the main thread
//
// Message in: { id, position, shape } (position: window.korvex.position(); shape: true for
// the four-colour program). Message out: { id, answer } with the answer of korvex-solve
// --json and built_seconds, the time the first one-colour question took to build the
// search's tables (-1 when they were there already). Whatever goes wrong is answered too,
// as { id, error } (id null when the solver itself could not be loaded), so that the panel
// never waits for an answer that cannot come.
'use strict';

// Each file that cannot be loaded is named: a server's error page must not reach the
// compiler as if it were the .wasm.
let solver;
try {
  importScripts('korvex_solver.js');
  let failLoad;
  const loadFailed = new Promise(function (resolve, reject) { failLoad = reject; });
  solver = Promise.race([loadFailed, createKorvexSolver({
    printErr: function () {}, // the panel names the file instead
    instantiateWasm: function (imports, receive) {
      fetch('korvex_solver.wasm', { credentials: 'same-origin' }).then(function (response) {
        if (!response.ok) {
          throw new Error('korvex_solver.wasm could not be loaded (' + response.status + ')');
        }
        return response.arrayBuffer();
      }).then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (made) {
        receive(made.instance, made.module);
      }, function (error) {
        failLoad(error.message.indexOf('korvex_solver.wasm') === 0 ? error :
                 new Error('korvex_solver.wasm could not be loaded (' + error.message + ')'));
      });
      return {};
    },
  })]);
} catch (error) {
  solver = Promise.reject(
      new Error('korvex_solver.js could not be loaded (' + error.message + ')'));
}
solver.catch(function (error) {
  postMessage({ id: null, error: error && error.message || String(error) });
});

onmessage = function (event) {
  const question = event.data;
  solver.then(function (module) {
    if (typeof question.position !== 'string') {
      postMessage({ id: question.id, error: 'no position to read' });
      return;
    }
    let answer;
    try {
      answer = JSON.parse(module.UTF8ToString(
          module.ccall('KorvexSolverAnswer', 'number', ['string', 'number'],
                       [question.position, question.shape ? 1 : 0])));
    } catch (error) {
      postMessage({ id: question.id,
                    error: 'the solver failed: ' + (error && error.message || error) });
      return;
    }
    if (answer.error !== undefined) postMessage({ id: question.id, error: answer.error });
    else postMessage({ id: question.id, answer: answer });
  }, function () {}); // already answered above, once for all questions
};

// solver_worker.js -- the page's solver off the main thread
//
// Message in: { id, position, question, twists, plan } (position: window.korvex.position();
// question: 0 what vantrel shows, 1 the shape alone, 2 every block of vantrel-b; twists:
// true for the twist metric; plan: the keys of the four-colour hint being followed, or ''),
// or { id, scramble: { colours, seed, twists } }. Message out:
// { id, answer } with the answer of korvex-solve --json (web/solver/solver_answers.h) and
// built_seconds, the time the question took to build the tables it needed (-1 when they
// were there already); for a scramble, the one scramble of korvex-solve --scramble --json. Whatever goes wrong is answered too,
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
    const scramble = question.scramble;
    if (!scramble && typeof question.position !== 'string') {
      postMessage({ id: question.id, error: 'no position to read' });
      return;
    }
    let answer;
    try {
      answer = JSON.parse(module.UTF8ToString(scramble ?
          module.ccall('KorvexSolverScramble', 'number', ['number', 'number', 'number'],
                       [scramble.colours ? 1 : 0, scramble.seed >>> 0, scramble.twists ? 1 : 0]) :
          module.ccall('KorvexSolverAnswer', 'number', ['string', 'number', 'number', 'string'],
                       [question.position, question.question | 0, question.twists ? 1 : 0,
                        question.plan || ''])));
      if (scramble) answer = answer[0];
    } catch (error) {
      postMessage({ id: question.id,
                    error: 'the solver failed: ' + (error && error.message || error) });
      return;
    }
    if (answer.error !== undefined) postMessage({ id: question.id, error: answer.error });
    else postMessage({ id: question.id, answer: answer });
  }, function () {}); // already answered above, once for all questions
};

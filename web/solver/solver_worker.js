// solver_worker.js -- the page's solver off the main thread
//
// Message in: { id, position, shape } (position: window.korvex.position(); shape: true for
// the four-colour program). Messages out: { progress } while the first one-colour question
// builds the distance table, then { id, answer } with the answer of korvex-solve --json
// and built_seconds (-1 when the table was there already). Whatever goes wrong is answered
// too, as { id, error } (id null when the solver itself could not be loaded), so that the
// panel never waits for an answer that cannot come.
'use strict';

let solver;
try {
  importScripts('korvex_solver.js');
  solver = createKorvexSolver({
    // The runtime's own word for a failed .wasm goes to the console only; the panel names
    // the file.
    printErr: function () {},
  });
} catch (error) {
  solver = Promise.reject(error);
}
solver.catch(function (error) {
  postMessage({ id: null, error: 'korvex_solver.js or korvex_solver.wasm could not be loaded (' +
                                 (error && error.message || error) + ')' });
});

onmessage = function (event) {
  const question = event.data;
  solver.then(function (module) {
    let answer;
    try {
      answer = JSON.parse(module.UTF8ToString(
          module.ccall('KorvexSolverAnswer', 'number', ['string', 'number'],
                       [question.position, question.shape ? 1 : 0])));
    } catch (error) {
      postMessage({ id: question.id, error: 'the solver failed: ' + (error && error.message || error) });
      return;
    }
    if (answer.error !== undefined) postMessage({ id: question.id, error: answer.error });
    else postMessage({ id: question.id, answer: answer });
  }, function () {}); // already answered above, once for all questions
};

// korvex_page.js -- starts one of the two programs on the canvas, shows its standard output
// live, and hands it the keys typed and the buttons pressed.
//
// For automation and for pages that embed this one: window.korvex = { stdout(), exitStatus,
// press(key) }. stdout() is everything the program has printed so far, byte for byte;
// exitStatus is null while it runs and its status once it has ended (Esc gives 0); press()
// takes what event.key would be ("a", "!", "Escape") and acts exactly as that key.
'use strict';

(function () {
  // The factory function that each program's script defines.
  const FACTORIES = { 'vantrel': 'createVantrel', 'vantrel-b': 'createVantrelB' };
  // Lines kept on screen; the whole text stays available to stdout() and the download.
  const SHOWN_LINES = 2000;
  const ESCAPE = 27;

  // index.html has chosen the program (?program=vantrel-b, else vantrel) and is loading it.
  const programName = window.korvexProgram;

  const statusLine = document.getElementById('status');
  const consoleView = document.getElementById('console');
  const consoleNote = document.getElementById('console-note');
  const endedPanel = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');

  // --- standard output: every chunk kept, shown in batches once per animation frame ----
  // On screen, each batch of complete lines is a block of its own, so that a new batch lays
  // out only itself and the oldest blocks can go; a line not yet ended waits in its own
  // element at the bottom.
  let chunks = [];      // everything printed in this run, as the program wrote it
  let unshown = [];     // chunks not yet on screen
  let partial = '';     // the text after the last line end
  let shownLines = 0;   // complete lines in the blocks on screen
  let linesTotal = 0;
  const partialView = document.createElement('span');

  function latin1(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return text;
  }

  function receiveStdout(bytes) {
    const text = latin1(bytes);
    chunks.push(text);
    unshown.push(text);
  }

  function countLines(text) {
    let n = 0;
    for (let i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1)) n++;
    return n;
  }

  // The last `count` lines of text, which ends in a line end.
  function lastLines(text, count) {
    let cut = text.length - 1;
    for (let n = 0; n < count && cut >= 0; n++) cut = text.lastIndexOf('\n', cut - 1);
    return text.slice(cut + 1);
  }

  function showBatch() {
    if (unshown.length > 0) {
      let text = partial + unshown.join('');
      unshown = [];
      const end = text.lastIndexOf('\n') + 1;
      partial = text.slice(end);
      text = text.slice(0, end);
      const atBottom =
          consoleView.scrollTop + consoleView.clientHeight >= consoleView.scrollHeight - 4;
      if (text) {
        let lines = countLines(text);
        linesTotal += lines;
        if (lines > SHOWN_LINES) {
          text = lastLines(text, SHOWN_LINES);
          lines = SHOWN_LINES;
        }
        const block = document.createElement('div');
        block.textContent = text;
        block.korvexLines = lines;
        consoleView.insertBefore(block, partialView);
        shownLines += lines;
        while (shownLines > SHOWN_LINES) {
          shownLines -= consoleView.firstChild.korvexLines;
          consoleView.removeChild(consoleView.firstChild);
        }
      }
      partialView.textContent = partial;
      consoleNote.textContent = linesTotal > shownLines ?
          'the last ' + shownLines + ' of ' + linesTotal + ' lines' : '';
      if (atBottom) consoleView.scrollTop = consoleView.scrollHeight;
    }
    window.requestAnimationFrame(showBatch);
  }
  window.requestAnimationFrame(showBatch);

  function clearConsole() {
    chunks = [];
    unshown = [];
    partial = '';
    shownLines = 0;
    linesTotal = 0;
    consoleView.textContent = '';
    partialView.textContent = '';
    consoleView.appendChild(partialView);
    consoleNote.textContent = '';
  }

  document.getElementById('download').addEventListener('click', function () {
    const blob = new Blob([chunks.join('')], { type: 'text/plain' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = programName + '-stdout.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
    focusCanvas();
  });

  // --- the program ------------------------------------------------------------------------
  let instance = null;   // the running program's module, null before it has started
  let canvas = document.getElementById('canvas');

  const hook = {
    stdout: function () { return chunks.join(''); },
    exitStatus: null,
    press: press,
    // Not part of the promise above: counts that the benchmark reads.
    frameSteps: 0,
    stepMilliseconds: 0,
    firstFrameAt: null,
  };
  window.korvex = hook;

  function focusCanvas() { canvas.focus({ preventScroll: true }); }

  // event.key of a key that the program can be given: one character of one byte, or Esc.
  function keyCode(key) {
    if (key === 'Escape') return ESCAPE;
    if (typeof key === 'string' && key.length === 1 && key.charCodeAt(0) < 256) {
      return key.charCodeAt(0);
    }
    return null;
  }

  function press(key) {
    const code = keyCode(key);
    if (code === null || instance === null || hook.exitStatus !== null) return;
    try {
      instance._PressKey(code);
    } catch (e) {
      // Esc ends the runtime by throwing its exit status through the call.
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
  }

  function ended(status) {
    hook.exitStatus = status;
    statusLine.textContent = programName + ' has ended with status ' + status + '.';
    endedText.textContent = 'The program has ended with status ' + status + '.';
    endedPanel.hidden = false;
    document.getElementById('restart').focus();
  }

  function start() {
    clearConsole();
    hook.exitStatus = null;
    hook.frameSteps = 0;
    hook.stepMilliseconds = 0;
    hook.firstFrameAt = null;
    endedPanel.hidden = true;
    statusLine.textContent = 'Starting ' + programName + '…';
    let stepStarted = 0;
    window[FACTORIES[programName]]({
      canvas: canvas,
      korvexStdout: receiveStdout,
      printErr: function (text) { console.warn(text); },
      onExit: ended,
      onAbort: function (what) { statusLine.textContent = programName + ' stopped: ' + what; },
      preMainLoop: function () { stepStarted = performance.now(); },
      postMainLoop: function () {
        const now = performance.now();
        hook.stepMilliseconds += now - stepStarted;
        hook.frameSteps++;
        if (hook.firstFrameAt === null) {
          hook.firstFrameAt = now;
          statusLine.textContent = programName + ' is running.';
        }
      },
    }).then(function (module) {
      instance = module;
    });
    focusCanvas();
  }

  document.getElementById('restart').addEventListener('click', function () {
    // A fresh canvas for a fresh GL context; the ended run's one is dropped with it.
    const fresh = canvas.cloneNode(false);
    canvas.replaceWith(fresh);
    canvas = fresh;
    instance = null;
    start();
  });

  // Keys by the character typed, wherever the focus is but in a form field; combinations
  // with Ctrl, Alt or Meta are the browser's.
  document.addEventListener('keydown', function (event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const target = event.target;
    if (target && (target.isContentEditable || /^(INPUT|SELECT|TEXTAREA)$/.test(target.tagName))) {
      return;
    }
    if (keyCode(event.key) === null) return;
    if (target && target.tagName === 'BUTTON' && (event.key === ' ' || event.key === 'Enter')) {
      return; // the button's own activation
    }
    event.preventDefault();
    press(event.key);
  });

  // On-screen keys: each goes the same way as its key. They keep the focus on the canvas.
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      press(button.dataset.key);
      if (hook.exitStatus === null) focusCanvas();
    });
  }

  for (const link of document.querySelectorAll('#programs a')) {
    if (link.dataset.program === programName) link.setAttribute('aria-current', 'page');
  }
  document.title = 'Korvex: ' + programName;

  // --- what the solver's panel reads (web/solver/solver_panel.js) ----------------------
  // position(): the drawn position, four characters a block; moving(): true while a move
  // runs (or no program runs), when the position cannot be read.
  hook.position = function () {
    return instance === null ? null : instance.UTF8ToString(instance._KorvexPosition());
  };
  hook.moving = function () {
    return instance === null || hook.exitStatus !== null || instance._KorvexIsMoving() !== 0;
  };
  if (window.KorvexSolverPanel) {
    window.KorvexSolverPanel.attach(document.getElementById('solver'), hook, programName);
  }

  window.korvexProgramLoaded.then(start, function () {
    statusLine.textContent = programName + '.js could not be loaded (build it with scripts/web).';
  });
})();

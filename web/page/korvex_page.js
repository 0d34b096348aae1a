// korvex_page.js -- starts one of the programs on the canvas, shows its standard output,
// hands it the keys typed and the buttons pressed, and keeps a log of its moves.
//
// For automation and for pages that embed this one, window.korvex is a plain object that
// other code may add functions to:
//   stdout()        what the program has printed, byte for byte; once that passes
//                   consoleLimit characters only the latest consoleLimit of them
//                   (stdoutDropped counts the characters left out)
//   exitStatus      null while the program runs, its status once it has ended (Esc: 0)
//   press(key)      acts exactly as the key event.key names ("a", "!", "Escape")
//   moveLog()       the moves since the last reset, in the (u,d) and / notation
//   readMoves(text) the moves of a text in the notation, as {codes: [move codes]}, or
//                   {error: what is wrong, in korvex-solve's words}; nothing is played
//   checkMoves(text) the same, and every revolve played on the position as it stands
//   keyName(key)    the key typed for the program's key, as the player has remapped it
//   myKeys(map)     the remapped keys, the program's key -> the key typed; a map given
//                   takes their place (web/page/keys_panel.js checks and saves it)
//   undo(), redo()  take back the last move or play it again, at rest; true if done
//   shareAddress()  the full address of the page with this program, these moves and the view
//   position(), moving(), running(), solverPress(key)
//                   what the solver's panel reads and how it presses keys (below)
'use strict';

(function () {
  const PROGRAMS = window.korvexPrograms;
  const KEYS = window.korvexKeys;
  const SHOWN_LINES = 2000; // lines kept on screen
  const ESCAPE = 27;
  // The moves by code (moves/move_table.h, written into the page by the build).
  const MOVES = {};
  for (const move of window.korvexMoves) MOVES[move.code] = move;
  const MOVE_KEYS = window.korvexMoves.map(function (move) { return move.key; });
  // The numbers of PageState and of the move notes (web/page_numbers.h).
  const NUMBERS = window.korvexNumbers;
  const SCRIPT = NUMBERS.StateScript, AUTO = NUMBERS.StateAuto, DEMO = NUMBERS.StateDemo,
      MOVING = NUMBERS.StateMoving;
  const SHAPES = {};
  SHAPES[NUMBERS.ShapeNone] = 'no shape';
  SHAPES[NUMBERS.ShapeSquare] = 'Square';
  SHAPES[NUMBERS.ShapeStar] = 'Star';
  SHAPES[NUMBERS.ShapeEye] = 'Eye';
  function shapeOf(state, shift) { return SHAPES[(state >> shift) & NUMBERS.StateShapeMask]; }
  // Keys that change the position or what runs: they end a hint's search and a solve.
  // The camera, the speeds, the messages, help and the dump leave them be.
  const CHANGING_KEYS = MOVE_KEYS.concat(['i', 'a', 'd', 'v', 's', 'Escape']);

  const programName = window.korvexProgram;
  const program = PROGRAMS.filter(function (p) { return p.name === programName; })[0];
  const $ = function (id) { return document.getElementById(id); };
  const consoleView = $('console');
  const consoleNote = $('console-note');

  // Every listener the page itself adds goes through here; what the program's runtime
  // adds to window and document later is recorded so that a restart can take it away.
  const addListener = EventTarget.prototype.addEventListener;
  function listen(target, type, handler, options) {
    addListener.call(target, type, handler, options);
  }
  let runListeners = [];
  function recordListeners(target) {
    target.addEventListener = function (type, handler, options) {
      runListeners.push([target, type, handler, options]);
      addListener.call(target, type, handler, options);
    };
  }
  function dropRunListeners() {
    for (const [target, type, handler, options] of runListeners) {
      target.removeEventListener(type, handler, options);
    }
    runListeners = [];
  }

  // --- the tables: programs and keys ----------------------------------------------------
  for (const p of PROGRAMS) {
    const link = document.createElement('a');
    link.href = '?program=' + p.name;
    link.dataset.program = p.name;
    link.append(p.name + ' ');
    const note = document.createElement('small');
    note.textContent = p.summary;
    link.append(note);
    if (p.name === programName) link.setAttribute('aria-current', 'page');
    $('programs').append(link);
  }

  // The key buttons live in the panels beside the puzzle: they are made when the panels
  // first show, or when the keys panel needs them to name the player's keys, whichever
  // comes first, so that the program's start does not wait for them.
  function keyButton(entry) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.key = entry.key;
    button.textContent = entry.key === 'Escape' ? 'Esc' : entry.key;
    button.setAttribute('aria-label', (entry.key === 'Escape' ? 'Esc' : entry.key) + ': ' +
                        entry.label);
    return button;
  }
  let keyButtonsMade = false;
  function makeKeyButtons() {
    if (keyButtonsMade) return;
    keyButtonsMade = true;
    const groups = new Map();
    for (const entry of KEYS) {
      if (entry.group === 'Manual Operations') { // beside the moves, in the pad
        const button = keyButton(entry);
        const label = document.createElement('small');
        label.textContent = ' ' + entry.label;
        button.append(label);
        $('pad-more').append(button);
        continue;
      }
      if (!groups.has(entry.group)) {
        const group = document.createElement('div');
        group.className = 'group';
        const heading = document.createElement('h3');
        heading.textContent = entry.group;
        group.append(heading);
        groups.set(entry.group, group);
        $('key-groups').append(group);
      }
      const key = document.createElement('span');
      key.className = 'key';
      const label = document.createElement('span');
      label.textContent = entry.label;
      label.setAttribute('aria-hidden', 'true');
      key.append(keyButton(entry), label);
      groups.get(entry.group).append(key);
    }
    // On-screen keys: each goes the same way as its key. They keep the focus on the canvas.
    for (const button of document.querySelectorAll('button[data-key]')) {
      listen(button, 'mousedown', function (event) { event.preventDefault(); });
      listen(button, 'click', function () {
        press(button.dataset.key);
        if (hook.exitStatus === null) focusCanvas();
      });
    }
  }

  // --- standard output: a bounded tail kept, shown in batches once per animation frame --
  // On screen, each batch of complete lines is a block of its own, so that a new batch lays
  // out only itself and the oldest blocks can go; a line not yet ended waits in its own
  // element at the bottom.
  let chunks = [];      // the latest output, as the program wrote it
  let keptLength = 0;   // characters in chunks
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
    keptLength += text.length;
    unshown.push(text);
    if (keptLength > hook.consoleLimit) dropOldOutput();
  }

  // Once more than consoleLimit characters are kept, the oldest go in one step, down to
  // three quarters of the limit: one join now and then instead of work on every chunk,
  // and the kept text is one string that holds nothing older.
  function dropOldOutput() {
    const all = chunks.join('');
    const keep = Math.floor(hook.consoleLimit * 3 / 4);
    chunks = [all.slice(all.length - keep)];
    hook.stdoutDropped += all.length - keep;
    keptLength = keep;
    // Chunks not yet shown are only ever the latest ones: the kept tail holds them.
    if (unshown.join('').length > keep) unshown = chunks.slice();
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
    keptLength = 0;
    unshown = [];
    partial = '';
    shownLines = 0;
    linesTotal = 0;
    hook.stdoutDropped = 0;
    consoleView.textContent = '';
    partialView.textContent = '';
    consoleView.appendChild(partialView);
    consoleNote.textContent = '';
  }

  function download(text, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  }

  // The whole text while it is all kept; once the oldest output has gone, a file named
  // as a tail that says so in its first line.
  listen($('download'), 'click', function () {
    const text = chunks.join('');
    if (hook.stdoutDropped > 0) {
      download('[Korvex: only the last ' + text.length + ' characters of the output; the first ' +
               hook.stdoutDropped + ' were not kept]\n' + text, programName + '-stdout-tail.txt');
    } else {
      download(text, programName + '-stdout.txt');
    }
    focusCanvas();
  });

  // --- the program ------------------------------------------------------------------------
  let instance = null;   // the running program's module, null before it has started
  let canvas = $('canvas');

  const hook = window.korvex = {
    stdout: function () { return chunks.join(''); },
    stdoutDropped: 0,
    consoleLimit: 4 * 1024 * 1024,
    exitStatus: null,
    press: press,
    moveLog: function () { return logText; },
    readMoves: function (text) { return readMoves(text, false); },
    checkMoves: function (text) { return readMoves(text, true); },
    keyName: keyName,
    myKeys: function (map) { if (map) myKeys = map; return myKeys; },
    undo: undo,
    redo: redo,
    shareAddress: shareAddress,
    // Not part of the promise above: counts that the benchmark and the tests read.
    frameSteps: 0,
    stepMilliseconds: 0,
    firstFrameAt: null,
    panelsShownAt: null,
    state: function () { return lastState; },
  };

  function focusCanvas() { canvas.focus({ preventScroll: true }); }

  // The panels beside the puzzle (index.html: hidden) come in the animation frame after
  // the puzzle's first, so that the first frame waits for the canvas alone: their layout
  // and painting cost about as much as the program's start. When the program does not
  // start on its own, or cannot, they come at once.
  function showPanels() {
    if (!$('keys').hidden) return;
    makeKeyButtons();
    $('keys').hidden = false;
    hook.panelsShownAt = performance.now();
  }

  // The player's own keys, kept by the keys panel: an action, named by the program's key
  // that does it, is typed as another key; its own key then does nothing. Read here, so
  // that they work before the panel is ever opened.
  let myKeys = {};
  try {
    myKeys = JSON.parse(localStorage.getItem('korvex-keys')) || {};
  } catch (e) {} // no storage: the program's keys, and the panel says why
  function keyName(key) {
    const typed = myKeys[key] || key;
    return typed === 'Escape' ? 'Esc' : typed;
  }
  function programKey(typed) {
    for (const key in myKeys) if (myKeys[key] === typed) return key;
    return myKeys.hasOwnProperty(typed) ? null : typed;
  }

  // event.key of a key that the program can be given: one character of one byte, or Esc.
  function keyCode(key) {
    if (key === 'Escape') return ESCAPE;
    if (typeof key === 'string' && key.length === 1 && key.charCodeAt(0) < 256) {
      return key.charCodeAt(0);
    }
    return null;
  }

  // Calls into the program; Esc ends the runtime by throwing its exit status through.
  function call(name) {
    if (instance === null || hook.exitStatus !== null) return;
    const args = Array.prototype.slice.call(arguments, 1);
    try {
      return instance[name].apply(null, args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
  }

  function press(key) {
    const code = keyCode(key);
    if (code === null || instance === null || hook.exitStatus !== null) return;
    if (MOVE_KEYS.includes(key) && (call('_PageState') & MOVING)) {
      setNote('Key ' + keyName(key) + ' did nothing: a move was under way.');
    }
    if (CHANGING_KEYS.includes(key)) interruptSolver('key ' + keyName(key));
    call('_PressKey', code);
    if (key === 'i') startLog();
    if (key === 's' && linkQueue.length) {
      linkQueue = [];
      call('_PagePlayShared', 0); // the speed chosen before the link comes back
    }
    updateStatus();
  }

  // --- moves: the log, undo and redo --------------------------------------------------------
  let moves = [];       // codes of the moves since the last reset (MOVES)
  let undone = [];      // moves taken back, the latest last
  let linkQueue = [];   // moves of a shared link still to play; a move's note comes
                        // while its code still heads the queue
  let lastMoveNote = null; // the note of the latest move that started or was refused
  let linkDone = null;  // called at rest after the last of them
  let linkWhat = 'Playing the shared link.';

  function startLog() {
    moves = [];
    undone = [];
    showLog();
    if (practice.reset) practice.reset();
  }

  function moveStarted(note, code) {
    lastMoveNote = note;
    if (note === NUMBERS.MoveRefused) {
      setNote('The revolve did not start: a block lies across the cut.');
      if (linkQueue.length) linkFailed('the position refuses a revolve');
      return;
    }
    if (!MOVES[code]) return;
    moves.push(code);
    undone = [];
    setNote('');
    showLog();
    if (practice.moved) practice.moved(code, linkQueue.length ? 'link' : undefined);
  }

  // --- the notation: read and written by the program's own code (solver/notation_core.h) --
  // A text goes in as UTF-8 through the program's buffer; one too long for it is not
  // copied, and the program names its length.
  function passText(text) {
    const bytes = new TextEncoder().encode(text);
    if (bytes.length <= instance._PageTextRoom()) instance.HEAPU8.set(bytes, instance._PageText());
    return bytes.length;
  }

  // The moves of a text as codes, or the message that names what is wrong with it; with
  // `check`, played first on the position as it stands, which must allow every revolve.
  function readMoves(text, check) {
    if (instance === null || hook.exitStatus !== null) return { error: 'the program is not running' };
    const count = call(check ? '_PageCheckMoves' : '_PageReadMoves', passText(String(text)));
    if (count < 0) return { error: instance.UTF8ToString(instance._PageMessage()) };
    const at = instance._PageCodes();
    return { codes: Array.from(instance.HEAP8.subarray(at, at + count)) };
  }

  // The notation of a list of codes, written by the program in pieces.
  const LOG_PIECE = 4096;
  function notation(list) {
    if (instance === null || hook.exitStatus !== null) return '';
    let text = '';
    for (let from = 0; from === 0 || from < list.length; from += LOG_PIECE) {
      const piece = list.slice(from, from + LOG_PIECE);
      instance.HEAP8.set(piece, instance._PageCodes());
      const last = from + LOG_PIECE >= list.length ? 1 : 0;
      text += instance.UTF8ToString(call('_PageWriteNotation', piece.length, last));
    }
    return text;
  }

  let logText = ''; // the notation of the moves since the reset, kept for after the end
  function showLog() {
    logText = notation(moves);
    $('move-log').textContent = logText || '(no moves since the reset)';
    updateHistoryButtons();
  }

  function atRest() {
    return instance !== null && hook.exitStatus === null && linkQueue.length === 0 &&
        !(call('_PageState') & (MOVING | SCRIPT | AUTO | DEMO));
  }

  // Undo and redo wait for rest; the status line says why one did nothing.
  function refusedAtWork(what) {
    if (instance === null || hook.exitStatus !== null) return true;
    if (atRest()) return false;
    setNote(what + ' waits for rest: ' + (call('_PageState') & (SCRIPT | AUTO | DEMO) ?
        stops('the script, the auto mode and the demo') + '.' : 'a move is under way.'));
    return true;
  }

  // Undo and redo play their move as any other is played, and the log takes it in; then
  // each puts the log and the moves taken back as they should be, if the move started.
  function undo() {
    if (refusedAtWork('Undo') || moves.length === 0) return false;
    interruptSolver('Undo');
    const count = moves.length;
    const code = moves[count - 1];
    const taken = undone.concat([code]);
    call('_PageMove', MOVES[code].inverse);
    if (moves.length === count + 1) {
      moves.length = count - 1;
      undone = taken;
      showLog();
    }
    updateStatus();
    return true;
  }

  function redo() {
    if (refusedAtWork('Redo') || undone.length === 0) return false;
    interruptSolver('Redo');
    const count = moves.length;
    const rest = undone.slice(0, -1);
    call('_PageMove', undone[undone.length - 1]);
    if (moves.length === count + 1) undone = rest;
    updateStatus();
    return true;
  }

  function updateHistoryButtons() {
    const rest = atRest();
    $('undo').disabled = !(rest && moves.length > 0);
    $('redo').disabled = !(rest && undone.length > 0);
  }

  listen($('undo'), 'click', function () { undo(); focusCanvas(); });
  // Stop is key s: the script, the auto mode, the demo and the spins stop, and so does a
  // solve's playback (key s ends it, as every key that changes what runs).
  listen($('stop'), 'mousedown', function (event) { event.preventDefault(); });
  listen($('stop'), 'click', function () { press('s'); focusCanvas(); });
  listen($('redo'), 'click', function () { redo(); focusCanvas(); });
  listen($('copy-log'), 'click', function () {
    copyText(logText, 'The moves are copied.');
  });

  function copyText(text, done) {
    const note = $('share-note');
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function () { note.textContent = done; },
          function () { note.textContent = text; });
    } else {
      note.textContent = text;
    }
  }

  // --- sharing a position ---------------------------------------------------------------
  function shareAddress() {
    return location.origin + location.pathname + '?program=' + readable(programName) +
        '&moves=' + readable(logText) + '&view=' + viewText();
  }

  // A query may hold , ( ) and / as they are: the link stays readable in a message.
  function readable(text) {
    return encodeURIComponent(text).replace(/%2C/g, ',').replace(/%2F/g, '/');
  }

  // --- the view in a shared link: view=x,y,z,t ------------------------------------------
  // The camera's angles about x, y, z and the diagonal, in degrees, each written as the
  // shortest decimal that reads back as the same float, so the receiver sees the very view.
  const VIEW_ANGLES = 4;

  function shortestFloat(value) {
    for (let digits = 1; digits < 10; digits++) {
      const text = String(Number(value.toPrecision(digits)));
      if (Math.fround(Number(text)) === value) return text;
    }
    return String(value);
  }

  function viewText() {
    const angles = [];
    for (let i = 0; i < VIEW_ANGLES; i++) angles.push(shortestFloat(call('_PageViewAngle', i)));
    return angles.join(',');
  }

  // The link's view set, the camera's spins stopped; or the message that names it.
  function applySharedView(text) {
    const parts = text.split(',');
    const angles = parts.map(Number);
    if (parts.length !== VIEW_ANGLES ||
        !parts.every(function (p) { return /^-?\d+(\.\d+)?(e-\d+)?$/.test(p); }) ||
        !angles.every(function (a) { return Math.abs(a) < 360; })) {
      const shown = text.length > 40 ? text.slice(0, 40) + '…' : text;
      showPageError('The shared view "' + shown + '" was not used: it takes four angles in ' +
                    'degrees, above -360 and below 360, as in view=0,30,-45,0.');
      return;
    }
    call('_PageSetView', angles[0], angles[1], angles[2], angles[3]);
  }
  listen($('share'), 'click', function () {
    const address = shareAddress();
    $('share-note').textContent = address;
    copyText(address, 'The address of this position is copied: ' + address);
  });

  function showPageError(text) {
    $('page-error').textContent = text;
    $('page-error').hidden = false;
  }

  function linkFailed(why) {
    linkQueue = [];
    call('_PagePlayShared', 0);
    showPageError('The shared link could not be played: ' + why + '.');
  }

  const sharedMoves = new URLSearchParams(location.search).get('moves');
  const sharedView = new URLSearchParams(location.search).get('view');

  // At the first frame: the link checked against the starting position, then played.
  function playSharedLink() {
    if (sharedView !== null) applySharedView(sharedView);
    if (sharedMoves === null) return;
    const checked = readMoves(sharedMoves, true);
    if (checked.error) {
      showPageError('The shared link was not played: ' + checked.error + '.');
      return;
    }
    call('_PagePlayShared', 1);
    startLog();
    linkQueue = checked.codes;
    if (linkQueue.length === 0) call('_PagePlayShared', 0); // nothing to play: the speed back
  }

  function playLinkStep() {
    if ((linkQueue.length === 0 && !linkDone) || (call('_PageState') & MOVING)) return;
    if (linkQueue.length === 0) {
      const done = linkDone;
      linkDone = null;
      done();
      return;
    }
    call('_PageMove', linkQueue[0]);
    linkQueue.shift();
    if (linkQueue.length === 0) call('_PagePlayShared', 0);
  }

  // --- the status line ------------------------------------------------------------------
  // On a touch screen there is no key to press: the line names the button.
  const touchScreen =
      window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  function stops(what) {
    return touchScreen ? 'tap Stop to stop ' + what : 'key ' + keyName('s') + ' stops ' + what;
  }

  let lastState = -1;
  let noteText = '';

  function setText(id, text) {
    const element = $(id);
    if (element.textContent !== text) element.textContent = text;
  }

  function setNote(text) {
    noteText = text;
    setText('status-note', text);
  }

  function updateStatus() {
    if (instance === null || hook.exitStatus !== null) return;
    const state = call('_PageState');
    if (state === lastState) return;
    lastState = state;
    const running = [];
    if (state & SCRIPT) running.push('the built-in script');
    if (state & AUTO) running.push('the auto mode');
    if (state & DEMO) running.push('the demo');
    setText('status-run', linkQueue.length ? linkWhat :
            running.length ? 'Running: ' + running.join(' and ') + '; ' +
            stops(running.length > 1 ? 'them' : 'it') + '.' : programName + ' is at your keys.');
    setText('status-move', state & MOVING ? 'A move is under way.' : 'At rest.');
    setText('status-shapes', 'Upper layer: ' + shapeOf(state, NUMBERS.StateUpperShapeShift) +
            '; bottom layer: ' + shapeOf(state, NUMBERS.StateBottomShapeShift) + '.');
    updateHistoryButtons();
  }

  // --- orbit by drag ----------------------------------------------------------------------
  // A press that moves less than a few pixels is a tap, not a drag.
  const DRAG_START = 5;
  const DEGREES_PER_PIXEL = 0.5;
  let drag = null;

  function attachDrag(target) {
    listen(target, 'pointerdown', function (event) {
      if (drag !== null || event.button > 0) return;
      drag = { id: event.pointerId, x: event.clientX, y: event.clientY, moving: false };
      target.setPointerCapture(event.pointerId);
    });
    listen(target, 'pointermove', function (event) {
      if (drag === null || event.pointerId !== drag.id) return;
      const dx = event.clientX - drag.x, dy = event.clientY - drag.y;
      if (!drag.moving && Math.hypot(dx, dy) < DRAG_START) return;
      drag.moving = true;
      drag.x = event.clientX;
      drag.y = event.clientY;
      call('_PageOrbit', dx * DEGREES_PER_PIXEL, dy * DEGREES_PER_PIXEL);
      event.preventDefault();
    });
    const end = function (event) {
      if (drag !== null && event.pointerId === drag.id) drag = null;
    };
    listen(target, 'pointerup', end);
    listen(target, 'pointercancel', end);
  }

  // --- starting, ending, starting again ---------------------------------------------------
  function ended(status) {
    interruptSolver('the end of the program');
    hook.exitStatus = status;
    linkQueue = [];
    setText('status-run', programName + ' has ended with status ' + status + '.');
    setText('status-move', '');
    $('ended-text').textContent = 'The program has ended with status ' + status + '.';
    $('ended').hidden = false;
    updateHistoryButtons();
    $('restart').focus();
  }

  function start() {
    clearConsole();
    startLog();
    hook.exitStatus = null;
    hook.frameSteps = 0;
    hook.stepMilliseconds = 0;
    hook.firstFrameAt = null;
    lastState = -1;
    $('ended').hidden = true;
    $('waiting').hidden = true;
    setText('status-run', 'Starting ' + programName + '…');
    let stepStarted = 0;
    window[program.factory]({
      canvas: canvas,
      korvexStdout: receiveStdout,
      korvexMove: moveStarted,
      printErr: function (text) { console.warn(text); },
      // The program's code was compiled while the page loaded (index.html); a restart
      // reuses it.
      instantiateWasm: function (imports, receive) {
        window.korvexWasmModule.then(function (compiled) {
          return WebAssembly.instantiate(compiled, imports).then(function (made) {
            receive(made, compiled);
          });
        }).catch(function (error) {
          setText('status-run', programName + '.wasm could not be loaded: ' + error);
          showPanels();
        });
        return {};
      },
      onExit: ended,
      onAbort: function (what) {
        setText('status-run', programName + ' stopped: ' + what);
        showPanels();
      },
      preMainLoop: function () { stepStarted = performance.now(); },
      postMainLoop: function () {
        const now = performance.now();
        hook.stepMilliseconds += now - stepStarted;
        hook.frameSteps++;
        if (hook.firstFrameAt === null) {
          hook.firstFrameAt = now;
          window.requestAnimationFrame(showPanels);
          startOffline();
          loadSolverPanel();
          for (const key in myKeys) { loadKeysPanel(); break; } // to name them on the buttons
        }
        playLinkStep();
        updateStatus();
        if (practice.frame) practice.frame();
      },
    }).then(function (module) {
      instance = module;
      playSharedLink();
      updateStatus();
    });
    focusCanvas();
  }

  listen($('restart'), 'click', function () {
    interruptSolver('Start again');
    // A fresh canvas for a fresh GL context; the ended run's one and everything its
    // runtime hung on the window go with it.
    const old = canvas;
    const context = old.getContext('webgl') || old.getContext('experimental-webgl');
    const lose = context && context.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    dropRunListeners();
    canvas = old.cloneNode(false);
    old.replaceWith(canvas);
    attachDrag(canvas);
    instance = null;
    start();
  });
  listen($('start'), 'click', start);

  // Keys by the character typed, wherever the focus is but in a form field; Ctrl+Z and
  // Ctrl+Shift+Z are undo and redo, other combinations with Ctrl, Alt or Meta the browser's.
  listen(document, 'keydown', function (event) {
    const target = event.target;
    if (target && (target.isContentEditable || /^(INPUT|SELECT|TEXTAREA)$/.test(target.tagName))) {
      return;
    }
    if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'z') {
      event.preventDefault();
      if (event.shiftKey) redo(); else undo();
      return;
    }
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const key = programKey(event.key);
    if (keyCode(key) === null) return;
    if (target && (target.tagName === 'BUTTON' || target.tagName === 'SUMMARY') &&
        (event.key === ' ' || event.key === 'Enter')) {
      return; // the control's own activation
    }
    event.preventDefault();
    if (practice.key && practice.key(event)) return;
    press(key);
  });

  attachDrag(canvas);

  if (window.korvexUnknownProgram !== null) {
    showPageError('There is no program "' + window.korvexUnknownProgram + '"; ' + programName +
                  ' runs instead. The programs are ' +
                  PROGRAMS.map(function (p) { return p.name; }).join(' and ') + '.');
  }
  document.title = 'Korvex: ' + programName;

  // --- what the solver's panel reads (web/solver/solver_panel.js) ----------------------
  // position(): the drawn position, four characters a block; moving(): true while a move
  // runs (or no program runs), when the position cannot be read; running(): what moves the
  // puzzle by itself; solverPress(key): a key pressed for the panel, which does not end the
  // panel's own solve, answered 'started', 'refused' (a revolve across the cut) or
  // 'dropped'. The panel comes after the first frame, which does not need it.
  let solverPanel = null;

  // For the tests, as frameSteps: whether a hint or a solve is under way.
  hook.solverBusy = function () { return solverPanel !== null && solverPanel.busy(); };

  function interruptSolver(reason) {
    if (solverPanel !== null) solverPanel.interrupt(reason);
  }

  hook.position = function () {
    return instance === null ? null : instance.UTF8ToString(instance._KorvexPosition());
  };
  hook.moving = function () {
    return instance === null || hook.exitStatus !== null || (instance._PageState() & MOVING) !== 0;
  };
  hook.running = function () {
    if (instance === null || hook.exitStatus !== null) return [];
    const state = call('_PageState');
    const running = [];
    if (state & SCRIPT) running.push('the built-in script');
    if (state & AUTO) running.push('the auto mode');
    if (state & DEMO) running.push('the demo');
    if (linkQueue.length) {
      running.push(linkWhat === 'Playing the scramble.' ? 'the scramble' : 'the shared link');
    }
    return running;
  };
  hook.solverPress = function (key) {
    const code = keyCode(key);
    if (code === null || instance === null || hook.exitStatus !== null) return 'dropped';
    lastMoveNote = null;
    call('_PressKey', code);
    updateStatus();
    return lastMoveNote === null ? 'dropped' : lastMoveNote === NUMBERS.MoveRefused ? 'refused' :
        'started';
  };

  let solverPanelAsked = false;
  function loadSolverPanel() {
    if (solverPanelAsked) return; // once, not again at each start
    solverPanelAsked = true;
    const script = document.createElement('script');
    script.src = 'solver_panel.js';
    script.onload = function () {
      const container = $('solver-panel');
      solverPanel = window.KorvexSolverPanel.attach(container, hook, programName);
      container.hidden = false;
      loadScript('algorithm_box.js', function () {
        window.KorvexAlgorithmBox.attach(solverPanel, hook, programName);
      }, function () { showPageError('algorithm_box.js could not be loaded.'); });
    };
    script.onerror = function () {
      showPageError('solver_panel.js could not be loaded: Hint and Solve are not available.');
    };
    document.head.appendChild(script);
    // Swipes on the puzzle take their drags before the orbit below sees them.
    loadScript('swipe.js', function () {
      window.KorvexSwipe(hook, function () { return instance; });
    }, function () { showPageError('swipe.js could not be loaded: drags turn the view.'); });
  }

  // A switch of program leaves this position: a solve under way ends before the other
  // program's page is asked for.
  for (const link of $('programs').querySelectorAll('a')) {
    listen(link, 'click', function () {
      const other = link.dataset.program;
      if (other !== programName) interruptSolver('the switch to ' + other);
    });
  }

  // --- practice (web/practice/): loaded when its panel first opens ----------------------
  // It hears every move that starts, every new log and every frame step's end (the timer
  // stops in the step that brings the puzzle home), takes the space bar while open, and
  // plays its scrambles from the start as a shared link is played. practice() opens it.
  let practice = {};
  let practiceLoaded = null;
  function loadPractice() {
    if (!practiceLoaded) {
      practiceLoaded = new Promise(function (resolve, reject) {
        const script = document.createElement('script');
        script.src = 'practice.js';
        script.onload = resolve;
        script.onerror = reject;
        document.head.appendChild(script);
      }).then(function () {
        practice = window.KorvexPractice.attach($('practice'), hook, programName);
        return hook.practiceReady;
      }, function () {
        $('practice').append('The practice panel could not be loaded.');
      });
    }
    return practiceLoaded;
  }
  listen($('practice'), 'toggle', function () { if ($('practice').open) loadPractice(); });
  hook.practice = function () {
    $('practice').open = true;
    return loadPractice();
  };
  // The moves (codes of moves/move_table.h, which the solver and the practice panel write
  // as the digits 1..5) played from the start at the top speed; done() at rest after them.
  hook.playFromStart = function (keys, done) {
    interruptSolver('a scramble');
    call('_PagePlayShared', 1);
    startLog();
    linkQueue = keys.slice();
    linkDone = done;
    linkWhat = 'Playing the scramble.';
    if (!keys.length) call('_PagePlayShared', 0);
  };

  // --- your keys (web/page/keys_panel.js): loaded when its panel first opens, or at the
  // first frame when keys are remapped, to name them on the buttons. keysPanel() opens it.
  let keysPanel = null;
  function loadScript(src, loaded, failed) {
    const script = document.createElement('script');
    script.src = src;
    script.onload = loaded;
    script.onerror = failed;
    document.head.appendChild(script);
  }
  function loadKeysPanel() {
    return keysPanel || (keysPanel = new Promise(function (resolve) {
      loadScript('keys_panel.js', function () {
        makeKeyButtons(); // the panel names the player's keys on them
        resolve(window.KorvexKeysPanel.attach($('my-keys'), hook));
      }, function () {
        $('my-keys').append('keys_panel.js could not be loaded: the keys cannot be changed.');
        resolve(null);
      });
    }));
  }
  listen($('my-keys'), 'toggle', function () { if ($('my-keys').open) loadKeysPanel(); });
  hook.keysPanel = function () {
    $('my-keys').open = true;
    return loadKeysPanel();
  };

  // Offline after one visit: once the puzzle is on screen the page registers the worker,
  // which keeps the whole site for both programs (offline.js). The worker's address never
  // changes, so that a visit to the other program does not install it anew.
  function startOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('offline.js').catch(function () {});
  }

  recordListeners(window);
  recordListeners(document);
  window.korvexProgramLoaded.then(function () {
    // Reduced motion: nothing moves until the player asks for it.
    if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) {
      setText('status-run', programName + ' waits for you to start it.');
      showPanels();
      $('waiting').hidden = false;
      $('start').focus();
    } else {
      start();
    }
  }, function () {
    setText('status-run', programName + '.js could not be loaded (build it with scripts/web).');
    showPanels();
  });
})();

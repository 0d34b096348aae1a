// keys_panel.js -- the page's "Your keys" panel: every action of the program's key table
// typed as a key of the player's choice
//
// KorvexKeysPanel.attach(container, hook) fills the <details> container and adds to hook
// (window.korvex): keymap(), every action (named by the program's key that does it) ->
// the key typed for it; setKey(action, key), answered {ok: true} or {ok: false, error};
// restoreKeys(). The map itself lives in the page (hook.myKeys), which reads it from
// localStorage at its start, so that the keys work before this panel is ever loaded; here
// it is checked, changed and saved. The page keeps its own keys: space (the practice
// timer, a button's press), Esc (the program's end, and here a change called off), Tab
// (the focus) and the undo and redo chords (no chord can be chosen at all). The program,
// its help text and the native programs keep the program's keys.
'use strict';

window.KorvexKeysPanel = (function () {
  const STORE = 'korvex-keys';
  // Keys that cannot be chosen, and why.
  const PAGE_KEYS = {
    ' ': 'space is the page\'s own key (the practice timer, a button\'s press)',
    'Escape': 'Esc is the page\'s own key (it ends the program)',
    'Tab': 'Tab moves the focus',
    'Shift': 'Shift is held with other keys', 'Control': 'Ctrl is held with other keys',
    'Alt': 'Alt is held with other keys', 'AltGraph': 'AltGr is held with other keys',
    'Meta': 'Meta is held with other keys', 'CapsLock': 'Caps Lock changes other keys',
    'Dead': 'a dead key makes no key of its own', 'Unidentified': 'the browser cannot name it',
    'Process': 'the input method takes it',
  };

  function shown(key) { return key === ' ' ? 'space' : key === 'Escape' ? 'Esc' : key; }

  function attach(container, hook) {
    // The actions, in the page's order of its buttons: the move pad, then the other keys.
    const actions = [];
    const labels = {};
    for (const button of document.querySelectorAll('button[data-key]')) {
      const key = button.dataset.key;
      if (key === 'Escape' || labels[key] !== undefined) continue;
      const aria = button.getAttribute('aria-label') || key;
      labels[key] = aria.slice(aria.indexOf(': ') + 2);
      actions.push(key);
    }

    function typed(action) { return hook.myKeys()[action] || action; }

    // Why `key` cannot do `action`, or null.
    function refusal(action, key) {
      if (!labels.hasOwnProperty(action)) {
        return '"' + action + '" is not an action of the program (they are named by the ' +
            'program\'s keys: ' + actions.map(shown).join(' ') + ')';
      }
      if (typeof key !== 'string' || !key) return 'no key was given';
      if (PAGE_KEYS.hasOwnProperty(key)) return PAGE_KEYS[key];
      for (const other of actions) {
        if (other !== action && typed(other) === key) {
          return 'key ' + shown(key) + ' already does ' + labels[other] +
              (other === key ? '' : ' (the program\'s key ' + shown(other) + ')') +
              '; give that action another key first';
        }
      }
      return null;
    }

    // --- the panel ------------------------------------------------------------------------
    const intro = document.createElement('p');
    intro.className = 'hint';
    intro.textContent = 'Choose the key you type for each action: press Change, then the ' +
        'new key (Esc calls it off). Space, Esc, Tab and Ctrl+Z stay the page\'s own. The ' +
        'help text and the program keep the program\'s keys.';
    const status = document.createElement('p');
    status.id = 'keys-status';
    status.setAttribute('role', 'status');
    status.setAttribute('aria-live', 'polite');
    const store = document.createElement('p');
    store.id = 'keys-store';
    store.className = 'store';
    const list = document.createElement('table');
    list.id = 'keys-list';
    const caption = document.createElement('caption');
    caption.textContent = 'Actions and their keys';
    const head = document.createElement('tr');
    for (const name of ['Action', 'Key', 'Change']) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = name;
      head.append(cell);
    }
    list.append(caption, head);
    const restore = document.createElement('button');
    restore.type = 'button';
    restore.id = 'keys-restore';
    restore.textContent = 'Restore the program\'s keys';
    container.append(intro, list, restore, status, store);

    const rows = {};
    for (const action of actions) {
      const row = document.createElement('tr');
      const what = document.createElement('td');
      what.textContent = labels[action];
      const key = document.createElement('td');
      key.className = 'keys';
      const change = document.createElement('button');
      change.type = 'button';
      change.id = 'keys-change-' + actions.indexOf(action);
      change.dataset.action = action;
      const cell = document.createElement('td');
      cell.append(change);
      row.append(what, key, cell);
      list.append(row);
      rows[action] = { key: key, change: change };
      change.addEventListener('click', function () { listenFor(action); });
      // The key pressed while it listens is the new key, never an input of the page.
      change.addEventListener('keydown', function (event) {
        if (listening !== action || event.key === 'Tab') return;
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        event.preventDefault();
        event.stopPropagation();
        if (event.key === 'Escape') {
          stopListening();
          status.textContent = 'The key of ' + labels[action] + ' was left as it is.';
          return;
        }
        say(setKey(action, event.key));
      });
      change.addEventListener('blur', function () { if (listening === action) stopListening(); });
    }

    let listening = null; // the action whose new key is awaited

    function listenFor(action) {
      stopListening();
      listening = action;
      rows[action].change.textContent = 'Press a key…';
      status.textContent = 'Press the new key for ' + labels[action] + ', or Esc to keep ' +
          shown(typed(action)) + '.';
    }

    function stopListening() {
      const was = listening;
      listening = null;
      if (was !== null) showRow(was);
    }

    function showRow(action) {
      const row = rows[action];
      const key = shown(typed(action));
      row.key.textContent = key + (typed(action) === action ? '' : ' (program: ' +
          shown(action) + ')');
      row.change.textContent = 'Change';
      row.change.setAttribute('aria-label', 'Change the key of ' + labels[action] +
                              ', now ' + key);
    }

    // The page's buttons name the key the player types.
    function showButtons() {
      for (const button of document.querySelectorAll('button[data-key]')) {
        const action = button.dataset.key;
        if (!labels.hasOwnProperty(action)) continue;
        const key = shown(typed(action));
        if (button.firstChild && button.firstChild.nodeType === Node.TEXT_NODE) {
          button.firstChild.nodeValue = key;
        }
        button.setAttribute('aria-label', key + ': ' + labels[action]);
      }
      const stop = document.getElementById('stop'); // key s
      if (stop) stop.setAttribute('aria-keyshortcuts', typed('s'));
    }

    function showAll() {
      for (const action of actions) showRow(action);
      showButtons();
    }

    function say(result) {
      if (result.ok) stopListening();
      status.textContent = result.ok ? result.said : 'Refused: ' + result.error + '.';
    }

    // --- the map, kept ----------------------------------------------------------------------
    let saved = true;
    function save(map) {
      try {
        if (Object.keys(map).length) localStorage.setItem(STORE, JSON.stringify(map));
        else localStorage.removeItem(STORE);
        saved = true;
        store.textContent = '';
      } catch (e) {
        saved = false;
        store.textContent = 'The browser keeps no storage for this page (' +
            (e && e.name || e) + '): your keys are kept in this tab only, until it is closed.';
      }
    }

    function use(map) {
      hook.myKeys(map);
      save(map);
      showAll();
    }

    function setKey(action, key) {
      const why = refusal(action, key);
      if (why) return { ok: false, error: why };
      const map = Object.assign({}, hook.myKeys());
      const before = typed(action);
      if (key === action) delete map[action];
      else map[action] = key;
      use(map);
      return { ok: true, said: 'Key ' + shown(key) + ' now does ' + labels[action] +
          (before === key ? '.' : ' (it was ' + shown(before) + ').') };
    }

    function restoreKeys() {
      stopListening();
      use({});
      status.textContent = 'Every action has the program\'s key again.';
    }
    restore.addEventListener('click', restoreKeys);

    // What the page read at its start is checked: an entry that is not an action, names a
    // key that cannot be chosen or one that another action already has, is dropped.
    {
      const read = hook.myKeys();
      const kept = {};
      const dropped = [];
      hook.myKeys(kept);
      if (read && typeof read === 'object' && !Array.isArray(read)) {
        for (const action of Object.keys(read)) {
          if (read[action] === action) continue;
          if (refusal(action, read[action]) === null) kept[action] = read[action];
          else dropped.push(shown(action));
        }
      } else {
        dropped.push('all');
      }
      try {
        localStorage.getItem(STORE);
      } catch (e) {
        save(kept);
      }
      if (dropped.length) {
        save(kept);
        status.textContent = 'The kept keys of ' + dropped.join(', ') +
            ' could not be used and were dropped.';
      }
      showAll();
    }

    hook.keymap = function () {
      const map = {};
      for (const action of actions) map[action] = typed(action);
      return map;
    };
    hook.setKey = function (action, key) {
      const result = setKey(action, key);
      status.textContent = result.ok ? result.said : 'Refused: ' + result.error + '.';
      return result.ok ? { ok: true } : { ok: false, error: result.error };
    };
    hook.restoreKeys = restoreKeys;
    hook.keysSaved = function () { return saved; };
    return {};
  }

  return { attach: attach };
})();

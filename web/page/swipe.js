// swipe.js -- turning the puzzle by a swipe on it, with the mouse or one finger; loaded
// after the first frame (korvex_page.js). It takes the drags that start on the puzzle; the
// others go on to the page's orbit.
//
// What lies under the pointer comes from the matrices the program drew its last frame
// with (PageViewMatrices), so the upper layer, the bottom layer and the right half are
// those on screen in whatever view the camera has. The whole swipe is read in the view
// at its start: a camera that spins meanwhile does not turn a layer under a still
// pointer. At rest the pointer's ray meets the blocks where the position puts them
// (window.korvex.position()); while a move runs, whose blocks are between places, it
// meets each layer's enclosing cylinder instead. The right half is the side of the cut
// with x > 0, the half a revolve turns.
//
// A swipe more across than up or down turns the layer it started on by the angle it sweeps
// about the axis, seen on the surface it started on (the cap or the side), in whole
// twelfths (the nearest, with a little slack against wavering): the grabbed point follows
// the pointer, so dragging the front to the right moves the front to the right. A swipe
// more up or down than across, over the right half, revolves. The steps are the program's
// own keys, pressed as the pad presses them: a step due while the swipe's own last move
// runs waits for its end, one due while a move that something else started runs is
// refused as the pad's key is, and a swipe taken back before its steps were played owes
// none.
'use strict';

(function () {
  const STEP = Math.PI / 6;          // a twelfth of a turn
  const DRAG_START = 5;              // pixels: a press that moves less is a tap, as for the orbit
  const DECIDE = 12;                 // pixels before a swipe is read as across or up-down
  // Twelfths past a step before the next is asked for, either way: a little more than
  // half, so that a swipe that wavers about the half does not turn to and fro.
  const SNAP = 0.6;
  const REVOLVE_LENGTH = 40;         // pixels of an up-down swipe that revolve
  const RADIUS = Math.SQRT2;         // the kites' outer corners
  const INNER = 0.3, OUTER = 1.1;    // each layer's faces on the axis, either side of the gap
  const SIDE = 1;                    // where the layer's sides stand from the axis, about
  // The keys of a twelfth-turn about +z (anticlockwise seen from above) and the other way.
  const KEYS = { upper: ['1', '2'], bottom: ['4', '5'] };
  const REVOLVE = '3';

  // The column-major product a * b of two 4 x 4 matrices.
  function multiply(a, b) {
    const out = new Array(16);
    for (let column = 0; column < 4; column++) {
      for (let row = 0; row < 4; row++) {
        let sum = 0;
        for (let k = 0; k < 4; k++) sum += a[k * 4 + row] * b[column * 4 + k];
        out[column * 4 + row] = sum;
      }
    }
    return out;
  }

  // The inverse of a 4 x 4 matrix by Gauss-Jordan elimination with partial pivoting; null
  // when it has none.
  function invert(m) {
    const a = [];
    for (let row = 0; row < 4; row++) {
      a.push([m[row], m[4 + row], m[8 + row], m[12 + row], row === 0 ? 1 : 0, row === 1 ? 1 : 0,
              row === 2 ? 1 : 0, row === 3 ? 1 : 0]);
    }
    for (let column = 0; column < 4; column++) {
      let pivot = column;
      for (let row = column + 1; row < 4; row++) {
        if (Math.abs(a[row][column]) > Math.abs(a[pivot][column])) pivot = row;
      }
      if (Math.abs(a[pivot][column]) < 1e-12) return null;
      [a[column], a[pivot]] = [a[pivot], a[column]];
      const scale = a[column][column];
      for (let k = 0; k < 8; k++) a[column][k] /= scale;
      for (let row = 0; row < 4; row++) {
        if (row === column) continue;
        const factor = a[row][column];
        for (let k = 0; k < 8; k++) a[row][k] -= factor * a[column][k];
      }
    }
    const out = new Array(16);
    for (let row = 0; row < 4; row++) {
      for (let column = 0; column < 4; column++) out[column * 4 + row] = a[row][4 + column];
    }
    return out;
  }

  function transform(m, x, y, z) {
    const w = m[3] * x + m[7] * y + m[11] * z + m[15];
    return [(m[0] * x + m[4] * y + m[8] * z + m[12]) / w,
            (m[1] * x + m[5] * y + m[9] * z + m[13]) / w,
            (m[2] * x + m[6] * y + m[10] * z + m[14]) / w, w];
  }

  // The interval of t over which o + t d lies within the range lo..hi along one axis;
  // null when it never does.
  function slabSpan(o, d, lo, hi) {
    if (Math.abs(d) < 1e-12) return o >= lo && o <= hi ? [-Infinity, Infinity] : null;
    const a = (lo - o) / d, b = (hi - o) / d;
    return a < b ? [a, b] : [b, a];
  }

  // The same for the cylinder of a radius about the z axis.
  function cylinderSpan(ray, radius) {
    const [o, d] = ray;
    const a = d[0] * d[0] + d[1] * d[1];
    const b = 2 * (o[0] * d[0] + o[1] * d[1]);
    const c = o[0] * o[0] + o[1] * o[1] - radius * radius;
    if (a < 1e-12) return c <= 0 ? [-Infinity, Infinity] : null;
    const disc = b * b - 4 * a * c;
    if (disc < 0) return null;
    const root = Math.sqrt(disc);
    return [(-b - root) / (2 * a), (-b + root) / (2 * a)];
  }

  function pointOn(ray, t) {
    const [o, d] = ray;
    return [o[0] + t * d[0], o[1] + t * d[1], o[2] + t * d[2]];
  }

  // Where the ray first meets a cylinder of a radius about the axis between two heights:
  // {t, point, cap} (cap: it enters through the flat face rather than the side), or null.
  function hitSolid(ray, radius, lo, hi) {
    const along = slabSpan(ray[0][2], ray[1][2], lo, hi);
    const around = cylinderSpan(ray, radius);
    if (!along || !around) return null;
    const enter = Math.max(along[0], around[0]), leave = Math.min(along[1], around[1]);
    if (enter > leave || leave < 0) return null;
    const t = Math.max(enter, 0);
    return { t: t, point: pointOn(ray, t), cap: along[0] >= around[0] };
  }

  // Where the ray first meets one layer, or null. Whether it grabbed the cap or the side
  // is read on the round of the sides (where the blocks' side faces are) when the ray
  // reaches it: the enclosing cylinder stands out further, and a ray that enters it
  // through the cap may still meet the blocks on their side.
  function hitLayer(ray, lo, hi) {
    const hit = hitSolid(ray, RADIUS, lo, hi);
    const round = hit && hitSolid(ray, SIDE, lo, hi);
    if (round) hit.cap = round.cap;
    return hit;
  }

  // The blocks of a position text (window.korvex.position(): per block its layer, starting
  // slot and width), each as the corners of its outline about the axis and its heights.
  // Slot s spans the angles 60 - 30 s to 90 - 30 s degrees from +x towards +y, in either
  // layer; a wedge's outer edge and a kite's two stand one unit from the axis, and kites
  // stand 0.1 further out along the axis than wedges.
  const EDGE = 0.258819043636322; // sin 15 degrees, where a wedge's edge meets a kite's
  function blockOutlines(text) {
    const blocks = [];
    for (let at = 0; at + 4 <= text.length; at += 4) {
      const layer = text.charCodeAt(at) - 48, start = text.charCodeAt(at + 1) - 97;
      const kite = text[at + 2] === '2';
      // Turned from the frame the block was built in: a wedge centred on +x (its slot's
      // middle is at 75 - 30 s), a kite from +x to +y (its two slots' middle at 60 - 30 s).
      const turn = (kite ? 15 - 30 * start : 75 - 30 * start) * Math.PI / 180;
      const corners = kite ? [[0, 0], [1, EDGE], [1, 1], [EDGE, 1]] :
          [[0, 0], [1, -EDGE], [1, EDGE]];
      const c = Math.cos(turn), s = Math.sin(turn);
      const near = kite ? INNER + 0.1 : INNER, far = kite ? OUTER : OUTER - 0.1;
      blocks.push({
        upper: layer === 0,
        corners: corners.map(function (p) { return [c * p[0] - s * p[1], s * p[0] + c * p[1]]; }),
        lo: layer === 0 ? near : -far,
        hi: layer === 0 ? far : -near,
      });
    }
    return blocks;
  }

  // Where the ray enters a block, clipped against its faces: {t, point, cap} (cap: through
  // its flat face across the axis), or null.
  function hitBlock(ray, block) {
    const [o, d] = ray;
    const along = slabSpan(o[2], d[2], block.lo, block.hi);
    if (!along) return null;
    let enter = along[0], leave = along[1], cap = true;
    const n = block.corners.length;
    for (let i = 0; i < n; i++) {
      const a = block.corners[i], b = block.corners[(i + 1) % n];
      // Inside is to the left of a -> b (the corners run anticlockwise).
      const nx = b[1] - a[1], ny = a[0] - b[0];
      const start = nx * (o[0] - a[0]) + ny * (o[1] - a[1]), rate = nx * d[0] + ny * d[1];
      if (Math.abs(rate) < 1e-12) {
        if (start > 0) return null;
        continue;
      }
      const t = -start / rate;
      if (rate < 0) {
        if (t > enter) {
          enter = t;
          cap = false;
        }
      } else if (t < leave) {
        leave = t;
      }
    }
    if (enter > leave || leave < 0) return null;
    const t = Math.max(enter, 0);
    return { t: t, point: pointOn(ray, t), cap: cap };
  }

  function normalise(angle) {
    while (angle > Math.PI) angle -= 2 * Math.PI;
    while (angle <= -Math.PI) angle += 2 * Math.PI;
    return angle;
  }

  window.KorvexSwipe = function (hook, program) {
    // The matrix from the puzzle's coordinates to clip space, as last drawn; null while no
    // program runs.
    function projection() {
      const module = program();
      if (!module || hook.exitStatus !== null) return null;
      const at = module._PageViewMatrices() >> 2;
      const matrices = Array.from(module.HEAPF32.subarray(at, at + 32));
      return multiply(matrices.slice(16), matrices.slice(0, 16));
    }

    // The pointer's ray into the puzzle's coordinates: [origin, direction].
    function rayAt(inverse, canvas, x, y) {
      const box = canvas.getBoundingClientRect();
      const nx = 2 * (x - box.left) / box.width - 1, ny = 1 - 2 * (y - box.top) / box.height;
      const near = transform(inverse, nx, ny, -1), far = transform(inverse, nx, ny, 1);
      return [near, [far[0] - near[0], far[1] - near[1], far[2] - near[2]]];
    }

    // The angle about the axis of where the ray meets the surface the swipe started on:
    // the plane of the cap it grabbed, or the round of the layer's sides; past the round's
    // outline, the ray's nearest approach to the axis. null when the ray runs along the
    // plane or away from it.
    function angleOn(ray, grip) {
      const [o, d] = ray;
      if (grip.cap) {
        if (Math.abs(d[2]) < 1e-9) return null;
        const t = (grip.point[2] - o[2]) / d[2];
        if (t < 0) return null;
        const q = pointOn(ray, t);
        return Math.atan2(q[1], q[0]);
      }
      const span = cylinderSpan(ray, SIDE);
      let t;
      if (span && span[0] >= 0) {
        t = span[0];
      } else {
        const a = d[0] * d[0] + d[1] * d[1];
        if (a < 1e-12) return null;
        t = -(o[0] * d[0] + o[1] * d[1]) / a;
      }
      const q = pointOn(ray, t);
      return Math.atan2(q[1], q[0]);
    }

    // The swipe in progress, if any: the steps it owes play one by one as moves end.
    let playing = null;
    let looping = false;

    function playOwed() {
      const swipe = playing;
      if (swipe === null || swipe.owed === 0 || hook.exitStatus !== null) {
        looping = false;
        if (swipe !== null && (swipe.ended || hook.exitStatus !== null)) playing = null;
        return;
      }
      // The swipe's own move still runs: the next step waits for it. A move that something
      // else started refuses the step, as it refuses the pad's key, and the page says so.
      const rest = !hook.moving();
      if (rest || !swipe.own) {
        const ahead = swipe.owed > 0;
        hook.press(swipe.keys[ahead ? 0 : 1]);
        swipe.owed += ahead ? -1 : 1;
        swipe.own = rest;
      }
      window.requestAnimationFrame(playOwed);
    }

    function owe(swipe, count) {
      swipe.owed += count;
      playing = swipe;
      if (!looping) {
        looping = true;
        window.requestAnimationFrame(playOwed);
      }
    }

    // A drag that starts at (event.clientX, event.clientY) on the canvas: a swipe when the
    // point lies on the puzzle, else null (the page then turns the view).
    function start(event, canvas) {
      const m = projection();
      const inverse = m && invert(m);
      if (!inverse) return null;
      const ray = rayAt(inverse, canvas, event.clientX, event.clientY);
      let grip = null, gripUpper = false;
      const text = hook.moving() ? null : hook.position();
      if (text) {
        // At rest: the blocks where they are drawn.
        for (const block of blockOutlines(text)) {
          const hit = hitBlock(ray, block);
          if (hit && (!grip || hit.t < grip.t)) {
            grip = hit;
            gripUpper = block.upper;
          }
        }
      } else {
        // During a move: the layers' enclosing cylinders.
        const upper = hitLayer(ray, INNER, OUTER), bottom = hitLayer(ray, -OUTER, -INNER);
        grip = upper && (!bottom || upper.t <= bottom.t) ? upper : bottom;
        gripUpper = grip === upper;
      }
      if (!grip) return null;
      if (playing !== null) playing.owed = 0; // a new swipe replaces what the last still owed
      const swipe = {
        keys: KEYS[gripUpper ? 'upper' : 'bottom'],
        owed: 0,
        ended: false,
        own: false, // its last step was pressed at rest, so the move under way is its own
      };
      const x0 = event.clientX, y0 = event.clientY;
      let kind = null;        // 'turn', 'upDown', 'revolved' or 'none' once decided
      let swept = 0;          // radians about +z since the start
      let steps = 0;          // steps asked for so far, + anticlockwise seen from above
      let last = angleOn(ray, grip);
      return {
        move: function (moved) {
          if (kind === 'none' || kind === 'revolved') return;
          const here = angleOn(rayAt(inverse, canvas, moved.clientX, moved.clientY), grip);
          if (here !== null && last !== null) swept += normalise(here - last);
          if (here !== null) last = here;
          const dx = moved.clientX - x0, dy = moved.clientY - y0;
          if (kind === null) {
            if (Math.hypot(dx, dy) < DECIDE) return;
            kind = Math.abs(dx) >= Math.abs(dy) ? 'turn' : grip.point[0] > 0 ? 'upDown' : 'none';
          }
          if (kind === 'upDown' && Math.abs(dy) >= REVOLVE_LENGTH) {
            kind = 'revolved';
            swipe.keys = [REVOLVE, REVOLVE];
            owe(swipe, 1);
          }
          if (kind !== 'turn') return;
          let wanted = steps;
          while (swept / STEP > wanted + SNAP) wanted++;
          while (swept / STEP < wanted - SNAP) wanted--;
          if (wanted !== steps) {
            owe(swipe, wanted - steps);
            steps = wanted;
          }
        },
        // The end of the drag. A cancelled swipe (a second finger came down: the drag
        // turns the view) and one that ends while the puzzle moves by itself (script,
        // auto mode, demo) drop the steps they still owe.
        end: function (cancelled) {
          swipe.ended = true;
          if (cancelled || hook.running().length) swipe.owed = 0;
        },
      };
    }

    // For the tests: where a point of the puzzle is drawn, in the page's coordinates.
    hook.screenPoint = function (x, y, z) {
      const m = projection();
      if (!m) return null;
      const canvas = document.getElementById('canvas');
      const box = canvas.getBoundingClientRect();
      const p = transform(m, x, y, z);
      return { x: box.left + (p[0] + 1) / 2 * box.width, y: box.top + (1 - p[1]) / 2 * box.height };
    };

    // The drags: taken on the way down to the canvas, before the page's orbit hears of
    // them, from the stage that holds the canvas (a restart puts a new canvas there).
    // A drag that starts off the puzzle, or a second finger, goes on to the orbit.
    const stage = document.getElementById('stage');
    let active = null; // {id, x, y, moving, swipe}
    function own(event) { return active !== null && event.pointerId === active.id; }
    stage.addEventListener('pointerdown', function (event) {
      if (event.target.id !== 'canvas') return;
      if (active !== null) {
        active.swipe.end(true);
        active = null;
        return;
      }
      if (event.button > 0) return;
      const swipe = start(event, event.target);
      if (swipe === null) return;
      event.stopPropagation();
      active = { id: event.pointerId, x: event.clientX, y: event.clientY, moving: false,
                 swipe: swipe };
      event.target.setPointerCapture(event.pointerId);
    }, true);
    stage.addEventListener('pointermove', function (event) {
      if (!own(event)) return;
      event.stopPropagation();
      if (!active.moving &&
          Math.hypot(event.clientX - active.x, event.clientY - active.y) < DRAG_START) {
        return;
      }
      active.moving = true;
      event.preventDefault();
      active.swipe.move(event);
    }, true);
    function end(event) {
      if (!own(event)) return;
      event.stopPropagation();
      active.swipe.end(false);
      active = null;
    }
    stage.addEventListener('pointerup', end, true);
    stage.addEventListener('pointercancel', end, true);
  };
})();

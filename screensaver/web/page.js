// The page's side of the program (linked after zelvato.js's own code): the
// canvas, full screen, visibility, input events and the timer that wakes the
// scene. The scene itself, its layout and its input rules are the program's
// (web_main.cpp); this script only carries events to it and rectangles from it.
//
// States (on <html data-run>): "window", the scene shown in the page; a click
// makes it "saver", full screen, where the screen saver's input rules end the
// run; then "still", the last frame kept, until a click starts a new run.
(function () {
  'use strict';
  const canvas = document.getElementById('scene');
  const lines = document.getElementById('lines');
  const context = canvas.getContext('2d', { alpha: false });
  const query = new URLSearchParams(window.location.search);
  // ?seed=N repeats a run exactly (as zelvato --seed N does).
  const seed = query.has('seed') ? Number(query.get('seed')) : -1;

  let page = 0;
  let run = 0;
  let timer = 0;
  let image = null;
  let imageAt = 0;
  let state = 'window';
  let swallowClick = false;

  function setState(next) {
    state = next;
    document.documentElement.dataset.run = next;
  }

  // One line on the page per failure, the program's own text.
  Module.showLine = function (text) {
    const line = document.createElement('div');
    line.textContent = text;
    lines.appendChild(line);
  };

  // The program's pixels seen in place (no copy) as an ImageData; only the
  // dirty rectangle is put. A grown memory or a new size makes a new view.
  Module.putRect = function (pointer, width, height, x, y, w, h) {
    if (!image || image.data.buffer !== HEAPU8.buffer || imageAt !== pointer || image.width !== width ||
        image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4), width, height);
      imageAt = pointer;
    }
    context.putImageData(image, 0, 0, x, y, w, h);
  };

  function stopTimer() {
    if (timer) clearTimeout(timer);
    timer = 0;
  }

  function schedule(ms) {
    stopTimer();
    timer = setTimeout(tick, ms);
  }

  function tick() {
    timer = 0;
    if (!run || document.hidden || state === 'still') return;
    const next = _zelvato_run_update(run);
    if (next >= 0) schedule(next);
  }

  // The backing store is the CSS size times devicePixelRatio, and the scene
  // is laid out for 96 dpi times that ratio.
  function layout() {
    stopTimer();
    if (run) _zelvato_run_delete(run);
    run = 0;
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = window.innerWidth;
    const cssHeight = window.innerHeight;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.width = Math.max(1, Math.round(cssWidth * ratio));
    canvas.height = Math.max(1, Math.round(cssHeight * ratio));
    image = null;
    run = _zelvato_run_new(page, canvas.width, canvas.height, Math.round(96 * ratio), seed);
    if (state === 'saver') _zelvato_run_watch_input(run);
    schedule(0);
  }

  function endRun() {
    stopTimer();
    setState('still');
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  }

  // Canvas pixels under a mouse event.
  function at(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
            Math.floor((event.clientY - box.top) * canvas.height / box.height)];
  }

  function watched(deliver) {
    if (state !== 'saver' || !run) return false;
    deliver();
    if (_zelvato_run_ended(run)) {
      endRun();
      return true;
    }
    return false;
  }

  window.addEventListener('keydown', function (event) {
    if (watched(function () { _zelvato_run_key(run); })) event.preventDefault();
  });
  canvas.addEventListener('mousedown', function (event) {
    const p = at(event);
    swallowClick = watched(function () { _zelvato_run_press(run, p[0], p[1]); });
  });
  canvas.addEventListener('mousemove', function (event) {
    const p = at(event);
    watched(function () { _zelvato_run_move(run, p[0], p[1]); });
  });
  canvas.addEventListener('click', function () {
    if (swallowClick) {  // the press that ended the run
      swallowClick = false;
      return;
    }
    if (state === 'saver' || !page) return;
    setState('saver');
    // Laid out at once for the window, again when full screen resizes it;
    // where full screen is refused (a frame without permission) the run
    // goes on in the window under the same rules.
    layout();
    const root = document.documentElement;
    if (root.requestFullscreen) root.requestFullscreen().catch(function () {});
  });
  document.addEventListener('fullscreenchange', function () {
    // Leaving full screen by the browser's own key (Escape) ends the run too.
    if (!document.fullscreenElement && state === 'saver') endRun();
  });
  window.addEventListener('resize', function () {
    if (!page) return;
    if (state === 'still') {  // the last frame stays as it was, scaled to the window
      canvas.style.width = window.innerWidth + 'px';
      canvas.style.height = window.innerHeight + 'px';
      return;
    }
    layout();
  });
  // A hidden page draws nothing and puts nothing; shown again, the late
  // timers fire once and the changed rectangles are put.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) stopTimer();
    else if (run && state !== 'still') schedule(0);
  });

  Module.onRuntimeInitialized = function () {
    page = _zelvato_page_new();
    if (!page) return;
    setState('window');
    layout();
  };
})();

// The page's side of the program (linked after zelvato.js's own code): the
// canvas, full screen, visibility, input events and the timer that wakes the
// scene. The scene itself, its layout and its input rules are the program's
// (web_main.cpp); this script only carries events to it and rectangles from it.
//
// States (on <html data-run>): "window", the scene shown in the page under a
// hint; a click, Enter or Space makes it "saver", full screen, where the
// screen saver's input rules end the run; then "still", the last frame kept,
// until the next start. "reduced" (the visitor asked for less motion): the
// scene's first frame only, until the visitor starts it anyway. "failed":
// the program could not start (the line says why).
(function () {
  'use strict';
  const canvas = document.getElementById('scene');
  const lines = document.getElementById('lines');
  const context = canvas.getContext('2d', { alpha: false });
  const query = new URLSearchParams(window.location.search);
  // ?seed=N repeats a run exactly (as zelvato --seed N does).
  const seed = query.has('seed') ? Number(query.get('seed')) : -1;
  const lessMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

  let page = 0;
  let run = 0;
  let timer = 0;
  let image = null;
  let imageAt = 0;
  let state = 'window';
  let swallowClick = false;
  // The presses of the double-click that started a run belong to its start.
  let startingClicks = false;
  // The canvas's device pixels (from the resize observer) and the density
  // the running scene was laid out for.
  let device = null;
  let laidOut = '';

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

  // A still page (the run ended, or less motion asked for) draws its frame
  // once and sets no timer.
  function tick() {
    timer = 0;
    if (!run || document.hidden || state === 'still') return;
    const next = _zelvato_run_update(run);
    if (next >= 0 && state !== 'reduced') schedule(next);
  }

  // The canvas's size in device pixels: what the resize observer measured,
  // else its CSS size times the ratio.
  function devicePixels() {
    if (device) return device;
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.round(canvas.clientWidth * ratio)), Math.max(1, Math.round(canvas.clientHeight * ratio))];
  }

  // The backing store is the device pixels the canvas covers, and the scene
  // is laid out for 96 dpi times the ratio. Laid out again only when either
  // changed, or when asked (a new run).
  function layout(again) {
    const size = devicePixels();
    const ppi = Math.round(96 * (window.devicePixelRatio || 1));
    const key = size[0] + 'x' + size[1] + '@' + ppi;
    if (!again && key === laidOut) return;
    laidOut = key;
    stopTimer();
    if (run) _zelvato_run_delete(run);
    run = 0;
    canvas.width = size[0];
    canvas.height = size[1];
    image = null;
    run = _zelvato_run_new(page, canvas.width, canvas.height, ppi, seed);
    if (state === 'saver') _zelvato_run_watch_input(run);
    schedule(0);
  }

  // A new size or density of the canvas: a new layout, except for a still
  // frame, which stays as it was, scaled to the canvas.
  function resized() {
    if (!page || state === 'still' || state === 'failed') return;
    layout(false);
  }

  function observeSize() {
    const observer = new ResizeObserver(function (entries) {
      const entry = entries[entries.length - 1];
      const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      // A box further than a pixel from the CSS size times the ratio is not
      // what is drawn (Chromium's emulated densities report CSS pixels
      // there): the ratio decides then.
      const ratio = window.devicePixelRatio || 1;
      const near = box && Math.abs(box.inlineSize - entry.contentRect.width * ratio) <= 1 &&
                   Math.abs(box.blockSize - entry.contentRect.height * ratio) <= 1;
      device = near ? [Math.max(1, box.inlineSize), Math.max(1, box.blockSize)] : null;
      resized();
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (e) {  // an engine without device-pixel boxes measures CSS pixels
      observer.observe(canvas);
    }
  }

  // A new devicePixelRatio (the window moved to another screen, or zoomed)
  // matches no longer the query for the old one.
  function watchDensity() {
    const ratio = window.devicePixelRatio || 1;
    window.matchMedia('(resolution: ' + ratio + 'dppx)').addEventListener('change', function () {
      watchDensity();
      resized();
    }, { once: true });
  }

  function endRun() {
    stopTimer();
    setState('still');
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  }

  function startRun() {
    if (state === 'saver' || !page) return;
    setState('saver');
    // Laid out at once for the window, again when full screen resizes it;
    // where full screen is refused (a frame without permission) the run
    // goes on in the window under the same rules.
    layout(true);
    const root = document.documentElement;
    if (root.requestFullscreen) root.requestFullscreen().catch(function () {});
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
    if (state === 'saver') {
      if (event.repeat) return;  // the key that started the run, held
      if (watched(function () { _zelvato_run_key(run); })) event.preventDefault();
      return;
    }
    if ((event.key === 'Enter' || event.key === ' ') && event.target === canvas) {
      event.preventDefault();
      startRun();
    }
  });
  canvas.addEventListener('mousedown', function (event) {
    if (event.detail > 1 && startingClicks) return;
    startingClicks = false;
    const p = at(event);
    swallowClick = watched(function () { _zelvato_run_press(run, p[0], p[1]); });
  });
  canvas.addEventListener('mousemove', function (event) {
    const p = at(event);
    watched(function () { _zelvato_run_move(run, p[0], p[1]); });
  });
  canvas.addEventListener('click', function (event) {
    if (swallowClick) {  // the press that ended the run
      swallowClick = false;
      return;
    }
    if (state === 'saver' || state === 'failed' || !page) return;
    startingClicks = event.detail === 1;
    startRun();
  });
  document.getElementById('animate').addEventListener('click', function () {
    if (state !== 'reduced') return;
    setState('window');
    layout(true);
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', function () {
    // Leaving full screen by the browser's own key (Escape) ends the run too.
    if (!document.fullscreenElement && state === 'saver') endRun();
  });
  // A hidden page draws nothing and puts nothing; shown again, the late
  // timers fire once and the changed rectangles are put.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) stopTimer();
    else if (run && state !== 'still' && state !== 'reduced') schedule(0);
  });

  Module.onRuntimeInitialized = function () {
    page = _zelvato_page_new();
    if (!page) {
      setState('failed');
      return;
    }
    setState(lessMotion.matches ? 'reduced' : 'window');
    observeSize();
    watchDensity();
    canvas.focus();
  };
})();
